// Measures how Tovix scales and how it feels at the keyboard, and prints the figures as a table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>

#include "platform/clock.h"
#include "platform/foreign_window.h"
#include "tests/app/headless_calculator.h"
#include "tests/runner/script_host.h"
#include "tests/support/virtual_desktop.h"

namespace {

using std::string;
using std::to_string;
using ZTools::Formatted;

// Flushed at once, so that a figure shows while the next is still being measured.
void PrintRow(const char* measure, const ZTools::ZString& figure) {
    std::printf("| %-52s | %-32s |\n", measure, figure.CStr());
    std::fflush(stdout);
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's order alone. Nine values give the fifth in size; an
// empty list is not allowed.
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The two take turns, so that a busy spell hits both.
void PrintRatio(const char* measure, const std::function<double()>& subject, const std::function<double()>& yardstick) {
    constexpr int kRuns = 9;
    std::vector<double> subjects;
    std::vector<double> yardsticks;
    for (int run = 0; run < kRuns; ++run) {
        subjects.push_back(subject());
        yardsticks.push_back(yardstick());
    }
    const double time = Median(subjects);
    // Medians of 40 ms and 10 ms print as `4.00 x (40 ms)`.
    PrintRow(measure, Formatted("%.2f x (%.4g ms)", time / Median(yardsticks), time));
}

string Repeated(int count, const string& text) {
    string result;
    while (count-- > 0) result += text;
    return result;
}

// From the text to the end of its main function, in a new runtime.
double ScriptTime(const string& text) {
    // Made outside the timed part, so that building the host does not count.
    test::ScriptHost host;
    return Milliseconds([&] {
        // A script that fails throws, or it would pass for a very fast one.
        if (host.Load(text) || host.Call()) throw std::runtime_error(host.TakeLog());
    });
}

void CompareScripts(const char* measure, const string& subject, const string& yardstick) {
    PrintRatio(
        measure, [&] { return ScriptTime(subject); }, [&] { return ScriptTime(yardstick); });
}

// The first three rows do four times the work of their yardstick: a cost that grows evenly gives
// about 4, a quadratic one about 16. The last two do equal work in nested and in flat form, so
// about 1 is expected, and a cost that doubles with each level would show up as a huge ratio.
void MeasureScaling() {
    const auto appends = [](const string& declaration, const string& item, int count) {
        return "function main() { " + declaration + "; for (int i = 0; i < " + to_string(count) +
               "; i++) x += " + item + "; }";
    };
    CompareScripts("4 times the appends to an array", appends("int[] x", "i", 4'000'000),
                   appends("int[] x", "i", 1'000'000));
    CompareScripts("4 times the appends to a string", appends("string x", "\"ab\"", 4'000'000),
                   appends("string x", "\"ab\"", 1'000'000));

    // Each function after F0 calls the one before it, which gives the linker a call to resolve;
    // main is empty, so none of them runs.
    const auto functions = [](int count) {
        string text = "function main() {} function int F0(int x) { return x; }";
        for (int i = 1; i < count; ++i)
            text += Formatted("function int F%d(int x) { return F%d(x) + %d; }", i, i - 1, i).Str();
        return text;
    };
    CompareScripts("4 times the functions, compiled and linked", functions(8000), functions(2000));

    const auto program = [](const string& expression) {
        return "function int F(int x) { return x; } function main() { int x = 1; " +
               Repeated(100, "x = " + expression + ";") + "}";
    };
    CompareScripts("16 nested calls, to 16 in a row", program(Repeated(16, "F(") + "x" + Repeated(16, ")")),
                   program(Repeated(16, "F(x)+") + "x"));
    CompareScripts("20 nested brackets, to 20 in a row", program(Repeated(20, "(") + "x" + Repeated(20, "+x)")),
                   program(Repeated(20, "(x)+") + "x"));
}

void MeasureTerminal() {
    constexpr int kLines = 2000;
    constexpr int kSample = 11;
    const test::TempFolder home;
    test::HeadlessCalculator calculator(home.Path());
    std::vector<double> times;
    for (int line = 0; line < kLines; ++line) {
        calculator.Type("Sqrt(" + to_string(line) + ") * 2 + 1");
        // Only the return key is timed, which leaves out the typing of the line.
        times.push_back(Milliseconds([&] { calculator.Type("\r"); }));
        calculator.desktop.Tick();
    }
    // Medians over the first and last eleven lines, as a single line is too noisy to compare.
    const double first = Median({times.begin(), times.begin() + kSample});
    const double last = Median({times.end() - kSample, times.end()});
    PrintRow("the 2,000th typed line, to the first", Formatted("%.2f x (%.4g ms)", last / first, last));

    // Throws away what the typing drew, so that only the idle redraw is counted.
    calculator.desktop.TakePresented();
    std::vector<platform::Rect> redrawn;
    while ((redrawn = calculator.desktop.TakePresented()).empty()) calculator.desktop.Tick();
    int pixels = 0;
    for (const platform::Rect& rect : redrawn) pixels += rect.Width() * rect.Height();
    PrintRow("redrawn when idle, for a blink of the cursor", Formatted("%d pixels", pixels));
}

void AwaitWindow(const test::ChildProcess& program) {
    while (!platform::ForeignWindow::OfProcess(program.Id()).IsVisible()) platform::SleepMilliseconds(1);
}

double StartTime(const char* executable) {
    // Declared outside the timed part, so that the program is still held when the clock is read
    // and its ending is not counted.
    std::optional<test::ChildProcess> program;
    return Milliseconds([&] { AwaitWindow(program.emplace(std::vector<string>{executable})); });
}

// The number after a label in one of the kernel's reports on a process; the first number for no label.
double Reported(const test::ChildProcess& program, const string& report, const string& label = {}) {
    // For `VmRSS: 20480 kB` and the label `VmRSS:` the answer is 20480. A missing file or label
    // gives 0.
    std::ifstream file("/proc/" + to_string(program.Id()) + "/" + report);
    for (string word; word != label && file >> word;) continue;
    double number = 0;
    file >> number;
    return number;
}

void MeasureProcess() {
    constexpr int kSettleMs = 1000;
    constexpr int kIdleMs = 5000;
    // Declared before the program, so that it is destroyed after it.
    const test::VirtualDesktop desktop;
    PrintRatio(
        "start to a visible window, to a bare SDL window", [] { return StartTime(TOVIX_EXECUTABLE); },
        [] { return StartTime(BARE_WINDOW_EXECUTABLE); });

    const test::ChildProcess program({TOVIX_EXECUTABLE});
    AwaitWindow(program);
    // Lets the start-up work die down, which would otherwise count as idle load.
    platform::SleepMilliseconds(kSettleMs);
    PrintRow("resident memory after start", Formatted("%.1f MB", Reported(program, "status", "VmRSS:") / 1024));
    // The first number in schedstat is the time on the processor in nanoseconds. A growth of
    // 25,000,000 is 25 ms, which over 5,000 ms prints as 0.50 % of a core.
    const double nanoseconds_before = Reported(program, "schedstat");
    platform::SleepMilliseconds(kIdleMs);
    const double busy_ms = (Reported(program, "schedstat") - nanoseconds_before) / 1e6;
    PrintRow("idle", Formatted("%.2f %% of a core", 100 * busy_ms / kIdleMs));
}

}  // namespace

int main() {
    PrintRow("measure", "figure");
    PrintRow("---", "---");
    MeasureScaling();
    MeasureTerminal();
    MeasureProcess();
}
