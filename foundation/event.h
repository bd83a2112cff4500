// Reference-counted events, the interface of those who receive them, and an event queue. For one thread only.
#pragma once

#include <utility>
#include <vector>

namespace ZTools {

// The base of all markup and GUI events. A new event has no references and its first holder owns it, so an event
// built on the stack may be passed to HandleEvent but never to a ZEventRef.
class ZEvent {
public:
    explicit ZEvent(int code) : code_(code) {}
    ZEvent(const ZEvent& other) : code_(other.code_) {}
    ZEvent& operator=(const ZEvent&) = delete;
    virtual ~ZEvent() = default;

    int GetCode() const { return code_; }

private:
    friend class ZEventRef;

    int code_;
    int references_ = 0;
};

// Holds one reference on an event, or nothing. The last holder to let go deletes the event.
class ZEventRef {
public:
    ZEventRef() = default;
    explicit ZEventRef(ZEvent* event);
    ZEventRef(const ZEventRef& other) : ZEventRef(other.event_) {}
    ZEventRef(ZEventRef&& other) noexcept : event_(std::exchange(other.event_, nullptr)) {}
    ZEventRef& operator=(ZEventRef other) noexcept {
        std::swap(event_, other.event_);
        return *this;
    }
    ~ZEventRef();

    ZEvent* Get() const { return event_; }
    ZEvent* operator->() const { return event_; }
    ZEvent& operator*() const { return *event_; }
    explicit operator bool() const { return event_ != nullptr; }

    // The event as a derived class; null when it is of another.
    template <typename Event>
    Event* As() const {
        return dynamic_cast<Event*>(event_);
    }

private:
    ZEvent* event_ = nullptr;
};

// A new event together with its first holder.
template <typename Event, typename... Arguments>
ZEventRef MakeEvent(Arguments&&... arguments) {
    return ZEventRef(new Event(std::forward<Arguments>(arguments)...));
}

class IEventListener {
public:
    virtual ~IEventListener() = default;

    // Answers 0, an error code, or a value that sender and listener have agreed on.
    virtual int HandleEvent(ZEvent* event) = 0;
};

// A listener with a queue of events, which is served NEWEST FIRST.
class ZEventListener : public IEventListener {
public:
    int HandleEvent(ZEvent* event) override;

    // Both answer false and leave `out` alone when the queue is empty.
    virtual bool GetEvent(ZEventRef& out);
    virtual bool PeekEvent(ZEventRef& out) const;

    // Always true.
    virtual bool PostEvent(const ZEventRef& event);
    virtual void ClearEvents();

private:
    std::vector<ZEventRef> queue_;
};

}  // namespace ZTools
