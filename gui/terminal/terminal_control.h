// The markup type "terminalcontrol": a console of character cells in code page 1252.
//
// Output arrives as PaneSetText events and may hold the commands of escape_parser.h. Keys edit a line, which stays in
// one piece after whatever is printed meanwhile; Enter sends it upward as a ParentTextMessage, and into parameter 0
// when nobody handles that. In passive mode every key is reported to parameter 0 instead.
#pragma once

#include <optional>

#include "foundation/clock.h"
#include "foundation/color.h"
#include "gui/drawing/bitmap.h"
#include "gui/drawing/font_styles.h"
#include "gui/terminal/escape_parser.h"
#include "gui/terminal/line_echo.h"
#include "gui/terminal/line_editor.h"
#include "gui/terminal/screen.h"
#include "gui/views/control.h"

namespace ZTools {

class ZTerminalControl : public ZControl {
public:
    ZTerminalControl();

    int HandleEvent(ZEvent* event) override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;
    int OnCreate() override;
    int OnFinish() override;
    int Open() override;
    void OnIdle() override;
    void UpdateSize(ZDrawContext& context) override;
    void Draw(ZDrawContext& context) override;
    bool OnKey(int key) override;
    bool OnClick(int flags, ZPoint point) override;
    bool OnMouseDown(int flags, ZPoint point) override;
    bool OnMouseDrag(int flags, ZPoint point) override;
    void OnMouseUp() override;
    void OnFocusIn() override;
    void OnFocusOut() override;

    const TerminalScreen& GetScreen() const { return screen_; }

private:
    enum Slot { kInputSlot, kSwitchSlot, kSlotCount };

    // Between the control's edges and its cells, in pixels.
    static constexpr int kPadding = 1;

    const char* GetDeclaration() const override;
    int ParseFont(const ZString& name);

    // Output.
    void Write(std::string_view text);
    void WriteChar(char byte);
    void Obey(const EscapeCommand& command);

    // Keys.
    bool ScrollByKey(int key);
    bool EditByKey(int key);
    void EnterLine();
    void ReportKey(int key);
    void ShowLine();
    bool CopySelection();

    // The picture.
    CellPosition CellAt(ZPoint point) const;
    ZRect RectOf(const CellBlock& block) const;
    ZRect RectOf(CellPosition cell) const;
    std::optional<CellPosition> GetLitCursor() const;
    void RestartBlink();
    void RedrawChanges();
    void DrawBackground(ZDrawContext& context) const;
    void DrawRow(ZDrawContext& context, int row) const;
    void Highlight(ZDrawContext& context, ZRect rect) const;

    // Properties. The first three take effect in OnFinish.
    int columns_ = 80;
    int page_rows_ = 25;
    int buffer_rows_ = 255;
    int font_style_ = kFontSmallFixed;
    ZColor background_{255, 255, 255};
    ZMLWeakRef<IBitmap> bitmap_;
    bool autosize_ = true;
    bool passive_ = false;

    TerminalScreen screen_;
    EscapeParser escape_;
    LineEditor editor_;
    LineEcho echo_{screen_};
    bool enabled_ = true;

    ZPoint cell_size_{1, 1};
    CellPosition selection_anchor_;
    bool selecting_ = false;

    bool cursor_enabled_ = true;
    bool cursor_phase_shown_ = true;
    ZDelay blink_;
    std::optional<CellPosition> lit_cursor_;       // as of the last RedrawChanges
    std::optional<CellPosition> reported_cursor_;  // what the parent has last been told
};

}  // namespace ZTools
