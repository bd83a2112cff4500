// Giving the first window of a program that we start the state that was asked for.
//
// X lets no program decide how another's window first appears: its program maps it, and the window manager places it.
// So a thread of our own watches the display from before the program starts. It sets on the program's new top-level
// windows the hints that a window manager reads as one maps (the initial state for minimised and for hidden, the state
// list for maximised), and once the first of them has appeared asks again, as a pager does, or withdraws it. It talks
// to nothing but the X server, through a connection of its own.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "platform/clock.h"
#include "platform/foreign_window.h"

// Last, for Xlib's macros take names that other headers use.
#include "platform/desktop/x11/connection.h"

namespace platform {
namespace {

using x11::Connection;

// A program that takes longer than this to show a window shows it as it decides.
constexpr int kPatienceMs = 30000;
// How soon the watch sees that its program has ended.
constexpr int kLookMs = 100;
// Each watch keeps a connection to the display; beyond this many at once, programs show as they decide.
constexpr int kMaxWatches = 16;
constexpr long kFromPager = 2;
constexpr long kAdd = 1;
constexpr const char* kMaximizedAcross = "_NET_WM_STATE_MAXIMIZED_HORZ";
constexpr const char* kMaximizedDown = "_NET_WM_STATE_MAXIMIZED_VERT";

std::atomic<int> running_watches{0};

class FirstWindowWatch {
public:
    // Null without a display, or when too many watches run.
    static std::unique_ptr<FirstWindowWatch> Begin(ShowCommand show) {
        if (running_watches.fetch_add(1) >= kMaxWatches) {
            --running_watches;
            return nullptr;
        }
        auto watch = std::unique_ptr<FirstWindowWatch>(new FirstWindowWatch(show));
        if (!watch->x_) return nullptr;
        // From here on, every window that is made reaches the watch, however late it reads of it.
        XSelectInput(watch->x_, watch->x_.Root(), SubstructureNotifyMask);
        XSync(watch->x_, False);
        return watch;
    }

    FirstWindowWatch(const FirstWindowWatch&) = delete;
    FirstWindowWatch& operator=(const FirstWindowWatch&) = delete;
    ~FirstWindowWatch() { --running_watches; }

    void Follow(const Process& program) {
        process_ = program.Id();
        pollfd socket{XConnectionNumber(x_), POLLIN, 0};
        for (const int64_t deadline = TickCount() + kPatienceMs; !done_ && !x_.Lost() && !program.ExitCode();) {
            const int64_t left = deadline - TickCount();
            if (left <= 0) break;
            if (XPending(x_) == 0) {
                poll(&socket, 1, static_cast<int>(std::min<int64_t>(left, kLookMs)));
                continue;
            }
            XEvent event;
            XNextEvent(x_, &event);
            Handle(event);
        }
        ForgetTheOthers();
    }

private:
    struct Candidate {
        bool ours = false;
        bool prepared = false;
        int initial_state = NormalState;  // that the program gave, before the watch wrote its own
    };

    explicit FirstWindowWatch(ShowCommand show) : x_(Connection::Span::kLong), show_(show) {}

    void Handle(const XEvent& event) {
        switch (event.type) {
            case CreateNotify:
                if (event.xcreatewindow.parent == x_.Root() && !event.xcreatewindow.override_redirect) {
                    Consider(event.xcreatewindow.window);
                }
                break;
            case DestroyNotify: candidates_.erase(event.xdestroywindow.window); break;
            case MapNotify: Mapped(event.xmap.window); break;
            case PropertyNotify: Changed(event.xproperty.window, event.xproperty.atom); break;
            default: break;
        }
    }

    // A new top-level window: whose it is, the server tells at once; a program's own word may come later.
    void Consider(::Window window) {
        if (!candidates_.contains(window)) {
            XSelectInput(x_, window, StructureNotifyMask | PropertyChangeMask);
            candidates_[window] = {};
        }
        const std::optional<int> owner = x_.ProcessOrClaimOf(window);
        if (!owner) return;
        if (*owner != process_) {
            XSelectInput(x_, window, NoEventMask);
            candidates_.erase(window);
            return;
        }
        candidates_[window].ours = true;
        Prepare(window);
        // It may have appeared before the watch listened to it.
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x_, window, &attributes) && attributes.map_state != IsUnmapped) {
            Appeared(window, true);
        } else if (const std::optional<long> state = ManagedState(window)) {
            Appeared(window, *state == NormalState);
        }
    }

    // A window whose owner is not yet known is looked at again, which finds it shown if it is ours.
    void Mapped(::Window window) {
        const auto found = candidates_.find(window);
        if (found == candidates_.end()) return;
        if (!found->second.ours) return Consider(window);
        Appeared(window, true);
    }

