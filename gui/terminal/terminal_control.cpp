// The terminal's life as a view, and what it makes of printed text.
#include "gui/terminal/terminal_control.h"

#include <algorithm>

#include "gui/drawing/markup_images.h"
#include "gui/views/text_services.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr int kBlinkInterval = 500;  // milliseconds

// Escape commands give a coordinate + 1 in one byte.
constexpr int kMaxCellCount = 254;

// A number out of range leaves the count as it is.
void ParseCellCount(const ZString& text, int& count) {
    const int value = ParseIntValue(text);
    if (value >= 1 && value <= kMaxCellCount) count = value;
}

ZColor ColorOf(const EscapeCommand& command) {
    const auto channel = [&command](size_t index) { return std::max(command.arguments[index] - 1, 0); };
    return {channel(0), channel(1), channel(2)};
}

}  // namespace

ZTerminalControl::ZTerminalControl() { RestartBlink(); }

const char* ZTerminalControl::GetDeclaration() const {
    return "interface_zpane::terminalcontrol flags? align? size? pos? parameter? backcolor? textcolor? font? bitmap? "
           "passive? cols? rows? maxrows? autosize? ()";
}

int ZTerminalControl::OnCreate() { return AllocateParameters(1, kSlotCount); }

int ZTerminalControl::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    const ZString text = MakeTrimmedString(value);
    if (property == "backcolor") return ParseColorValue(text, background_);
    if (property == "font") return ParseFont(text);
    if (property == "passive") return ParseBoolValue(text, passive_);
    if (property == "autosize") return ParseBoolValue(text, autosize_);
    if (property == "textcolor") {
        ZColor color;
        ZML_TRY(ParseColorValue(text, color));
        screen_.SetColor(color);
    } else if (property == "bitmap") {
        IBitmap* bitmap = nullptr;
        if (host) host->GetObjectAs(ZMLBitmap::kInterface, text.CStr(), &bitmap);
        bitmap_ = bitmap;
    } else if (property == "cols") {
        ParseCellCount(text, columns_);
    } else if (property == "rows") {
        ParseCellCount(text, page_rows_);
    } else if (property == "maxrows") {
        ParseCellCount(text, buffer_rows_);
    } else {
        return ZControl::SetProperty(name, value, host);
    }
    return kOk;
}

int ZTerminalControl::ParseFont(const ZString& name) {
    for (const FontStyle& font : FontStyles()) {
        if (name.CompareNoCase(font.name) != 0) continue;
        font_style_ = font.style;
        return kOk;
    }
    return kZMLIllegalValue;
}

int ZTerminalControl::OnFinish() {
    echo_.Lift();
    screen_.Reset(columns_, page_rows_, buffer_rows_);
    return kOk;
}

int ZTerminalControl::Open() {
    const int result = ZControl::Open();
    reported_cursor_.reset();
    lit_cursor_ = GetLitCursor();
    enabled_ = true;
    if (autosize_) RequestUpdateSize();

    ZPoint wide;
    ZPoint tall;
    TextExtent("_", font_style_, wide);
    TextExtent("|", font_style_, tall);
    cell_size_ = {std::max(wide.x, 1), std::max(tall.y, 1)};
    return result;
}

void ZTerminalControl::UpdateSize(ZDrawContext& /*context*/) {
    const int dw = cell_size_.x * screen_.Columns() + 2 * kPadding - GetWidth();
    const int dh = cell_size_.y * screen_.PageRows() + 2 * kPadding - GetHeight();
    for (ZView* view : {static_cast<ZView*>(this), GetParent()}) {
        if (!view) continue;
        view->Redraw();
        view->ResizeBy(dw, dh);
        view->Redraw();
    }
}

int ZTerminalControl::HandleEvent(ZEvent* event) {
    switch (event->GetCode()) {
        case PaneSetText::kCode: Write(PayloadOf<PaneSetText>(event)); return kEventHandled;
        case PaneEnable::kCode:
            enabled_ = PayloadOf<PaneEnable>(event);
            RedrawChanges();
            return kEventHandled;
        default: return ZControl::HandleEvent(event);
    }
}

