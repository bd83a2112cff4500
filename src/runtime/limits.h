// The bounds that keep a script from exhausting the process it runs in.
#pragma once

#include <cstdint>

namespace zarvel {

// Interpreter runs, copies and array texts nest on the machine's own stack, which this many levels cannot fill.
inline constexpr int kMaxNestingDepth = 256;

// A thread that resumes a thread nests like a call, but on stacks of its own; one that resumes a new one without end
// overflows here rather than filling the memory with stacks.
inline constexpr int kMaxThreadDepth = 4096;

// A handle has 16 bits for its type id.
inline constexpr int kMaxTypeCount = 1 << 16;

// A runaway loop raises an exception at a gigabyte of handles, before the system gives up.
inline constexpr int kMaxHandleCount = 1 << 26;

// Every thread gets stacks of its own, so a size in slots beyond this is a mistake.
inline constexpr int kMaxStackSize = 1 << 24;

#ifdef TOVIX_FUZZING
// Fuzzed scripts loop for ever as often as not. In builds for fuzzing alone, a runtime that has executed this many
// instructions aborts and runs no more script code.
inline constexpr uint64_t kFuzzingInstructionLimit = 2'000'000;
#endif

}  // namespace zarvel
