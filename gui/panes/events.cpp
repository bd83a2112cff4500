// The pane manager's services to views and parameters.
#include <cmath>

#include "gui/panes/pane_manager.h"

namespace ZTools {

// Sorts events by code: window events are queued for later, while system events are served before
// this returns, so a sender can read the answer from its payload straight away. Of the parent
// events only the text message is served; the others end here as unknown.
int ZPaneManager::HandleEvent(ZEvent* event) {
    const int code = event->GetCode();
    if (IsWindowEvent(code)) {
        PostEvent(ZEventRef(event));
        return kEventHandled;
    }
    if (IsSystemEvent(code)) return ServeSystemEvent(static_cast<ZPaneEvent*>(event));
    if (code == EvtParameterChanged::kCode)
        return ParameterChanged(static_cast<EvtParameterChanged*>(event)->parameter);
    if (code != ParentTextMessage::kCode) return kEventUnknown;
    const auto* message = static_cast<ParentTextMessage*>(event);
    return OnTextMessage(message->payload, message->sender);
}

// The sender may be null, so the cases that need a view test for it first. A known code answers
// kEventHandled even when such a test made the case do nothing.
int ZPaneManager::ServeSystemEvent(ZPaneEvent* event) {
    ZView* const sender = event->sender;
    ZView* const parent = sender ? sender->GetParent() : nullptr;
    switch (event->GetCode()) {
        case SystemRedraw::kCode:
            // The window is asked to repaint only if RedrawRect answers true.
            if (sender && RedrawRect(*sender, PayloadOf<SystemRedraw>(event))) PostRedraw(sender);
            break;
        case SystemOpenPopup::kCode:
            if (sender) OpenPopup(*sender);
            break;
        case SystemClosePopup::kCode:
            if (sender) ClosePopup(*sender);
            break;
        case SystemRequestUpdateSize::kCode:
            if (sender) RequestUpdateSize(*sender);
            break;
        case SystemDrawView::kCode: {
            const ViewDrawing& drawing = PayloadOf<SystemDrawView>(event);
            if (drawing.context && drawing.view) DrawView(*drawing.context, *drawing.view);
            break;
        }

        case SystemTakeFocus::kCode: SetFocus(sender); break;
        case SystemRemoveFocus::kCode:
            // The focus moves up to the sender's parent; for a sender without one, SetFocus
            // receives null. Nothing happens while no view has the focus.
            if (focus_view_) SetFocus(parent);
            break;

        case SystemShowToolTip::kCode:
            if (tooltips_enabled_) ShowToolTip(PayloadOf<SystemShowToolTip>(event), sender, false);
            break;
        // Unlike the case for showing a tip, this one does not consult tooltips_enabled_.
        case SystemSetToolTipText::kCode: ShowToolTip(PayloadOf<SystemSetToolTipText>(event), sender, true); break;
        case SystemHideToolTip::kCode: HideToolTip(false); break;
        case SystemHideToolTipNow::kCode: HideToolTip(true); break;
        case SystemEnableToolTips::kCode: tooltips_enabled_ = PayloadOf<SystemEnableToolTips>(event); break;

        case SystemGetWindowRect::kCode: PayloadOf<SystemGetWindowRect>(event) = window_rect_; break;
        // The payload is changed in place: with the parent's content origin at (100, 50), the
        // point (5, 7) becomes (105, 57).
        case SystemGetAbsolutePoint::kCode: PayloadOf<SystemGetAbsolutePoint>(event) += ContentOrigin(parent); break;
        case SystemGetAbsoluteRect::kCode: PayloadOf<SystemGetAbsoluteRect>(event).Offset(ContentOrigin(parent)); break;
        case SystemGetMousePosition::kCode:
            // With the mouse at (120, 80) and the sender's corner at (100, 50) the answer is (20,
            // 30). Without a sender, the window's corner is subtracted instead.
            PayloadOf<SystemGetMousePosition>(event) =
                mouse_position_ - (sender ? AbsoluteRect(*sender) : window_rect_).TopLeft();
            break;

        case SystemBeginEdit::kCode: BeginEdit(PayloadOf<SystemBeginEdit>(event)); break;
        case SystemEndEdit::kCode: EndEdit(PayloadOf<SystemEndEdit>(event)); break;
        case SystemSetParameterString::kCode: {
            const ParameterText& text = PayloadOf<SystemSetParameterString>(event);
            SetParameterString(text.name.CStr(), text.value.CStr());
            break;
        }
        case SystemGetParameterString::kCode: {
            ParameterText& text = PayloadOf<SystemGetParameterString>(event);
            // An unknown name leaves the value as the sender filled it in, and the event still
            // counts as handled.
            if (const ZParameter* parameter = FindParameter(text.name.CStr())) parameter->GetStringValue(text.value);
            break;
        }
        default: return kEventUnknown;
    }
    return kEventHandled;
}

// One request serves a whole run of changes, so a script that prints without pause does not fill the queue.
void ZPaneManager::PostRedraw(ZView* sender) {
    ZEventRef newest;
    // Only the event that PeekEvent yields is compared. If that is of another kind, a further
    // redraw is queued even though an earlier one may still be waiting.
    if (PeekEvent(newest) && newest->GetCode() == SysWindowRedraw::kCode) return;
    PostEvent(MakeEvent<SysWindowRedraw>(sender));
}

// Serves the parameters with reserved names and answers kEventUnknown for others. The tooltip
// switch is the manager's own and changes at once; the switches for the host window travel through
// the queue as events without a sender.
int ZPaneManager::ParameterChanged(ZParameter* parameter) {
    const std::string_view name = parameter->GetName();
    // A switch counts as on from the middle of its range: 0.5 is on, 0.49 is off.
    const bool on = parameter->GetNormalized() >= 0.5F;
    if (name == "system_enabletooltips") {
        tooltips_enabled_ = on;
    } else if (name == "system_smoothdrag") {
        PostEvent(MakeEvent<SysWindowSmoothDrag>(nullptr, on));
    } else if (name == "system_fastupdate") {
        PostEvent(MakeEvent<SysWindowFastUpdate>(nullptr, on));
    } else if (name == "system_dithermode") {
        PostEvent(MakeEvent<SysWindowDitherMode>(nullptr, on));
    } else if (name == "system_currentsurface") {
        // Rounding before the truncation keeps a float that falls just short, such as 1.9999, from
        // selecting surface 1 in place of 2.
        SelectSurface(TruncateToInt(std::round(parameter->GetFloatValue())));
    } else {
        return kEventUnknown;
    }
    return kEventHandled;
}

// Edits are counted, not tied to their parameter, so edits of several parameters may overlap:
// after two begins, it takes two ends to bring the depth back to 0.
int ZPaneManager::BeginEdit(ZParameter* /*parameter*/) {
    ++edit_depth_;
    return kEventHandled;
}

int ZPaneManager::EndEdit(ZParameter* /*parameter*/) {
    // An end without a begin is ignored; a negative depth would swallow the next begin.
    if (edit_depth_ > 0) --edit_depth_;
    return kEventHandled;
}

// The change is made inside EditParameter and not directly on the parameter. A name that
// FindParameter does not know changes nothing.
void ZPaneManager::SetParameterString(const char* name, const char* value) {
    if (ZParameter* parameter = FindParameter(name))
        EditParameter(*parameter, [&] { parameter->SetStringValue(value); });
}

}  // namespace ZTools
