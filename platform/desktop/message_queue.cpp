// Which message is next, and which window gets it.

#include "platform/desktop/desktop.h"

namespace platform {
namespace {

bool IsKeyMessage(MessageKind kind) {
    return kind == MessageKind::kKeyDown || kind == MessageKind::kKeyUp || kind == MessageKind::kCharacter;
}

// A tick whose handler took longer than the interval would be followed by the next at once, and a loop that
// dispatches until nothing is waiting would never end.
void GiveTimerRest(Window window) {
    // The window is looked up again because its handler may have destroyed it. With an interval of
    // 10, a tick taken at 100 is next due at 110; if the handler returns at 125, that moves to
    // 135, which leaves room for other messages. A stopped timer is not revived, since
    // EarliestTimer ignores an interval of 0.
    Desktop& desktop = Desktop::Get();
    const WindowRef record = desktop.Find(window);
    if (record && record->timer_due <= desktop.Now()) record->timer_due = desktop.Now() + record->timer_interval;
}

}  // namespace

void Desktop::QueueInput(const Message& message) {
    // Of a run of pointer moves only the last matters.
    if (message.kind == MessageKind::kMouseMove && !input_.empty()) {
        Message& last = input_.back();
        // Only the newest entry is replaced, and only when window and state agree. A press between
        // two moves therefore keeps both, and the order of input is unchanged.
        if (last.kind == message.kind && last.window == message.window && last.state == message.state) {
            last = message;
            return;
        }
    }
    input_.push_back(message);
}

// The order is posted messages, Quit, input, paints, timers. The display is asked only when
// nothing is queued, and paints and timers wait until there is no input left. Without `remove` the
// message stays and the next call can find it again.
std::optional<Message> Desktop::NextMessage(bool remove) {
    if (auto message = NextQueued(remove)) return message;
    Pump(0);
    if (auto message = NextQueued(remove)) return message;
    if (auto message = NextPaint(remove)) return message;
    return NextTimer(remove);
}

std::optional<Message> Desktop::NextQueued(bool remove) {
    if (!posted_.empty()) {
        const Message message = posted_.front();
        if (remove) posted_.pop_front();
        return message;
    }
    // Quit waits until all posted messages are gone but goes ahead of input. Taking it clears the
    // code, so it is delivered once.
    if (quit_) {
        const Message message{.kind = MessageKind::kQuit, .exit_code = *quit_};
        if (remove) quit_.reset();
        return message;
    }
    // Input is routed only now, because the messages before it may have moved the focus or captured the mouse.
    while (!input_.empty()) {
        const std::optional<Message> message = Route(input_.front());
        // Input that no window may have is dropped even by a mere look, or it would block
        // everything behind it.
        if (remove || !message) input_.pop_front();
        if (message) return message;
    }
    return std::nullopt;
}

// Takes messages for one window out of turn, leaving the others in their order. Posted messages
// match their exact receiver. Input matches the window it arrived for, before routing, so the
// message returned may be addressed to a child. Quit, paints and timers are not looked at.
std::optional<Message> Desktop::TakeMessageFor(Window window) {
    const auto take_from = [window](std::deque<Message>& messages) -> std::optional<Message> {
        const auto next = std::ranges::find(messages, window, &Message::window);
        if (next == messages.end()) return std::nullopt;
        const Message message = *next;
        messages.erase(next);
        return message;
    };
    if (auto message = take_from(posted_)) return message;
    while (const auto input = take_from(input_)) {
        if (auto message = Route(*input)) return message;
    }
    return std::nullopt;
}

std::optional<Message> Desktop::NextPaint(bool remove) {
    for (const auto& [id, record] : windows_) {
        if (!NeedsPaint(*record)) continue;
        // Cleared before the handler runs, so that an Invalidate during the paint asks for another
        // one.
        if (remove) record->wants_paint = false;
        return Message{.kind = MessageKind::kPaint, .window = record->name};
    }
    return std::nullopt;
}

std::optional<Message> Desktop::NextTimer(bool remove) {
    WindowRecord* record = EarliestTimer();
    const int64_t now = Now();
    if (!record || record->timer_due > now) return std::nullopt;
    // Counted from now and not from the time it was due, so that missed ticks do not pile up. With
    // an interval of 100, a tick due at 1000 but taken at 1250 is followed by one at 1350.
    if (remove) record->timer_due = now + record->timer_interval;
    return Message{.kind = MessageKind::kTimer, .window = record->name};
}

WindowRecord* Desktop::EarliestTimer() const {
    WindowRecord* earliest = nullptr;
    for (const auto& [id, record] : windows_) {
        // An interval of 0 means that the window has no timer.
        if (record->timer_interval > 0 && (!earliest || record->timer_due < earliest->timer_due))
            earliest = record.get();
    }
    return earliest;
}

std::optional<int64_t> Desktop::TimeToNextTimer() const {
    const WindowRecord* record = EarliestTimer();
    if (!record) return std::nullopt;
    // An overdue timer gives 0, never a negative time to wait.
    return std::max<int64_t>(record->timer_due - Now(), 0);
}

// Turns input for a top-level window into a message for its final receiver, or nothing when the
// window is gone or a modal one blocks it. Keys go to the focus, or to the top-level window when
// there is none.
std::optional<Message> Desktop::Route(Message message) const {
    const WindowRef top = FindTopLevel(message.window);
    if (!top || IsBlockedByModalWindow(*top)) return std::nullopt;
    if (message.kind == MessageKind::kClose) {
        message.window = top->name;
    } else if (IsKeyMessage(message.kind)) {
        message.window = top->focus ? top->focus : top->name;
    } else {
        // A captured mouse reports to its window even from outside. The point is then made
        // relative to the receiver: (100, 50) in the top-level window is (60, 20) in a child at
        // (40, 30).
        message.window = top->capture ? top->capture : WindowAt(top->name, message.point);
        message.point = message.point - OffsetInTopLevel(message.window);
    }
    return message;
}

Window Desktop::WindowAt(Window parent, Point point) const {
    const std::vector<WindowRef> children = ChildrenOf(parent);
    // Later children lie above earlier ones, so the search starts from the back. A hidden child is
    // skipped with all that it contains.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const WindowRecord& record = **child;
        if (record.shown && record.client.Contains(point)) return WindowAt(record.name, point - record.client.Corner());
    }
    return parent;
}

