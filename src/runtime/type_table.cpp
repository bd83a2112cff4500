// The type table, and the library of native types behind it.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runtime/native_call.h"

using namespace zarvel;

namespace {

int Found(ZILState* state, int type_id, ZILTypeInfo** entry) {
    if (entry) *entry = ZILGetTypeInfo(state, type_id);
    return type_id;
}

ZILLong Ask(NTLTypeProc proc, NTLMessage message, void** answer = nullptr) {
    return proc(nullptr, message, 0, nullptr, answer);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsLetterOrDigit(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

}  // namespace

// Adding is idempotent: a known name answers its old id and entry, with the entry's fields
// untouched. A new id is the type count before the append; a full table answers -1.
int ZILAddTypeInfo(ZILState* state, const char* name, ZILTypeInfo** entry) {
    Program& program = state->program;
    if (const auto known = program.type_ids.find(name); known != program.type_ids.end()) {
        return Found(state, known->second, entry);
    }
    const int type_id = program.TypeCount();
    // Tested before the first change, so a refusal leaves the index and the table as they were.
    if (type_id >= kMaxTypeCount) return Found(state, -1, entry);

    // Unlike the string pool, the key of the index never moves.
    const char* lasting_name = program.type_ids.emplace(name, type_id).first->first.c_str();
    // Each entry is an allocation of its own, so pointers handed out through `entry` stay valid
    // when the table grows.
    ZILTypeInfo& type = *program.types.emplace_back(std::make_unique<ZILTypeInfo>());
    type.type_id = type_id;
    type.name_offset = program.strings.AddText(lasting_name);
    type.instance = {type_id, nullptr, state, lasting_name};
    return Found(state, type_id, entry);
}

// The native class is looked up before anything is added, so an unknown one leaves no entry
// behind. `type_id` is written only on success.
ZILError ZILCreateTypeInfo(ZILState* state, const char* name, int family, int is_native, int* type_id) {
    const ZILNativeTypeEntry* native = is_native ? ZILFindNativeType(state, name) : nullptr;
    if (is_native && !native) return ZIL_ERR_Undefined_Type;
    ZILTypeInfo* type = nullptr;
    if (ZILAddTypeInfo(state, name, &type) < 0) return ZIL_ERR_Register_Type_Failed;

    // ZILAddTypeInfo may have answered an existing entry, so these fields are set anew rather than
    // left to their defaults.
    type->base_type_id = type_null;
    type->family = family;
    type->is_native = native != nullptr;
    type->default_constructor = type->copy_constructor = kNoMethod;
    type->third_special_method = type->string_convertor = kNoMethod;
    if (native) {
        type->type_proc = native->proc;
        // Recorded so that ZILInitializeNativeType can later compare them with the engine and the
        // registered proc.
        type->interface_version = Ask(type->type_proc, NTL_GetInterfaceVersion);
        type->author_version = Ask(type->type_proc, NTL_GetAuthorVersion);
    }
    *type_id = type->type_id;
    return ZIL_No_Exception;
}

// A null or unknown name answers type_null and clears `entry`, whereas ZILAddTypeInfo reports
// failure as -1.
int ZILFindTypeInfo(ZILState* state, const char* name, ZILTypeInfo** entry) {
    const auto& type_ids = state->program.type_ids;
    const auto known = name ? type_ids.find(name) : type_ids.end();
    if (known != type_ids.end()) return Found(state, known->second, entry);
    if (entry) *entry = nullptr;
    return type_null;
}

ZILTypeInfo* ZILGetTypeInfo(ZILState* state, int type_id) {
    return state->program.HasType(type_id) ? &state->program.Type(type_id) : nullptr;
}

const char* ZILGetTypeName(ZILState* state, int type_id) {
    const ZILTypeInfo* type = ZILGetTypeInfo(state, type_id);
    return type ? type->instance.type_name : "INVALID TYPE ID";
}

ZILLong NTLTypeNameToTypeID(ZILState* state, const char* name) { return ZILFindTypeInfo(state, name); }

// The size counts members, not bytes. ZILNewObjectOfType reads it for each new object, so objects
// already made keep theirs.
ZILError ZILSetClassInstanceSize(ZILState* state, int type_id, int count) {
    ZILTypeInfo* type = ZILGetTypeInfo(state, type_id);
    if (!type || !type->IsScriptClass() || count < 0) return ZIL_ERR_Illegal_Argument;
    type->instance_size = count;
    return ZIL_No_Exception;
}

ZILError ZILSetClassVTable(ZILState* state, int type_id, const int* methods, int count) {
    ZILTypeInfo* type = ZILGetTypeInfo(state, type_id);
    if (!type || type->family != kFamilyClass || count < 0) return ZIL_ERR_Illegal_Argument;
    const bool has_table = methods && !type->is_native;
    // The pool can move, so the table is remembered by offset. Native classes, and calls without
    // `methods`, get offset 0 but still record the count.
    type->method_table_offset = has_table ? state->program.strings.AddRaw(methods, count * sizeof(int)) : 0;
    type->method_count = count;
    return ZIL_No_Exception;
}

ZILError ZILSetGlobalObjectSize(ZILState* state, int count) {
    return Catching([&] {
        RaiseIfError(ZILSetClassInstanceSize(state, type_global, count));
        ZILHandle* global = state->root_context ? state->root_context->registers[kGlobalRegister] : nullptr;
        // A global object made later takes its size from the type; one that already exists has to
        // be enlarged here. A smaller count does not shrink it.
        if (global && global->Is(kHandleScriptObject)) GrowScriptObject(state, global, count);
        return ZIL_No_Exception;
    });
}

ZILError ZILCheckIdentifier(const char* name) {
    // Testing the first character also rejects the empty text, whose first character is the
    // terminator. "_a1" passes, "1a" does not.
    const bool is_legal = name && IsLetter(name[0]) && std::all_of(name, name + std::strlen(name), IsLetterOrDigit);
    return is_legal ? ZIL_No_Exception : ZIL_ERR_Illegal_Type_Name;
}

const ZILNativeTypeEntry* ZILFindNativeType(ZILState* state, const char* name) {
    for (const ZILNativeTypeEntry& entry : state->native_types) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

ZILError ZILRegisterNativeType(ZILState* state, NTLTypeProc proc) {
    if (!proc) return ZIL_ERR_Register_Type_Failed;
    const ZILLong version = Ask(proc, NTL_GetInterfaceVersion);
    if (version == 0 || version > state->type_interface_version) return ZIL_ERR_Register_Type_Failed;

    const char* name = nullptr;
    if (const ZILError error = Ask(proc, NTL_GetClassName, reinterpret_cast<void**>(const_cast<char**>(&name)))) {
        return error;
    }
    // A proc may decline to name a class: that counts as success, but nothing is registered and
    // NTL_Register is not sent.
    if (!name) return ZIL_No_Exception;
    if (ZILCheckIdentifier(name) || ZILFindNativeType(state, name)) return ZIL_ERR_Register_Type_Failed;
    // Added before NTL_Register goes out, so the class can already be found while its proc handles
    // that message.
    state->native_types.push_back({name, proc});
    return proc(nullptr, NTL_Register, state->type_interface_version, state, nullptr);
}

ZILError ZILInitializeNativeType(ZILState* state, ZILTypeInfo* type) {
    const ZILNativeTypeEntry* native = ZILFindNativeType(state, type->instance.type_name);
    if (!native) return ZIL_ERR_Undefined_Type;
    const ZILLong author_version = Ask(native->proc, NTL_GetAuthorVersion);
    // Both versions may be newer than those the type was created with, but not older. The proc is
    // bound only after this test.
    if (state->type_interface_version < type->interface_version || author_version < type->author_version) {
        return ZIL_ERR_Incompatible_NTL;
    }
    type->type_proc = native->proc;
    return SendMessage(*type, NTL_Initialize);
}

// Packs up to four dotted numbers into one value, the first in the highest byte, so that versions
// compare as integers: "1.5" gives 0x01050000. Missing numbers and a null text count as 0, numbers
// after the fourth are ignored, and each keeps only its low 8 bits. A first number of 128 or more
// makes the result negative.
ZILLong NTLRevisionToLong(const char* text) {
    constexpr int kNumbers = 4;
    uint32_t packed = 0;
    for (int i = 0; i < kNumbers; ++i) {
        packed = packed << CHAR_BIT | (text ? static_cast<uint8_t>(std::strtol(text, nullptr, 10)) : 0);
        const char* dot = text ? std::strchr(text, '.') : nullptr;
        text = dot ? dot + 1 : nullptr;
    }
    return static_cast<ZILLong>(packed);
}
