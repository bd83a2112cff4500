/*
 * Shows a dialog as a modal window that it lays out, paints and answers by itself. Run opens the
 * window and dispatches messages until the handler has stored an answer; the handler never closes
 * the window, which is left to the destructor. LayOut works out all positions once, before the
 * window exists, and both painting and mouse handling use them. The last button is the one that
 * does least, and every way out without a choice gives its answer.
 */
#include "platform/desktop/message_box.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/desktop/text.h"
#include "platform/font.h"
#include "platform/screen.h"

namespace platform {
namespace {

constexpr int kMargin = 20;
constexpr int kGap = 10;
constexpr int kIconSide = 32;
constexpr Size kButtonSize{84, 26};
// The buttons with a gap above and below: 26 + 2 * 10 = 46.
constexpr int kButtonBarHeight = kButtonSize.height + 2 * kGap;
constexpr int kMinWidth = 260;
constexpr int kMaxTextWidth = 520;
constexpr int kTabWidth = 56;

constexpr Pixel kPaper = Rgb(255, 255, 255);
constexpr Pixel kInk = Rgb(0, 0, 0);
constexpr Pixel kButtonBar = Rgb(240, 240, 240);
constexpr Pixel kButtonFace = Rgb(225, 225, 225);
constexpr Pixel kPressedButtonFace = Rgb(204, 228, 247);
constexpr Pixel kButtonEdge = Rgb(173, 173, 173);
constexpr Pixel kFocusEdge = Rgb(0, 110, 200);
constexpr Pixel kErrorColor = Rgb(208, 40, 32);
constexpr Pixel kWarningColor = Rgb(240, 176, 0);

constexpr TextFormat kCentred = kSingleLine | kAlignCenter | kAlignMiddle;

void DrawIcon(const Painter& painter, Point corner, DialogIcon icon) {
    constexpr double kRadius = kIconSide / 2.0;
    std::array<uint8_t, kIconSide * kIconSide> disc{};
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            // How far the centre of the pixel lies inside the circle. Clamped to 0..1 it gives
            // full coverage inside and a soft edge: at x = 0, y = 16 the depth is about 0.49 and
            // the coverage 125.
            const double depth = kRadius - std::hypot(x + 0.5 - kRadius, y + 0.5 - kRadius);
            disc[y * kIconSide + x] = static_cast<uint8_t>(255 * std::clamp(depth, 0.0, 1.0));
        }
    }
    // Any icon that is not the error one is drawn as a warning.
    const bool error = icon == DialogIcon::kError;
    const Rect area = Rect::At(corner, {kIconSide, kIconSide});
    painter.Stencil(area, disc.data(), error ? kErrorColor : kWarningColor);
    Font::Get({"Arial", 24, 700}).DrawInBox(painter, area, error ? u"\u00D7" : u"!", kCentred, {error ? kPaper : kInk});
}

// A line of the text. Its first tab starts a second column, so that "Name:" and "Event:" line their values up.
class Line {
public:
    // Without a tab the find gives npos and the whole text is the label. Only the first tab
    // splits; later ones stay in the value.
    Line(const Font& font, std::u16string_view text) : font_(font), label_(text.substr(0, text.find(u'\t'))) {
        if (label_.size() < text.size()) value_ = text.substr(label_.size() + 1);
    }

    int Width() const { return value_.empty() ? font_.Measure(label_).width : TabStop() + font_.Measure(value_).width; }

    void Draw(const Painter& painter, Point corner) const {
        font_.Draw(painter, corner, label_, {kInk});
        font_.Draw(painter, corner + Point{TabStop(), 0}, value_, {kInk});
    }

private:
    // The next multiple of the tab width beyond the label, so there is always some space between:
    // labels of 30 and 50 both give 56, and one of exactly 56 gives 112. Values line up only when
    // their labels end before the same stop.
    int TabStop() const { return (font_.Measure(label_).width / kTabWidth + 1) * kTabWidth; }

