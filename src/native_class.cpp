#include "native_class.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace zarvel {
namespace {

constexpr std::string_view kBlanks = " \t";

// Reads what a table needs to know from the declaration of one function.
class FunctionDeclaration {
public:
    explicit FunctionDeclaration(std::string_view text)
        : head_(Trimmed(text.substr(0, text.find('(')))), arguments_(text.substr(text.find('(') + 1)) {
        arguments_ = Trimmed(arguments_.substr(0, arguments_.find(')')));
    }

    bool IsStatic() const { return head_.starts_with("function"); }
    std::string_view Name() const { return head_.substr(head_.find_last_of(kBlanks) + 1); }
    int ArgumentCount() const {
        return arguments_.empty() ? 0 : 1 + static_cast<int>(std::count(arguments_.begin(), arguments_.end(), ','));
    }

private:
    static std::string_view Trimmed(std::string_view text) {
        text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
        return text.substr(0, text.find_last_not_of(kBlanks) + 1);
    }

    std::string_view head_;
    std::string_view arguments_;
};

// Tables are constants, so this is a mistake that no run of the program gets past.
[[noreturn]] void RejectTable(const char* class_name, std::string_view row, const char* reason) {
    std::fprintf(stderr, "Native class %s, \"%s\": %s\n", class_name, std::string(row).c_str(), reason);
    std::abort();
}

ZILError AnswerText(const char* text, ZILUnknown** out) {
    if (!text) return ZIL_ERR_Unsupported_Native_Call;
    if (out) *out = const_cast<char*>(text);
    return ZIL_No_Exception;
}

}  // namespace

NativeClass::NativeClass(Table table) : table_(std::move(table)) {
    for (const NativeMember& row : table_.members) Declare(row);
    PutBaseMethodsFirst();
}

void NativeClass::Declare(const NativeMember& row) {
    declaration_ += row.declaration_;
    if (row.value_) declaration_ += " = " + std::to_string(*row.value_) + ";\n";
    if (!row.body_) return;

    const FunctionDeclaration declared(row.declaration_);
    const bool is_static = declared.IsStatic();
    if (!is_static && (!row.first_kind_ || row.first_kind_ != table_.objects.kind)) {
        RejectTable(table_.name, row.declaration_, "the body must take a reference to the object first");
    }
    if (row.value_count_ != declared.ArgumentCount() + (is_static ? 0 : 1)) {
        RejectTable(table_.name, row.declaration_, "the body takes another number of arguments");
    }
    functions_.push_back({&row, is_static});
}

void NativeClass::PutBaseMethodsFirst() {
    auto front = functions_.begin();
    for (const std::string_view name : table_.base_methods) {
        const auto method = std::find_if(front, functions_.end(), [name](const Function& function) {
            return FunctionDeclaration(function.row->declaration_).Name() == name;
        });
        if (method == functions_.end()) RejectTable(table_.name, name, "this method of the interface has no row");
        std::rotate(front++, method, method + 1);
    }
}

inline ZILError NativeClass::Call(ZILState* state, ZILLong index, bool is_static, void* self) const {
    if (static_cast<size_t>(index) >= functions_.size() || functions_[index].is_static != is_static) {
        const bool refused = table_.refuses & (is_static ? kRefusesStatics : kRefusesMembers);
        return refused ? ZIL_ERR_Unsupported_Native_Call : ZIL_ERR_Invalid_Function_Index;
    }
    if (!is_static && !self) return ZIL_VM_Null_Reference;
    const NativeMember& row = *functions_[index].row;
    return Catching([&] {
        row.invoke_(row.body_, {state, self, state->context->top - (is_static ? 0 : 1)});
        return ZIL_No_Exception;
    });
}

ZILError NativeClass::Answer(NTLInstance* instance, ZILLong message, ZILLong parameter, ZILUnknown* in,
                             ZILUnknown** out) const {
    if (message == NTL_CallMember) return Call(instance->state, parameter, false, in);
    if (message == NTL_CallStatic) return Call(instance->state, parameter, true, nullptr);
    if (message < NTL_Register || message > NTL_GetPackageString || (table_.refuses & (1u << message))) {
        return ZIL_ERR_Unsupported_Native_Call;
    }
    if (message >= NTL_GetClassName) return Describe(message, in, out);
    return Catching([&] { return Manage(instance, message, in, out); });
}

ZILError NativeClass::Manage(NTLInstance* instance, ZILLong message, ZILUnknown* in, ZILUnknown** out) const {
    const NativeObjects& objects = table_.objects;
    switch (message) {
        case NTL_Register: return RegisterNativeTypes(static_cast<ZILState*>(in), table_.family);
        case NTL_Initialize: instance->user_data = objects.kind; break;
        case NTL_NewObject:
            if (objects.create) *out = objects.create(instance->state);
            break;
        case NTL_MarkHandles: return objects.mark && in ? objects.mark(instance->state, in) : ZIL_No_Exception;
        case NTL_DestroyObject:
            if (objects.destroy && in) objects.destroy(instance->state, in);
            break;
        default: break;
    }
    return ZIL_No_Exception;
}

ZILError NativeClass::Describe(ZILLong message, ZILUnknown* in, ZILUnknown** out) const {
    switch (message) {
        case NTL_GetClassName: return AnswerText(table_.name, out);
        case NTL_GetBaseName: return AnswerText(table_.base, out);
        case NTL_GetInterfaceVersion: return NTLRevisionToLong(ZIL_TYPE_INTERFACE_VERSION);
        case NTL_GetAuthorVersion: return NTLRevisionToLong(table_.version);
        case NTL_GetBuildTimeStamp: return AnswerText(table_.time_stamp, out);
        case NTL_GetAuthorName: return AnswerText(table_.author, out);
        case NTL_GetAuthorString: return AnswerText(table_.description, out);
        case NTL_GetDeclString:
            if (table_.returns_declaration) return AnswerText(declaration_.c_str(), out);
            return in ? NTLDeclareVerbatim(in, declaration_.c_str()) : ZIL_No_Exception;
        default: return AnswerText(table_.package, out);
    }
}

ZILError RegisterNativeTypes(ZILState* state, std::span<const NTLTypeProc> procs) {
    for (const NTLTypeProc proc : procs) {
        if (const ZILError error = ZILRegisterNativeType(state, proc)) return error;
    }
    return ZIL_No_Exception;
}

}  // namespace zarvel
