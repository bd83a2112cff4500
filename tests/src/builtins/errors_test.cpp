// What the built-in classes raise.
#include <gtest/gtest.h>

#include "tests/runner/script_host.h"

namespace {

constexpr ZILError kScriptError = 77;

constexpr const char* kPrelude = R"(
    class Failure : exception {
        method Failure() {}
        method int getError() { return 77; }
        method string getMessage() { return ""; }
    }
    class Endless {
        method Endless() { items = {}; items.push(this); items.push(this); }
        method Endless(const Endless other) { items = other.items.deepCopy(); }
        method string convertor() { return items.toString(); }
        array items;
    }
    function int FailChar(int chr, var args) { throw new Failure(); }
    function Fail(var element, var args) { throw new Failure(); }
    function FailEntry(const var key, var value, var args) { throw new Failure(); }
    function var AnswerFailure(var element, var args) { return new Failure(); }
    function int FailCompare(const var a, const var b) { throw new Failure(); }
    function FailMerge(const string key, const table a, const table b, table result) { throw new Failure(); }
    function var Null() { return null; }

    string s = "abc";
    array a = {1, 2};
    list l = new list({{1}, {2}});
    table t = new table({"k", 1});
    string no_string = null;
    array no_array = null;
)";

struct Case {
    const char* statements;
    ZILError expected;
};

const Case kCases[] = {
    {"s.indexOf(no_string, 0);", ZIL_VM_Null_Reference},
    {"s.charAt(Null());", ZIL_VM_Null_Reference},
    {"a.insert(no_array, 0);", ZIL_VM_Null_Reference},
    {"a.sort(null);", ZIL_VM_Null_Reference},
    {"t.set(no_string, 1);", ZIL_VM_Null_Reference},
    {"table::merge(t, null, FailMerge);", ZIL_VM_Null_Reference},
    {"string[] words = a; s.split(words[0]);", ZIL_VM_Type_Mismatch},
    {"l.add(a, 1);", ZIL_VM_Unsupported_Type},
    {"l.insert(\"missing\", null, 1);", ZIL_VM_Unsupported_Type},
    {"iterator it = new iterator(l); it.insert(t, 1);", ZIL_VM_Unsupported_Type},
    {"t = new table({\"k\", 1, \"j\"});", ZIL_ERR_Illegal_Argument},
    {"t = new table({\"k\", 1, 2, 3});", ZIL_ERR_Illegal_Argument},
    {"string::fill('x', 2147483647);", ZIL_VM_Allocation_Failed},
    {"a[2147483647] = 1;", ZIL_VM_Allocation_Failed},
    {"a.push(a); a.toString();", ZIL_VM_Stack_Overflow},
    {"a.push(a); a.deepCopy();", ZIL_VM_Stack_Overflow},
    {"a.push(a); a.remove(0, 0);", ZIL_VM_Stack_Overflow},
    {"a.push(new Endless()); a.toString();", ZIL_VM_Stack_Overflow},
    {"a.push(new Endless()); a.deepCopy();", ZIL_VM_Stack_Overflow},
    {"a.process(AnswerFailure, null);", kScriptError},
    {"s.process(FailChar, null);", ZIL_VM_Software_Exception},
    {"a.enumerate(Fail, null);", ZIL_VM_Software_Exception},
    {"a.sort(FailCompare);", ZIL_VM_Software_Exception},
    {"l.enumerate(FailEntry, null);", ZIL_VM_Software_Exception},
    {"l.sort(2, FailCompare);", ZIL_VM_Software_Exception},
    {"t.enumerate(Fail, null);", ZIL_VM_Software_Exception},
    {"table::merge(t, t, FailMerge);", ZIL_VM_Software_Exception},
};

TEST(BuiltInErrors, EndTheCallWithTheirCode) {
    for (const Case& test_case : kCases) {
        const test::ScriptResult result = test::RunScript(std::string(kPrelude) + "function main() {" +
                                                          test_case.statements + " Print(\"went on\"); }");
        EXPECT_EQ(result.error, test_case.expected) << test_case.statements << "\n" << result.log;
        EXPECT_EQ(result.output, "") << test_case.statements;
    }
}

}  // namespace
