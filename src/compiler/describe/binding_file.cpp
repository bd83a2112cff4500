// Writes, for every class that a script declares "native", the C++ source of a type proc that binds it.
#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <map>
#include <set>

#include "compiler/describe/binding_call.h"
#include "compiler/describe/binding_skeleton.h"
#include "compiler/model/text_forms.h"
#include "compiler/state.h"
#include "compiler/zilcompiler.h"
#include "runtime/zcl_string.h"
#include "zilapi.h"

namespace zarvel {
namespace {

constexpr const char* kDefaultTag =
    "TODO: You can fill these tags with documentation. They will be used by the HTML documentation engine.";
constexpr const char* kPureStatic = "\t// Nothing to do here since this class is pure static.\n";
constexpr const char* kBaseCase = "\t\tcase NTL_GetBaseName:\t\t\t(*(const ZILChar**) ppDataOut) = kBaseName; break;\n";

std::string FillIn(std::string_view pattern, const std::map<std::string_view, std::string>& fields) {
    std::string text;
    for (size_t start = 0; (start = pattern.find("${")) != std::string_view::npos;) {
        const size_t end = pattern.find('}', start);
        text.append(pattern.substr(0, start)).append(fields.at(pattern.substr(start + 2, end - start - 2)));
        pattern.remove_prefix(end + 1);
    }
    return text.append(pattern);
}

// The text as it must stand between the quotes of a string literal, in C++ and in Zarvel alike.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '"':
            case '\\': escaped += {'\\', c}; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// A tag is a Zarvel literal inside a C++ one.
std::string Tag(std::string_view text) { return "TAG(\"" + Escaped(Escaped(text)) + "\")\n"; }

std::string MakeEnumName(const std::string& candidate, std::set<std::string>& used) {
    std::string name = candidate;
    for (int number = 2; !used.insert(name).second; ++number) name = candidate + std::to_string(number);
    return name;
}

std::string DelegateDeclText(ZCLState& state, const ZCLSignature& signature, const std::string& name) {
    std::string text = "delegate ";
    if (!signature.result.type.IsVoid()) text += ZCLVar_ToString(signature.result, state, 0) + " ";
    text += name + " (";
    for (const ZCLVar& argument : signature.arguments) {
        text += (&argument == &signature.arguments.front() ? "" : ", ") + ZCLVar_ToString(argument, state, kTextNames);
    }
    return text + ")";
}

std::string BindingPackageList(const ZCLState& state, const ZCLClass& type) {
    std::string list;
    std::set<int> listed = {type.type_id};
    const auto add = [&](const ZCLVar& var) {
        const int id = var.type.id;
        if (id <= type_var || BindingTypeName(state, id).empty() || !listed.insert(id).second) return;
        list += (list.empty() ? "" : ", ") + state.classes[id].name;
    };
    for (const ZCLFunc& func : type.functions) {
        add(func.result);
        std::for_each(func.arguments.begin(), func.arguments.end(), add);
    }
    return list;
}

std::string TimeStamp() {
    ZCLString stamp;
    ZCLString_FormatTime(&stamp, std::time(nullptr));
    return stamp.text;
}

class BindingFile {
public:
    BindingFile(ZCLState& state, const ZCLClass& type)
        : state_(state), type_(type), cpp_class_(BindingClassName(type)), scope_(type.name + "::") {
        std::set<std::string> used;
        for (const ZCLFunc& func : type.functions) {
            enum_names_.push_back(MakeEnumName("fn_" + func.name, used));
            has_methods_ = has_methods_ || func.is_method;
        }
    }

    std::string Name() const { return "bind_" + type_.name + ".cpp"; }

    std::string Text() const {
        return FillIn(kBindingSkeleton, {
                                            {"file", Name()},
                                            {"name", type_.name},
                                            {"class", cpp_class_},
                                            {"enumerators", Enumerators()},
                                            {"declarations", Declarations()},
                                            {"base_constant", type_.base_id ? BaseConstant() : ""},
                                            {"base_case", type_.base_id ? kBaseCase : ""},
                                            {"packages", BindingPackageList(state_, type_)},
                                            {"description", Escaped(Description())},
                                            {"time", TimeStamp()},
                                            {"constants", Constants()},
                                            {"new", has_methods_ ? NewBody() : kPureStatic},
                                            {"delete", has_methods_ ? DeleteBody() : kPureStatic},
                                            {"call_static", Dispatcher(false)},
                                            {"call_member", Dispatcher(true)},
                                        });
    }

    std::string Declaration(const ZCLFunc& func) const {
        return ZCLFunc_ToString(func, state_, kTextKind | kTextNames | kTextNoClass);
    }

