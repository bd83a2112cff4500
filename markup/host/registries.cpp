// What the host keeps by name: tags, types, external objects and variables.
#include <algorithm>

#include "markup/events.h"
#include "markup/script_host.h"
#include "markup/tags/default_tag.h"
#include "platform/dialog.h"

namespace ZTools {
namespace {

int AskForDeclaration(ZMLFactory factory, ZString& out) {
    const std::unique_ptr<IEventListener> object = factory ? factory() : nullptr;
    if (!object) return kErrNullPointer;
    const ZEventRef question = MakeEvent<ZMLEventGetTypeDecl>();
    ZML_TRY(object->HandleEvent(question.Get()));
    const char* declaration = question.As<ZMLEventGetTypeDecl>()->declaration;
    out = declaration;
    return declaration ? kOk : kErrNullPointer;
}

template <typename Record>
const Record* FindRecord(const std::vector<Record>& records, std::string_view name) {
    const auto found =
        std::find_if(records.begin(), records.end(), [name](const Record& record) { return record.name == name; });
    return found == records.end() ? nullptr : &*found;
}

const ZMLType* FindTypeBy(ZString ZMLType::*field, const std::vector<std::unique_ptr<ZMLType>>& types,
                          std::string_view name) {
    const auto found =
        std::find_if(types.begin(), types.end(), [&](const auto& type) { return (*type).*field == name; });
    return found == types.end() ? nullptr : found->get();
}

}  // namespace

int ZMLScriptHost::RegisterTagHandler(ZMLTagFactory factory) {
    return ZMLGuarded([&] {
        const std::unique_ptr<ZMLTagHandler> handler = factory ? factory() : nullptr;
        if (!handler) return kErrNullPointer;
        tags_.push_back({handler->GetTagName(), factory});
        return kOk;
    });
}

const ZMLScriptHost::TagRecord* ZMLScriptHost::FindTag(const char* name) const { return FindRecord(tags_, name); }

bool ZMLScriptHost::IsKnownTag(const char* name) const { return FindTag(name) || FindTypeByName(name); }

std::unique_ptr<ZMLTagHandler> ZMLScriptHost::CreateTagHandler(const char* name) const {
    if (const TagRecord* tag = FindTag(name)) {
        if (auto handler = tag->factory()) return handler;
    }
    return std::make_unique<ZMLDefaultTag>();
}

int ZMLScriptHost::RegisterType(ZMLFactory factory) {
    const int error = ZMLGuarded([&] { return DeclareType(factory); });
    if (error != kOk) {
        platform::ShowMessage("ZMLScriptHost Type Registration Error",
                              Formatted("\nZML Script Error '%s' [%d]\n\n", ZMLErrorText(error), error),
                              platform::DialogIcon::kError);
    }
    return error;
}

int ZMLScriptHost::DeclareType(ZMLFactory factory) {
    ZString declaration;
    ZML_TRY(AskForDeclaration(factory, declaration));
    auto type = std::make_unique<ZMLType>();
    ZML_TRY(type->ParseDeclaration(declaration.CStr(), factory));
    if (FindTypeByName(type->type_name.CStr())) return kZMLTypeAlreadyRegistered;
    // Child lists and lookups take either kind of name, so the two kinds must not overlap.
    if (FindTypeByName(type->interface_name.CStr()) || FindTypeByInterface(type->type_name.CStr())) {
        return kZMLIllegalIdentifier;
    }
    return RegisterTypeDecl(std::move(type));
}

int ZMLScriptHost::RegisterTypeDecl(std::unique_ptr<ZMLType> type) {
    if (!type) return kErrNullPointer;
    if (!IsZMLIdentifier(type->type_name) || !IsZMLIdentifier(type->interface_name)) return kZMLIllegalIdentifier;
    if (FindTypeByName(type->type_name.CStr())) return kZMLTypeAlreadyRegistered;
    types_.push_back(std::move(type));
    return kOk;
}

int ZMLScriptHost::FindType(const char* type_name, const ZMLType** out) {
    *out = FindTypeByName(LowerCased(type_name).CStr());
    return *out ? kOk : kZMLTypeNotRegistered;
}

const ZMLType* ZMLScriptHost::FindTypeByName(const char* type_name) const {
    return FindTypeBy(&ZMLType::type_name, types_, type_name);
}

const ZMLType* ZMLScriptHost::FindTypeByInterface(const char* interface_name) const {
    return FindTypeBy(&ZMLType::interface_name, types_, interface_name);
}

int ZMLScriptHost::RegisterExternalObject(const char* interface_name, const char* name, IEventListener* object) {
    return ZMLGuarded([&] {
        external_objects_.push_back({LowerCased(interface_name), LowerCased(name), object});
        return kOk;
    });
}

const ZMLScriptHost::ExternalObject* ZMLScriptHost::FindExternalObject(const char* name) const {
    return FindRecord(external_objects_, LowerCased(name));
}

int ZMLScriptHost::SetVariable(const char* name, const char* value, bool is_const) {
    return ZMLGuarded([&] { return variables_.SetVariable(name, value, is_const); });
}

int ZMLScriptHost::GetVariable(const char* name, ZString& out) const {
    const ZString* value = variables_.FindVariable(name);
    if (!value) return kZMLVariableNotDefined;
    out = *value;
    return kOk;
}

int ZMLScriptHost::ExpandValue(ZString& value) const {
    return ZMLGuarded([&] { return variables_.ExpandValue(value); });
}

}  // namespace ZTools
