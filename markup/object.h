// The base of markup types: it turns the eleven markup events into steps to override.
//
//   class Lamp : public ZMLObject {
//       const char* GetDeclaration() const override { return "interface_light::lamp lit? ()"; }
//       int SetProperty(const char* name, const char* value, ZMLParser*) override {
//           if (std::string_view(name) != "lit") return kZMLUnknownProperty;
//           return ParseBoolValue(MakeTrimmedString(value), lit_);
//       }
//       bool lit_ = false;
//   };
//   host.RegisterType(NewInstance<Lamp>);
#pragma once

#include <memory>

#include "foundation/string.h"
#include "markup/events.h"
#include "markup/interfaces.h"

namespace ZTools {

class ZMLObject : public IEventListener {
public:
    ZMLObject() = default;
    ZMLObject(const ZMLObject&) = delete;
    ZMLObject& operator=(const ZMLObject&) = delete;

    // Runs the step of a markup event; any other event is answered with 0.
    int HandleEvent(ZEvent* event) override;

    // Answers 0, kZMLUnknownProperty or kZMLIllegalValue. The name is in lower case.
    virtual int SetProperty(const char* name, const char* value, ZMLParser* host);

    // Known from OnCreate on; null or empty in an object that no document declared.
    ZMLParser* GetHost() const { return host_; }
    ZMLObjectNode* GetNode() const { return node_; }
    const char* GetTypeName() const { return type_name_.CStr(); }
    const char* GetObjectName() const { return object_name_.CStr(); }

    // Expires when the object is deleted; see ZMLWeakRef.
    std::weak_ptr<const void> GetLifetime() const { return lifetime_; }

protected:
    // A static text such as "interface_a::b size? mode='fast'? ( interface_c* )"; see ZMLType.
    virtual const char* GetDeclaration() const { return nullptr; }

    virtual int OnCreate() { return kOk; }
    virtual int OnBeginInitialize() { return kOk; }
    virtual int OnEndInitialize() { return kOk; }
    virtual int OnFinish() { return kOk; }

    // By default an object refuses children; a container overrides this and the steps it needs.
    virtual bool AcceptsChildren() const { return false; }
    virtual int OnChildCreate(const ZMLChild& child);
    virtual int OnChildFinish(const ZMLChild& child);
    // Also comes for a child whose creation failed before this object took it.
    virtual int OnChildDestroy(const ZMLChild& /*child*/) { return kOk; }

    virtual int OnDependeeDestroy(const ZMLEventDependeeDestroy& /*event*/) { return kOk; }
    // The host deletes the object afterwards unless event.handled is set.
    virtual int OnDestroy(ZMLEventDestroy& /*event*/) { return kOk; }

private:
    ZMLParser* host_ = nullptr;
    ZMLObjectNode* node_ = nullptr;
    ZString type_name_;
    ZString object_name_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

}  // namespace ZTools