    const Font& font_;
    std::u16string_view label_;
    std::u16string_view value_;
};

// The box keeps a reference to the dialog, which must outlive it, and its window's handler holds
// `this`, so it must neither be copied nor moved.
class MessageBox {
public:
    explicit MessageBox(const Dialog& dialog) : dialog_(dialog), text_(GuessText(dialog.text)) {
        if (dialog.buttons == DialogButtons::kYesNo) {
            buttons_ = {{u"Yes", DialogAnswer::kYes}, {u"No", DialogAnswer::kNo}};
        } else {
            buttons_ = {{u"OK", DialogAnswer::kOk}};
        }
    }
    // Ends the window before the members that its handler uses.
    ~MessageBox() { window_.Destroy(); }
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    DialogAnswer Run() {
        if (Open()) {
            while (!answer_ && window_ && queue::Wait()) {
                const std::optional<Message> next = queue::Peek();
                // The Quit message is only looked at, not taken, so that the loop that called this
                // one sees it too.
                if (next && next->kind == MessageKind::kQuit) break;
                // Take asks the queue afresh: input that has arrived since the Peek comes before
                // the paint or timer that Peek saw. Messages of other windows are dispatched as
                // well, so they go on painting and ticking.
                if (const std::optional<Message> message = queue::Take()) queue::Dispatch(*message);
            }
        }
        return answer_.value_or(buttons_.back().answer);
    }

private:
    struct Button {
        std::u16string_view label;
        DialogAnswer answer;
        Rect area{};
    };

    bool Open() {
        const Size screen = DescribeScreen().size;
        // The layout comes first because the window is created with the size it finds.
        LayOut(screen);
        const Size outer = FrameOf(WindowStyle::kFixedSize).Around(size_);
        window_ =
            Window::Create({.style = WindowStyle::kFixedSize,
                            .title = dialog_.title,
                            .role = "message box",
                            .client_size = size_,
                            .position = Point{(screen.width - outer.width) / 2, (screen.height - outer.height) / 2},
                            .modal = true},
                           [this](const Message& message) { Handle(message); });
        return window_.Show(ShowCommand::kShow);
    }

    void LayOut(Size screen) {
        const int icon_side = dialog_.icon == DialogIcon::kNone ? 0 : kIconSide;
        // 20 without an icon, 20 + 32 + 20 = 72 with one.
        const int text_left = kMargin + (icon_side > 0 ? icon_side + kMargin : 0);
        WrapText(screen.height * 2 / 3);
        Size text{0, static_cast<int>(lines_.size()) * font_.LineHeight()};
        for (const std::u16string_view line : lines_) text.width = std::max(text.width, Line(font_, line).Width());

        // The taller of text and icon sets the height. One line of 16 beside the icon of 32 is
        // moved down by 8 to sit in its middle.
        const int content_height = std::max(text.height, icon_side);
        text_corner_ = {text_left, kMargin + (content_height - text.height) / 2};
        size_ = {std::max(text_left + text.width + kMargin, kMinWidth),
                 content_height + 2 * kMargin + kButtonBarHeight};

        // The row of buttons ends one gap before the right edge. In a box 260 wide two buttons
        // start at 260 - 2 * 94 = 72 and at 166, and the second ends at 250.
        Point corner{size_.width - static_cast<int>(buttons_.size()) * (kButtonSize.width + kGap),
                     size_.height - kGap - kButtonSize.height};
        for (Button& button : buttons_) {
            button.area = Rect::At(corner, kButtonSize);
            corner.x += kButtonSize.width + kGap;
        }
    }

    // The buttons must stay on the screen; the whole text is on standard error.
    void WrapText(int max_height) {
        lines_ = font_.BreakLines(text_, kMaxTextWidth);
        // At least two lines, so that one line of text remains above the ellipsis even on a tiny
        // screen. The inner maximum avoids a division by zero when no font could be opened and the
        // line height is 0.
        const auto max_lines = static_cast<size_t>(std::max(max_height / std::max(font_.LineHeight(), 1), 2));
        if (lines_.size() <= max_lines) return;
        lines_.resize(max_lines);
        // The ellipsis takes the place of the last line that would fit. The view may point at the
        // literal, which lives as long as the program.
        lines_.back() = u"\u2026";
    }

