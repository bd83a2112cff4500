// The state of the compiler: the program so far, and where in it the parser and the code generator are.
#pragma once

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/linker/linked_program.h"
#include "compiler/model/records.h"
#include "compiler/model/undo_log.h"
#include "runtime/context.h"

// Passes an error upward.
#define ZCL_TRY(call)                                            \
    do {                                                         \
        if (const ZILError zcl_error = (call)) return zcl_error; \
    } while (false)

enum ZCLPass {
    kPassPrecompile,  // collects declarations and skips bodies
    kPassCompile,
};

struct ZCLImportPath {
    std::string alias;
    std::string path;
};

namespace zarvel {

// The function of the global class that initialises global variables.
inline constexpr int kInitFunction = 0;

struct Loop;
struct Clause;

// What the name of a type, or an alias, stands for.
struct TypeName {
    int type_id = type_null;
    // Cofunctions of one signature share their thread type, so its names also tell which of them is meant.
    std::string cofunction;
};

// The virtual machine's stack and registers as they are at the end of the code generated so far.
struct SimulatedMachine {
    // From the bottom up. Null for a slot without a name.
    std::vector<ZCLVar*> stack;
    // The named variables in registers.
    std::array<ZCLVar*, kRegisterCount> registers = {};
    // Bit n is set while register n holds a temporary.
    uint32_t temporaries = 0;
};

// What encloses the statement being compiled.
struct StatementContext {
    Loop* loop = nullptr;  // the innermost loop or switch
    Clause* clause = nullptr;
    bool in_initializer_block = false;
    // Every path to here has left the function.
    bool returned = false;
};

// The types of a call's arguments, or why they cannot be had.
struct ArgumentProbe {
    ZILError error = 0;
    std::vector<ZCLVar> arguments;
};

// What the first pass over a text notes for the second.
struct TextNotes {
    struct Selftest {
        ZILError result = 0;
        size_t function_literal_count = 0;  // of the initialisation function, at the end of the block
    };

    // The functions whose bodies were skipped.
    std::vector<ZCLFunc*> promised_bodies;
    // By file and locator.
    std::map<std::pair<const ZCLFile*, int>, Selftest> selftests;
    // The first function literal of the initialisation function that is not compiled yet.
    size_t next_function_literal = 0;
};

struct OptimizerTotals {
    int instructions_saved = 0;
    int bytes_before = 0;
    int bytes_after = 0;
};

}  // namespace zarvel

struct ZCLState : ZCLStateBase {
    // The program.
    ZCLArray<ZCLClass> classes;  // by type id
    std::unordered_map<std::string, zarvel::TypeName> type_names;
    std::unordered_map<std::string, ZCLPtr<ZCLFile>> imported_files;  // by the name in the import statement
    std::vector<ZCLImportPath> import_paths;
    // The functions that were added or changed since the linker last emptied this list. One may appear twice.
    std::vector<ZCLFunc*> changed_functions;
    zarvel::LinkedProgram linked_program;
    bool init_closed = false;  // the initialisation function ends with its return

    // The text being compiled.
    ZCLPass miPass = kPassPrecompile;
    zarvel::UndoLog undo;
    zarvel::TextNotes notes;
    int nesting = 0;

    // The class and function whose names are visible, and those that receive the code. They differ inside an
    // initialiser block.
    int miScopeClass = type_global;
    int miScopeFunc = zarvel::kInitFunction;
    int miCodeClass = type_global;
    int miCodeFunc = zarvel::kInitFunction;
    // A further class whose constants and functions are visible, or 0: the one whose constant is being initialised or,
    // in an argument list, the one being called.
    int miQualClass = 0;
    // The former of the two, whose constants stay visible in argument lists.
    int constant_class = 0;

    zarvel::SimulatedMachine machine;
    zarvel::StatementContext statement;

    // Code is being generated only to learn the types of arguments, and will be dropped.
    bool probing = false;
    // By the locator of the argument list and the class called. Kept until the declaration is done.
    std::map<std::pair<int, int>, zarvel::ArgumentProbe> probes;

    // For the verbose report.
    int compiled_text_count = 0;
    double start_time = 0;
    zarvel::OptimizerTotals optimizer_totals;
};

// The record of a type or function that must exist: null comes with the report of an internal failure.
ZCLClass* GetClass(ZCLState& state, int type_id);
ZCLFunc* GetFunc(ZCLState& state, int class_id, int index);

inline ZCLClass& GlobalClass(ZCLState& state) { return state.classes[type_global]; }
inline ZCLFunc& InitFunc(ZCLState& state) { return GlobalClass(state).functions[zarvel::kInitFunction]; }
inline ZCLClass& ScopeClass(ZCLState& state) { return state.classes[state.miScopeClass]; }
inline ZCLClass& CodeClass(ZCLState& state) { return state.classes[state.miCodeClass]; }
inline ZCLFunc& ScopeFunc(ZCLState& state) { return ScopeClass(state).functions[state.miScopeFunc]; }
inline ZCLFunc& CodeFunc(ZCLState& state) { return CodeClass(state).functions[state.miCodeFunc]; }

// kFamilyNone for an id outside the class table.
inline int TypeFamily(const ZCLState& state, int type_id) {
    const ZCLClass* type = state.classes.Get(type_id);
    return type ? type->family : kFamilyNone;
}

// Implemented in C++, or declared to be.
inline bool IsNativeClass(const ZCLClass& type) { return type.is_native || (type.modifiers & kModifierNative); }

inline bool IsInheritedMethod(const ZCLState& state, const ZCLClass& type, int index) {
    return type.base_id != 0 && index < state.classes[type.base_id].functions.Count();
}
