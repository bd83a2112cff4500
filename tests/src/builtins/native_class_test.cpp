/*
 * Exposes a small C++ struct to scripts through a table of NativeMember rows and checks how calls
 * cross the border. RegisterCounter installs the class and imports it, after which scripts
 * exercise argument conversion, results, failures and garbage collection. The last tests go below
 * the scripts: they send messages straight to Answer, and they build tables whose rows contradict
 * their C++ bodies.
 */
#include "native_class.h"

#include <gtest/gtest.h>

#include "compiler/zilcompiler.h"
#include "tests/runner/script_host.h"

namespace {

using namespace zarvel;

struct Counter {
    // Reports the handle in kept to the collector, which has no other way to learn that this C++
    // object refers to a script value.
    ZILError MarkHandles(ZILState* state) const { return NTLMarkHandle(state, kept.Get()); }

    int count = 0;
    ZILHandleRef kept;
};

std::vector<Counter> Upto(int end) {
    // A negative end turns into a huge size_t here, so the vector constructor throws; the script
    // sees that as ZIL_VM_Allocation_Failed, as the Upto(-1) case expects.
    std::vector<Counter> counters(end);
    for (int i = 0; i < end; ++i) counters[i].count = i;
    return counters;
}

// The C++ parameter type decides what a script null becomes. A reference such as a in Sum refuses
// it with ZIL_VM_Null_Reference, a pointer such as b receives nullptr, std::optional keeps it
// apart from an empty text, and std::string_view sees an empty text. Field::Set also serves as the
// constructor body, so new Counter(7) stores 7 in count.
const NativeMember kCounterMembers[] = {
    {"delegate string Listener (int count, string text);"},
    {"method Counter (const int start);", Field<&Counter::count>::Set},
    {"const int kLimit", 100},
    {"method int Count ();", Field<&Counter::count>::Get},
    {"accessor var Kept ();", Field<&Counter::kept>::Get},
    {"accessor Kept (var);", Field<&Counter::kept>::Set},
    {"method string Tell (Listener fn);", [](Counter& self, const Delegate& fn) { return fn(self.count, "!"); }},
    {"function int Sum (Counter a, Counter b);",
     [](const Counter& a, const Counter* b) { return a.count + (b ? b->count : 0); }},
    {"function string Echo (string text);", [](std::optional<std::string> text) { return text; }},
    {"function int Length (string text);", [](std::string_view text) { return text.size(); }},
    {"function Counter[] Upto (int end);", Upto},
    {"function Fail (int code);", Raise},
};

const NativeClass kCounterClass({
    .name = "Counter",
    .base = "Countable",
    .base_methods = {"Count"},
    .objects = Owned<Counter>(),
    .members = kCounterMembers,
});

ZILError RegisterCounter(ZILState* state) {
    // The type must be registered before the text is compiled, because import Counter looks it up
    // by name. The same text declares Countable, which the class names as its base, ahead of that
    // import.
    const ZILError error = ZILRegisterNativeType(state, NativeProc<kCounterClass>);
    return error ? error
                 : ZCLCompile(state, "base", "native interface Countable { method int Count(); } import Counter;");
}

TEST(NativeClass, ConvertsArgumentsResultsAndFailures) {
    const struct {
        const char* statements;
        const char* output;
        ZILError error = ZIL_No_Exception;
    } cases[] = {
        {"Countable countable = c; Print(countable.Count() + Counter::kLimit);", "107\n"},
        {"Print(c.Tell(Listen));", "7!\n"},
        {"Print(Counter::Sum(c, c)); Print(Counter::Sum(c, null));", "14\n7\n"},
        {"Print(Counter::Echo(\"a\")); Print(Counter::Echo(null));", "a\nnull\n"},
        {"Print(Counter::Length(\"abc\") + Counter::Length(null));", "3\n"},
        {"array numbers = {7}; string[] texts = numbers; Print(Counter::Length(texts[0]));", "0\n"},
        {"Counter[] all = Counter::Upto(3); Print(all[2].Count());", "2\n"},
        {"array nothing = {null}; int[] numbers = nothing; Print(Counter::Upto(numbers[0]).length);", "0\n"},
        {"Counter::Sum(null, c);", "", ZIL_VM_Null_Reference},
        {"c.Tell(null);", "", ZIL_VM_Null_Reference},
        {"array lists = {new list()}; Counter[] wrong = lists; Counter::Sum(c, wrong[0]);", "", ZIL_VM_Type_Mismatch},
        {"Counter::Upto(-1);", "", ZIL_VM_Allocation_Failed},
        {"Counter::Fail(1101);", "", ZIL_ERR_Illegal_Argument},
    };
    // Each script starts with a Counter of 7, hence 107 for Count() plus kLimit and 14 for Sum(c,
    // c). Passing values through an untyped array gets them past the compiler's type check, so the
    // conversion at the call has to cope: a number where a text is due arrives as an empty text,
    // null as 0, and a list instead of a Counter is a type mismatch.
    for (const auto& c : cases) {
        const std::string script =
            "function string Listen(int count, string text) { return (string)count + text; }"
            "function main() { Counter c = new Counter(7);" +
            std::string(c.statements) + "}";
        const test::ScriptResult result = test::RunScript(script, "", RegisterCounter);
        EXPECT_EQ(result.error, c.error) << c.statements << "\n" << result.log;
        EXPECT_EQ(result.output, c.output) << c.statements;
    }
}

TEST(NativeClass, WhatAnObjectHoldsSurvivesACollection) {
    test::ScriptHost host("", RegisterCounter);
    host.ImportHost();
    // The text is made at run time by Keep and stored in c.Kept, so the collection between the two
    // calls must find it through the Counter.
    ASSERT_EQ(host.Load("Counter c = new Counter(1); function Keep() { c.Kept = string::fill('x', 3); }"
                        "function main() { Print(c.Kept); }"),
              ZIL_No_Exception)
        << host.TakeLog();
    host.Call("Keep");
    EXPECT_EQ(ZILCollectGarbage(host.state()), 0);
    host.Call();
    EXPECT_EQ(host.TakeOutput(), "xxx\n");
}

TEST(NativeClass, AnswersCallsThatHaveNoRow) {
    const NativeClass refusing({.name = "Refusing", .refuses = kRefusesObjects | kRefusesPackage});
    NTLInstance instance;
    Counter counter;
    void* out = nullptr;
    const auto answer = [&](const NativeClass& native_class, ZILLong message, ZILLong parameter = 0) {
        return native_class.Answer(&instance, message, parameter, &counter, &out);
    };
    // Methods and functions share one numbering in row order, without the delegate and constant
    // rows. The methods take 0 to 4 and Sum is 5, so 5 is no member call and 0, the constructor,
    // is no static call.
    EXPECT_EQ(answer(kCounterClass, NTL_CallMember, -1), ZIL_ERR_Invalid_Function_Index);
    EXPECT_EQ(answer(kCounterClass, NTL_CallMember, 5), ZIL_ERR_Invalid_Function_Index);
    EXPECT_EQ(answer(kCounterClass, NTL_CallStatic, 0), ZIL_ERR_Invalid_Function_Index);
    EXPECT_EQ(answer(refusing, NTL_CallStatic), ZIL_ERR_Invalid_Function_Index);
    // Refused features, a base name that was not given and unknown message numbers get the same
    // answer.
    for (const ZILLong message : std::initializer_list<ZILLong>{NTL_NewObject, NTL_CallMember, NTL_DestroyObject,
                                                                NTL_GetBaseName, NTL_GetPackageString, -1, 99}) {
        EXPECT_EQ(answer(refusing, message), ZIL_ERR_Unsupported_Native_Call) << message;
    }
}

TEST(NativeClassDeathTest, RejectsABodyThatDoesNotMatchItsDeclaration) {
    const auto declare = [](const NativeMember& row) {
        // Rows are checked while the NativeClass is constructed, and a mismatch ends the process,
        // so a wrong declaration shows up before any script can call it.
        NativeClass({.name = "Wrong", .objects = Owned<Counter>(), .members = {&row, 1}});
    };
    EXPECT_DEATH(declare({"method Set (int a, int b);", Field<&Counter::count>::Set}), "number of arguments");
    EXPECT_DEATH(declare({"method Upto ();", Upto}), "object first");
}

}  // namespace
