// One complete instance of the virtual machine. States share nothing; each is used by one thread.
//
// Hosts set the fields of the first group directly and read those of the second. The rest belongs to the engine.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/context.h"
#include "runtime/handle.h"
#include "runtime/program.h"
#include "runtime/types.h"

enum ZILBuildFlag : int {
    kBuildTraceExceptions = 1 << 0,
    kBuildRuntimeChecks = 1 << 1,
    kBuildDebug = 1 << 2,
    kBuildRelease = 1 << 3,
};

enum class ZILGarbageLog { None, Brief, All };

struct ZILGCListener {
    void* user_data;
    ZILGCProc callback;
};

struct ZILNativeTypeEntry {
    std::string name;
    NTLTypeProc proc;
};

namespace zarvel {
struct FixedPools;
struct Heap;
namespace vm {
class StepCache;
struct Step;

// By code address, the step where a group of steps starts, or null. The address of a native entry reads as null too,
// so that a return tests once where it goes on.
class StepEntries {
public:
    size_t size() const { return table_.size() - 1; }
    void resize(size_t size) { table_.resize(size + 1); }
    Step*& operator[](size_t address) { return table_[address + 1]; }
    // Any address below size(), or kNativeEntry.
    Step* At(int32_t address) const { return table_.data()[address + 1]; }
    std::span<Step*> Span() { return std::span(table_).subspan(1); }

private:
    std::vector<Step*> table_ = {nullptr};
};
}  // namespace vm
}  // namespace zarvel

struct ZILState {
    ZILState();
    ~ZILState();

    // Set by the host.
    bool blocked = false;  // no script code runs any more; nothing clears it
    void* application_data = nullptr;
    void* host_data = nullptr;
    ZILLogProc log_proc = nullptr;
    ZILFileInputProc file_input_proc = nullptr;
    ZILExceptionProc machine_vector = nullptr;
    ZILExceptionProc software_vector = nullptr;
    ZILExceptionProc trace_vector = nullptr;
    ZILExceptionProc break_vector = nullptr;
    ZILAllocProc alloc_proc = nullptr;
    ZILFreeProc free_proc = nullptr;

    // Read by the host.
    ZILError pending_exception = 0;  // stays until a vector, or the host, clears it
    int fault_address = 0;
    int exception_data_stack_pointer = 0;
    int exception_call_stack_pointer = 0;
    bool code_initialized = false;
    bool running = false;
    int data_stack_size = 1024;
    int call_stack_size = 256;
    int document_level = 0;
    ZILGarbageLog log_garbage = ZILGarbageLog::None;
    uint64_t instruction_counter = 0;
    int64_t handles_collected = 0;
    double last_collection_time = 0;  // by ZILProcessorClock
    int build_flags = kBuildRelease;
    ZILLong library_version = 0;
    ZILLong runtime_version = 0;
    ZILLong compiler_version = 0;
    ZILLong type_interface_version = 0;

    // Execution.
    ZILContext* context = nullptr;      // the current one
    ZILContext* run_context = nullptr;  // the one that the innermost run of the interpreter began in
    ZILContext* root_context = nullptr;
    ZILContext* first_context = nullptr;
    ZILHandle* thrown_object = nullptr;
    int init_code_address = 0;
    int run_depth = 0;
    int nesting_depth = 0;  // counted against kMaxNestingDepth
    int native_depth = 0;   // native calls in progress
    int thread_depth = 0;   // resumed threads that have not yet yielded, counted against kMaxThreadDepth
    bool in_exception_handler = false;
    bool in_init_code = false;
    std::vector<int32_t> saved_addresses;  // of the contexts that calls from native code have saved

    // The fast form of the code that runs often: see runtime/steps/step.h.
    std::unique_ptr<zarvel::vm::StepCache> steps;
    zarvel::vm::StepEntries step_entries;
    uint64_t step_deadline = 0;      // the instruction count at which steps hand back to the interpreter
    ZILHandle* step_dead = nullptr;  // a string that a step has let go, on its way to be destroyed
    // By register, the handle that a temporary is owed while steps run (see PayDebt), or null for a number of its own.
    struct OwedNumber {
        int type;
        ZILLong int_value;
        ZILFloat float_value;
    };
    std::array<ZILHandle*, kRegisterCount> step_owed = {};
    std::array<OwedNumber, kRegisterCount> step_owed_numbers = {};

    // Values.
    zarvel::HandlePool handles;
    ZILHandle* null_handle = nullptr;
    std::vector<ZILHandle*> postponed;  // dead, but a native call may still be using their payloads
    std::unique_ptr<zarvel::Heap> heap;
    std::unique_ptr<zarvel::FixedPools> pools;
    std::vector<ZILGCListener> gc_listeners;  // the newest first

    // The program.
    zarvel::Program program;
    int first_uninitialized_type = 0;
    std::vector<ZILNativeTypeEntry> native_types;
    ZCLState* compiler = nullptr;  // created and freed by the compiler
};
