/*
 * Calls the compiler's C interface directly and checks return codes, messages and the state left
 * behind. Tests that only compile use a bare ZILState, while those that run code and read its log
 * or output use a ScriptHost. Return codes and message texts travel separately: a call returns its
 * code, and the text waits until it is taken.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/diagnostic_codes.h"
#include "compiler/zilcompiler.h"
#include "tests/runner/script_host.h"
#include "tests/support/temp_folder.h"
#include "ziltools.h"

namespace {

TEST(CompilerApi, GivesTheBuiltInTypesTheirIds) {
    const ZILStatePtr state(ZILInitialize());
    const std::pair<const char*, int> types[] = {
        {"__global", type_global},   {"exception", type_exception}, {"runtime_exception", type_runtime_exception},
        {"string", type_string},     {"array", type_array},         {"list", type_list},
        {"iterator", type_iterator}, {"table", type_table},         {"__delegate", type_delegate},
        {"var", type_var},
    };
    // Nothing has been compiled yet, so these names must be known from initialization on, under
    // the ids that native code uses as constants.
    for (const auto& type : types) EXPECT_EQ(NTLTypeNameToTypeID(state.get(), type.first), type.second) << type.first;
}

TEST(CompilerApi, HandsOutEachMessageOnce) {
    const ZILStatePtr state(ZILInitialize());
    EXPECT_EQ(ZCLCompile(state.get(), nullptr, ""), ZCL_ERR_End_Of_File);
    EXPECT_EQ(ZCLCompile(state.get(), "text", "int a;\nint a;"), ZCL_ERR_Identifier_Already_Defined);
    // Messages wait in the order of their errors although both calls have already returned, and an
    // empty queue gives nullopt. A null name is shown as an unnamed code fragment. The column lies
    // just past the identifier: a is the fifth character of its line, so 6 is reported.
    EXPECT_EQ(ZCLTakeMessage(state.get()), "Error 1200: Unexpected End of file in unnamed code fragment (1,1)\n");
    EXPECT_EQ(ZCLTakeMessage(state.get()), "Error 1206: 'a' - Identifier already defined in text (2,6)\n");
    EXPECT_EQ(ZCLTakeMessage(state.get()), std::nullopt);
}

TEST(CompilerApi, CompilesAnonymousFunctions) {
    test::ScriptHost host;
    ZILState* state = host.state();
    const ZILHandleRef function(state, ZCLCompileAnonymousFunction(state, "string", "int n", "return \"#\" + n;"));
    ASSERT_TRUE(function);
    ASSERT_EQ(ZILRun(state), 0);
    EXPECT_STREQ(NTLHandleToString(ZILCall(state, function.Get(), {7}).Get()), "#7");

    EXPECT_EQ(ZCLCompileAnonymousFunction(state, "int", nullptr, ""), nullptr);
    // A text that does not compile gives only this general code, with the reason in the log; a
    // failure while running, such as the division below, returns its own code.
    EXPECT_EQ(ZCLCompileAndRun(state, "missing;"), ZIL_ERR_Unspecified);
    EXPECT_NE(host.TakeLog().find("'missing' - Undefined identifier in anonymous function ("), std::string::npos);
    EXPECT_EQ(ZCLCompileAndRun(state, "int zero; zero = 1 / zero;"), ZIL_VM_Division_By_Zero);
}

// The declaration is reported, and compilation goes on with a variable that has no value yet.
TEST(CompilerApi, ToleratesAnExplicitDefaultConstructor) {
    const std::string type = "class A { explicit A() {} method Run() { Print(1); } }";
    const test::ScriptResult result = test::RunScript(type + "function main() { A a; a = new A(); a.Run(); }");
    EXPECT_EQ(result.output, "1\n");
    // Position 0 means that this report opens the log, ahead of anything else.
    EXPECT_EQ(result.log.find("Error 1266: 'A'"), 0U);
    EXPECT_EQ(test::RunScript(type + "function main() { A a; a.Run(); }").error, ZCL_ERR_Variable_Not_Initialized);
}

TEST(CompilerApi, ReportsAClassThatRefusesToBeImported) {
    const ZILStatePtr state(ZILInitialize());
    // Answers just enough to be registered, its version and name, and refuses the declaration that
    // an import needs. The name is static because the caller receives a pointer to it.
    const NTLTypeProc proc = [](NTLInstance*, ZILLong message, ZILLong, ZILUnknown*, ZILUnknown** out) -> ZILError {
        static char name[] = "Mute";
        if (message == NTL_GetInterfaceVersion) return NTLRevisionToLong(ZIL_TYPE_INTERFACE_VERSION);
        if (message == NTL_GetClassName) *out = name;
        return message == NTL_GetDeclString ? ZIL_ERR_Unsupported_Native_Call : ZIL_No_Exception;
    };
    // The same import succeeds before the type is registered, so the later error can only come
    // from the new type.
    EXPECT_EQ(ZCLCompile(state.get(), nullptr, "import all; int size = runtime::stackSize();"), 0);
    ASSERT_EQ(ZILRegisterNativeType(state.get(), proc), 0);
    EXPECT_EQ(ZCLCompile(state.get(), nullptr, "import all;"), ZCL_ERR_Import_Not_Supported);
}

TEST(CompilerApi, ImportsFromAFolderWrittenWithEitherSeparator) {
    const test::TempFolder folder;
    folder.Write("lib/tools/sum.zc", "function int Sum(int a, int b) { return a + b; }");
    std::string library = folder.Path("lib");
    // The first character stays as it is, so that a path starting with a slash remains absolute;
    // the later separators become backslashes, and one more is appended below. Library stands for
    // the import path, and the dots after it for folders: Library.tools.sum is lib/tools/sum.zc.
    std::replace(library.begin() + 1, library.end(), '/', '\\');
    test::ScriptHost host;
    host.ImportHost();
    ASSERT_EQ(ZCLAddImportPath(host.state(), (library + "\\").c_str()), 0);
    EXPECT_EQ(host.Load("import Library.tools.sum; int seven = Sum(3, 4);"), 0) << host.TakeLog();
    EXPECT_EQ(host.Run("Print(seven);"), 0);
    EXPECT_EQ(host.TakeOutput(), "7\n");
}

TEST(CompilerApi, RefusesASecondImportPathAndWorkWithoutACompiler) {
    const ZILStatePtr state(ZILInitialize());
    EXPECT_EQ(ZCLAddImportPath(state.get(), "first"), 0);
    // A state takes one import path, and a second call is refused even though the path differs.
    EXPECT_EQ(ZCLAddImportPath(state.get(), "second"), ZIL_ERR_Illegal_Argument);
    // The state outlives its compiler. From here on compiler calls must return
    // ZIL_ERR_No_Compiler, even for an empty text that has nothing to compile.
    EXPECT_EQ(ZCLFreeCompiler(state.get()), 0);
    EXPECT_EQ(ZCLCompile(state.get(), nullptr, "int a;"), ZIL_ERR_No_Compiler);
    EXPECT_EQ(ZCLCompileAndRun(state.get(), ""), ZIL_ERR_No_Compiler);
    EXPECT_EQ(ZCLAddImportPath(state.get(), "third"), ZIL_ERR_No_Compiler);
}

}  // namespace
