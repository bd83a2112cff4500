// Steps must not be told from the instructions they stand for, whatever the code.

#include <gmock/gmock.h>

#include <functional>
#include <numeric>
#include <random>

#include "assembler.h"
#include "builtins/array_object.h"
#include "probe_class.h"
#include "runtime/state.h"
#include "runtime/steps/step.h"
#include "zilapi.h"

namespace {

// Writes statements the way a compiler would, and sometimes the way none would: with values of the wrong type,
// temporaries that are shared or read again, and indexes outside the array.
class CodeWriter {
public:
    explicit CodeWriter(unsigned seed) : random_(seed) {}

    std::string Function() {
        code_ =
            "alloc %Box, r0; moveh #4, r3; push r3; alloca %int, 1, r4; move r4, (r0+2); move r0, r5; pop;"
            "push r4; push r5; pushm 4; ";
        for (int i = 0; i < 4; ++i) Emit("copyh " + Constant(i < 2) + ", (sp+" + std::to_string(i) + ")");
        Emit("copyh #3, (r0+0); copyh #0.5, (r0+1); moveh #'text', (r0+3); allocn %table, r3; move r3, (r0+4)");
        for (const std::string key : {"a", "text"})
            Emit("push r0; pushm 2; moveh #'" + key +
                 "', (sp+0); moveh #2, (sp+1); move r3, r0; callm %table, 5; popm 2; pop r0");
        for (int i = 3; i < 12; ++i) Emit("moveh #1, " + Register(i));
        for (int i = 0; i < 12; ++i) Statement(i);
        Emit("alloca %var, 0, r1");
        for (const char* place : {"(sp+0)", "(sp+1)", "(sp+2)", "(sp+3)", "(sp+5)", "(r0+0)", "(r0+1)"}) {
            Emit(std::string("arrmv ") + place + ", r1");
        }
        return code_ + "nop";
    }

private:
    int Below(int limit) { return static_cast<int>(random_() % limit); }
    std::string Any(std::initializer_list<const char*> choices) { return choices.begin()[Below(std::ssize(choices))]; }
    static std::string Register(int number) { return "r" + std::to_string(number); }
    void Emit(const std::string& instruction) { code_ += instruction + "; "; }

    std::string Constant(bool is_int) {
        return is_int ? Any({"#0", "#1", "#2", "#3", "#-7"}) : Any({"#0.5", "#-2.0", "#3.0"});
    }

    // May use the registers from `free` on.
    std::string Place(bool is_int, int free, int depth) {
        if (Below(150) == 0) is_int = !is_int;
        const std::string base = Register(free);
        switch (Below(is_int && depth > 0 ? 5 : 4)) {
            case 0: return is_int ? "(r0+0)" : "(r0+1)";
            case 1: Emit("move (sp+4), " + base); return "(" + base + (is_int ? "+0)" : "+1)");
            case 4:
                Emit(Any({"move (sp+5), ", "move (r0+2), "}) + base);
                Expression(true, free + 1, depth - 1);
                if (Below(40) > 0)
                    Emit("moveh #3, " + Register(free + 2) + "; and " + Register(free + 2) + ", " + Register(free + 1));
                return "(" + base + "+" + Register(free + 1) + ")";
            default: return is_int ? Any({"(sp+0)", "(sp+1)"}) : Any({"(sp+2)", "(sp+3)"});
        }
    }

    std::string Operand(bool is_int, int free, int depth) {
        if (Below(2) == 0) return Place(is_int, free, depth);
        Expression(is_int, free, depth);
        return Register(free);
    }

    std::string Operation(bool is_int) {
        if (is_int && Below(4) == 0) return Any({"and", "or", "xor", "lsl", "lsr", "asr"});
        const std::string name = Below(12) == 0 ? Any({"div", "mod"}) : Any({"add", "sub", "mul"});
        return name + (Below(4) == 0 ? "" : is_int ? "l" : "f");
    }

    void Comparison(int target, int depth) {
        const bool is_int = Below(2) == 0;
        Expression(is_int, target, depth);
        const std::string right = Operand(is_int, target + 1, depth);
        const std::string name = Any({"cseq", "csne", "cslt", "csle", "csgt", "csge"}) + (is_int ? "l" : "f");
        Emit(name + " " + right + ", " + Register(target) + ", " + Register(target));
    }

    // Reads a character of the string, or a value of the table, which may be set first.
    void MethodCall(int target, int depth) {
        const std::string result = Register(target);
        const std::string key = Below(30) == 0 ? "#'other'" : Any({"#'a'", "(r0+3)"});
        const std::string load_key = (key[0] == '#' ? "moveh " : "move ") + key + ", (sp+0); move (r0+4), r0; ";
        Expression(true, target, depth);
        const int choice = Below(3);
        if (choice == 0) Emit("push r0; push " + result + "; move (r0+3), r0; callm %string, 7; pop; pop r0");
        if (choice == 1)
            Emit("push r0; pushm 2; move " + result + ", (sp+1); " + load_key + "callm %table, 5; popm 2; pop r0");
        if (choice > 0) Emit("push r0; push; " + load_key + "callm %table, 4; pop; pop r0");
        Emit(Any({"copy r1, ", "copy r1, ", "move r1, "}) + result);
    }