bool Desktop::IsBlockedByModalWindow(const WindowRecord& record) const {
    for (auto entry = windows_.rbegin(); entry != windows_.rend(); ++entry) {
        // The last modal window in the map decides: it alone gets input, and a modal window before
        // it is blocked like the rest.
        if (entry->second->options.modal) return entry->second.get() != &record;
    }
    return false;
}

namespace queue {

void Post(const Message& message) { Desktop::Get().Post(message); }

void PostQuit(int exit_code) { Desktop::Get().PostQuit(exit_code); }

std::optional<Message> Peek() { return Desktop::Get().NextMessage(false); }

std::optional<Message> Take() { return Desktop::Get().NextMessage(true); }

void Dispatch(const Message& message) {
    const WindowRef record = Desktop::Get().Find(message.window);
    if (!record || !record->handler) return;
    record->handler(message);
    // This has to follow the handler, as only then is it known whether the next tick is already
    // due.
    if (message.kind == MessageKind::kTimer) GiveTimerRest(message.window);
}

// True once a message is waiting, which it leaves in the queue; false when the time is up.
bool Wait(int milliseconds) {
    Desktop& desktop = Desktop::Get();
    const int64_t deadline = desktop.Now() + milliseconds;
    while (!Peek()) {
        std::optional<int64_t> sleep = desktop.TimeToNextTimer();
        if (milliseconds != kForever) {
            const int64_t left = deadline - desktop.Now();
            if (left <= 0) return false;
            // The sleep ends at the deadline or the next timer, whichever is first: with 200 left
            // and a timer due in 50 it is 50.
            sleep = std::min(left, sleep.value_or(left));
        }
        // With no timer, no time limit and no display, nothing could ever end the wait.
        if (!sleep && !desktop.GetDisplay()) return false;
        desktop.Pump(sleep ? Saturate(*sleep) : kForever);
    }
    return true;
}

bool DispatchPending() {
    while (const std::optional<Message> next = Peek()) {
        // Quit is left in the queue for the caller's loop to find.
        if (next->kind == MessageKind::kQuit) return false;
        if (const std::optional<Message> message = Take()) Dispatch(*message);
    }
    return true;
}

void DispatchFor(Window window) {
    Desktop& desktop = Desktop::Get();
    desktop.Pump(0);
    while (const std::optional<Message> message = desktop.TakeMessageFor(window)) Dispatch(*message);
}

void DispatchPaints() {
    Desktop& desktop = Desktop::Get();
    // Fetches news from the display first, so that windows whose pixels were lost can be painted
    // too.
    desktop.Pump(0);
    for (const WindowRef& record : desktop.ChildrenOf({})) record->name.PaintNow();
}

}  // namespace queue
}  // namespace platform
