/*
 * Links script code into programs that already hold code, some of it running, and checks output,
 * error codes and instruction words. Link::Now lets a script compile and link more text while its
 * own calls are still open. The other tests drive a ScriptHost step by step, where a later load
 * adds to the program of the earlier one.
 */
#include <gtest/gtest.h>

#include "compiler/zilcompiler.h"
#include "native_class.h"
#include "runtime/opcodes.h"
#include "tests/runner/script_host.h"

namespace {

using namespace zarvel;

// Link::Now(text) links from inside a running script, as a line typed during a sleep does.
const NativeMember kLinkMembers[] = {
    {"function Now(const string text);",
     [](ZILState* state, const char* text) {
         RaiseIfError(ZCLCompile(state, "late", text));
         RaiseIfError(ZCLLink(state));
     }},
};
const NativeClass kLinkClass({.name = "Link", .time_stamp = "", .description = "", .members = kLinkMembers});

ZILError RegisterLink(ZILState* state) { return ZILRegisterNativeType(state, NativeProc<kLinkClass>); }

TEST(Linker, CallsInProgressFollowTheirCode) {
    // Grow() runs five times: in both steps of the cofunction, in the copying constructor, in the
    // convertor used by Print and in the callback of enumerate. Each run links one more global,
    // after which the interrupted callers must still resume at the right instruction. The last
    // line printed is that count, 5.
    const test::ScriptResult result = test::RunScript(R"(
        import Link;
        int count = 0;
        function Grow() { count++; Link::Now("int g" + (string)(var) count + " = 1 + 2 * count;"); }
        class Copied {
            method Copied() {}
            method Copied(const Copied other) { Grow(); }
            method string convertor() { Grow(); return "converted"; }
        }
        cofunction int Thread() { Grow(); yield 1; Grow(); yield 2; }
        function main() {
            Thread thread = new Thread();
            Print(thread());
            Copied original;
            Print(new Copied(original));
            array items = {1};
            items.enumerate(function (item, data) { Grow(); }, null);
            Print(thread());
            Print(count);
        })",
                                                      "", RegisterLink);
    EXPECT_EQ(result.error, 0) << result.log;
    EXPECT_EQ(result.output, "1\nconverted\n2\n5\n");
}

TEST(Linker, FailureLeavesTheLastProgramAlone) {
    test::ScriptHost host;
    host.ImportHost();
    ASSERT_EQ(host.Load("int a = 4; function int f() { return a; } function main() { Print(f()); }"), 0);
    const std::vector<int32_t> good = host.state()->program.code;

    // The declaration of b would be valid on its own, but a failed build must add nothing of its
    // text.
    EXPECT_EQ(host.Build("int b = a + 1; strict function g();"), 1218);
    EXPECT_EQ(host.state()->program.code, good);
    EXPECT_EQ(host.Call(), 0);
    EXPECT_EQ(host.TakeOutput(), "4\n");
}

TEST(Linker, LaysOutClassesInOrderAndResolvesCalls) {
    test::ScriptHost host;
    ASSERT_EQ(host.Load("class A { function int f() { return 1; } }"), 0);
    ASSERT_EQ(host.Load("function int g() { return A::f(); } int a = g();"), 0);
    const Program& program = host.state()->program;

    std::string order;
    // Steps by instruction size, so address stands on an opcode each time. A function's name is
    // added only where its code begins.
    for (int address = 0; address < program.CodeSize(); address += kInstructionTable[program.code[address]].size) {
        ZILFuncInfo* function = nullptr;
        ASSERT_GE(ZILGetFunctionByAddr(host.state(), address, &function), 0);
        if (function->code_address == address) order += program.strings.Text(function->name_offset) + std::string(" ");
        EXPECT_NE(program.code[address], kOpCalls);
    }
    // The class function f was loaded first, yet it is laid out behind the global g.
    EXPECT_EQ(order, "__init g f ");

    const std::vector<int32_t> first = program.code;
    // Linking again with nothing new must give the same words.
    ASSERT_EQ(ZCLLink(host.state()), 0);
    EXPECT_EQ(program.code, first);
}

}  // namespace