    // An answer is only stored here. Run sees it once the handler has returned, and leaves its
    // loop.
    void Handle(const Message& message) {
        switch (message.kind) {
            case MessageKind::kPaint: Paint(); break;
            case MessageKind::kClose: answer_ = buttons_.back().answer; break;
            case MessageKind::kKeyDown: OnKey(message.key); break;
            case MessageKind::kButtonDown:
            case MessageKind::kButtonUp: OnButton(message); break;
            default: break;
        }
    }

    void OnKey(Key key) {
        if (key == Key::kEnter || key == Key::kSpace) answer_ = buttons_[focus_].answer;
        if (key == Key::kEscape) answer_ = buttons_.back().answer;
        // Both arrows go the same way as Tab: with two buttons that reaches the other one from
        // either side, and with one button the focus stays.
        if (key == Key::kTab || key == Key::kLeft || key == Key::kRight) {
            focus_ = (focus_ + 1) % buttons_.size();
            window_.Invalidate();
        }
    }

    void OnButton(const Message& message) {
        if (message.button != kLeftButton) return;
        // Any left press or release ends the earlier hold. A release answers only over the button
        // that was pressed: pressing Yes and letting go over No leaves the focus on Yes, so
        // nothing is answered.
        const bool was_pressed = std::exchange(pressed_, false);
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (!buttons_[i].area.Contains(message.point)) continue;
            if (message.kind == MessageKind::kButtonDown) {
                focus_ = i;
                pressed_ = true;
            } else if (was_pressed && focus_ == i) {
                answer_ = buttons_[i].answer;
            }
        }
        window_.Invalidate();
    }

    void Paint() const {
        // The whole box is drawn on a fresh canvas and shown in one step. When the canvas cannot
        // be made, this paint is skipped.
        std::optional<Canvas> canvas = Canvas::Create(window_.ClientSize());
        if (!canvas) return;
        const Painter painter(*canvas);
        painter.Fill(canvas->Bounds(), kPaper);
        painter.Fill({0, size_.height - kButtonBarHeight, canvas->Width(), canvas->Height()}, kButtonBar);
        if (dialog_.icon != DialogIcon::kNone) DrawIcon(painter, {kMargin, kMargin}, dialog_.icon);
        Point corner = text_corner_;
        for (const std::u16string_view line : lines_) {
            Line(font_, line).Draw(painter, corner);
            corner.y += font_.LineHeight();
        }
        for (size_t i = 0; i < buttons_.size(); ++i) PaintButton(painter, buttons_[i], i == focus_);
        window_.Present(*canvas);
    }

    void PaintButton(const Painter& painter, const Button& button, bool focused) const {
        // The edge is what remains of this fill around the smaller face: 2 pixels with the focus,
        // 1 without.
        painter.Fill(button.area, focused ? kFocusEdge : kButtonEdge);
        painter.Fill(button.area.Inset(focused ? 2 : 1), focused && pressed_ ? kPressedButtonFace : kButtonFace);
        font_.DrawInBox(painter, button.area, button.label, kCentred, {kInk});
    }

    const Dialog& dialog_;
    const Font& font_ = Font::Get({"Arial", 13});
    // The lines are views into this text, so it must not change after WrapText.
    const std::u16string text_;
    std::vector<std::u16string_view> lines_;
    std::vector<Button> buttons_;
    Size size_;
    Point text_corner_;
    Window window_;
    size_t focus_ = 0;
    bool pressed_ = false;  // the mouse holds the focused button down
    std::optional<DialogAnswer> answer_;
};

}  // namespace

DialogAnswer RunMessageBox(const Dialog& dialog) { return MessageBox(dialog).Run(); }

}  // namespace platform
