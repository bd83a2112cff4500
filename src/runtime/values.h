// Making, sharing, copying and releasing script values.
//
// A handle that a function answers carries a reference for the caller. Whatever allocates throws std::bad_alloc, unless
// it answers an error code.
#pragma once

#include <string_view>
#include <utility>

#include "runtime/errors.h"
#include "runtime/limits.h"
#include "runtime/state.h"

// Of type null, until the caller gives it a type and a payload.
inline ZILHandle* ZILNewHandle(ZILState* state) { return state->handles.Take(type_null); }

// Frees what a handle holds whose count has reached 0. However long a chain of objects, this does not recurse deeply.
void ZILReleaseHandleData(ZILState* state, ZILHandle* handle);

// Ints, floats and strings are copied by value, arrays by ZILArray_Copy, objects by their copy constructor.
ZILError ZILCopyHandle(ZILState* state, ZILHandle* source, ZILHandle** result);

// An object on which no constructor has run; null when the type is no class or its proc delivers none.
ZILHandle* ZILNewObjectOfType(ZILState* state, int type_id);

// A runtime_exception with the code and its text; null before code is initialised.
ZILHandle* ZILNewException(ZILState* state, ZILError code);

// The value's text. Null stays null.
ZILError ZILConvertToString(ZILHandle* value, ZILHandle** result, ZILState* state);

namespace zarvel {

// Raises what a value calls for that is not of the type needed.
[[noreturn]] inline void RaiseUnfit(const ZILHandle* value) {
    Raise(value->IsNull() ? ZIL_VM_Null_Reference : ZIL_VM_Type_Mismatch);
}

// A block from the state's allocator; never null.
void* Allocate(ZILState* state, size_t size);
// The block, which may be null, with a new size and its first `kept` bytes. On failure the block stays.
void* Reallocate(ZILState* state, void* block, size_t kept, size_t size);
inline void Free(ZILState* state, void* block) { state->free_proc(state, block); }

inline ZILHandle* AddRef(ZILHandle* handle) {
    ++handle->ref_count;
    return handle;
}

// The cold half of Release.
void Destroy(ZILState* state, ZILHandle* handle);

inline void Release(ZILState* state, ZILHandle* handle) {
    if (--handle->ref_count != 0) return;
    if (handle->HasPayload()) {
        Destroy(state, handle);
    } else {
        state->handles.GiveBack(handle);
    }
}

// The slot takes over the caller's reference to the value and gives up the one it held.
inline void Replace(ZILState* state, ZILHandle*& slot, ZILHandle* value) { Release(state, std::exchange(slot, value)); }

inline ZILHandle* NewNull(ZILState* state) { return AddRef(state->null_handle); }

inline ZILHandle* NewInt(ZILState* state, ZILLong value) {
    ZILHandle* handle = state->handles.Take(type_int);
    handle->int_value = value;
    return handle;
}

inline ZILHandle* NewFloat(ZILState* state, ZILFloat value) {
    ZILHandle* handle = state->handles.Take(type_float);
    handle->float_value = value;
    return handle;
}

ZILHandle* NewString(ZILState* state, std::string_view text);

// The slot gets a new number. A number that only the slot holds lends its cell, which nobody can tell.
inline void StoreInt(ZILState* state, ZILHandle*& slot, ZILLong value) {
    if (slot->ref_count == 1 && slot->IsNumber()) {
        slot->type = type_int;
        slot->int_value = value;
    } else {
        Replace(state, slot, NewInt(state, value));
    }
}

inline void StoreFloat(ZILState* state, ZILHandle*& slot, ZILFloat value) {
    if (slot->ref_count == 1 && slot->IsNumber()) {
        slot->type = type_float;
        slot->float_value = value;
    } else {
        Replace(state, slot, NewFloat(state, value));
    }
}

// The value as a container stores it: a number in a new handle, anything else shared.
inline ZILHandle* Moved(ZILState* state, ZILHandle* value) {
    if (value->type == type_int) return NewInt(state, value->int_value);
    if (value->type == type_float) return NewFloat(state, value->float_value);
    return AddRef(value);
}

// Counts one level of anything that recurses on a script's behalf. Throws NativeError with ZIL_VM_Stack_Overflow beyond
// kMaxNestingDepth.
class NestingGuard {
public:
    explicit NestingGuard(ZILState* state) : state_(state) {
        if (state->nesting_depth >= kMaxNestingDepth) throw NativeError{ZIL_VM_Stack_Overflow};
        ++state->nesting_depth;
    }
    ~NestingGuard() { --state_->nesting_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    ZILState* state_;
};

}  // namespace zarvel

inline void ZILMoveHandle(ZILState* state, ZILHandle* source, ZILHandle** result) {
    *result = zarvel::Moved(state, source);
}

// Ignores null, and a handle that the collector has already freed.
inline void NTLFreeHandle(ZILState* state, ZILHandle* handle) {
    if (handle && handle->ref_count > 0) zarvel::Release(state, handle);
}

// Owns one reference to a handle, or nothing. It must go before the state does, and is no root for the collector: one
// that outlives a call needs marking.
class ZILHandleRef {
public:
    ZILHandleRef() = default;
    // Takes over the caller's reference.
    ZILHandleRef(ZILState* state, ZILHandle* handle) : state_(state), handle_(handle) {}
    // Adds a reference of its own.
    static ZILHandleRef Share(ZILState* state, ZILHandle* handle) {
        return {state, handle ? zarvel::AddRef(handle) : nullptr};
    }

    ZILHandleRef(const ZILHandleRef& other) : ZILHandleRef(Share(other.state_, other.handle_)) {}
    ZILHandleRef(ZILHandleRef&& other) noexcept : state_(other.state_), handle_(other.Detach()) {}
    ZILHandleRef& operator=(ZILHandleRef other) noexcept {
        std::swap(state_, other.state_);
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~ZILHandleRef() { Reset(); }

    ZILHandle* Get() const { return handle_; }
    ZILHandle* operator->() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Hands the reference to the caller.
    ZILHandle* Detach() { return std::exchange(handle_, nullptr); }
    void Reset() { NTLFreeHandle(state_, Detach()); }

private:
    ZILState* state_ = nullptr;
    ZILHandle* handle_ = nullptr;
};
