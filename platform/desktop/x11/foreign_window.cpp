#include "platform/foreign_window.h"

#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

#include "platform/desktop/x11/connection.h"

namespace platform {
namespace {

using x11::Connection;

// Window managers follow a request that says it comes from the user's own tools.
constexpr long kFromPager = 2;
constexpr long kPlaceAndSize = 0xF << 8;
constexpr int kMaxCoordinate = 32767;
constexpr const char* kMaximizedAcross = "_NET_WM_STATE_MAXIMIZED_HORZ";
constexpr const char* kMaximizedDown = "_NET_WM_STATE_MAXIMIZED_VERT";

// Answers what `use` answers, or an empty result when the window is not there.
template <typename Use>
auto With(::Window window, Use use) {
    using Result = decltype(use(std::declval<const Connection&>()));
    if (window == None) return Result();
    const Connection x;
    XWindowAttributes attributes;
    if (!x || !XGetWindowAttributes(x, window, &attributes)) return Result();
    return use(x);
}

long FirstNumber(const Connection& x, ::Window window, const char* property) {
    const std::vector<long> numbers = x.Read(window, property).numbers;
    return numbers.empty() ? 0 : numbers.front();
}

bool BelongsTo(const Connection& x, ::Window window, int process_id) {
    return x.ProcessOrClaimOf(window) == process_id;
}

// The window manager lists the windows that are not hidden, the topmost last.
template <typename Test>
::Window FindTopmost(Test test) {
    const Connection x;
    if (!x) return None;
    const std::vector<long> windows = x.Read(x.Root(), "_NET_CLIENT_LIST_STACKING").numbers;
    const auto found = std::find_if(windows.rbegin(), windows.rend(), [&](long window) { return test(x, window); });
    return found == windows.rend() ? None : *found;
}

bool HasState(const Connection& x, ::Window window, const char* state) {
    const std::vector<long> states = x.Read(window, "_NET_WM_STATE").numbers;
    return std::count(states.begin(), states.end(), static_cast<long>(x.Name(state))) > 0;
}

void SetState(const Connection& x, ::Window window, bool on, const char* state, const char* second = nullptr) {
    const auto atom = [&](const char* name) { return name ? static_cast<long>(x.Name(name)) : 0; };
    x.Request(window, "_NET_WM_STATE", {on, atom(state), atom(second), kFromPager});
}

void Activate(const Connection& x, ::Window window) { x.Request(window, "_NET_ACTIVE_WINDOW", {kFromPager}); }

}  // namespace

ForeignWindow ForeignWindow::OfProcess(int process_id) {
    return ForeignWindow(FindTopmost([&](const Connection& x, ::Window w) { return BelongsTo(x, w, process_id); }));
}

ForeignWindow ForeignWindow::OwnWithTitle(std::string_view title) {
    return ForeignWindow(FindTopmost([&](const Connection& x, ::Window window) {
        return BelongsTo(x, window, getpid()) && x.Read(window, "_NET_WM_NAME").bytes == title;
    }));
}

bool ForeignWindow::Exists() const {
    return With(id_, [](const Connection&) { return true; });
}

bool ForeignWindow::IsVisible() const {
    return With(id_, [&](const Connection& x) { return FirstNumber(x, id_, "WM_STATE") != WithdrawnState; });
}

bool ForeignWindow::IsMinimized() const {
    return With(id_, [&](const Connection& x) { return FirstNumber(x, id_, "WM_STATE") == IconicState; });
}

bool ForeignWindow::IsMaximized() const {
    return With(id_, [&](const Connection& x) {
        return HasState(x, id_, kMaximizedAcross) && HasState(x, id_, kMaximizedDown);
    });
}

Rect ForeignWindow::OuterRect() const {
    return With(id_, [&](const Connection& x) {
        XWindowAttributes client{};
        Point corner;
        ::Window child = None;
        XGetWindowAttributes(x, id_, &client);
        XTranslateCoordinates(x, id_, x.Root(), 0, 0, &corner.x, &corner.y, &child);
        const Frame frame = x.FrameAround(id_).value_or(Frame());
        return Rect::At(corner - Point{frame.left, frame.top}, frame.Around({client.width, client.height}));
    });
}

void ForeignWindow::Show(ShowCommand command) const {
    const bool was_minimized = IsMinimized();
    With(id_, [&](const Connection& x) {
        const int screen = XDefaultScreen(x);
        if (command == ShowCommand::kHide) return static_cast<void>(XWithdrawWindow(x, id_, screen));
        if (!was_minimized) XMapWindow(x, id_);
        if (command == ShowCommand::kMinimize) return static_cast<void>(XIconifyWindow(x, id_, screen));

        // Restoring undoes one step: a minimised window comes back as it was, even if that is maximised.
        if (command == ShowCommand::kMaximize || (command == ShowCommand::kRestore && !was_minimized)) {
            SetState(x, id_, command == ShowCommand::kMaximize, kMaximizedAcross, kMaximizedDown);
        }
        Activate(x, id_);
    });
}

void ForeignWindow::SetOuterRect(Point corner, Size size) const {
    With(id_, [&](const Connection& x) {
        const Size frame = x.FrameAround(id_).value_or(Frame()).Around({});
        const auto place = [](int value) { return std::clamp(value, -kMaxCoordinate, kMaxCoordinate); };
        const auto extent = [](long value) { return std::clamp<long>(value, 1, kMaxCoordinate); };
        x.Request(id_, "_NET_MOVERESIZE_WINDOW",
                  {NorthWestGravity | kPlaceAndSize | kFromPager << 12, place(corner.x), place(corner.y),
                   extent(long{size.width} - frame.width), extent(long{size.height} - frame.height)});
    });
}

void ForeignWindow::BringToTop() const {
    With(id_, [&](const Connection& x) { Activate(x, id_); });
}

void ForeignWindow::SetAlwaysOnTop(bool on) const {
    With(id_, [&](const Connection& x) { SetState(x, id_, on, "_NET_WM_STATE_ABOVE"); });
}

void ForeignWindow::Close() const {
    With(id_, [&](const Connection& x) { x.Request(id_, "_NET_CLOSE_WINDOW", {CurrentTime, kFromPager}); });
}

void ForeignWindow::Quit() const {
    if (With(id_, [&](const Connection& x) { return BelongsTo(x, id_, getpid()); })) return Close();
    With(id_, [&](const Connection& x) { XKillClient(x, id_); });
}

}  // namespace platform
