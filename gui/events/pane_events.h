// The events through which views, the pane manager and the host window talk to each other. The range of an event's
// code decides which way it travels; see ZView::SendEvent.
#pragma once

#include <utility>

#include "foundation/event.h"
#include "foundation/geometry.h"
#include "foundation/string.h"

namespace ZTools {

class ZDrawContext;
class ZParameter;
class ZView;

// What HandleEvent answers to a pane event.
inline constexpr int kEventUnknown = 0;
inline constexpr int kEventHandled = 1;
inline constexpr int kEventPassOn = 2;  // served, and the next parent is to hear of it too

constexpr bool IsWindowEvent(int code) { return code >= 0x200000 && code <= 0x200FFF; }
constexpr bool IsSystemEvent(int code) { return code >= 0x201000 && code <= 0x201FFF; }

struct ZPaneEvent : ZEvent {
    ZPaneEvent(int code, ZView* sender) : ZEvent(code), sender(sender) {}

    ZView* sender;  // may be null, and may be gone by the time a queued event is taken
};

template <int Code>
struct PaneSignal : ZPaneEvent {
    static constexpr int kCode = Code;
    explicit PaneSignal(ZView* sender = nullptr) : ZPaneEvent(Code, sender) {}
};

template <int Code, typename Payload>
struct PaneMessage : ZPaneEvent {
    static constexpr int kCode = Code;
    explicit PaneMessage(ZView* sender, Payload payload = {}) : ZPaneEvent(Code, sender), payload(std::move(payload)) {}

    Payload payload;
};

// The payload of an event whose code is known to be Event::kCode.
template <typename Event>
auto& PayloadOf(ZEvent* event) {
    return static_cast<Event*>(event)->payload;
}

struct ViewDrawing {
    ZDrawContext* context = nullptr;
    ZView* view = nullptr;
};

struct ParameterText {
    ZString name;
    ZString value;
};

// Window events: the pane manager queues them for the host window.
using SysWindowRedraw = PaneSignal<0x200000>;
using SysWindowClose = PaneSignal<0x200001>;
using SysWindowMinimize = PaneSignal<0x200002>;
using SysWindowQuit = PaneSignal<0x200003>;
using SysWindowInvalidateClick = PaneSignal<0x200004>;  // the pending release is to make no click
using SysWindowSmoothDrag = PaneMessage<0x200005, bool>;
using SysWindowFastUpdate = PaneMessage<0x200006, bool>;
using SysWindowCheckMousePosition = PaneSignal<0x200007>;  // asks for the last mouse move again
using SysWindowDitherMode = PaneMessage<0x200008, bool>;

// System events: the pane manager serves them at once. Places are given in the content coordinates of the sender's
// parent, and the answer to a Get event replaces its payload.
using SystemRedraw = PaneMessage<0x201000, ZRect>;
using SystemOpenPopup = PaneSignal<0x201001>;
using SystemClosePopup = PaneSignal<0x201002>;
using SystemDrawView = PaneMessage<0x201003, ViewDrawing>;
using SystemTakeFocus = PaneSignal<0x201004>;
using SystemRemoveFocus = PaneSignal<0x201005>;
using SystemShowToolTip = PaneMessage<0x201006, ZString>;
using SystemHideToolTip = PaneSignal<0x201007>;
using SystemSetToolTipText = PaneMessage<0x201008, ZString>;
using SystemHideToolTipNow = PaneSignal<0x201009>;
using SystemRequestUpdateSize = PaneSignal<0x20100A>;
using SystemEnableToolTips = PaneMessage<0x20100B, bool>;
using SystemGetWindowRect = PaneMessage<0x20100C, ZRect>;
using SystemGetAbsolutePoint = PaneMessage<0x20100D, ZPoint>;
using SystemGetAbsoluteRect = PaneMessage<0x20100E, ZRect>;
using SystemGetMousePosition = PaneMessage<0x20100F, ZPoint>;  // relative to the sender's top left corner
using SystemBeginEdit = PaneMessage<0x201010, ZParameter*>;
using SystemEndEdit = PaneMessage<0x201011, ZParameter*>;
using SystemSetParameterString = PaneMessage<0x201012, ParameterText>;
using SystemGetParameterString = PaneMessage<0x201013, ParameterText>;

// Parent events: they travel up the view tree and end at the pane manager.
using ParentMoveToTop = PaneSignal<0x202000>;
using ParentMoveToBottom = PaneSignal<0x202001>;
using ParentHorizontalScroll = PaneMessage<0x202005, float>;
using ParentVerticalScroll = PaneMessage<0x202006, float>;
using ParentLocatorMoved = PaneMessage<0x202007, ZRect>;   // a place that should be scrolled into sight
using ParentTextMessage = PaneMessage<0x202008, ZString>;  // an entered line, with its line end

// These are handed straight to one view's HandleEvent.
struct PaneSetText : PaneMessage<0x203000, ZString> {
    explicit PaneSetText(ZString text) : PaneMessage(nullptr, std::move(text)) {}
};
struct PaneEnable : PaneMessage<0x203002, bool> {
    explicit PaneEnable(bool enable) : PaneMessage(nullptr, enable) {}
};
using ToolTipSetText = PaneMessage<0x207000, ZString>;  // the sender is the view that the tip is about

// Hands a new event to one listener, without any routing: Deliver<PaneSetText>(terminal, "text").
template <typename Event, typename... Arguments>
int Deliver(IEventListener& listener, Arguments&&... arguments) {
    const ZEventRef event = MakeEvent<Event>(std::forward<Arguments>(arguments)...);
    return listener.HandleEvent(event.Get());
}

}  // namespace ZTools
