// What the engine knows about values beyond runtime/values.h: member arrays, weak handles, and the work lists that
// keep releasing and marking from recursing.
#pragma once

#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/values.h"

namespace zarvel {

struct Heap {
    // Dead handles that lie too deep in a chain to be destroyed by recursion.
    std::vector<ZILHandle*> doomed;
    int release_depth = 0;

    // Marked handles whose contents are not marked yet.
    std::vector<ZILHandle*> to_scan;
    bool scanning = false;

    // The weak handles that share the payload of another handle, both ways.
    std::unordered_map<ZILHandle*, ZILHandle*> owners;
    std::unordered_map<ZILHandle*, std::unordered_set<ZILHandle*>> watchers;
};

// Stands before the members of a script object. An object knows its own size, whatever becomes of its class.
struct MemberHeader {
    size_t count;
};

inline size_t MemberCount(const ZILHandle* object) {
    return reinterpret_cast<MemberHeader*>(object->members)[-1].count;
}
inline std::span<ZILHandle*> Members(const ZILHandle* object) { return {object->members, MemberCount(object)}; }

// An object whose members are null.
ZILHandle* NewScriptObject(ZILState* state, int type_id, size_t member_count);
// Adds null members, which the weak handles of the object see too.
void GrowScriptObject(ZILState* state, ZILHandle* object, size_t member_count);

// An object from the type's proc, or null when it delivers none.
ZILHandle* NewNativeObject(ZILState* state, ZILTypeInfo& type);

// The object may be null; the delegate adds a reference to it.
ZILHandle* NewDelegate(ZILState* state, int type_id, int index, ZILHandle* object);

// A handle for the array, which is deleted if there is none to be had.
ZILHandle* AdoptArray(ZILState* state, ZILArray* array);

// A handle that shares the value's payload, and reads as null once the payload's owner has died.
ZILHandle* NewWeakHandle(ZILState* state, ZILHandle* value);
// The handle whose life the payload of this one depends on.
ZILHandle* OwnerOf(ZILState* state, ZILHandle* handle);
// Turns a weak handle, or all weak handles of an owner, into nulls.
void ExpireWeakHandle(ZILState* state, ZILHandle* handle);
void ExpireWatchers(ZILState* state, ZILHandle* owner);

// Destroys the payloads that had to outlive the native calls in progress.
void DestroyPostponed(ZILState* state);

// ZILCopyHandle for the interpreter: throws NativeError.
ZILHandle* Copied(ZILState* state, ZILHandle* source);

}  // namespace zarvel

// Takes the null handle, which is handle 0 and lives as long as the state.
ZILError ZILInitHandles(ZILState* state);
// Tells the listeners, reports what is still alive, and destroys it.
ZILError ZILTerminateHandles(ZILState* state);