void ZTerminalControl::OnIdle() {
    if (cursor_enabled_ && HasFocus() && enabled_ && blink_.Elapsed()) {
        cursor_phase_shown_ = !cursor_phase_shown_;
        RedrawChanges();
    }
    if (reported_cursor_ == screen_.Cursor()) return;
    reported_cursor_ = screen_.Cursor();
    Send<ParentLocatorMoved>(RectOf(screen_.Cursor()));
}

void ZTerminalControl::RestartBlink() {
    cursor_phase_shown_ = true;
    blink_.Start(kBlinkInterval, true);
}

void ZTerminalControl::OnFocusIn() {
    ZControl::OnFocusIn();
    RestartBlink();
    reported_cursor_.reset();
    MoveToTop();
    RedrawChanges();
}

void ZTerminalControl::OnFocusOut() {
    ZControl::OnFocusOut();
    cursor_phase_shown_ = true;
    RedrawChanges();
}

void ZTerminalControl::Write(std::string_view text) {
    // A command can run a script, which may print here itself or close the surface.
    const ViewRef self(this);
    for (const char byte : text) {
        echo_.Lift();
        WriteChar(byte);
        if (!self) return;
        screen_.FollowCursor();
    }
    ShowLine();
    RedrawChanges();
}

void ZTerminalControl::WriteChar(char byte) {
    if (!escape_.Wants(byte)) {
        screen_.PutChar(static_cast<unsigned char>(byte));
    } else if (const std::optional<EscapeCommand> command = escape_.Feed(byte)) {
        Obey(*command);
    }
}

void ZTerminalControl::Obey(const EscapeCommand& command) {
    const int first = command.arguments[0];
    const CellPosition cursor = screen_.Cursor();
    switch (command.code) {
        case EscapeCode::kClear: return screen_.Clear();
        case EscapeCode::kDeleteChar: return screen_.DeleteChar();
        case EscapeCode::kDeleteLine: return screen_.DeleteLine();
        case EscapeCode::kEraseChar: return screen_.EraseChar();
        case EscapeCode::kEraseLine: return screen_.EraseLine();
        case EscapeCode::kInsertChar: return screen_.InsertChar();
        case EscapeCode::kInsertLine: return screen_.InsertLine();

        case EscapeCode::kHome: return screen_.SetCursor({});
        case EscapeCode::kMoveDown: return screen_.MoveRows(first);
        case EscapeCode::kMoveUp: return screen_.MoveRows(-first);
        case EscapeCode::kMoveRight: return screen_.MoveColumns(first);
        case EscapeCode::kMoveLeft: return screen_.MoveColumns(-first);
        case EscapeCode::kSetColumn: return screen_.SetCursor({first - 1, cursor.row});
        case EscapeCode::kSetRow: return screen_.SetCursor({cursor.column, first - 1});
        case EscapeCode::kSetPosition: return screen_.SetCursor({first - 1, command.arguments[1] - 1});
        case EscapeCode::kAdvanceTo: return screen_.AdvanceTo(first - 1);
        case EscapeCode::kSaveCursor: return screen_.SaveCursor(first - '0');
        case EscapeCode::kRestoreCursor: return screen_.RestoreCursor(first - '0');

        case EscapeCode::kTextColor: return screen_.SetColor(ColorOf(command));
        case EscapeCode::kBackColor: background_ = ColorOf(command); return Redraw();
        case EscapeCode::kScrollModeOff: return screen_.SetScrollMode(false);
        case EscapeCode::kScrollModeOn: return screen_.SetScrollMode(true);
        case EscapeCode::kCursorOff: cursor_enabled_ = false; return;
        case EscapeCode::kCursorOn: cursor_enabled_ = true; return;
        case EscapeCode::kPassiveOff: passive_ = false; return;
        case EscapeCode::kPassiveOn: passive_ = true; return;
        // The mark of a special key is a control character, which prints nothing.
        case EscapeCode::kKeyReport: return WriteChar(static_cast<char>(first));

        case EscapeCode::kSwitchOn: return SetParameterValue(1, kSwitchSlot);
        case EscapeCode::kSwitchOff: return SetParameterValue(0, kSwitchSlot);
        case EscapeCode::kRaise: return MoveViewToFront(this);
        case EscapeCode::kCloseWindow: Send<SysWindowClose>(); return;
        case EscapeCode::kWithoutMeaning: return;
    }
}

}  // namespace ZTools
