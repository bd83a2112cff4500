// What the terminal makes of keys and the mouse.
#include <algorithm>

#include "gui/input_codes.h"
#include "gui/terminal/terminal_control.h"
#include "gui/views/text_services.h"

namespace ZTools {
namespace {

constexpr int kKeyCopy = 3;    // Ctrl+C
constexpr int kKeyPaste = 22;  // Ctrl+V
constexpr int kKeyBackspace = '\b';
constexpr int kKeyTab = '\t';
constexpr int kKeyEnter = '\r';

bool IsPrintable(int key) { return key >= ' ' && key <= 255; }

// A passive terminal reports a key as a character and a special key, of which one is kNoKey.
constexpr char kNoKey = 1;

struct SpecialKey {
    int key;
    char report;
};

constexpr SpecialKey kSpecialKeys[] = {
    {kKeyUp, 16},  {kKeyDown, 17},   {kKeyLeft, 18},     {kKeyRight, 19},  {kKeyHome, 20},
    {kKeyEnd, 21}, {kKeyPageUp, 22}, {kKeyPageDown, 23}, {kKeyDelete, 24}, {kKeyBackspace, 25},
};

// Empty for a key that is not reported.
std::string KeyReport(int key) {
    if (IsPrintable(key) || key == kKeyEnter || key == kEscape)
        return {kEscape, 'K', 'm', static_cast<char>(key), kNoKey};
    for (const SpecialKey& special : kSpecialKeys) {
        if (special.key == key) return {kEscape, 'K', 'm', kNoKey, special.report};
    }
    return {};
}

}  // namespace

bool ZTerminalControl::OnKey(int key) {
    if (!enabled_) return true;
    RestartBlink();
    const int code = key & kKeyCodeMask;
    if (passive_) {
        ReportKey(code);
    } else if (code == kKeyEnter) {
        EnterLine();
    } else {
        if (code == kKeyCopy) CopySelection();
        if (!ScrollByKey(key) && EditByKey(code)) ShowLine();
        RedrawChanges();
    }
    return true;
}

// This and EditByKey answer whether the key is one of theirs.
bool ZTerminalControl::ScrollByKey(int key) {
    const int code = key & kKeyCodeMask;
    const bool control = (key & kKeyControl) != 0;
    if (code == kKeyPageUp || (code == kKeyUp && control)) {
        screen_.SetTop(screen_.Top() - (code == kKeyUp ? 1 : screen_.PageRows()));
        return true;
    }
    if (code == kKeyPageDown || (code == kKeyDown && control)) {
        screen_.ScrollPageDown(code == kKeyDown ? 1 : screen_.PageRows());
        return true;
    }
    return false;
}

bool ZTerminalControl::EditByKey(int key) {
    switch (key) {
        case kKeyBackspace: editor_.Backspace(); break;
        case kKeyDelete: editor_.Delete(); break;
        case kEscape: editor_.DeleteToStart(); break;
        case kKeyLeft: editor_.MoveLeft(); break;
        case kKeyRight: editor_.MoveRight(); break;
        case kKeyHome: editor_.MoveToStart(); break;
        case kKeyEnd: editor_.MoveToEnd(); break;
        case kKeyUp: editor_.RecallOlder(); break;
        case kKeyDown: editor_.RecallNewer(); break;
        case kKeyTab: editor_.Insert(std::string(screen_.NextTabStop() - screen_.Cursor().column, ' ')); break;
        case kKeyPaste: {
            ZString text;
            PasteTextFromClipboard(text);
            editor_.Insert(text);
            break;
        }
        default:
            if (!IsPrintable(key)) return false;
            editor_.Insert(std::string(1, static_cast<char>(key)));
    }
    return true;
}

void ZTerminalControl::ShowLine() {
    echo_.Show(editor_.Line(), editor_.Position());
    screen_.FollowCursor();
}

// The terminal is ready for the next line before this one is sent: running it may take keys, throw, or delete the view.
void ZTerminalControl::EnterLine() {
    editor_.MoveToEnd();
    ShowLine();
    echo_.Commit();
    screen_.PutChar('\r');
    screen_.FollowCursor();
    RedrawChanges();

    const ZString line = editor_.Accept() + '\n';
    const ViewRef self(this);
    if (Send<ParentTextMessage>(line) != kEventHandled && self) SetParameterString(line, kInputSlot);
}

void ZTerminalControl::ReportKey(int key) {
    editor_.Clear();
    echo_.Lift();
    RedrawChanges();
    if (const std::string report = KeyReport(key); !report.empty()) SetParameterString(report, kInputSlot);
}

// Answers false, and leaves the clipboard alone, when no text is selected.
bool ZTerminalControl::CopySelection() {
    const std::string text = screen_.SelectedText();
    if (!text.empty()) CopyTextToClipboard(text);
    return !text.empty();
}

// The nearest cell of the visible page.
CellPosition ZTerminalControl::CellAt(ZPoint point) const {
    point -= {kPadding, kPadding};
    return {std::clamp(point.x / cell_size_.x, 0, screen_.Columns() - 1),
            std::clamp(point.y / cell_size_.y, 0, screen_.PageRows() - 1) + screen_.Top()};
}

bool ZTerminalControl::OnMouseDown(int /*flags*/, ZPoint point) {
    selection_anchor_ = CellAt(point);
    screen_.ClearSelection();
    RedrawChanges();
    return true;
}

bool ZTerminalControl::OnMouseDrag(int /*flags*/, ZPoint point) {
    selecting_ = true;
    const CellPosition anchor = selection_anchor_;
    const CellPosition corner = CellAt(point);
    screen_.Select(
        {anchor.column, anchor.row, std::max(corner.column, anchor.column) + 1, std::max(corner.row, anchor.row) + 1});
    RedrawChanges();
    return true;
}

void ZTerminalControl::OnMouseUp() {
    if (std::exchange(selecting_, false)) InvalidateClick();
}

bool ZTerminalControl::OnClick(int flags, ZPoint /*point*/) {
    if (flags != kMouseRight) return false;
    if (CopySelection()) screen_.ClearSelection();
    RedrawChanges();
    return true;
}

}  // namespace ZTools
