// The cell in which every script value lives, and the pool the cells come from.
//
// Every slot that holds a handle (register, stack slot, member, element, constant) owns one reference to it. The
// operations on handles are in runtime/values.h.
#pragma once

#include <memory>
#include <vector>

#include "runtime/types.h"

struct ZILDelegate {
    ZILLong index;      // a member index of the object's class, or without an object a function index
    ZILHandle* object;  // owned; may be null
};

enum ZILHandleFlag : uint16_t {
    kHandleWeak = 1 << 1,  // shares a payload that it does not own
    kHandleMarked = 1 << 2,
    kHandleWatched = 1 << 3,       // weak handles share its payload
    kHandleConstant = 1 << 4,      // belongs to the data segment, so no instruction changes it in place
    kHandleScriptObject = 1 << 5,  // the payload is `members`
};

struct ZILHandle {
    uint16_t type;
    uint16_t flags;
    int32_t ref_count;
    union {
        ZILLong int_value;
        ZILFloat float_value;
        ZILString* string;
        ZILArray* array;
        ZILHandle** members;
        ZILContext* context;
        ZILDelegate* delegate;
        void* object;  // of a native class
        ZILHandle* next_free;
    };

    // Ask this rather than comparing with the state's null handle: a weak handle whose owner has died is null too.
    bool IsNull() const { return type == type_null; }
    bool IsNumber() const { return type == type_int || type == type_float; }
    bool HasPayload() const { return type > type_float; }
    bool Is(ZILHandleFlag flag) const { return (flags & flag) != 0; }
    void Set(ZILHandleFlag flag) { flags |= flag; }
    void Clear(ZILHandleFlag flag) { flags &= static_cast<uint16_t>(~flag); }
};

namespace zarvel {

// Hands out cells in constant time, the one given back last first. It only grows, and no cell ever moves.
class HandlePool {
public:
    static constexpr int kBlockSize = 1024;

    bool HasFree() const { return first_free_ != nullptr; }
    [[gnu::always_inline]] bool HasTwoFree() const {
        return first_free_ != nullptr && first_free_->next_free != nullptr;
    }

    // A cell with one reference and no value yet. There must be a free one.
    ZILHandle* TakeFree(int type) {
        ZILHandle* handle = first_free_;
        first_free_ = handle->next_free;
        // Whole, so that the three fields are one store.
        handle->type = static_cast<uint16_t>(type);
        handle->flags = 0;
        handle->ref_count = 1;
        return handle;
    }

    // Throws std::bad_alloc when the pool cannot grow.
    ZILHandle* Take(int type) {
        if (!HasFree()) [[unlikely]]
            Grow();
        return TakeFree(type);
    }

    void GiveBack(ZILHandle* handle) {
        handle->next_free = first_free_;
        first_free_ = handle;
    }

    int Capacity() const { return static_cast<int>(blocks_.size()) * kBlockSize; }
    // Counts them.
    int InUse() const;
    ZILHandle* At(int index) const { return &blocks_[index / kBlockSize][index % kBlockSize]; }
    int IndexOf(const ZILHandle* handle) const;

private:
    void Grow();

    ZILHandle* first_free_ = nullptr;
    std::vector<std::unique_ptr<ZILHandle[]>> blocks_;
};

}  // namespace zarvel
