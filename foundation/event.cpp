#include "foundation/event.h"

#include "foundation/error.h"

namespace ZTools {

ZEventRef::ZEventRef(ZEvent* event) : event_(event) {
    if (event_) ++event_->references_;
}

ZEventRef::~ZEventRef() {
    if (event_ && --event_->references_ <= 0) delete event_;
}

int ZEventListener::HandleEvent(ZEvent*) { return kOk; }

bool ZEventListener::GetEvent(ZEventRef& out) {
    if (queue_.empty()) return false;
    // Off the queue first: the event that `out` lets go of may post another as it dies.
    ZEventRef newest = std::move(queue_.back());
    queue_.pop_back();
    out = std::move(newest);
    return true;
}

bool ZEventListener::PeekEvent(ZEventRef& out) const {
    if (queue_.empty()) return false;
    out = queue_.back();
    return true;
}

bool ZEventListener::PostEvent(const ZEventRef& event) {
    queue_.push_back(event);
    return true;
}

void ZEventListener::ClearEvents() {
    for (ZEventRef& event : std::exchange(queue_, {})) event = {};
}

}  // namespace ZTools