    void Changed(::Window window, Atom property) {
        const auto found = candidates_.find(window);
        if (found == candidates_.end()) return;
        if (property == x_.Name("WM_STATE")) {
            const std::optional<long> state = ManagedState(window);
            if (!state) return;
            if (!found->second.ours) return Consider(window);
            Appeared(window, *state == NormalState);
        } else if (!found->second.ours) {
            if (property == x_.Name("_NET_WM_PID")) Consider(window);
        } else if (property == XA_WM_HINTS || property == x_.Name("_NET_WM_STATE")) {
            Prepare(window);  // again, should the program have written its own over ours
        }
    }

    // What the window manager says of a window it has taken on.
    std::optional<long> ManagedState(::Window window) const {
        const std::vector<long> state = x_.Read(window, "WM_STATE").numbers;
        if (state.empty() || (state.front() != NormalState && state.front() != IconicState)) return std::nullopt;
        return state.front();
    }

    // Leaves a hint alone when it says the right thing already, so that writing it does not call for more.
    // A window that is to be hidden starts minimised too, so that it is not seen before it goes.
    void Prepare(::Window window) {
        Candidate& candidate = candidates_[window];
        candidate.prepared = true;
        if (show_ == ShowCommand::kMaximize) {
            SetMaximized(window, true);
        } else {
            candidate.initial_state = SetInitialState(window, IconicState).value_or(candidate.initial_state);
        }
        XFlush(x_);
    }

    // Answers the state that it replaced, if it wrote one.
    std::optional<int> SetInitialState(::Window window, int state) {
        XWMHints hints{};
        if (XWMHints* given = XGetWMHints(x_, window)) {
            hints = *given;
            XFree(given);
        }
        const int replaced = (hints.flags & StateHint) ? hints.initial_state : NormalState;
        if ((hints.flags & StateHint) && replaced == state) return std::nullopt;
        hints.flags |= StateHint;
        hints.initial_state = state;
        XSetWMHints(x_, window, &hints);
        return replaced;
    }

    void SetMaximized(::Window window, bool on) {
        std::vector<long> states = x_.Read(window, "_NET_WM_STATE").numbers;
        const std::vector<long> before = states;
        for (const char* name : {kMaximizedAcross, kMaximizedDown}) {
            const long atom = static_cast<long>(x_.Name(name));
            std::erase(states, atom);
            if (on) states.push_back(atom);
        }
        if (on ? std::ranges::is_permutation(states, before) : states.size() == before.size()) return;
        XChangeProperty(x_, window, x_.Name("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    }

    // The first of the program's windows has appeared, mapped or minimised; now it is asked for, as a pager asks.
    void Appeared(::Window window, bool mapped) {
        const int screen = XDefaultScreen(x_);
        if (show_ == ShowCommand::kHide) {
            XWithdrawWindow(x_, window, screen);
            SetInitialState(window, candidates_[window].initial_state);  // for when its program shows it
        }
        if (show_ == ShowCommand::kMinimize && mapped) XIconifyWindow(x_, window, screen);
        if (show_ == ShowCommand::kMaximize) {
            x_.Request(window, "_NET_WM_STATE",
                       {kAdd, static_cast<long>(x_.Name(kMaximizedAcross)), static_cast<long>(x_.Name(kMaximizedDown)),
                        kFromPager});
        }
        XFlush(x_);
        done_ = true;
        shown_ = window;
    }

    // The program's other windows, not yet shown, appear as it decides.
    void ForgetTheOthers() {
        if (x_.Lost()) return;
        for (const auto& [window, candidate] : candidates_) {
            XWindowAttributes attributes;
            if (window == shown_ || !candidate.prepared || ManagedState(window) ||
                !XGetWindowAttributes(x_, window, &attributes) || attributes.map_state != IsUnmapped) {
                continue;
            }
            if (show_ == ShowCommand::kMaximize) {
                SetMaximized(window, false);
            } else {
                SetInitialState(window, candidate.initial_state);
            }
        }
        XSync(x_, False);
    }

    Connection x_;
    ShowCommand show_;
    int process_ = 0;
    std::map<::Window, Candidate> candidates_;
    bool done_ = false;
    ::Window shown_ = None;
};

bool NeedsWatch(std::optional<ShowCommand> show) {
    return show == ShowCommand::kHide || show == ShowCommand::kMinimize || show == ShowCommand::kMaximize;
}

}  // namespace

std::optional<Process> StartShowing(std::string_view command_line, std::optional<ShowCommand> first_show) {
    std::unique_ptr<FirstWindowWatch> watch = NeedsWatch(first_show) ? FirstWindowWatch::Begin(*first_show) : nullptr;
    std::optional<Process> program = Process::Start(command_line);
    if (program && watch) std::thread([watch = std::move(watch), child = *program] { watch->Follow(child); }).detach();
    return program;
}

}  // namespace platform