    void Expression(bool is_int, int target, int depth) {
        const std::string result = Register(target);
        const int choice = Below(depth > 0 ? 8 : 2);
        if (choice == 0) return Emit(Any({"moveh ", "copyh "}) + Constant(is_int) + ", " + result);
        if (choice == 1 || choice == 2) {
            const std::string place = Place(is_int, target, depth);
            if (Below(4) == 0) Emit((is_int || Below(30) == 0 ? "rtchk %int, " : "rtchk %float, ") + place);
            return Emit((Below(8) == 0 ? "move " : "copy ") + place + ", " + result);
        }
        if (choice == 3 && is_int && Below(2) == 0) return MethodCall(target, depth - 1);
        if (choice == 3 && is_int) return Comparison(target, depth - 1);
        Expression(choice == 4 ? !is_int : is_int, target, depth - 1);
        if (choice == 4) return Emit((is_int ? "cvl " : "cvf ") + result + ", " + result);
        if (choice == 5)
            return Emit((is_int ? Any({"negl ", "not ", "unot ", "incl ", "dec "}) : Any({"negf ", "decf "})) + result);
        const std::string right = Below(12) == 0 ? result : Operand(is_int, target + 1, depth - 1);
        Emit(Operation(is_int) + " " + right + ", " + result);
    }

    void Statement(int number) {
        const std::string label = "end" + std::to_string(number);
        const bool is_guarded = Below(3) == 0;
        if (is_guarded) {
            Below(4) == 0 ? Expression(true, 3, 2) : Comparison(3, 2);
            for (int part = Below(3); part > 0; --part) {
                const std::string next = label + "_" + std::to_string(part);
                Emit(Any({"tsteq", "tstne"}) + " r3, @" + next);
                Comparison(3, 1);
                code_ += next + ": ";
            }
            Emit(Any({"tsteq", "tstne"}) + " r3, @" + label);
        } else if (Below(2) == 0) {
            // Either way the answer in r3 is soon replaced, unless a path reads it first.
            const std::string other = "else" + std::to_string(number);
            Comparison(3, 2);
            Emit(Any({"tsteq", "tstne"}) + " r3, @" + other);
            if (Below(8) == 0) Emit(Any({"push r3; pop", "pushm 2; popm 2", "push; pop r3", "move r3, r4"}));
            Assignment();
            Emit("bra @" + label);
            code_ += other + ": ";
            if (Below(8) == 0) Emit(Any({"popm 0", "push; push r0; popm 2", "addl r3, (sp+0)"}));
            Assignment();
            code_ += label + ": ";
            return;
        }
        Assignment();
        if (is_guarded) code_ += label + ": ";
    }

    void Assignment() {
        const bool is_int = Below(2) == 0;
        Expression(is_int, 3, 3);
        const std::string place = Place(is_int, 4, 2);
        Emit((Below(3) == 0 ? Operation(is_int) : Any({"move", "copy"})) + " r3, " + place);
        if (Below(4) == 0)
            Emit("push; move (sp+5), r3; " +
                 Any({"copy (r3+0), (sp+0)", "move (sp+0), r4; copy (r3+0), (sp+0)",
                      "move (sp+6), r4; size r4, r4; move r4, (sp+0)"}) +
                 "; pop (sp+1)");
        if (Below(6) == 0) Emit(is_int ? "push r3; pop r4; addl r4, (sp+1)" : "move r3, (sp+3)");
    }

