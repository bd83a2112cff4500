// Constants, code and functions. The type table is in type_table.cpp.

#include "runtime/program.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "runtime/calls.h"
#include "runtime/native_call.h"
#include "runtime/steps/step_cache.h"

namespace zarvel {

// An entry is a word with the entry's length in bytes, itself included, and then the data padded
// with zeros to whole words. The result is the byte offset of the data, past the length word. Five
// bytes take 1 + 2 = 3 words with a length of 12; in an empty pool their offset is 4. No entry
// ever has offset 0, which FindText relies on.
int StringPool::AddRaw(const void* data, size_t size) {
    constexpr size_t kWord = sizeof(int32_t);
    // The data may lie in the pool, which is about to move.
    std::vector<int32_t> entry(1 + (size + kWord - 1) / kWord);
    // Tested before the pool changes. It keeps every length and offset within an int.
    if ((words_.size() + entry.size()) * kWord > INT_MAX) throw std::bad_alloc();
    entry[0] = static_cast<int32_t>(entry.size() * kWord);
    // With no data the entry is the length word alone, and entry[1] does not exist.
    if (size > 0) std::memcpy(&entry[1], data, size);
    const size_t offset = (words_.size() + 1) * kWord;
    words_.insert(words_.end(), entry.begin(), entry.end());
    return static_cast<int>(offset);
}

int StringPool::AddText(const char* text) {
    if (const int offset = FindText(text)) return offset;
    // The text may point into the pool, which AddRaw can move, and it is still needed afterwards
    // as the key.
    std::string key = text;
    // The added byte stores the terminator, so the text can be read in place as a C string.
    const int offset = AddRaw(key.c_str(), key.size() + 1);
    texts_.emplace(std::move(key), offset);
    return offset;
}

int StringPool::FindText(const char* text) const {
    const auto found = texts_.find(text);
    return found == texts_.end() ? 0 : found->second;
}

}  // namespace zarvel

using namespace zarvel;

namespace {

// The index that `known` has for the key, else that of a new entry.
template <class Key>
int FindOrAdd(Program& program, std::unordered_map<Key, int>& known, Key key, const ZILDataEntry& entry) {
    // The index is recorded before the entry is appended, so it must be the size of `data` at this
    // moment.
    const auto [place, is_new] = known.try_emplace(key, static_cast<int>(program.data.size()));
    if (is_new) program.data.push_back(entry);
    return place->second;
}

uint64_t KeyOf(int type_id, int detail) {
    // Each half goes through uint32_t so that a negative detail cannot spread its sign into the
    // type's half: type 2 and detail -1 give 0x00000002FFFFFFFF.
    return uint64_t{static_cast<uint32_t>(type_id)} << 32 | static_cast<uint32_t>(detail);
}

int Found(Program& program, int index, ZILFuncInfo** entry) {
    // The entry points into the vector of functions, so it is good only until a function is added
    // or discarded.
    if (entry) *entry = index < 0 ? nullptr : &program.functions[index];
    return index;
}

int LookUp(const std::unordered_map<uint64_t, int>& functions, uint64_t key) {
    const auto found = functions.find(key);
    return found == functions.end() ? -1 : found->second;
}

// Maps addresses of the installed code to those of the code that is to replace it.
class Relocation {
public:
    // Reads the old addresses from the program, so it must be built before the functions get their
    // new ones. It keeps pointers to the placements, which must outlive it.
    Relocation(const Program& program, std::span<const ZILCodePlacement> placements) {
        for (const ZILCodePlacement& placement : placements) {
            const ZILFuncInfo& old = program.functions[placement.function];
            if (old.code_size > 0) moves_.push_back({old.code_address, old.code_size, &placement});
        }
        const auto by_address = [](const Move& a, const Move& b) { return a.old_address < b.old_address; };
        if (!std::is_sorted(moves_.begin(), moves_.end(), by_address))
            std::sort(moves_.begin(), moves_.end(), by_address);
    }

