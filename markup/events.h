// The eleven events through which the host drives the life of a markup object.
//
// Creation: Create, ChildCreate to the parent, BeginInitialize, a SetProperty for each property
// with a value (in the order of the type's declaration), EndInitialize, the children, ChildFinish
// to the parent, Finish. An answer other than 0 unwinds the whole branch.
// Destruction: ChildDestroy to the parent, the children (last first), DependeeDestroy to the
// dependents, Destroy. After a failure an object may be destroyed at any point of its creation.
//
// An event and its texts are valid during the HandleEvent call only.
#pragma once

#include "foundation/event.h"
#include "foundation/string.h"

namespace ZTools {

class ZMLObjectNode;
class ZMLParser;

class ZMLEvent : public ZEvent {
public:
    using ZEvent::ZEvent;

    // One line for error reports.
    virtual void Describe(ZString& out) const = 0;
};

// Sent once to a throw-away object when its type is registered.
struct ZMLEventGetTypeDecl final : ZMLEvent {
    static constexpr int kCode = 0x100000;
    ZMLEventGetTypeDecl() : ZMLEvent(kCode) {}
    void Describe(ZString& out) const override;

    const char* declaration = nullptr;  // The object stores a text here that outlives it.
};

struct ZMLEventCreate final : ZMLEvent {
    static constexpr int kCode = 0x100001;
    ZMLEventCreate(ZMLParser* host, ZMLObjectNode* node, const char* interface_name, const char* type_name,
                   const char* name)
        : ZMLEvent(kCode), host(host), node(node), interface_name(interface_name), type_name(type_name), name(name) {}
    void Describe(ZString& out) const override;

    ZMLParser* host;
    ZMLObjectNode* node;
    const char* interface_name;
    const char* type_name;
    const char* name;
};

struct ZMLEventBeginInitialize final : ZMLEvent {
    static constexpr int kCode = 0x100002;
    explicit ZMLEventBeginInitialize(ZMLParser* host) : ZMLEvent(kCode), host(host) {}
    void Describe(ZString& out) const override;

    ZMLParser* host;
};

struct ZMLEventSetProperty final : ZMLEvent {
    static constexpr int kCode = 0x100003;
    ZMLEventSetProperty(const char* name, const char* value, ZMLParser* host)
        : ZMLEvent(kCode), name(name), value(value), host(host) {}
    void Describe(ZString& out) const override;

    const char* name;
    const char* value;
    ZMLParser* host;
};

struct ZMLEventEndInitialize final : ZMLEvent {
    static constexpr int kCode = 0x100004;
    explicit ZMLEventEndInitialize(ZMLParser* host) : ZMLEvent(kCode), host(host) {}
    void Describe(ZString& out) const override;

    ZMLParser* host;
};

// What a parent is told about one of its children.
struct ZMLChild {
    const char* interface_name;
    const char* type_name;
    IEventListener* object;
};

struct ZMLEventChildCreate final : ZMLEvent {
    static constexpr int kCode = 0x100005;
    ZMLEventChildCreate(const ZMLChild& child, ZMLParser* host) : ZMLEvent(kCode), child(child), host(host) {}
    void Describe(ZString& out) const override;

    ZMLChild child;
    ZMLParser* host;
};

struct ZMLEventChildFinish final : ZMLEvent {
    static constexpr int kCode = 0x100006;
    ZMLEventChildFinish(const ZMLChild& child, ZMLParser* host) : ZMLEvent(kCode), child(child), host(host) {}
    void Describe(ZString& out) const override;

    ZMLChild child;
    ZMLParser* host;
};

struct ZMLEventFinish final : ZMLEvent {
    static constexpr int kCode = 0x100007;
    explicit ZMLEventFinish(ZMLParser* host) : ZMLEvent(kCode), host(host) {}
    void Describe(ZString& out) const override;

    ZMLParser* host;
};

struct ZMLEventChildDestroy final : ZMLEvent {
    static constexpr int kCode = 0x100008;
    explicit ZMLEventChildDestroy(const ZMLChild& child) : ZMLEvent(kCode), child(child) {}
    void Describe(ZString& out) const override;

    ZMLChild child;
};

struct ZMLEventDependeeDestroy final : ZMLEvent {
    static constexpr int kCode = 0x100009;
    ZMLEventDependeeDestroy(const char* interface_name, const char* name, IEventListener* object)
        : ZMLEvent(kCode), interface_name(interface_name), name(name), object(object) {}
    void Describe(ZString& out) const override;

    const char* interface_name;
    const char* name;
    IEventListener* object;
};

struct ZMLEventDestroy final : ZMLEvent {
    static constexpr int kCode = 0x10000A;
    ZMLEventDestroy() : ZMLEvent(kCode) {}
    void Describe(ZString& out) const override;

    bool handled = false;  // Set by an object that the host must not delete.
};

}  // namespace ZTools
