// The host as objects see it, the host as tag handlers see it, and the tag handlers themselves.
// Names are compared in lower case. Operations answer 0 or an error code, and a lookup that
// fails leaves null in its out pointer.
#pragma once

#include <memory>

#include "foundation/event.h"
#include "markup/errors.h"

namespace ZTools {

class ZMLObjectNode;
class ZMLTagHandler;
class ZMLType;

// Makes a new object of a markup type, or a new tag handler; null when it cannot.
using ZMLFactory = std::unique_ptr<IEventListener> (*)();
using ZMLTagFactory = std::unique_ptr<ZMLTagHandler> (*)();

// The factory of a class with a default constructor: host.RegisterType(NewInstance<Lamp>).
template <typename Class, typename Base = IEventListener>
std::unique_ptr<Base> NewInstance() {
    return std::make_unique<Class>();
}

// The interface of external objects that are nothing more than listeners to a document.
inline constexpr char kListenerInterface[] = "interface_ieventlistener";

class ZMLParser {
public:
    virtual ~ZMLParser() = default;

    // The object declared under a dotted path, else the external object of that name. For a
    // declared object its type name serves as well as its interface name.
    virtual int GetObject(const char* interface_name, const char* path, IEventListener** out) = 0;
    virtual int GetChildObject(const char* interface_name, const char* name, ZMLObjectNode* parent,
                               IEventListener** out) = 0;
    // The dependent's object gets ZMLEventDependeeDestroy before the object under path goes.
    virtual int AddDependency(const char* path, ZMLObjectNode* dependent) = 0;

    // GetObject for a caller that needs a certain class: any other is kZMLIllegalValue.
    template <typename Class>
    int GetObjectAs(const char* interface_name, const char* path, Class** out) {
        *out = nullptr;
        IEventListener* object = nullptr;
        ZML_TRY(GetObject(interface_name, path, &object));
        *out = dynamic_cast<Class*>(object);
        return *out ? kOk : kZMLIllegalValue;
    }
};

class ZMLTagParser {
public:
    virtual ~ZMLTagParser() = default;

    // Takes child on success only. An empty or null name leaves it unnamed.
    virtual int AddChild(const char* name, ZMLObjectNode* parent, std::unique_ptr<ZMLObjectNode>& child) = 0;
    virtual int FindChild(const char* name, ZMLObjectNode* parent, ZMLObjectNode** out) = 0;
    virtual int FindObject(const char* path, ZMLObjectNode** out) = 0;
    virtual int RegisterTypeDecl(std::unique_ptr<ZMLType> type) = 0;
    virtual int FindType(const char* type_name, const ZMLType** out) = 0;
    // Parses another file in place; handler stands for the element around the import.
    virtual int ImportFile(const char* path, ZMLTagHandler* handler) = 0;
    virtual int SetVariable(const char* name, const char* value, bool is_const) = 0;
};

// Serves one open element of a text. An answer other than 0 ends the parse.
class ZMLTagHandler {
public:
    virtual ~ZMLTagHandler() = default;

    virtual int Begin(const char* tag_name, ZMLTagHandler* parent, ZMLTagParser* parser) = 0;
    // An attribute or property element: the name in lower case, the value expanded.
    virtual int SetAttribute(const char* name, const char* value, ZMLTagParser* parser) = 0;
    virtual int End(ZMLTagParser* parser) = 0;
    // Follows End, to hand the element's result to the enclosing element.
    virtual int Attach(ZMLTagHandler* /*parent*/, ZMLTagParser* /*parser*/) { return kOk; }
    // The node that the element's children join; may be null.
    virtual ZMLObjectNode* GetNode() = 0;
    virtual const char* GetTagName() const = 0;
};

}  // namespace ZTools