    void Apply(int32_t& address) const {
        // Finds the first move that starts beyond the address; the one before it is the only
        // candidate. This needs the moves sorted by old address.
        const auto after = std::partition_point(moves_.begin(), moves_.end(),
                                                [&](const Move& move) { return move.old_address <= address; });
        if (after == moves_.begin()) return;
        const Move& move = after[-1];
        const int offset = address - move.old_address;
        if (offset >= move.old_size) return;
        // With old code at 100, 20 words long, placed at 300 with its body unchanged, 107 becomes
        // 307. With a new body, or an offset beyond the new size, it becomes 300, the function's
        // start. Addresses outside every old function were left alone above.
        address = move.to->address + (move.to->new_body || offset >= move.to->size ? 0 : offset);
    }

private:
    struct Move {
        int old_address;
        int old_size;
        const ZILCodePlacement* to;
    };
    std::vector<Move> moves_;
};

// Covers every place here that holds a code address, including the call stacks of all contexts in
// the list and not just the current one.
void Relocate(ZILState* state, const Relocation& relocation) {
    relocation.Apply(state->init_code_address);
    for (int32_t& address : state->saved_addresses) relocation.Apply(address);
    for (ZILContext* context = state->first_context; context; context = context->next) {
        relocation.Apply(context->program_counter);
        for (int32_t* entry = context->call_top; entry != context->call_stack_end; ++entry) relocation.Apply(*entry);
    }
}

ZILHandle* NewConstant(ZILState* state, const ZILDataEntry& entry) {
    switch (entry.type) {
        case type_int: return NewInt(state, entry.int_value);
        case type_float: return NewFloat(state, entry.float_value);
        case type_string: return NewString(state, state->program.strings.Text(entry.string_offset));
        default: Raise(ZIL_VM_Unsupported_Type);
    }
}

void ConvertNewConstants(ZILState* state) {
    Program& program = state->program;
    // Constant i is made from data entry i, so the number of constants is where to go on. If
    // making one raises, nothing is appended and the next call tries the same entry again.
    while (program.constants.size() < program.data.size()) {
        ZILDataEntry& entry = program.data[program.constants.size()];
        ZILHandle* handle = program.constants.emplace_back(NewConstant(state, entry));
        handle->Set(kHandleConstant);
        entry.handle_index = state->handles.IndexOf(handle);
    }
}

void InitializeNewTypes(ZILState* state) {
    for (; state->first_uninitialized_type < state->program.TypeCount(); ++state->first_uninitialized_type) {
        ZILTypeInfo& type = state->program.Type(state->first_uninitialized_type);
        // An error raised here skips the increment, so the same type is tried again next time. The
        // loop reads the type count anew each round and so also reaches types added meanwhile.
        if (type.is_native) RaiseIfError(ZILInitializeNativeType(state, &type));
    }
}

}  // namespace

// Equal values share one entry. Its handle is made later, by ConvertNewConstants.
ZILError ZILAddDataInt(ZILState* state, ZILLong value, int* index) {
    ZILDataEntry entry;
    entry.type = type_int;
    entry.int_value = value;
    *index = FindOrAdd(state->program, state->program.int_entries, value, entry);
    return ZIL_No_Exception;
}

ZILError ZILAddDataFloat(ZILState* state, ZILFloat value, int* index) {
    ZILDataEntry entry;
    entry.type = type_float;
    entry.float_value = value;
    *index = FindOrAdd(state->program, state->program.float_entries, value, entry);
    return ZIL_No_Exception;
}

// Entries are keyed by pool offset, which is enough because AddText gives equal texts the same
// offset.
ZILError ZILAddDataString(ZILState* state, const char* text, int* index) {
    ZILDataEntry entry;
    entry.type = type_string;
    entry.string_offset = state->program.strings.AddText(text);
    *index = FindOrAdd(state->program, state->program.string_entries, entry.string_offset, entry);
    return ZIL_No_Exception;
}

ZILError ZILWriteCode(ZILState* state, int address, const int* words, int count) {
    // The subtraction avoids the overflow that address + count could have.
    if (address < 0 || count < 0 || count > INT_MAX - address) return ZIL_ERR_Illegal_Argument;
    std::vector<int32_t>& code = state->program.code;
    // The code only grows here. A gap between its old end and the address is filled with zeros,
    // which is the opcode of nop.
    code.resize(std::max<size_t>(code.size(), address + count));
    std::copy_n(words, count, code.begin() + address);
    // Comes after the words are written, as in ZILInstallCode; any other path that changes the
    // code needs it as well.
    state->steps->Forget(state);
    return ZIL_No_Exception;
}

ZILError ZILReadCode(ZILState* state, int address, int* word) {
    if (!state->program.HasAddress(address)) return ZIL_ERR_Out_Of_Code;
    *word = state->program.code[address];
    return ZIL_No_Exception;
}