    // Inside its own declaration, the class's name qualifies nothing. The end of a longer name stays.
    std::string Unqualified(std::string text) const {
        for (size_t at = 0; (at = text.find(scope_, at)) != std::string::npos;) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
                ++at;
            } else {
                text.erase(at, scope_.size());
            }
        }
        return text;
    }

private:
    std::string Enumerators() const {
        std::string lines;
        for (const std::string& name : enum_names_)
            lines += "\t" + name + (&name == &enum_names_.back() ? "\n" : ",\n");
        return lines;
    }

    std::string DeclarationLine(const std::string& declaration, const std::string& tag) const {
        return "\t\"" + Unqualified(declaration) + ";\" " + Tag(tag);
    }

    void WriteBindingDelegates(std::string& lines) const {
        for (const ZCLClass& delegate : state_.classes) {
            if (delegate.family != kFamilyDelegate) continue;
            for (const std::string& alias : delegate.aliases) {
                if (!alias.starts_with(scope_)) continue;
                lines += DeclarationLine(DelegateDeclText(state_, delegate.signature, alias), delegate.tag);
            }
        }
    }

    std::string Declarations() const {
        std::string lines = "\t" + Tag(type_.tag.empty() ? kDefaultTag : type_.tag);
        WriteBindingDelegates(lines);
        for (const ZCLFunc& func : type_.functions) lines += DeclarationLine(Declaration(func), func.tag);
        return lines;
    }

    std::string BaseConstant() const {
        return "static const ZILChar*\tkBaseName\t\t=\t\"" + state_.classes[type_.base_id].name +
               "\"; // The base interface this class inherits from.\n";
    }

    // The first sentence of the tag.
    std::string Description() const {
        if (type_.tag.empty()) return "A native " + type_.name + " class for Zarvel.";
        const size_t stop = type_.tag.find('.');
        return stop == std::string::npos ? type_.tag : type_.tag.substr(0, stop + 1);
    }

    std::string Constants() const {
        static const std::map<int, const char*> kDeclarers = {
            {type_int, "\tNTLDeclareConstantInt(pDataIn, type_int, "},
            {type_float, "\tNTLDeclareConstantFloat(pDataIn, type_float, "},
            {type_string, "\tNTLDeclareConstantString(pDataIn, type_string, "},
        };
        std::string lines;
        for (const ZCLVar& member : type_.members) {
            const auto declarer = kDeclarers.find(member.type.id);
            if (!member.type.is_const || declarer == kDeclarers.end()) continue;
            lines += declarer->second + ("\"" + member.name) + "\", " + cpp_class_ + "::" + member.name + ");\n";
        }
        return lines;
    }

    std::string NewBody() const {
        return "\t// Allocate memory and write the pointer to ppObject\n\t*ppObject = (" + cpp_class_ +
               "*)malloc(sizeof(" + cpp_class_ + "));\n";
    }

    std::string DeleteBody() const {
        return "\t// Destroy native instance\n\t_this->~" + cpp_class_ + "();\n\tfree(_this);\n";
    }

    std::string Dispatcher(bool for_methods) const {
        std::string cases;
        for (const ZCLFunc& func : type_.functions) {
            if (func.is_method != for_methods) continue;
            cases += "\t\tcase " + enum_names_[func.index] + ": // " + Declaration(func) + "\n\t\t{\n";
            WriteBindingCall(state_, type_, func, cases);
            cases += "\t\t\tbreak;\n\t\t}\n";
        }
        if (cases.empty()) return "\treturn ZIL_ERR_Invalid_Function_Index;\n";
        return FillIn(kBindingDispatcher, {{"cases", cases}});
    }

    ZCLState& state_;
    const ZCLClass& type_;
    const std::string cpp_class_;
    const std::string scope_;
    std::vector<std::string> enum_names_;  // by function index
    bool has_methods_ = false;
};

ZILError WriteBindingFile(ZCLState& state, const ZCLClass& type, std::string folder) {
    if (!type.has_body) return ZIL_No_Exception;
    const BindingFile binding(state, type);
    for (const ZCLFunc& func : type.functions) {
        if (!func.is_cofunction) continue;
        return EmitError(state, binding.Unqualified(binding.Declaration(func)), ZCL_ERR_Binding_Generator_Failed);
    }

    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::ofstream file((folder.empty() ? "." : folder) + "/" + binding.Name());
    file << binding.Text();
    file.close();
    return file ? ZIL_No_Exception : EmitError(state, binding.Name(), ZCL_ERR_Binding_Generator_Failed);
}

}  // namespace
}  // namespace zarvel

ZILError ZCLGenerateBindings(ZILState* runtime, const char* folder) {
    if (!runtime->compiler) return ZIL_ERR_No_Compiler;
    ZCLState& state = *runtime->compiler;
    VerbosePrint(state, "Generating C++ binding code...\n");
    ZILError error = ZIL_No_Exception;
    for (const ZCLClass& type : state.classes) {
        if (error || type.family != kFamilyClass || !(type.modifiers & kModifierNative)) continue;
        error = zarvel::WriteBindingFile(state, type, folder ? folder : "");
    }
    FlushMessages(state);
    return error;
}