    std::mt19937 random_;
    std::string code_;
};

// What each work register holds, with its reference count, and how many handles are in use.
std::string Census(ZILState* state) {
    std::string text = std::to_string(state->handles.InUse()) + " handles:";
    for (int number = kFirstWorkRegister; number < kRegisterCount; ++number) {
        const ZILHandle* value = state->context->registers[number];
        text += ' ' + std::to_string(value->type);
        if (value->type == type_int) text += '=' + std::to_string(value->int_value);
        if (value->type == type_float) text += '=' + std::to_string(value->float_value);
        text += 'x' + std::to_string(value->ref_count);
    }
    return text;
}

TEST(Steps, GiveTheResultsFaultsAndCountsOfTheInterpreter) {
    test::Assembler interpreted(false);
    test::Assembler stepped(true);
    interpreted.AddClass("Box", 5);
    stepped.AddClass("Box", 5);
    // After the first thousand, seeds that once found a fault: 1971, a constant owed by a step that its group could
    // still leave after.
    std::vector<unsigned> seeds(1000);
    std::iota(seeds.begin(), seeds.end(), 0U);
    seeds.push_back(1971);
    int completed = 0;
    for (const unsigned seed : seeds) {
        const std::string code = CodeWriter(seed).Function();
        const auto run = [&](test::Assembler& vm) {
            const std::string result = vm.Run(code);
            return std::tuple(result, result.starts_with('!') ? vm.State()->fault_address : 0,
                              vm.State()->instruction_counter, Census(vm.State()));
        };
        const auto expected = run(interpreted);
        ASSERT_EQ(run(stepped), expected) << code;
        completed += std::get<0>(expected).starts_with('[');
    }
    EXPECT_GT(completed, 200);
    EXPECT_EQ(stepped.Terminate(), interpreted.Terminate());  // the code makes a cycle now and then
}

// What the code answers, then the census and the instruction count, by the interpreter alone or with steps, and what
// `more` has to add. `prepare` readies the machine first.
template <class Prepare, class More>
std::string Outcome(bool use_steps, const std::string& code, Prepare prepare, More more) {
    test::Assembler vm(use_steps);
    prepare(vm);
    std::string result = vm.Run(code);
    result += " " + Census(vm.State()) + " " + std::to_string(vm.State()->instruction_counter);
    return result + more(vm);
}

// The code gives the interpreter's outcome with steps, and the interpreter's starts as expected.
template <class Prepare, class More>
void ExpectTheInterpretersOutcome(const std::string& code, const std::string& start, Prepare prepare, More more) {
    const std::string interpreted = Outcome(false, code, prepare, more);
    EXPECT_EQ(Outcome(true, code, prepare, more), interpreted);
    EXPECT_TRUE(interpreted.starts_with(start)) << interpreted;
}

// The same with nothing to ready or add.
void ExpectTheInterpretersOutcome(const std::string& code, const std::string& start) {
    ExpectTheInterpretersOutcome(
        code, start, [](test::Assembler&) {}, [](test::Assembler&) { return std::string(); });
}

// The same, and each Probe that the code makes takes the census as it dies, with what `at_death` adds.
void ExpectTheInterpretersDeaths(const std::string& code, const std::string& start,
                                 const std::function<std::string(ZILState*)>& at_death = nullptr,
                                 const std::function<void(test::Assembler&)>& define = nullptr) {
    std::string seen;
    const auto prepare = [&](test::Assembler& vm) {
        vm.AddNativeClass(test::Probe::Proc, "Probe");
        if (define) define(vm);
        seen.clear();
        test::Probe::on_destroy = [&seen, &at_death, state = vm.State()](const int*) {
            seen += Census(state) + (at_death ? at_death(state) : "") + "\n";
        };
    };
    const auto deaths = [&](test::Assembler&) {
        test::Probe::on_destroy = nullptr;
        return "\n" + seen;
    };
    ExpectTheInterpretersOutcome(code, start, prepare, deaths);
}

// Objects that die while a loop's steps owe its temporaries handles (a constant, a slot's handle, the number that a
// store shares with a temporary) find every register and count as the instructions leave them, and so does the host.
TEST(Steps, OweHandlesThatAnObjectSeesAsTheInstructionsLeaveThem) {
    const std::string code =
        "alloca %var, 0, r6; pushm 3; copyh #0, (sp+0); fill: allocn %Probe, r5; move (sp+0), r7; move r5, (r6+r7);"
        "ldz r5; incl (sp+0); moveh #300, r3; csltl r3, (sp+0), r3; tstne r3, @fill;"
        "copyh #0, (sp+0); move r6, (sp+2); ldz r6; ldz r7; bra @test;"
        "top: moveh #7, r4; copy (sp+0), r3; addl r4, r3; move r3, (sp+1); move (sp+2), r5; move (sp+0), r7;"
        "copyh #0, (r5+r7); incl (sp+0);"
        "test: moveh #300, r3; csltl r3, (sp+0), r3; tstne r3, @top; popm 3; move r4, r1";
    ExpectTheInterpretersDeaths(code, "7 ");
}

// A temporary that another one shares, here r4 that r3 shares, gets its number for real rather than owe it: else r3
// would share what r4 held before, the constant.
TEST(Steps, ShareTheNumberThatATemporaryHoldsForReal) {
    const std::string code =
        "moveh #97, r4; pushm 1; copyh #5, (sp+0); bra @test; top: decl (sp+0);"
        "test: copy (sp+0), r4; incl r4; decl r4; move r4, r3; tstne r3, @top; popm 1; ldz r4; moveh #1, r1";
    ExpectTheInterpretersOutcome(code, "1 ");
}

// What r3 holds in the loops below, set before the loop or in each pass: a number, a string, an object that dies where
// the temporary lets go of it, or one that another register keeps. An object that r3 holds as a loop starts is left to
// the instructions there.
const std::pair<const char*, const char*> kHeldByR3[] = {
    {"moveh #5, r3", ""},           {"moveh #'text', r3", ""},
    {"allocn %Probe, r3", ""},      {"allocn %Probe, r3; move r3, r6", ""},
    {"nop", "allocn %Probe, r3; "}, {"nop", "allocn %Probe, r3; move r3, r6; "}};

// The sum in slot 1, as an object dies.
std::string SumAtDeath(ZILState* state) { return " sum " + std::to_string(state->context->top[1]->int_value); }

// An update by a temporary that is owed its number lets go of what the temporary held as the instructions do: a number,
// a string, an object that dies there, or one that another register keeps, which dies later, made before the loop or
// in each pass. A constant to update, or a divisor of 0, is left to them.
TEST(Steps, OweTheNumberThatAnUpdateChangesBy) {
    struct Case {
        const char* start;
        const char* update;
        const char* answer;
    };
    const Case cases[] = {{"copyh #0, (sp+1)", "addl", "20540 "},
                          {"moveh #7, (sp+1)", "addl", "20547 "},
                          {"copyh #-1, (sp+1)", "mull", "0 "},
                          {"copyh #9, (sp+1)", "divl", "!"}};
    for (const auto& [before, in_pass] : kHeldByR3) {
        for (const auto& [start, update, answer] : cases) {
            const std::string code =
                std::string(before) + "; pushm 2; copyh #0, (sp+0); " + start + "; bra @test; top: " + in_pass +
                "copy (sp+0), r3; mull (sp+0), r3; " + update +
                " r3, (sp+1); moveh #0, r6; incl (sp+0); test: moveh #40, r4; csltl r4, (sp+0), r4;"
                "tstne r4, @top; moveh #1, r3; move (sp+1), r1; popm 2";
            // With the sum, which must not have changed yet when the object dies at the update.
            ExpectTheInterpretersDeaths(code, answer, SumAtDeath);
        }
    }
}

// An update by a temporary owed from a slot comes after the debt starts, and leaves to the instructions, which owe
// nothing, where it cannot change the slot: a constant there, or a divisor of 0. Not so where the instructions check
// the slot's type first, which they may fault at before they get to the update. What the temporary held goes as in
// OweTheNumberThatAnUpdateChangesBy.
TEST(Steps, UpdateByATemporaryOwedFromASlot) {
    struct Case {
        const char* check;
        const char* update;
        const char* start;
        const char* answer;
    };
    const Case cases[] = {{"", "addl", "copyh #0, (sp+1)", "115 "},
                          {"", "addl", "moveh #7, (sp+1)", "122 "},
                          {"", "mull", "copyh #1, (sp+1)", "0 "},
                          {"", "divl", "copyh #9, (sp+1)", "!"},
                          {"rtchk %int, (sp+1); ", "addl", "copyh #0, (sp+1)", "115 "},
                          {"rtchk %int, (sp+1); ", "addl", "copyh #1.5, (sp+1)", "!"}};
    for (const auto& [before, in_pass] : kHeldByR3) {
        for (const auto& [check, update, start, answer] : cases) {
            const std::string code =
                std::string(before) + "; pushm 3; copyh #0, (sp+0); " + start +
                "; copyh #0, (sp+2); bra @test; top: copy (sp+0), r6; moveh #7, r4; modl r4, r6; move r6, (sp+2); " +
                in_pass + check + "move (sp+2), r3; " + update +
                " r3, (sp+1); incl (sp+0);"
                "test: moveh #40, r3; csltl r3, (sp+0), r3; tstne r3, @top; moveh #1, r3; move (sp+1), r1; popm 3";
            ExpectTheInterpretersDeaths(code, answer, SumAtDeath);
        }
    }
}

// A constant that a temporary is owed is owed by the branch that compares with it. A temporary that holds an object is
// left to the instructions, so that the object dies where they let go of it: here the one that r4 holds as the loop
// starts, as it reaches the comparison or a division first.
TEST(Steps, OweAConstantByTheBranchThatReadsIt) {
    const std::string compare = "copy (sp+0), r3; moveh #2, r4; modl r4, r3; moveh #0, r4; cseql r4, r3, r3;";
    const std::string divide = "copy (sp+0), r3; moveh #2, r4; divl r4, r3; addl r3, (sp+1);";
    const auto loop = [](const std::string& body) {
        return "allocn %Probe, r4; pushm 2; copyh #0, (sp+0); copyh #0, (sp+1); bra @test; loop: " + body +
               "next: incl (sp+0); test: moveh #60, r5; csltl r5, (sp+0), r5; tstne r5, @loop;"
               "moveh #1, r4; move (sp+1), r1; popm 2";
    };
    const std::pair<std::string, const char*> codes[] = {{loop(compare + "tsteq r3, @next; " + divide), "435 "},
                                                         {loop(divide + compare + "tsteq r3, @next;"), "870 "}};
    for (const auto& [code, answer] : codes) {
        ExpectTheInterpretersDeaths(code, answer);
    }
}

// Of two NaNs, every operation answers the left one, however its steps order the operands: here the processor's own
// NaN, which is negative, and its opposite, by way of registers and the stack.
TEST(Steps, AnswerTheLeftOfTwoNaNs) {
    const std::string code =
        "pushm 2; copyh #0, (sp+0); copyh #1000000.0, r3;"
        "mulf r3, r3; mulf r3, r3; mulf r3, r3; mulf r3, r3; mulf r3, r3; mulf r3, r3;"
        "copy r3, r4; subf r4, r3; copy r3, (sp+1); copy r3, r11;"
        "loop: copy (sp+1), r3; copy r3, r4; negf r4; copy r4, r5; copy r3, r6; copy r4, r7; copy r3, r8;"
        "addf r4, r3; mulf r6, r5; subf r3, r7; divf r4, r8; mulf (sp+1), r4; copy (sp+1), r9; addf r5, r9;"
        "copy (sp+1), r12; negf r12; copy r11, r13; addf r12, r13;"
        "incl (sp+0); moveh #100, r10; csltl r10, (sp+0), r10; tstne r10, @loop; popm 2; moveh #1, r1";
    ExpectTheInterpretersOutcome(code, "1 ");
}

// A store at an array's end grows it in place, as the instructions would, and leaves it to them where that needs memory
// or leaves a gap.
TEST(Steps, AppendToAnArrayAsTheInstructionsGrowIt) {
    const std::string code =
        "alloca %int, 0, r6; pushm 2; move r6, (sp+1); copyh #0, (sp+0);"
        "fill: move (sp+1), r5; move (sp+0), r7; copyh #2, (r5+r7); incl (sp+0);"
        "move (sp+1), r5; move (sp+0), r7; copy (sp+0), r3; mull r3, r3; copy r3, (r5+r7); incl (sp+0);"
        "moveh #100, r3; csltl r3, (sp+0), r3; tstne r3, @fill;"
        "incl (sp+0); move (sp+1), r5; move (sp+0), r7; copyh #0.5, (r5+r7); incl (sp+0);"
        "more: move (sp+1), r5; move (sp+0), r7; copyh #3, (r5+r7); incl (sp+0);"
        "moveh #200, r3; csltl r3, (sp+0), r3; tstne r3, @more; popm 2; size r6, r1";
    const auto array = [](test::Assembler& vm) {
        ZILHandle* array = vm.State()->context->registers[6];
        return " " + std::to_string(array->array->capacity) + "/" + std::to_string(array->array->reserved) + " " +
               vm.Describe(array);
    };
    ExpectTheInterpretersOutcome(
        code, "200 ", [](test::Assembler&) {}, array);
}

// A new object replaces what the register held as the instruction's does, so that the one before dies there, and the
// census that its native member takes as it dies is the instructions'. An allocator of the host's, which could look at
// the stack, is left to them.
TEST(Steps, CreateObjectsAsTheInstructionsDo) {
    const std::string code =
        "alloca %var, 0, r6; pushm 2; copyh #0, (sp+0); fill: allocn %Probe, r5; move (sp+0), r7; move r5, (r6+r7);"
        "ldz r5; incl (sp+0); moveh #300, r3; csltl r3, (sp+0), r3; tstne r3, @fill;"
        "copyh #0, (sp+0); move r6, (sp+1); ldz r6; ldz r7; bra @test;"
        "top: push; alloc %Box, r5; pop; move (sp+1), r6; move (sp+0), r7; move (r6+r7), r4; move r4, (r5+1); ldz r4;"
        "copy (sp+0), (r5+0); copyh #0, (r6+r7); incl (sp+0);"
        "test: moveh #300, r3; csltl r3, (sp+0), r3; tstne r3, @top; popm 2; copy (r5+0), r1";
    static std::string seen;
    for (const bool hosts_allocator : {false, true}) {
        const auto prepare = [&](test::Assembler& vm) {
            vm.AddClass("Box", 2);
            vm.AddNativeClass(test::Probe::Proc, "Probe");
            seen.clear();
            test::Probe::on_destroy = [state = vm.State()](const int*) { seen += Census(state) + "\n"; };
            if (hosts_allocator) {
                vm.State()->alloc_proc = [](ZILState* state, int size) {
                    if (state->context) {
                        seen += "allocates over " + std::to_string(state->context->DataStackDepth()) + " slots with " +
                                Census(state) + "\n";
                    }
                    return ZILDefaultAlloc(state, size);
                };
            }
        };
        const auto deaths = [&](test::Assembler&) {
            test::Probe::on_destroy = nullptr;
            return "\n" + std::exchange(seen, {});
        };
        ExpectTheInterpretersOutcome(code, "299 ", prepare, deaths);
    }
}

// A native object is made as under the instruction: its class finds the stack, the count and every register as the
// interpreter leaves them, the one it replaces dies there, and a refusal faults at the instruction.
TEST(Steps, CreateNativeObjectsAsTheInstructionsDo) {
    const std::string code =
        "pushm 1; copyh #0, (sp+0); loop: push; allocn %Probe, r5; pop; incl (sp+0); moveh #50, r3;"
        "csltl r3, (sp+0), r3; tstne r3, @loop; popm 1; moveh #1, r1";
    for (const int refused : {0, 30}) {
        std::string seen;
        const auto prepare = [&](test::Assembler& vm) {
            vm.AddNativeClass(test::Probe::Proc, "Probe");
            seen.clear();
            test::Probe::on_new = [&seen, refused, made = 0](ZILState* state) mutable {
                seen += "new over " + std::to_string(state->context->DataStackDepth()) + " slots after " +
                        std::to_string(state->instruction_counter) + " with " + Census(state) + "\n";
                return ++made == refused ? ZIL_VM_Allocation_Failed : ZIL_No_Exception;
            };
            test::Probe::on_destroy = [&seen, state = vm.State()](const int*) { seen += Census(state) + "\n"; };
        };
        const auto deaths = [&](test::Assembler& vm) {
            test::Probe::on_new = nullptr;
            test::Probe::on_destroy = nullptr;
            return " at " + std::to_string(vm.State()->fault_address) + "\n" + seen;
        };
        ExpectTheInterpretersOutcome(code, refused ? "!" : "1 ", prepare, deaths);
    }
}

// Strings are copied, appended to and compared as the instructions do, which are left a constant to append to, a
// value that is no string, and an allocator of the host's.
TEST(Steps, WorkWithStringsAsTheInstructionsDo) {
    const std::string loop =
        "pushm 3; copyh #0, (sp+0); copyh #'', (sp+1); copyh #0, (sp+2);"
        "loop: copyh #'ab', r3; stradd r3, (sp+1); copyh #'x', r4; push; stradd (sp+2), r4; pop; stradd r4, r4;"
        "streq r3, (sp+1), r5; addl r5, (sp+2); strne (sp+1), r4, r5; addl r5, (sp+2); moveh #'k', r7;"
        "stradd r3, r7; incl (sp+0); moveh #200, r6; csltl r6, (sp+0), r6; tstne r6, @loop;";
    const std::string ends[] = {"move (sp+1), r1; size r1, r1; addl (sp+2), r1; popm 3",
                                "copyh #1, r3; stradd r3, (sp+1)"};
    static std::string seen;
    for (const bool hosts_allocator : {false, true}) {
        for (const std::string& end : ends) {
            const auto prepare = [&](test::Assembler& vm) {
                seen.clear();
                if (!hosts_allocator) return;
                vm.State()->alloc_proc = [](ZILState* state, int size) {
                    if (state->context) seen += std::to_string(state->context->DataStackDepth()) + " ";
                    return ZILDefaultAlloc(state, size);
                };
            };
            const auto allocations = [&](test::Assembler&) { return "\n" + std::exchange(seen, {}); };
            ExpectTheInterpretersOutcome(loop + end, &end == &ends[0] ? "601 " : "!", prepare, allocations);
        }
    }
}

// The answer of an inner loop's branch, which the loop's passes owe r3, is paid on the way out, where the outer loop's
// test meets the jump into it that owes nothing. The Probe that the outer loop lets go of each time round sees it paid,
// as does a division by 0 that ends the last round.
TEST(Steps, PayTheAnswerOfALoopsBranchOnTheWayOut) {
    for (const char* after : {"moveh #1, r1", "moveh #0, r4; divl r4, (sp+1)"}) {
        const std::string code =
            "pushm 2; copyh #0, (sp+0); bra @outer_test;"
            "outer: allocn %Probe, r5; ldz r5; copyh #0, (sp+1); bra @inner_test;"
            "inner: copy (sp+1), r3; incl r3; move r3, (sp+1);"
            "inner_test: moveh #40, r3; csltl r3, (sp+1), r3; tstne r3, @inner; incl (sp+0);"
            "outer_test: moveh #30, r4; csltl r4, (sp+0), r4; tstne r4, @outer; " +
            std::string(after) + "; popm 2";
        ExpectTheInterpretersDeaths(code, after[7] == '1' ? "1 " : "!");
    }
}

// A register owed an object that a slot keeps, paid it when another object dies, holds null again as the loop goes on
// owing: here r5, owed array X in slot 1 and then array Y in slot 4, so that X, and the Probe in it, dies where slot 1
// lets go of it. Each pass a Probe in the array in slot 2 dies between the two, for a copy of a number from the array
// in slot 5. In pass 7 that holds a string, which hands the group back, and the interpreter brings r5 into the next
// group holding X.
TEST(Steps, HoldNullForAnObjectThatASlotKeepsWhileOwingIt) {
    const std::string boxed_probe =
        "alloca %var, 0, r9; moveh #0, r10; copyh #0, (r9+r10); allocn %Probe, r5;"
        "moveh #1, r10; move r5, (r9+r10);";
    const std::string code =
        "alloca %var, 0, r6; alloca %var, 0, r4; alloca %var, 0, r8; pushm 7; copyh #0, (sp+0);"
        "fill: allocn %Probe, r5; move (sp+0), r7; move r5, (r6+r7); " +
        boxed_probe +
        "move r9, (r4+r7); copyh #0, (r8+r7); incl (sp+0); moveh #12, r3; csltl r3, (sp+0), r3; tstne r3, @fill;"
        "moveh #7, r7; moveh #'text', r3; move r3, (r8+r7); move r6, (sp+2); move r4, (sp+3); move r8, (sp+5); " +
        boxed_probe +
        "move r9, (sp+4); ldz r3; ldz r4; ldz r5; ldz r6; ldz r7; ldz r8; ldz r9; ldz r10; copyh #0, (sp+0);"
        "bra @test;"
        "top: move (sp+3), r4; move (sp+0), r7; move (r4+r7), (sp+1); copyh #0, (r4+r7);"
        "move (sp+1), r5; moveh #0, r3; copy (r5+r3), (sp+6);"
        "move (sp+2), r4; move (sp+0), r7; move (sp+5), r3; copy (r3+r7), (r4+r7);"
        "move (sp+4), r5; moveh #0, r3; copy (r5+r3), (sp+6); copyh #0, (sp+1); incl (sp+0);"
        "test: moveh #12, r5; csltl r5, (sp+0), r5; tstne r5, @top; moveh #1, r5; popm 7; moveh #1, r1";
    ExpectTheInterpretersDeaths(code, "1 ");
}

// Pushes that many slots and fills a new array in r6 with 12 Probes, counting them in the first slot.
std::string TwelveProbesInR6(int slots) {
    return "alloca %var, 0, r6; pushm " + std::to_string(slots) +
           "; copyh #0, (sp+0);"
           "fill: allocn %Probe, r5; move (sp+0), r7; move r5, (r6+r7); incl (sp+0); moveh #12, r3;"
           "csltl r3, (sp+0), r3; tstne r3, @fill; ";
}

// A temporary owed the handle that a slot keeps all the while is paid it from the slot, on every path: here r3, owed
// array A in slot 1 as the inner loop starts and in each pass, as a Probe in A dies where r3 stores over it, and as the
// division a group later faults in pass 7 or does not.
TEST(Steps, PayFromTheSlotAHandleThatItKeeps) {
    for (const char* divisor : {"moveh #7, r4", "moveh #99, r4"}) {
        const std::string code =
            TwelveProbesInR6(5) +
            "move r6, (sp+1); copyh #1000, (sp+3); copyh #0, (sp+4); ldz r5; ldz r6; ldz r7; bra @outer_test;"
            "outer: copyh #0, (sp+0); move (sp+1), r3; move (sp+0), r7; move (r3+r7), (sp+2); bra @test;"
            "top: move (sp+1), r3; move (sp+0), r7; copyh #0, (r3+r7); incl (sp+0); " +
            std::string(divisor) +
            "; copy (sp+0), r6; subl r4, r6; divl r6, (sp+3);"
            "test: moveh #12, r3; csltl r3, (sp+0), r3; tstne r3, @top; incl (sp+4);"
            "outer_test: moveh #2, r3; csltl r3, (sp+4), r3; tstne r3, @outer; moveh #1, r3; popm 5; moveh #1, r1";
        ExpectTheInterpretersDeaths(code, divisor[7] == '7' ? "!" : "1 ");
    }
}

// A jump into a loop whose steps pay a temporary from a slot checks that the temporary holds that slot's handle, and
// then holds null instead, or the interpreter runs the first pass: here r5, owed array A in slot 1 in each pass, holds
// A as the loops start, or the number in slot 3. A Probe from array B dies as a pop lets go of it before each inner
// loop, the Probes in A die
// where r5 stores over them, and A, with the Probe it keeps, dies where slot 1 lets go of it, once r5 is owed a number.
// The division faults in pass 7, or does not.
TEST(Steps, CheckThatALoopStartsWithTheHandleThatItsSlotKeeps) {
    const std::string fill =
        TwelveProbesInR6(6) +
        "allocn %Probe, r5; moveh #20, r7; move r5, (r6+r7); move r6, (sp+1);"
        "alloca %var, 0, r6; allocn %Probe, r5; moveh #0, r7; move r5, (r6+r7); allocn %Probe, r5; moveh #1, r7;"
        "move r5, (r6+r7); move r6, (sp+5); copyh #1000, (sp+3); copyh #0, (sp+4); ldz r5; ldz r6; ldz r7; ";
    for (const char* start : {"move (sp+1), r5", "move (sp+3), r5"}) {
        for (const char* divisor : {"moveh #7, r4", "moveh #99, r4"}) {
            const std::string code =
                fill + start +
                "; bra @outer_test; outer: copyh #0, (sp+0); push; move (sp+6), r6; move (sp+5), r7;"
                "move (r6+r7), (sp+0); copyh #0, (r6+r7); popm 1; moveh #0, r6; bra @test; top: move (sp+1), r5; move "
                "(sp+0), r7; "
                "copyh #0, (r5+r7); incl (sp+0); " +
                divisor +
                "; copy (sp+0), r6; subl r4, r6; divl r6, (sp+3);"
                "test: moveh #12, r3; csltl r3, (sp+0), r3; tstne r3, @top; incl (sp+4);"
                "outer_test: moveh #2, r3; csltl r3, (sp+4), r3; tstne r3, @outer;"
                "copy (sp+0), r5; incl r5; addl r5, (sp+3); copyh #0, (sp+1); moveh #0, r5; moveh #1, r3; popm 6; "
                "moveh #1, r1";
            ExpectTheInterpretersDeaths(code, divisor[7] == '7' ? "!" : "1 ");
        }
    }
}

// Pairs of steps run as one only for speed, so nothing else would notice if the table of them stopped matching the
// handlers that the translator picks.
TEST(Steps, RunThePairsThatTheTranslatorWritesMostAsOne) {
    using namespace zarvel::vm;
    const StepHandler subtract = BinaryStep(type_int, Operation::Subtract, Via::Stack, Via::Immediate);
    const StepHandler push = StoreSharedStep(type_int, Via::Accumulator, Via::Pushed);
    EXPECT_NE(PairedHandler(subtract, push), nullptr);
    EXPECT_NE(PairedHandler(push, CallLinkedSavingStep(2)), nullptr);
    EXPECT_NE(PairedHandler(OweStep(Via::Stack, true), OweStep(Via::Stack, false)), nullptr);
    EXPECT_NE(PairedHandler(DropStep(3), ShareStep(Via::Register, Via::Stack)), nullptr);
    EXPECT_EQ(PairedHandler(push, subtract), nullptr);
    EXPECT_EQ(PairedHandler(JumpStep(), subtract), nullptr);
}

// tak of bench/, as the compiler writes it.
void DefineTak(test::Assembler& vm) {
    vm.Define("tak",
              "push r3; move (sp+1), r3; csltl r3, (sp+2), r3; tsteq r3, @leaf;"
              "pushm 6; copy (sp+7), r3; decl r3; move r3, (sp+0); copy (sp+8), (sp+1); copy (sp+9), (sp+2);"
              "jsr *tak; popm 3; move r1, (sp+0);"
              "pushm 3; copy (sp+8), r3; decl r3; move r3, (sp+0); copy (sp+9), (sp+1); copy (sp+7), (sp+2);"
              "jsr *tak; popm 3; move r1, (sp+1);"
              "pushm 3; copy (sp+9), r3; decl r3; move r3, (sp+0); copy (sp+7), (sp+1); copy (sp+8), (sp+2);"
              "jsr *tak; popm 3; move r1, (sp+2); jsr *tak; popm 3; pop r3; ret;"
              "leaf: copy (sp+3), r1; pop r3; ret");
}

// fib of bench/, as the compiler writes it.
void DefineFib(test::Assembler& vm) {
    vm.Define("fib",
              "pushr r3-r4; moveh #2, r3; csltl r3, (sp+2), r3; tsteq r3, @inner; copy (sp+2), r1; popr r3-r4;"
              "ret; inner: copy (sp+2), r3; decl r3; push r3; jsr *fib; pop; move r1, r3; copy (sp+2), r4;"
              "decl r4; decl r4; push r4; jsr *fib; pop; addl r1, r3; move r3, r1; popr r3-r4; ret");
}

// How many entries to the steps have a handler that the test accepts.
std::string Entries(const char* name, ZILState* state, const std::function<bool(zarvel::vm::StepHandler)>& test) {
    int count = 0;
    for (size_t address = 0; address < state->step_entries.size(); ++address) {
        const zarvel::vm::Step* step = state->step_entries[address];
        count += step && test(step->handler);
    }
    return " " + std::string(name) + " " + std::to_string(count);
}

// A call to a function whose steps are known runs the callee's first ones itself, and its first branch runs where it
// goes, as in the recursions of bench/, whose code these are. The outcome stays the interpreter's when the branch
// leaves for an argument of another type, and when the calls overflow the stack.
TEST(Steps, RunTheCalleesFirstStepsWithTheCall) {
    const auto define = [](test::Assembler& vm) {
        DefineTak(vm);
        DefineFib(vm);
    };
    // How many entries to the steps run another step's body at a jump: in tak, its first branch, and three of its
    // calls, which come after a copy, and whose first steps do; in fib, each call. tak's last call is made otherwise
    // (see the next test).
    const auto jumping = [](test::Assembler& vm) {
        return Entries("jumping", vm.State(), [](zarvel::vm::StepHandler handler) {
            return std::ranges::any_of(zarvel::vm::JumpingPairs(),
                                       [&](const auto& each) { return each.both == handler; });
        });
    };
    const struct {
        const char* code;
        const char* start;
    } cases[] = {
        {"pushm 3; copyh #12, (sp+0); copyh #8, (sp+1); copyh #4, (sp+2); jsr *tak; popm 3", "5 "},
        {"pushm 3; copyh #12, (sp+0); copyh #8.5, (sp+1); copyh #4, (sp+2); jsr *tak; popm 3", ""},
        {"copyh #15, r3; push r3; jsr *fib; pop", "610 "},
        {"copyh #100000000, r3; push r3; jsr *fib; pop", "!"},
    };
    for (const auto& [code, start] : cases) {
        SCOPED_TRACE(code);
        ExpectTheInterpretersOutcome(code, start, define, [](test::Assembler&) { return std::string(); });
    }
    EXPECT_THAT(Outcome(true, cases[0].code, define, jumping), testing::EndsWith(" jumping 7"));
    EXPECT_THAT(Outcome(true, cases[2].code, define, jumping), testing::EndsWith(" jumping 2"));
}

// The calls of tak and fib that return at once make no frame, where nothing could tell. The outcome stays the
// interpreter's, as the census finds it when an object dies: with an object in a register that such a call writes,
// with arguments that are not ints, and when the call stack runs out, at any depth of either.
TEST(Steps, MakeTheCallsThatReturnAtOnceWithoutAFrame) {
    const auto define = [](test::Assembler& vm) {
        DefineTak(vm);
        DefineFib(vm);
        // tak_down(n) calls tak(12, 8, 4) n calls deep, and fib_down(n) fib(12).
        for (const auto& [name, bottom] :
             {std::pair{"tak_down", "pushm 3; copyh #12, (sp+0); copyh #8, (sp+1); copyh #4, (sp+2); jsr *tak; popm 3"},
              std::pair{"fib_down", "copyh #12, r3; push r3; jsr *fib; pop"}}) {
            vm.Define(name, "push r3; copy (sp+1), r3; tsteq r3, @bottom; decl r3; push r3; jsr *" + std::string(name) +
                                "; pop; pop r3; ret; bottom: " + bottom + "; pop r3; ret");
        }
        // The sum of tak(i - 1, i, sum) + i - 1 for i below 50, which reads the register that got i - 1.
        vm.Define("sum",
                  "pushm 2; copyh #0, (sp+0); copyh #0, (sp+1);"
                  "loop: pushm 3; copy (sp+3), r3; decl r3; move r3, (sp+0); copy (sp+3), (sp+1); copy (sp+4), (sp+2);"
                  "jsr *tak; popm 3; addl r3, r1; move r1, (sp+1);"
                  "incl (sp+0); moveh #50, r4; csltl r4, (sp+0), r4; tstne r4, @loop; copy (sp+1), r1; popm 2; ret");
    };
    const std::string tak = "pushm 3; copyh #12, (sp+0); copyh #8, (sp+1); copyh #4, (sp+2); jsr *tak; popm 3";
    const std::string fib = "copyh #12, r5; push r5; jsr *fib; pop";
    for (const char* before :
         {"allocn %Probe, r1", "allocn %Probe, r3", "allocn %Probe, r4", "allocn %Probe, r1; move r1, r6"}) {
        SCOPED_TRACE(before);
        ExpectTheInterpretersDeaths(before + ("; " + tak), "5 ", nullptr, define);
        ExpectTheInterpretersDeaths(before + ("; " + fib), "144 ", nullptr, define);
    }
    const auto nothing = [](test::Assembler&) { return std::string(); };
    ExpectTheInterpretersOutcome("pushm 3; copyh #12.0, (sp+0); copyh #8, (sp+1); copyh #4, (sp+2); jsr *tak; popm 3",
                                 "", define, nothing);
    ExpectTheInterpretersOutcome("jsr *sum", "1175 ", define, nothing);
    ExpectTheInterpretersOutcome("copyh #12.5, r5; push r5; jsr *fib; pop", "", define, nothing);
    for (const char* down : {"tak_down", "fib_down"}) {
        int overflows = 0;
        for (int depth = 200; depth <= 260; ++depth) {
            const std::string code = "copyh #" + std::to_string(depth) + ", r3; push r3; jsr *" + down + "; pop";
            SCOPED_TRACE(code);
            ExpectTheInterpretersOutcome(code, "", define, nothing);
            overflows += Outcome(false, code, define, nothing).starts_with("!");
        }
        EXPECT_GT(overflows, 0);
        EXPECT_LT(overflows, 61);
    }
    // All four calls of tak: three that compute their arguments, and the last, whose arguments are slots; both of fib.
    const auto leaf_calls = [](test::Assembler& vm) {
        return Entries("leaf calls", vm.State(), zarvel::vm::IsLeafCallHandler);
    };
    EXPECT_THAT(Outcome(true, tak, define, leaf_calls), testing::EndsWith(" leaf calls 4"));
    EXPECT_THAT(Outcome(true, fib, define, leaf_calls), testing::EndsWith(" leaf calls 2"));
}

// Resuming a thread and yielding go on in the other context as the instructions would, and leave it to them when an
// object would die on the way: here the one in the resumer's r1, every seventh round. More rounds than threads may be
// resumed at once.
TEST(Steps, SwitchThreadsAsTheInstructionsDo) {
    const std::string code =
        "copyh #1, r3; push r3; newctx %Thread, &count, 1, r4; pop; pushm 2; copyh #0, (sp+0); copyh #0, (sp+1);"
        "loop: resume r4; addl r1, (sp+1); incl (sp+0); copy (sp+0), r3; moveh #7, r5; modl r5, r3;"
        "tstne r3, @test; alloc %Box, r1;"
        "test: moveh #5000, r3; csltl r3, (sp+0), r3; tstne r3, @loop; popm 1; pop r1";
    const auto prepare = [](test::Assembler& vm) {
        vm.AddClass("Box", 1);
        vm.AddType("Thread", kFamilyThread);
        vm.Define(
            "count",
            "again: copy (sp+0), r1; inc (sp+0); yield; push; copy (sp+1), r1; inc (sp+1); yield; pop; bra @again");
    };
    ExpectTheInterpretersOutcome(code, "12502500 ", prepare, [](test::Assembler&) { return std::string(); });
}

}  // namespace
