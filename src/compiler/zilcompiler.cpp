#include "compiler/zilcompiler.h"

#include <memory>

#include "compiler/compile_text.h"
#include "compiler/global_init.h"
#include "compiler/model/declare.h"
#include "compiler/parser/declarations.h"
#include "runtime/zcl_string.h"
#include "zilapi.h"

namespace {

using zarvel::AfterFailure;

constexpr const char* kDefaultOptions = "";
constexpr const char* kUnnamedText = "unnamed code fragment";
constexpr const char* kAnonymousText = "anonymous function";
constexpr const char* kLibraryAlias = "Library";
constexpr int kAnonymousNameLength = 16;

constexpr const char* kExceptionInterface =
    "strict interface exception {    method int    getError   ();    method string getMessage ();}";
constexpr const char* kBuiltInImports =
    "import runtime_exception; import string; import array; import list; import iterator; import table; ";
constexpr const char* kBuiltInAliases = "alias int bool; alias int char; ";

const char* OrEmpty(const char* text) { return text ? text : ""; }

ZILError Compile(ZCLState& state, const char* name, std::string_view text, AfterFailure after_failure) {
    if (state.compiled_text_count++ == 0) {
        char version[kRevisionTextSize];
        VerbosePrint(state, "*** Zarvel compiler v%s [%s] ***\n",
                     ZILLongToRevision(state.runtime->compiler_version, version),
                     state.runtime->build_flags & kBuildDebug ? "Debug" : "Release");
        state.start_time = ZILProcessorClock();
    }
    VerbosePrint(state, "Compiling '%s'\n", name);
    return zarvel::CompileText(state, name, text, after_failure);
}

ZILError CreateType(ZCLState& state, const char* name, int family) {
    ZCLClass* type = nullptr;
    ZCL_TRY(ZCLCreateType(state, name, 0, family, false, type));
    state.undo.Commit();
    return 0;
}

// The order gives every type the id by which the runtime knows it.
ZILError DeclareBuiltInTypes(ZCLState& state) {
    ZCL_TRY(CreateType(state, "null", kFamilyNone));
    ZCL_TRY(CreateType(state, "int", kFamilyIntegral));
    ZCL_TRY(CreateType(state, "float", kFamilyIntegral));
    ZCL_TRY(CreateType(state, "__global", kFamilyClass));
    ZCL_TRY(ZCLInitGlobalClass(state));
    state.undo.Commit();
    ZCL_TRY(ZCLCompile(state.runtime, nullptr, kExceptionInterface));
    ZCL_TRY(ZCLCompile(state.runtime, nullptr, kBuiltInImports));
    ZCL_TRY(CreateType(state, "__delegate", kFamilyDelegate));
    return CreateType(state, "var", kFamilyNone);
}

}  // namespace

ZILError ZILInitializeCompiler(ZILState* runtime) {
    ZCLFreeCompiler(runtime);
    zcl_record_counts = {};
    runtime->compiler = ZCLNew<ZCLState>().release();
    ZCLState& state = *runtime->compiler;
    state.runtime = runtime;
    ZCLApplyDefaultOptions(runtime);
    ZCL_TRY(DeclareBuiltInTypes(state));
    if (state.classes.Count() != type_var + 1) {
        FatalError(state, kCompilerApiUnit, __LINE__, "Type constants and runtime type-IDs are not in sync!", __func__);
        return ZIL_ERR_Initialize_Failed;
    }
    ZCL_TRY(ZCLCompile(runtime, nullptr, kBuiltInAliases));
    state.compiled_text_count = 0;
    return 0;
}

ZILError ZCLFreeCompiler(ZILState* runtime) {
    ZCLPtr<ZCLState> state(std::exchange(runtime->compiler, nullptr));
    const bool report = state && state->CurrentOptions().verbose;
    state.reset();
    if (report) {
        ZILMessageLog(runtime, "Compiler terminated.\n");
        ZILMessageLog(runtime, "Compiler allocs:frees %d:%d\n", zcl_record_counts.allocs, zcl_record_counts.frees);
    }
    return 0;
}

ZILError ZCLCompile(ZILState* runtime, const char* name, const char* text) {
    if (!runtime->compiler) return ZIL_ERR_No_Compiler;
    return Compile(*runtime->compiler, name ? name : kUnnamedText, OrEmpty(text),
                   AfterFailure::KeepCompleteDeclarations);
}

ZILHandle* ZCLCompileAnonymousFunction(ZILState* runtime, const char* result_type, const char* arguments,
                                       const char* body) {
    if (!runtime->compiler) return nullptr;
    ZCLString suffix;
    ZCLString_RandomIdentifier(&suffix, kAnonymousNameLength);
    const std::string name = "anonymous_" + suffix.text;
    const std::string text = std::string("function ") + OrEmpty(result_type) + " " + name + "(" + OrEmpty(arguments) +
                             "){" + OrEmpty(body) + "}";
    if (Compile(*runtime->compiler, kAnonymousText, text, AfterFailure::KeepNothing) != 0) return nullptr;
    return ZCLLink(runtime) == 0 ? ZILGetFunction(runtime, name.c_str()) : nullptr;
}

ZILError ZCLCompileAndRun(ZILState* runtime, const char* text) {
    if (!runtime->compiler) return ZIL_ERR_No_Compiler;
    const ZILHandleRef function(runtime, ZCLCompileAnonymousFunction(runtime, "", "", text));
    if (!function) return ZIL_ERR_Unspecified;
    ZCL_TRY(ZILRun(runtime));
    const ZILHandleRef result = ZILCall(runtime, function.Get());
    return result ? ZILGetExceptionError(runtime, result.Get()) : ZIL_ERR_Runtime_Blocked;
}

ZILError ZCLAddImportPath(ZILState* runtime, const char* path) {
    if (!runtime->compiler) return ZIL_ERR_No_Compiler;
    if (zarvel::ZCLFindImportPath(*runtime->compiler, kLibraryAlias)) return ZIL_ERR_Illegal_Argument;
    runtime->compiler->import_paths.push_back({kLibraryAlias, OrEmpty(path)});
    return 0;
}

ZILError ZCLApplyDefaultOptions(ZILState* runtime) {
    if (!runtime->compiler) return ZIL_ERR_No_Compiler;
    return runtime->compiler->GlobalOptions().ParseList(kDefaultOptions, zarvel::RuntimeOptions(runtime));
}

std::optional<std::string> ZCLTakeMessage(ZILState* runtime) {
    if (!runtime->compiler) return std::nullopt;
    ZCLMessages& messages = runtime->compiler->messages;
    if (messages.read_position >= messages.list.size()) return std::nullopt;
    return messages.list[messages.read_position++];
}

void ZCLSetFatalErrorCallback(ZILState* runtime, ZILLogProc callback) {
    if (runtime->compiler && !runtime->compiler->fatal_error) runtime->compiler->fatal_error_callback = callback;
}
