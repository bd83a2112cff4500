// The five tables of a compiled program: constants, code, functions, types and the string pool.
//
// The compiler fills them through the operations below. Pointers to constants and functions, and texts of the pool,
// are good until the next addition; a type's entry never moves.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/types.h"

// A member index that names no method.
inline constexpr int kNoMethod = -1;

struct ZILDataEntry {
    uint16_t type = type_null;
    int32_t handle_index = 0;  // set by ZILInitializeCode
    union {
        ZILFloat float_value = 0;
        ZILLong int_value;
        int32_t string_offset;
    };
};

enum ZILFunctionFlag : int {
    kFunctionMethod = 1 << 0,
    kFunctionConstructor = 1 << 1,
    kFunctionConvertor = 1 << 2,
    kFunctionAccessor = 1 << 3,
    kFunctionCofunction = 1 << 4,
    kFunctionExplicit = 1 << 6,
};

struct ZILFuncInfo {
    int type_id = 0;
    int flags = 0;
    int code_address = 0;
    int code_size = 0;  // 0 until it is linked
    int member_index = 0;
    int name_offset = 0;
};

struct ZILTypeInfo {
    int type_id = 0;
    int base_type_id = 0;
    int family = kFamilyNone;
    bool is_native = false;
    int name_offset = 0;
    int method_table_offset = 0;  // function indexes by member index, in the string pool; 0 without a table
    int method_count = 0;
    int instance_size = 0;
    ZILLong interface_version = 0;
    ZILLong author_version = 0;
    int default_constructor = kNoMethod;
    int copy_constructor = kNoMethod;
    int third_special_method = kNoMethod;
    int string_convertor = kNoMethod;
    NTLTypeProc type_proc = nullptr;
    NTLInstance instance;

    bool IsScriptClass() const { return family == kFamilyClass && !is_native; }
};

namespace zarvel {

// Names, string constants and method tables, each behind a word that gives the size of its entry.
class StringPool {
public:
    // Both answer the offset of the data. A text is stored once.
    int AddRaw(const void* data, size_t size);
    int AddText(const char* text);

    // The offset of a text that is in the pool, else 0.
    int FindText(const char* text) const;

    const char* Text(int offset) const { return reinterpret_cast<const char*>(words_.data()) + offset; }
    const int32_t* Words(int offset) const { return words_.data() + static_cast<size_t>(offset) / sizeof(int32_t); }

private:
    std::vector<int32_t> words_;
    std::unordered_map<std::string, int> texts_;
};

struct Program {
    std::vector<ZILDataEntry> data;
    std::vector<ZILHandle*> constants;  // the handles of the data entries that code initialisation has reached
    std::vector<int32_t> code;
    std::vector<ZILFuncInfo> functions;
    std::vector<std::unique_ptr<ZILTypeInfo>> types;
    StringPool strings;

    // Indexes that spare the look-ups a search.
    std::unordered_map<ZILLong, int> int_entries;
    std::unordered_map<ZILFloat, int> float_entries;
    std::unordered_map<int, int> string_entries;         // by pool offset
    std::unordered_map<uint64_t, int> named_functions;   // by type id and pool offset
    std::unordered_map<uint64_t, int> member_functions;  // by type id and member index
    std::unordered_map<std::string, int> type_ids;

    int TypeCount() const { return static_cast<int>(types.size()); }
    int CodeSize() const { return static_cast<int>(code.size()); }
    bool HasType(int type_id) const { return static_cast<size_t>(type_id) < types.size(); }
    bool HasFunction(int index) const { return static_cast<size_t>(index) < functions.size(); }
    bool HasAddress(int address) const { return static_cast<size_t>(address) < code.size(); }
    ZILTypeInfo& Type(int type_id) const { return *types[type_id]; }

    // The function that a script class has for the member index, or -1.
    int MethodOf(const ZILTypeInfo& type, int member_index) const {
        if (member_index < 0 || member_index >= type.method_count || type.method_table_offset == 0) return -1;
        return strings.Words(type.method_table_offset)[member_index];
    }

    // Where the code of a script function starts; -1 when there is no such function, or it is not linked.
    int EntryOf(int function_index) const {
        if (!HasFunction(function_index)) return -1;
        const ZILFuncInfo& function = functions[function_index];
        return function.code_size > 0 && HasAddress(function.code_address) ? function.code_address : -1;
    }
};

}  // namespace zarvel

// Constants. Equal values share an entry; entry 0 is the null constant.
ZILError ZILAddDataInt(ZILState* state, ZILLong value, int* index);
ZILError ZILAddDataFloat(ZILState* state, ZILFloat value, int* index);
ZILError ZILAddDataString(ZILState* state, const char* text, int* index);

// Code, word by word.
ZILError ZILWriteCode(ZILState* state, int address, const int* words, int count);
ZILError ZILReadCode(ZILState* state, int address, int* word);

struct ZILCodePlacement {
    int function = 0;  // its index in the function segment
    int address = 0;
    int size = 0;
    bool new_body = false;  // the code is not the old code, nor a continuation of it
};

// The last step of a link, which takes effect as a whole or not at all: replaces the code segment and gives the placed
// functions their addresses. Every address the runtime holds (of threads, of calls in progress, of the initialisation
// code) keeps its offset in its function; one inside a body that was replaced moves to the start of the new one.
ZILError ZILInstallCode(ZILState* state, const std::vector<int32_t>& code,
                        std::span<const ZILCodePlacement> placements);

// Functions. A look-up answers the first match, or -1 and a null entry; the entry may be left out.
ZILError ZILAddFunction(ZILState* state, int type_id, int member_index, int flags, const char* name, int* index);
int ZILGetFunctionByName(ZILState* state, int type_id, const char* name, ZILFuncInfo** entry = nullptr);
int ZILGetFunctionByAddr(ZILState* state, int address, ZILFuncInfo** entry = nullptr);
int ZILGetFunctionByMember(ZILState* state, int type_id, int member_index, ZILFuncInfo** entry = nullptr);

// Types. When the table is full, ZILAddTypeInfo answers -1 and a null entry, and ZILCreateTypeInfo an error.
ZILError ZILCreateTypeInfo(ZILState* state, const char* name, int family, int is_native, int* type_id);
int ZILAddTypeInfo(ZILState* state, const char* name, ZILTypeInfo** entry = nullptr);
int ZILFindTypeInfo(ZILState* state, const char* name, ZILTypeInfo** entry = nullptr);
// Null for an id outside the table. The compiler sets base type and special methods through it.
ZILTypeInfo* ZILGetTypeInfo(ZILState* state, int type_id);
const char* ZILGetTypeName(ZILState* state, int type_id);
ZILError ZILSetClassInstanceSize(ZILState* state, int type_id, int count);
ZILError ZILSetClassVTable(ZILState* state, int type_id, const int* methods, int count);
ZILError ZILSetGlobalObjectSize(ZILState* state, int count);

// Takes back the types and functions beyond these counts, which a text that failed has added and no code has used.
void ZILDiscardDeclarations(ZILState* state, int type_count, int function_count);

// Makes everything added since the last call runnable.
ZILError ZILInitializeCode(ZILState* state);
