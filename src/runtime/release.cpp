// The end of a value's life, and the weak handles that notice it.

#include "builtins/array_object.h"
#include "builtins/string_object.h"
#include "runtime/heap.h"
#include "runtime/native_call.h"

namespace zarvel {
namespace {

// Ordinary structures are destroyed by plain recursion, in their natural order; only long chains need the list.
constexpr int kMaxReleaseDepth = 32;

// Of the flags only the mark survives, so the weak, watched, constant and script-object flags go
// together with the type they described.
void BecomeNull(ZILHandle* handle) {
    handle->type = type_null;
    handle->flags &= kHandleMarked;
}

// Undoes one registration in both maps. A weak handle without an entry in `owners` is left alone.
// When the last watcher goes, the owner's set and its flag go too, so a flagged owner never has an
// empty set.
void StopWatching(Heap& heap, ZILHandle* weak) {
    const auto link = heap.owners.extract(weak);
    if (!link) return;
    ZILHandle* owner = link.mapped();
    auto& watchers = heap.watchers.at(owner);
    watchers.erase(weak);
    if (!watchers.empty()) return;
    heap.watchers.erase(owner);
    owner->Clear(kHandleWatched);
}

// `dead` is a copy of the handle, which already reads as null to whatever the payload's destruction sets off.
void DestroyPayload(ZILState* state, const ZILHandle& dead) {
    if (dead.Is(kHandleScriptObject)) {
        for (ZILHandle* member : Members(&dead)) Release(state, member);
        // The block begins with the header that stands just before the first member. It is freed
        // last, since the loop still reads the members from it.
        Free(state, reinterpret_cast<MemberHeader*>(dead.members) - 1);
    } else if (dead.type == type_string) {
        ZILString_Delete(dead.string);
    } else if (dead.type == type_array) {
        ZILArray_Delete(dead.array);
    } else if (ZILTypeInfo& type = state->program.Type(dead.type); type.is_native) {
        SendMessage(type, NTL_DestroyObject, 0, dead.object);
    } else if (type.family == kFamilyThread) {
        ZILFreeContext(state, dead.context);
    } else if (type.family == kFamilyDelegate) {
        NTLFreeHandle(state, dead.delegate->object);
        Free(state, dead.delegate);
    }
}

void DestroyNow(ZILState* state, ZILHandle* handle) {
    ZILReleaseHandleData(state, handle);
    state->handles.GiveBack(handle);
}

}  // namespace

// Weak handles turn null at once, even if a native call postpones the rest. Expiring clears the
// watched flag, so the later call from DestroyPostponed no longer stops here.
void Destroy(ZILState* state, ZILHandle* handle) {
    Heap& heap = *state->heap;
    if (handle->Is(kHandleWatched)) {
        ExpireWatchers(state, handle);
        if (state->native_depth > 0) return state->postponed.push_back(handle);
    }
    if (heap.release_depth >= kMaxReleaseDepth) return heap.doomed.push_back(handle);

    ++heap.release_depth;
    DestroyNow(state, handle);
    // Only the outermost call drains the list. In a chain where each handle's end leads to the
    // next, handles 1 to 32 nest, 33 is put on the list, and this loop then takes 33 to 64 in the
    // same way.
    while (heap.release_depth == 1 && !heap.doomed.empty()) {
        ZILHandle* next = heap.doomed.back();
        heap.doomed.pop_back();
        DestroyNow(state, next);
    }
    --heap.release_depth;
}

void DestroyPostponed(ZILState* state) {
    // The list is emptied before the loop, because a destruction may postpone further handles
    // while it is being walked.
    for (ZILHandle* handle : std::exchange(state->postponed, {})) Destroy(state, handle);
}

ZILHandle* OwnerOf(ZILState* state, ZILHandle* handle) {
    if (!handle->Is(kHandleWeak)) return handle;
    const auto link = state->heap->owners.find(handle);
    return link == state->heap->owners.end() ? handle : link->second;
}

ZILHandle* NewWeakHandle(ZILState* state, ZILHandle* value) {
    if (!value->HasPayload()) return Moved(state, value);

    ZILHandleRef weak(state, state->handles.Take(value->type));
    weak->flags |= kHandleWeak | (value->flags & (kHandleScriptObject | kHandleConstant));
    weak->object = value->object;
    // A weak handle made from a weak one watches the real owner, so watches never form chains.
    ZILHandle* owner = OwnerOf(state, value);
    state->heap->watchers[owner].insert(weak.Get());
    state->heap->owners.emplace(weak.Get(), owner);
    owner->Set(kHandleWatched);
    return weak.Detach();
}

void ExpireWatchers(ZILState* state, ZILHandle* owner) {
    if (!owner->Is(kHandleWatched)) return;
    owner->Clear(kHandleWatched);
    // The set leaves the map first. The weak handles only borrow the payload, so they become null
    // without releasing it.
    const auto watchers = state->heap->watchers.extract(owner);
    for (ZILHandle* weak : watchers.mapped()) {
        state->heap->owners.erase(weak);
        BecomeNull(weak);
    }
}

void ExpireWeakHandle(ZILState* state, ZILHandle* handle) {
    ExpireWatchers(state, handle);
    StopWatching(*state->heap, handle);
    BecomeNull(handle);
}

}  // namespace zarvel

void ZILReleaseHandleData(ZILState* state, ZILHandle* handle) {
    // The payload of a weak handle belongs to its owner, so only the registration ends here.
    if (handle->Is(kHandleWeak)) return zarvel::ExpireWeakHandle(state, handle);
    if (!handle->HasPayload()) return;
    zarvel::ExpireWatchers(state, handle);
    const ZILHandle dead = *handle;
    zarvel::BecomeNull(handle);
    zarvel::DestroyPayload(state, dead);
}
