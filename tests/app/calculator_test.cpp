/*
 * Drives the calculator without a display: a test enters lines in one of the two scopes and
 * compares the terminal's text or colours, or the runtime's state, with what it expects. The lines
 * of a test meet the same calculator, so declarations, changed values and a blocked runtime carry
 * over from one line to the next. The calculator starts at the first call of Calculator() or
 * Answer(), which is why the module tests write their files before it.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/app/calculator_fixture.h"

namespace test {
namespace {

using testing::StartsWith;

class TypedLine : public CalculatorTest {
protected:
    ZTools::ZColor ColorAt(int column, int row = 0) {
        return Calculator().Screen().GetRow(row)[column].color.ToColor();
    }
};

TEST_F(TypedLine, ResultsAreGreenErrorsRedAndTypingBlue) {
    const ZTools::ZColor green(0, 96, 0), red(192, 0, 0), blue(0, 0, 128);
    EXPECT_EQ(Answer("1+2"), "3");
    EXPECT_EQ(ColorAt(0), green);
    EXPECT_THAT(Answer("1+"), StartsWith("Error "));
    EXPECT_EQ(ColorAt(0), red);
    // SetColor(null) leaves the colour alone: the 3 in column 2 is written after it and still has
    // the colour set for the 2.
    EXPECT_EQ(
        Answer("{ Write(1); SetColor(new Color(255, 7, 0)); Write(2); SetColor(null); Write(3); ResultOut(null); }"),
        "123");
    EXPECT_EQ(ColorAt(0), blue);
    // The script's red of 255 reads back from the cell as 254.
    EXPECT_EQ(ColorAt(2), ZTools::ZColor(254, 7, 0));
    Calculator().Type("x");
    EXPECT_EQ(ColorAt(0, 1), blue);
}

TEST_F(TypedLine, OfAnyLengthIsEvaluatedWhole) {
    std::string sum = "0";
    // The line comes to 40,001 characters, more than kMaxFormattedLength, so one cut at that
    // length could not give 20000.
    for (int i = 0; i < 20'000; ++i) sum += "+1";
    EXPECT_EQ(Answer(sum), "20000");
}

TEST_F(TypedLine, ThatFailsLeavesTheCalculatorWorking) {
    const std::pair<const char*, Scope> lines[] = {
        {"{", Scope::kExpression},
        {"\"open", Scope::kExpression},
        {"1 ` 2", Scope::kExpression},
        {"0); } function F() { G(", Scope::kExpression},
        {"/* open", Scope::kGlobal},
        {"Exit", Scope::kGlobal},
        {"float a = missing;", Scope::kGlobal},
        {"class C { int n; method C() {} }", Scope::kGlobal},
        {"import Library.missing;", Scope::kGlobal},
        {"strict function Bodiless();", Scope::kGlobal},
    };
    for (const auto& [line, scope] : lines) {
        EXPECT_THAT(Answer(line, scope), StartsWith("Error ")) << line;
        EXPECT_EQ(Answer("1+2"), "3") << line;
    }
    // Both names also stood in lines that failed above, so a failed declaration must not leave its
    // name taken. The answer is a plus n, 4 + 1.
    EXPECT_EQ(Answer("float a = 4; class C { int n; method C() { n = 1; } }", Scope::kGlobal), "OK");
    EXPECT_EQ(Answer("a + new C().n"), "5");
}

TEST_F(TypedLine, ThatGivesANativeClassNullForATextIsAnsweredAndLeavesTheCalculatorWorking) {
    EXPECT_EQ(Answer("import XmlDocument; XmlDocument doc = new XmlDocument(\"<a/>\");", Scope::kGlobal), "OK");
    EXPECT_EQ(Answer("doc.AddAttribute(\"a\", \"y\", doc.GetAttribute(\"a\", \"missing\"))"), "1");
    EXPECT_EQ(Answer("doc.GetNodeCData(null) + XmlDocument::EscapeChars(null) + \"|\""), "|");
    EXPECT_EQ(Answer("1+2"), "3");
    EXPECT_EQ(Answer("doc.HasAttribute(\"a\", \"y\")"), "1");
}

TEST_F(TypedLine, InTheGlobalScopeIsInitialisedBeforeAHandlerRuns) {
    EXPECT_EQ(Answer("int idled = 0;", Scope::kGlobal), "OK");
    EXPECT_EQ(Answer("function Idle(Application app) { idled++; }", Scope::kGlobal), "OK");
    for (int i = 0; i < 3; ++i) Calculator().desktop.Tick();
    // Three ticks bring idled to at least 3. Answer may tick as well, so the test does not ask for
    // an exact number.
    EXPECT_EQ(Answer("{ ResultOut(idled > 2); idled = 0; }"), "1");
    EXPECT_EQ(Answer("int never = 1 / idled--;", Scope::kGlobal), "DIVISION BY ZERO EXCEPTION");
    // The exception in the initialiser before has blocked the runtime, so even a plain declaration
    // is refused.
    EXPECT_EQ(Answer("int later = 1;", Scope::kGlobal), "Runtime blocked, cannot perform call to script function");
}

TEST_F(TypedLine, KeysStillArriveAfterAPressBesideTheTerminal) {
    Calculator().Enter("");
    Calculator().desktop.Click(Calculator().window.GetWindow(), {570, 100});
    Calculator().desktop.Tick();
    Calculator().Type("6*7\r");
    EXPECT_EQ(Calculator().Text(), "6*7\n42");
}

TEST_F(TypedLine, ThatSleepsFindsTheTerminalsDisabledUntilTheSleepEnds) {
    Calculator().Enter("");
    Calculator().desktop.Type(Calculator().window.GetWindow(), U"q");
    EXPECT_EQ(Answer("{ Sleep(50); ResultOut(7); }"), "7");
    Calculator().Type("x");
    EXPECT_EQ(Calculator().Text(), "7\nx");
    Calculator().Enter("", Scope::kGlobal);
    Calculator().Type("y");
    EXPECT_EQ(Calculator().Text(), "y");
}

using Runtime = CalculatorTest;

TEST_F(Runtime, RegistersTheNativeClassesInTheirOrder) {
    const std::vector<std::string> heads = {"wstring", "Color", "Point",      "Size",         "Rect",    "Random",
                                            "Timer",   "Math",  "DateTime",   "Application",  "Windows", "XmlDocument",
                                            "Path",    "File",  "BinaryFile", "FileIterator", "Tovix"};
    std::vector<std::string> registered;
    for (const ZILNativeTypeEntry& type : Calculator().manager.GetRuntime()->native_types) {
        // Other types are passed over, so a new one does no harm, while a missing, repeated or
        // moved one of these fails the comparison.
        if (std::ranges::find(heads, type.name) != heads.end()) registered.push_back(type.name);
    }
    EXPECT_EQ(registered, heads);
}

using Modules = CalculatorTest;

TEST_F(Modules, OneThatCannotBeReadIsNamedAndEndsTheScan) {
    home_.Write("modules/a.tovix", "int first = 1;");
    // Opening this one works but reading it from the start fails, as nothing is mapped at address
    // 0.
    std::filesystem::create_symlink("/proc/self/mem", home_.Path("modules/b.tovix"));
    home_.Write("modules/c.tovix", "int last = 1;");
    // The capture has to begin before Calculator() is first called, since that call loads the
    // modules.
    testing::internal::CaptureStderr();
    EXPECT_THAT(Calculator().Text(), StartsWith("Found and successfully loaded 1 modules"));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("modules/b.tovix"));
}

// Global initialisers run before the pane manager has the runtime.
TEST_F(Modules, CallTheCalculatorOnlyOnceItIsThere) {
    home_.Write("modules/early.tovix", R"(
        function int Early() { ResultOut("early"); SetWindowSize(new Point(10, 10)); return 0; }
        int unused = Early();
        Point position = GetWindowPos();
        Point size = GetWindowSize();)");
    EXPECT_EQ(Calculator().Text(),
              "Found and successfully loaded 1 modules\nPress TAB to toggle input scope\n"
              "Enter expression to evaluate here");
    // Each comparison that holds counts 1: both getters gave null during initialisation, and
    // GetWindowPos gives a point now.
    EXPECT_EQ(Answer("(position == null) + (size == null) + (GetWindowPos() != null)"), "3");
}

}  // namespace
}  // namespace test