ZILError ZILInstallCode(ZILState* state, const std::vector<int32_t>& code,
                        std::span<const ZILCodePlacement> placements) {
    Program& program = state->program;
    // Every placement is checked before anything changes, so a bad one leaves the program as it
    // was.
    for (const ZILCodePlacement& placement : placements) {
        if (!program.HasFunction(placement.function)) return ZIL_ERR_Invalid_Function_Index;
        // For ten words of code, address 8 and size 3 are refused, as 3 > 10 - 8. An address
        // beyond the end makes the difference negative, which refuses any size.
        if (placement.address < 0 || placement.size < 0 || placement.size > std::ssize(code) - placement.address) {
            return ZIL_ERR_Out_Of_Code;
        }
    }
    // Code that is running may come to the new instructions without another call from the host.
    if (state->running) {
        if (const ZILError error = ZILInitializeCode(state)) return error;
    }

    // Must precede the loop below, which overwrites the old addresses and sizes that the
    // relocation is built from.
    Relocate(state, Relocation(program, placements));
    for (const ZILCodePlacement& placement : placements) {
        program.functions[placement.function].code_address = placement.address;
        program.functions[placement.function].code_size = placement.size;
    }
    // Unlike an assignment, this leaves room for the next link.
    program.code.resize(code.size());
    std::copy(code.begin(), code.end(), program.code.begin());
    state->steps->Forget(state);
    return ZIL_No_Exception;
}

ZILError ZILAddFunction(ZILState* state, int type_id, int member_index, int flags, const char* name, int* index) {
    Program& program = state->program;
    const int name_offset = program.strings.AddText(name);
    *index = static_cast<int>(program.functions.size());
    program.functions.push_back({type_id, flags, 0, 0, member_index, name_offset});
    // try_emplace keeps the first function with a key. A later one of the same name and type still
    // gets its own index, but a lookup by name finds the first.
    program.named_functions.try_emplace(KeyOf(type_id, name_offset), *index);
    program.member_functions.try_emplace(KeyOf(type_id, member_index), *index);
    return ZIL_No_Exception;
}

int ZILGetFunctionByName(ZILState* state, int type_id, const char* name, ZILFuncInfo** entry) {
    Program& program = state->program;
    // A null or unknown name gives offset 0, which no stored name has, so the lookup ends in -1.
    const int name_offset = name ? program.strings.FindText(name) : 0;
    return Found(program, LookUp(program.named_functions, KeyOf(type_id, name_offset)), entry);
}

int ZILGetFunctionByAddr(ZILState* state, int address, ZILFuncInfo** entry) {
    const std::vector<ZILFuncInfo>& functions = state->program.functions;
    const auto found = std::find_if(functions.begin(), functions.end(), [&](const ZILFuncInfo& function) {
        // A function at 100 with 20 words covers 100 to 119. One without code matches no address.
        return address >= function.code_address && address - function.code_address < function.code_size;
    });
    return Found(state->program, found == functions.end() ? -1 : static_cast<int>(found - functions.begin()), entry);
}

int ZILGetFunctionByMember(ZILState* state, int type_id, int member_index, ZILFuncInfo** entry) {
    return Found(state->program, LookUp(state->program.member_functions, KeyOf(type_id, member_index)), entry);
}

void ZILDiscardDeclarations(ZILState* state, int type_count, int function_count) {
    Program& program = state->program;
    const auto forget = [&](std::unordered_map<uint64_t, int>& index, uint64_t key) {
        // An index entry may belong to an earlier function with the same key that stays, so only
        // those leading to discarded functions are erased.
        if (LookUp(index, key) >= function_count) index.erase(key);
    };
    for (; std::ssize(program.functions) > function_count; program.functions.pop_back()) {
        const ZILFuncInfo& function = program.functions.back();
        forget(program.named_functions, KeyOf(function.type_id, function.name_offset));
        forget(program.member_functions, KeyOf(function.type_id, function.member_index));
    }
    for (; program.TypeCount() > type_count; program.types.pop_back()) {
        // The name is read from the type itself, so it must be erased before the type is popped.
        program.type_ids.erase(program.types.back()->instance.type_name);
    }
    // Without this, a type declared later under a reused id would count as initialized: with 12
    // types done and 10 kept, the value returns to 10.
    state->first_uninitialized_type = std::min(state->first_uninitialized_type, type_count);
}

ZILError ZILInitializeCode(ZILState* state) {
    const Program& program = state->program;
    const bool has_additions =
        program.constants.size() < program.data.size() || state->first_uninitialized_type < program.TypeCount();
    if (state->code_initialized && !has_additions) return ZIL_No_Exception;

    return Catching([&] {
        if (!state->root_context) state->context = state->root_context = ZILNewContext(state, 0, 0);
        // From here on the stack sizes and the allocator are settled, and there is a context to tear down.
        state->code_initialized = true;
        ConvertNewConstants(state);
        InitializeNewTypes(state);
        return ZIL_No_Exception;
    });
}
