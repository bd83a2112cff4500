#include "tests/src/compiler/random_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "native_class.h"
#include "runtime/state.h"
#include "runtime/steps/step_cache.h"
#include "tests/runner/script_host.h"

namespace {

constexpr uint32_t kProgramCount = 50;

// With --gtest_shuffle and --gtest_repeat, every round tries other programs.
uint32_t FirstSeed() {
    return GTEST_FLAG_GET(shuffle) ? testing::UnitTest::GetInstance()->random_seed() * kProgramCount : 0;
}

// After how many instructions the interpreter translates a function into fused steps.
constexpr int kAtOnce = 1;
constexpr int kSoon = 40;
constexpr int kNever = zarvel::vm::StepCache::kNever;

constexpr const char* kOptions[] = {
    "optimize=0", "optimize=1", "optimize=2", "optimize=3", "optimize=0,stack-locals=0", "optimize=3,stack-locals=0",
};

// What a host sees when a script calls it: the handles in use, the script objects alive, and what each work register
// of the running context holds, with its reference count; or a value that depends on those. Census lines start with
// '#'.
void ShowCensus(ZILState* state) {
    const zarvel::HandlePool& handles = state->handles;
    int objects = 0;
    for (int i = 0; i < handles.Capacity(); ++i) {
        const ZILHandle* handle = handles.At(i);
        objects += handle->Is(kHandleScriptObject) && !handle->Is(kHandleWeak) && !handle->IsNull();
    }
    std::ostringstream text;
    text << "# " << handles.InUse() << " handles, " << objects << " objects:";
    for (int number = kFirstWorkRegister; number < kRegisterCount; ++number) {
        const ZILHandle* value = state->context->registers[number];
        text << ' ' << value->type;
        if (value->type == type_int) text << '=' << value->int_value;
        if (value->type == type_float) text << '=' << value->float_value;
        text << 'x' << value->ref_count;
    }
    static_cast<test::ScriptHost*>(state->host_data)->PrintLine(text.str());
}

void Note(ZILState* state, const ZILHandle* value) {
    const std::string text = value->type == type_int ? std::to_string(value->int_value) : "?";
    static_cast<test::ScriptHost*>(state->host_data)->PrintLine("# " + text);
}

const zarvel::NativeMember kCensusMembers[] = {{"function Show();", ShowCensus}, {"function Note(const var);", Note}};

const zarvel::NativeClass kCensusClass({
    .name = "Census",
    .time_stamp = "",
    .description = "What a host can see of the objects and registers of a script.",
    .members = kCensusMembers,
});

ZILError RegisterCensus(ZILState* state) { return ZILRegisterNativeType(state, zarvel::NativeProc<kCensusClass>); }

std::string OutputOf(const std::string& program, const char* options, int patience) {
    test::ScriptHost host(options, RegisterCensus);
    host.ImportHost();
    host.state()->steps->SetPatience(patience);
    EXPECT_EQ(host.Load("import Census;\n" + program), 0) << options << "\n" << host.TakeLog();
    EXPECT_EQ(host.Call(), 0) << options;
    return host.TakeOutput();
}

std::string WithoutCensus(const std::string& output) {
    std::istringstream lines(output);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with('#')) kept += line + '\n';
    }
    return kept;
}

// However a program is compiled, it prints the same. However it is run, by the interpreter alone or with steps early
// or late, the host sees the same handles, objects and registers at every call.
TEST(RandomPrograms, PrintTheSameHoweverTheyAreCompiledAndRun) {
    for (uint32_t seed = FirstSeed(); seed < FirstSeed() + kProgramCount; ++seed) {
        const std::string program = test::RandomProgram(seed);
        const std::string expected = WithoutCensus(OutputOf(program, kOptions[0], kNever));
        EXPECT_NE(expected, "");
        for (const char* options : kOptions) {
            const std::string plain = OutputOf(program, options, kNever);
            EXPECT_EQ(WithoutCensus(plain), expected) << options;
            for (const int patience : {kAtOnce, kSoon}) {
                EXPECT_EQ(OutputOf(program, options, patience), plain) << options << ", steps after " << patience;
            }
        }
        ASSERT_FALSE(HasFailure()) << "seed " << seed << "\n" << program;
    }
}

// Objects die where the instructions say, however hot their function is: a weak reference reads null as soon as the
// last strong one is gone, and no register that the steps skip keeps an object alive.
TEST(RandomPrograms, ObjectsDieWhereTheInstructionsSayHoweverHotTheCode) {
    constexpr const char* kPrograms[] = {
        // A temporary of the loop's body held the object after the local had let it go.
        R"(class Box { int v; method Box() { v = 3; } }
           function int Probe(int rounds) {
               int acc = 0;
               for (int i = 0; i < rounds; i++) {
                   Box b = new Box(); weak Box w = b;
                   acc += b.v;
                   b = null;
                   if (w != null) acc += 1000;
               }
               return acc;
           }
           function main() { Print(Probe(300)); Census::Show(); })",
        // Objects read through members and array elements, then dropped while a weak reference looks on.
        R"(class Node { int value; Node next; method Node(int v) { value = v; next = null; } }
           function main() {
               int total = 0;
               Node[] nodes = new array(4);
               for (int i = 0; i < 400; i++) {
                   Node n = new Node(i); n.next = new Node(i + 1);
                   weak Node w = n.next;
                   nodes[i & 3] = n;
                   total += nodes[i & 3].next.value - n.value;
                   n.next = null;
                   if (w == null) total += 7;
                   if ((i & 63) == 0) Census::Show();
                   n = null;
               }
               Print(total); Census::Show();
           })",
        // The last reference sits in a parameter and in a comparison's operands.
        R"(class Cell { float x; method Cell(float start) { x = start; } }
           function int Same(Cell a, Cell b) { return a.x == b.x; }
           function main() {
               int hits = 0;
               weak Cell w = null;
               for (int i = 0; i < 500; i++) {
                   Cell c = new Cell(i * 0.5);
                   if (Same(c, c) && c.x >= 0) hits++;
                   w = c;
                   c = null;
                   if (w != null) hits += 100;
                   if (i % 97 == 0) Census::Show();
               }
               Print(hits); Census::Show();
           })",
        // A string put together for a look-up dies in a temporary. One that a weak reference watches lives as long as
        // the temporaries of the code that the compiler made.
        R"(function main() {
               table counts; counts.set("k3", 5);
               int total = 0;
               for (int i = 0; i < 400; i++) {
                   var count = counts.get("k" + i % 7);
                   if (count != null) total += count;
                   string kept = "w" + i; weak string w = kept;
                   total += kept.length;
                   kept = null;
                   Census::Note(w == null);
                   if (i % 61 == 0) Census::Show();
               }
               Print(total); Census::Show();
           })",
    };
    for (const char* program : kPrograms) {
        const std::string expected = OutputOf(program, kOptions[0], kNever);
        for (const char* options : kOptions) {
            const std::string plain = OutputOf(program, options, kNever);
            EXPECT_EQ(WithoutCensus(plain), WithoutCensus(expected)) << options << "\n" << program;
            EXPECT_EQ(OutputOf(program, options, kAtOnce), plain) << options << "\n" << program;
            EXPECT_EQ(OutputOf(program, options, zarvel::vm::StepCache::kDefaultPatience), plain) << options << "\n"
                                                                                                  << program;
        }
    }
}

}  // namespace
