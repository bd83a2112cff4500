// An execution context: the registers and the two stacks of the program or of one cofunction thread.
//
// Both stacks grow downwards. The registers are the last slots of the data stack, and every slot from `top` on owns a
// reference to its handle.
#pragma once

#include "runtime/types.h"

inline constexpr int kRegisterCount = 32;
inline constexpr int kThisRegister = 0;
inline constexpr int kResultRegister = 1;
inline constexpr int kGlobalRegister = 2;
inline constexpr int kFirstWorkRegister = 3;

// On the call stack, marks an entry from native code: returning to it ends the interpreter's run.
inline constexpr int32_t kNativeEntry = -1;

// The head of one block that also holds both stacks.
struct ZILContext {
    ZILHandle** top;         // argument i of a call is top[i]
    ZILHandle** registers;   // also where an empty data stack has its top
    ZILHandle** data_stack;  // the lowest slot
    int32_t* call_top;
    int32_t* call_stack;  // the lowest entry
    // Past the highest entry, where kNativeEntry stands, so that a step that returns need only read the top.
    int32_t* call_stack_end;
    int32_t program_counter;

    // Set only while a thread runs: who resumed it, and the reference that keeps it alive.
    ZILContext* resumer;
    ZILHandle* running_thread;

    // The state lists all contexts, so that their addresses can follow code that moves.
    ZILContext* previous;
    ZILContext* next;

    int DataStackPointer() const { return static_cast<int>(top - data_stack); }
    int CallStackPointer() const { return static_cast<int>(call_top - call_stack); }
    int DataStackDepth() const { return static_cast<int>(registers - top); }
    bool HasRoomFor(int slots) const { return slots <= DataStackPointer(); }
};

// A context whose r2 is a weak copy of the root context's and whose stack holds the top `arg_count` handles of the
// current one. Throws std::bad_alloc.
ZILContext* ZILNewContext(ZILState* state, int arg_count, int program_counter);
void ZILFreeContext(ZILState* state, ZILContext* context);
