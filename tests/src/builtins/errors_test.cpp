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
    {"a.insert(no_array, 0);", ZIL_VM_Null_Reference},
    {"a.sort(null);", ZIL_VM_Null_Reference},
    {"table::merge(t, null, FailMerge);", ZIL_VM_Null_Reference},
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

// A number that is null or of another kind reads as 0, and a text as the empty text; neither is an error.
const std::pair<const char*, const char*> kAnswers[] = {
    {"Print(s.indexOf(no_string, 1));", "1\n"},
    {"Print(s.charAt(Null()));", "97\n"},
    {"t.set(no_string, 1); Print(t.get(no_string) == null);", "1\n"},
    {"string[] words = a; Print(s.split(words[0]).length);", "1\n"},
    {"string[] words = a; Print(string::isEmpty(words[0]) + s.startsWith(words[1]));", "1\n"},
    {"array texts = {\"2\"}; int[] numbers = texts; Print(s.subString(numbers[0]) + string::fill('x', numbers[0]) + "
     "\"|\");",
     "abc|\n"},
    {"Print(string::join({\"a\", \"b\"}, no_string) + s.replace(no_string, \"x\") + s.encodeUrl(no_string));",
     "ababc\n"},
};

TEST(BuiltInErrors, AreNotRaisedForNullOrWrongKindsOfNumbersAndTexts) {
    for (const auto& [statements, output] : kAnswers) {
        const test::ScriptResult result =
            test::RunScript(std::string(kPrelude) + "function main() {" + statements + " Print(\"went on\"); }");
        EXPECT_EQ(result.error, ZIL_No_Exception) << statements << "\n" << result.log;
        EXPECT_EQ(result.output, std::string(output) + "went on\n") << statements;
    }
}

TEST(BuiltInErrors, EndTheCallWithTheirCode) {
    for (const Case& test_case : kCases) {
        const test::ScriptResult result = test::RunScript(std::string(kPrelude) + "function main() {" +
                                                          test_case.statements + " Print(\"went on\"); }");
        EXPECT_EQ(result.error, test_case.expected) << test_case.statements << "\n" << result.log;
        EXPECT_EQ(result.output, "") << test_case.statements;
    }
}

}  // namespace
