// How the terminal's cells become pixels.
#include "gui/terminal/terminal_control.h"
#include "gui/views/pixel_patch.h"
#include "platform/code_page.h"

namespace ZTools {
namespace {

constexpr ZColor kHighlightColor(0, 0, 128);
constexpr int kHighlightWeight = 96;  // of 255

// What each byte of a cell is drawn as.
char16_t GlyphOf(unsigned char byte) {
    static const std::u16string glyphs = [] {
        std::string bytes;
        for (int code = 0; code <= 0xFF; ++code) bytes += static_cast<char>(code);
        std::u16string text = platform::DecodeText(bytes, platform::kCodePageWestern).value_or(u"");
        text.resize(bytes.size(), u' ');
        return text;
    }();
    return glyphs[byte];
}

}  // namespace

ZRect ZTerminalControl::RectOf(const CellBlock& block) const {
    const ZRect rect{block.left * cell_size_.x, block.top * cell_size_.y, block.right * cell_size_.x,
                     block.bottom * cell_size_.y};
    return rect.MovedBy(GetPosition() + ZPoint{kPadding, kPadding - screen_.Top() * cell_size_.y});
}

ZRect ZTerminalControl::RectOf(CellPosition cell) const {
    return RectOf(CellBlock{cell.column, cell.row, cell.column + 1, cell.row + 1});
}

std::optional<CellPosition> ZTerminalControl::GetLitCursor() const {
    return cursor_enabled_ && cursor_phase_shown_ ? std::optional(screen_.Cursor()) : std::nullopt;
}

// Whole rows, since in a proportional font a new character moves those after it.
void ZTerminalControl::RedrawChanges() {
    const RowRange rows = screen_.TakeChanges();
    if (!rows.IsEmpty()) Redraw(RectOf(CellBlock{0, rows.first, screen_.Columns(), rows.end}));

    const std::optional<CellPosition> was_lit = std::exchange(lit_cursor_, GetLitCursor());
    if (was_lit == lit_cursor_) return;
    if (was_lit) Redraw(RectOf(*was_lit));
    if (lit_cursor_) Redraw(RectOf(*lit_cursor_));
}

void ZTerminalControl::Draw(ZDrawContext& context) {
    DrawBackground(context);
    context.SetFont(font_style_);
    context.SetBackColor(background_);
    context.SetBkMode(bitmap_ ? kBkTransparent : kBkOpaque);
    for (int row = screen_.Top(); row < screen_.Top() + screen_.PageRows(); ++row) DrawRow(context, row);
    if (const std::optional<CellPosition> cursor = GetLitCursor()) Highlight(context, RectOf(*cursor));
    Highlight(context, RectOf(screen_.Selection()));
}

void ZTerminalControl::DrawBackground(ZDrawContext& context) const {
    context.SetColor(background_);
    context.FillRect(GetRect());
    if (!bitmap_) return;
    ZRect place = ZRect::At({}, bitmap_->GetSize());
    place.CenterIn(GetRect());
    context.DrawBitmap(*bitmap_.Get(), ZRect::At(place.TopLeft(), bitmap_->GetSize()), {});
}

// One text call for each run of a colour; blanks belong to any run.
void ZTerminalControl::DrawRow(ZDrawContext& context, int row) const {
    const ZRect row_rect = RectOf(CellBlock{0, row, screen_.Columns(), row + 1});
    if (!RectIntersects(row_rect, DrawableRect(context))) return;
    const TerminalScreen::Row& cells = screen_.GetRow(row);
    int end = screen_.Columns();
    while (end > 0 && cells[end - 1].IsBlank()) --end;

    for (int column = 0; column < end;) {
        const ZPoint start = RectOf(CellPosition{column, row}).TopLeft();
        const TerminalCell& first = cells[column];
        std::u16string text;
        for (; column < end && (cells[column].color == first.color || cells[column].IsBlank()); ++column) {
            text += GlyphOf(cells[column].character);
        }
        context.SetTextColor(first.color.ToColor());
        context.ExtTextOutW(start, row_rect, text);
    }
}

void ZTerminalControl::Highlight(ZDrawContext& context, ZRect rect) const {
    const int top = screen_.Top();
    if (!rect.Intersect(RectOf(CellBlock{0, top, screen_.Columns(), top + screen_.PageRows()}))) return;
    PixelPatch patch(context, rect);
    patch.FillRectEx(patch.ToPixels(rect), kHighlightColor, kBlendAlpha, kHighlightWeight);
    patch.CopyBack();
}

}  // namespace ZTools
