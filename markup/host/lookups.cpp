// The names in the host's tree: giving them to nodes, and finding nodes and objects by them.
#include "markup/script_host.h"

namespace ZTools {
namespace {

int TakeObject(const ZMLObjectNode& node, const char* interface_name, IEventListener** out) {
    if (!node.type->IsA(LowerCased(interface_name).CStr())) return kZMLInterfaceMismatch;
    *out = node.object.get();
    return *out ? kOk : kZMLNoInstance;
}

const ZMLObjectNode* FindDescendant(const ZMLObjectNode& parent, const ZString& interface_name, const ZString& name) {
    const ZMLObjectNode* named = parent.FindChild(name.CStr());
    if (named && named->type->IsA(interface_name.CStr())) return named;
    for (const auto& child : parent.children) {
        if (const ZMLObjectNode* found = FindDescendant(*child, interface_name, name)) return found;
    }
    return nullptr;
}

}  // namespace

int ZMLScriptHost::AddChild(const char* name, ZMLObjectNode* parent, std::unique_ptr<ZMLObjectNode>& child) {
    if (!parent || !child) return kErrNullPointer;
    const ZString child_name = LowerCased(ZString(name));
    if (!child_name.IsEmpty()) ZML_TRY(CheckChildName(child_name, parent));
    child->name = child_name;
    return parent->AddChild(child);
}

int ZMLScriptHost::CheckChildName(const ZString& name, const ZMLObjectNode* parent) const {
    if (!IsZMLIdentifier(name)) return kZMLIllegalIdentifier;
    const bool hides_external = parent == root_.get() && FindExternalObject(name.CStr());
    return hides_external || parent->FindChild(name.CStr()) ? kZMLObjectAlreadyDefined : kOk;
}

int ZMLScriptHost::FindChild(const char* name, ZMLObjectNode* parent, ZMLObjectNode** out) {
    *out = nullptr;
    ZString expanded(name);
    ZML_TRY(ExpandValue(expanded));
    if (parent) *out = parent->FindChild(LowerCased(expanded).CStr());
    return *out ? kOk : kZMLObjectNotDefined;
}

int ZMLScriptHost::FindObject(const char* path, ZMLObjectNode** out) {
    *out = nullptr;
    ZString expanded(path);
    ZML_TRY(ExpandValue(expanded));
    expanded.ToLower();

    ZMLObjectNode* node = root_.get();
    for (int start = 0; node && start <= expanded.GetLength();) {
        const int length = expanded.SpanExcluding(".", start);
        node = node->FindChild(expanded.SubString(start, length).CStr());
        start += length + 1;
    }
    *out = node;
    return node ? kOk : kZMLObjectNotDefined;
}

bool ZMLScriptHost::IsDefined(const char* path) {
    ZMLObjectNode* node = nullptr;
    return FindObject(path, &node) == kOk;
}

int ZMLScriptHost::GetObject(const char* interface_name, const char* path, IEventListener** out) {
    *out = nullptr;
    ZMLObjectNode* node = nullptr;
    const int error = FindObject(path, &node);
    if (error == kOk) return TakeObject(*node, interface_name, out);

    const ExternalObject* external = error == kZMLObjectNotDefined ? FindExternalObject(path) : nullptr;
    if (!external) return error;
    if (external->interface_name != LowerCased(interface_name)) return kZMLInterfaceMismatch;
    *out = external->object;
    return kOk;
}

int ZMLScriptHost::GetChildObject(const char* interface_name, const char* name, ZMLObjectNode* parent,
                                  IEventListener** out) {
    *out = nullptr;
    ZMLObjectNode* node = nullptr;
    ZML_TRY(FindChild(name, parent, &node));
    return TakeObject(*node, interface_name, out);
}

int ZMLScriptHost::FindDescendantObject(const char* interface_name, const char* name, const char* parent_path,
                                        IEventListener** out) {
    *out = nullptr;
    ZMLObjectNode* parent = nullptr;
    ZML_TRY(FindObject(parent_path, &parent));
    const ZMLObjectNode* node = FindDescendant(*parent, LowerCased(interface_name), LowerCased(name));
    return node ? TakeObject(*node, interface_name, out) : kZMLObjectNotDefined;
}

int ZMLScriptHost::AddDependency(const char* path, ZMLObjectNode* dependent) {
    ZMLObjectNode* dependee = nullptr;
    ZML_TRY(FindObject(path, &dependee));
    if (!dependent) return kErrNullPointer;
    builder_.AddDependency(dependee, dependent);
    return kOk;
}

const char* ZMLScriptHost::GetNodeInterfaceName(const ZMLObjectNode* node) { return node->type->interface_name.CStr(); }

const char* ZMLScriptHost::GetNodeTypeName(const ZMLObjectNode* node) { return node->type->type_name.CStr(); }

const char* ZMLScriptHost::GetNodeName(const ZMLObjectNode* node) { return node->name.CStr(); }

}  // namespace ZTools
