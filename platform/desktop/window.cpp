#include "platform/window.h"

#include <cstring>
#include <utility>

#include "platform/desktop/desktop.h"
#include "platform/desktop/text.h"

namespace platform {
namespace {

constexpr Size kDefaultClientSize{640, 480};
// Displays keep window positions in 16 bits.
constexpr int kMaxWindowCoordinate = 32000;

WindowRef Find(Window window) { return Desktop::Get().Find(window); }
WindowRef FindTopLevel(Window window) { return Desktop::Get().FindTopLevel(window); }

void Send(const std::vector<Message>& messages) {
    for (const Message& message : messages) queue::Dispatch(message);
}

Size Limited(Size size) {
    return {std::clamp(size.width, 1, kMaxWindowExtent), std::clamp(size.height, 1, kMaxWindowExtent)};
}

Point Limited(Point point) {
    return {std::clamp(point.x, -kMaxWindowCoordinate, kMaxWindowCoordinate),
            std::clamp(point.y, -kMaxWindowCoordinate, kMaxWindowCoordinate)};
}

std::string ToUtf8(std::string_view title) { return EncodeText(GuessText(title), kCodePageUtf8).value_or(""); }

Frame FrameAround(const WindowRecord& record) {
    if (!record.IsTopLevel()) return {};
    const std::optional<Frame> actual = record.native ? record.native->GetFrame() : std::nullopt;
    return actual ? *actual : FrameOf(record.options.style);
}

Point ClientCorner(const WindowRecord& record, Point position) {
    const Frame frame = FrameAround(record);
    return position + Point{frame.left, frame.top};
}

// The window that a modal one belongs to: the active one, or else the newest that is on the screen.
NativeWindow* FindOwner(const WindowRecord& modal) {
    NativeWindow* owner = nullptr;
    for (const WindowRef& other : Desktop::Get().ChildrenOf({})) {
        if (other.get() == &modal || !other->shown || other->minimized) continue;
        owner = other->native.get();
        if (other->active) break;
    }
    return owner;
}

bool MakeNativeWindow(WindowRecord& record) {
    record.options.client_size = record.client.Extent();
    record.native = Desktop::Get().GetDisplay()->MakeWindow(record.name, record.options);
    if (!record.native) return false;
    record.HintLimits(record.client.Extent());
    if (NativeWindow* owner = record.options.modal ? FindOwner(record) : nullptr) record.native->SetOwner(*owner);
    return true;
}

// Copies `source` into an area of `shown`, and answers a rectangle around the changes of each run of changed rows.
std::vector<Rect> CopyChanges(Canvas& shown, const Canvas& source, const CopyArea& area) {
    std::vector<Rect> changes;
    const int width = area.target.Width();
    for (int y = area.target.top; y < area.target.bottom; ++y) {
        const Pixel* from = source.Row(area.source.y + y - area.target.top) + area.source.x;
        Pixel* to = shown.Row(y) + area.target.left;
        if (std::memcmp(from, to, width * sizeof(Pixel)) == 0) continue;
        int first = 0;
        int end = width;
        while (from[first] == to[first]) ++first;
        while (from[end - 1] == to[end - 1]) --end;
        std::copy(from + first, from + end, to + first);

        const Rect row{area.target.left + first, y, area.target.left + end, y + 1};
        if (changes.empty() || changes.back().bottom != y) changes.push_back(row);
        Rect& run = changes.back();
        run = {std::min(run.left, row.left), run.top, std::max(run.right, row.right), row.bottom};
    }
    return changes;
}

}  // namespace

Window Window::Create(const WindowOptions& options, MessageHandler handler) {
    Desktop& desktop = Desktop::Get();
    const bool is_child = options.parent != Window();
    const WindowRef parent = Find(options.parent);
    if (!desktop.OpenDisplay() || (is_child && (!parent || parent->being_destroyed))) return {};

    const WindowRef record = desktop.Add(options, std::move(handler));
    record->options.title = ToUtf8(options.title);
    if (options.position) record->options.position = Limited(*options.position);
    const Size size = Limited(options.client_size.value_or(is_child ? parent->client.Extent() : kDefaultClientSize));
    record->client = Rect::At(ClientCorner(*record, record->options.position.value_or(Point())), size);

    const Window window = record->name;
    queue::Dispatch({.kind = MessageKind::kCreate, .window = window});
    queue::Dispatch({.kind = MessageKind::kResize, .window = window, .size = window.ClientSize()});
    return window ? window : Window();
}

void Window::Destroy() const {
    const WindowRef record = Find(*this);
    if (!record || record->being_destroyed) return;
    // The handler may delete whatever holds this name, and may throw.
    const struct Remover {
        Window window;
        ~Remover() { Desktop::Get().Remove(window); }
    } remover{*this};
    record->being_destroyed = true;
    record->timer_interval = 0;
    queue::Dispatch({.kind = MessageKind::kDestroy, .window = record->name});
    for (const WindowRef& child : Desktop::Get().ChildrenOf(record->name)) child->name.Destroy();
    record->options.parent.Invalidate();
}

bool Window::Exists() const { return Find(*this) != nullptr; }

Window Window::Parent() const {
    const WindowRef record = Find(*this);
    return record ? record->options.parent : Window();
}

bool Window::Show(ShowCommand command) const {
    const WindowRef record = Find(*this);
    if (!record) return false;
    const bool shown = command != ShowCommand::kHide;
    if (record->IsTopLevel()) {
        if (shown && !record->native && !MakeNativeWindow(*record)) return false;
        if (record->native) record->native->Show(command);
    }
    if (shown != record->shown) (record->IsTopLevel() ? *this : record->options.parent).Invalidate();
    record->shown = shown;
    if (record->native) Desktop::Get().Pump(0);
    return true;
}

bool Window::IsVisible() const {
    const WindowRef record = Find(*this);
    return record && record->shown && (record->IsTopLevel() || record->options.parent.IsVisible());
}

bool Window::IsMinimized() const {
    const WindowRef top = FindTopLevel(*this);
    return top && top->minimized;
}

void Window::SetTitle(std::string_view title) const {
    const WindowRef record = Find(*this);
    if (!record) return;
    record->options.title = ToUtf8(title);
    if (record->native) record->native->SetTitle(record->options.title);
}

std::string Window::Title() const {
    const WindowRef record = Find(*this);
    return record ? record->options.title : std::string();
}

Size Window::ClientSize() const {
    const WindowRef record = Find(*this);
    return record ? record->client.Extent() : Size();
}

Point Window::ClientToScreen(Point point) const {
    const WindowRef top = FindTopLevel(*this);
    return top ? point + Desktop::Get().OffsetInTopLevel(*this) + top->client.Corner() : Point();
}

Rect Window::OuterRect() const {
    const WindowRef record = Find(*this);
    if (!record) return {};
    const Frame frame = FrameAround(*record);
    return Rect::At(ClientToScreen({-frame.left, -frame.top}), frame.Around(record->client.Extent()));
}

void Window::MoveTo(Point position) const {
    const WindowRef record = Find(*this);
    if (!record) return;
    position = Limited(position);
    record->options.position = position;
    if (record->native) {
        record->native->MoveTo(position);
        Send(Desktop::Get().FollowNativeWindow(*record));
    } else {
        Send(Desktop::Get().Place(*record, Rect::At(ClientCorner(*record, position), record->client.Extent())));
    }
}

void Window::SetOuterSize(Size size) const {
    const WindowRef record = Find(*this);
    if (!record) return;
    const Size frame = FrameAround(*record).Around({});
    SetClientSize({std::max(size.width, 0) - frame.width, std::max(size.height, 0) - frame.height});
}

void Window::SetClientSize(Size size) const {
    const WindowRef record = Find(*this);
    if (!record) return;
    size = Limited(size);
    if (record->native) {
        record->HintLimits(size);
        record->native->Resize(size);
        Send(Desktop::Get().FollowNativeWindow(*record));
    } else {
        Send(Desktop::Get().Place(*record, Rect::At(record->client.Corner(), size)));
    }
}

void Window::SetSizeLimits(Size smallest, Size largest) const {
    const WindowRef record = Find(*this);
    if (!record) return;
    record->limits = {Limited(smallest), Limited(largest)};
    record->HintLimits(record->client.Extent());
}

void Window::TakeFocus() const {
    if (const WindowRef top = FindTopLevel(*this)) top->focus = *this;
}

void Window::CaptureMouse() const {
    if (const WindowRef top = FindTopLevel(*this)) top->capture = *this;
}

void Window::ReleaseMouse() const {
    const WindowRef top = FindTopLevel(*this);
    if (top && top->capture == *this) top->capture = {};
}

void Window::SetCursor(Cursor cursor) const {
    if (Exists()) Desktop::Get().GetDisplay()->SetCursor(cursor);
}

void Window::SetTimer(int milliseconds) const {
    const WindowRef record = Find(*this);
    if (!record) return;
    record->timer_interval = std::max(milliseconds, 0);
    record->timer_due = Desktop::Get().Now() + record->timer_interval;
}

void Window::Invalidate() const {
    const WindowRef record = Find(*this);
    if (!record) return;
    record->wants_paint = true;
    // What a parent presents covers its children.
    for (const WindowRef& child : Desktop::Get().ChildrenOf(*this)) child->name.Invalidate();
}

void Window::PaintNow() const {
    const WindowRef record = Find(*this);
    if (!record) return;
    if (Desktop::Get().NeedsPaint(*record)) {
        record->wants_paint = false;
        queue::Dispatch({.kind = MessageKind::kPaint, .window = record->name});
    }
    for (const WindowRef& child : Desktop::Get().ChildrenOf(record->name)) child->name.PaintNow();
}

void Window::Present(const Canvas& canvas) const {
    if (!IsVisible()) return;
    const WindowRef top = FindTopLevel(*this);
    if (top->pixels.Bounds().Extent() != top->client.Extent()) {
        top->pixels = Canvas::Create(top->client.Extent()).value_or(Canvas());
        top->display_lacks_pixels = true;
    }
    const Rect client = Rect::At(Desktop::Get().OffsetInTopLevel(*this), ClientSize());
    std::vector<Rect> changes =
        CopyChanges(top->pixels, canvas, ClipCopy(client, top->pixels.Bounds(), {}, canvas.Bounds()));
    if (std::exchange(top->display_lacks_pixels, false)) changes = {top->pixels.Bounds()};
    if (!changes.empty()) top->native->Present(top->pixels, changes);
}

}  // namespace platform
