// The mark-and-sweep collector, which frees the cycles that reference counting cannot, and the teardown of all values.

#include <algorithm>

#include "builtins/array_object.h"
#include "runtime/heap.h"
#include "runtime/native_call.h"

using namespace zarvel;

namespace {

constexpr double kMillisecondsPerSecond = 1000;

ZILError MarkAll(ZILState* state, std::span<ZILHandle* const> handles) {
    for (ZILHandle* handle : handles) {
        if (const ZILError error = ZILMarkHandle(state, handle)) return error;
    }
    return ZIL_No_Exception;
}

ZILError MarkContext(ZILState* state, const ZILContext* context) {
    return MarkAll(state, {context->top, context->registers + kRegisterCount});
}

ZILError MarkContents(ZILState* state, ZILHandle* handle) {
    // What a weak handle shares lives or dies with its owner.
    if (OwnerOf(state, handle) != handle) return ZIL_No_Exception;
    if (handle->Is(kHandleScriptObject)) return MarkAll(state, Members(handle));
    if (handle->type == type_string) return ZIL_No_Exception;
    if (handle->type == type_array) return MarkAll(state, handle->array->Elements());

    ZILTypeInfo& type = state->program.Type(handle->type);
    if (type.is_native) return SendMessage(type, NTL_MarkHandles, 0, handle->object);
    if (type.family == kFamilyThread) return MarkContext(state, handle->context);
    if (type.family == kFamilyDelegate) return ZILMarkHandle(state, handle->delegate->object);
    return ZIL_No_Exception;
}

ZILError MarkRoots(ZILState* state) {
    state->null_handle->Set(kHandleMarked);
    if (const ZILError error = MarkAll(state, state->program.constants)) return error;
    if (const ZILError error = ZILMarkHandle(state, state->thrown_object)) return error;
    if (state->root_context) {
        if (const ZILError error = MarkContext(state, state->root_context)) return error;
    }
    // A copy, since a listener may remove itself.
    for (const ZILGCListener& listener : std::vector(state->gc_listeners)) {
        if (const ZILError error = listener.callback(state, ZIL_GC_Mark, listener.user_data)) return error;
    }
    return ZIL_No_Exception;
}

void ClearMarks(ZILState* state) {
    for (int i = 0; i < state->handles.Capacity(); ++i) state->handles.At(i)->Clear(kHandleMarked);
}

// Destroys every live handle that has no mark, and answers their number.
int Sweep(ZILState* state) {
    std::vector<ZILHandle*> garbage;
    for (int i = 0; i < state->handles.Capacity(); ++i) {
        ZILHandle* handle = state->handles.At(i);
        if (handle->ref_count <= 0 || handle->Is(kHandleMarked)) continue;
        if (state->log_garbage != ZILGarbageLog::None) {
            ZILMessageLog(state, "%s handle %d, refCount = %d, type = %s\n",
                          state->log_garbage == ZILGarbageLog::All ? "Leaked" : "Collecting", i, handle->ref_count,
                          ZILGetTypeName(state, handle->type));
        }
        // One more reference keeps the members of a cycle from destroying each other.
        garbage.push_back(AddRef(handle));
    }
    for (ZILHandle* handle : garbage) ZILReleaseHandleData(state, handle);
    for (ZILHandle* handle : garbage) {
        handle->ref_count = 0;
        state->handles.GiveBack(handle);
    }
    state->handles_collected += std::ssize(garbage);
    return static_cast<int>(garbage.size());
}

auto FindListener(ZILState* state, void* user_data) {
    return std::find_if(state->gc_listeners.begin(), state->gc_listeners.end(),
                        [&](const ZILGCListener& listener) { return listener.user_data == user_data; });
}

}  // namespace

ZILError ZILMarkHandle(ZILState* state, ZILHandle* handle) {
    if (!handle || handle->Is(kHandleMarked) || handle->ref_count <= 0) return ZIL_No_Exception;
    handle->Set(kHandleMarked);
    if (!handle->HasPayload()) return ZIL_No_Exception;

    // Only the outermost call works through the list.
    Heap& heap = *state->heap;
    heap.to_scan.push_back(handle);
    if (std::exchange(heap.scanning, true)) return ZIL_No_Exception;
    ZILError error = ZIL_No_Exception;
    while (!error && !heap.to_scan.empty()) {
        ZILHandle* next = heap.to_scan.back();
        heap.to_scan.pop_back();
        error = Catching([&] { return MarkContents(state, next); });
    }
    heap.to_scan.clear();
    heap.scanning = false;
    return error;
}

int ZILCollectGarbage(ZILState* state) {
    const double start = ZILProcessorClock();
    if (state->running || state->native_depth > 0) return 0;

    // A mark that is left from earlier would hide what its handle holds.
    ClearMarks(state);
    if (const ZILError error = MarkRoots(state)) {
        ClearMarks(state);
        ZILMessageLog(state, "GC MARK ERROR: %d (%s)\n", error, ZILGetExceptionString(error));
        return 0;
    }
    const int collected = Sweep(state);
    ClearMarks(state);

    state->last_collection_time = ZILProcessorClock();
    if (collected > 0) {
        ZILMessageLog(state, "--- GC collected %d handles in %g seconds ---\n", collected,
                      (state->last_collection_time - start) / kMillisecondsPerSecond);
    }
    return collected;
}

ZILError ZILAddGCListener(ZILState* state, void* user_data, ZILGCProc callback) {
    if (!state || !callback || FindListener(state, user_data) != state->gc_listeners.end()) {
        return ZIL_ERR_Illegal_Argument;
    }
    state->gc_listeners.insert(state->gc_listeners.begin(), {user_data, callback});
    return ZIL_No_Exception;
}

ZILError ZILRemoveGCListener(ZILState* state, void* user_data) {
    if (!state || !user_data) return ZIL_ERR_Illegal_Argument;
    const auto listener = FindListener(state, user_data);
    if (listener == state->gc_listeners.end()) return ZIL_ERR_Illegal_Argument;
    state->gc_listeners.erase(listener);
    return ZIL_No_Exception;
}

ZILError ZILInitHandles(ZILState* state) {
    state->null_handle = ZILNewHandle(state);
    return ZIL_No_Exception;
}

ZILError ZILTerminateHandles(ZILState* state) {
    for (const ZILGCListener& listener : std::vector(state->gc_listeners)) {
        listener.callback(state, ZIL_GC_Shutdown, listener.user_data);
    }
    ClearMarks(state);
    if (const int released = Sweep(state)) {
        ZILMessageLog(state, "--- GC collected %d handles, %d left ---\n", released, state->handles.InUse());
    }
    return ZIL_No_Exception;
}
