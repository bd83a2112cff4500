/*
 * Runs short assembler programs on the virtual machine and checks results, instruction counts,
 * stack depths and the moments at which objects die. The Execution tests run once interpreted and
 * once with steps against the same expected values, so the two ways must agree to the instruction.
 * Probe looks into the running program: calln and callm lead to its on_call, and the death of an
 * object to its on_destroy. Both hooks are static, so a test sets those it needs before it runs
 * code.
 */
#include <cstdio>
#include <stdexcept>

#include "assembler.h"
#include "probe_class.h"

namespace {

using test::Probe;

TEST_BOTH_WAYS(Execution);

std::string Written(const std::function<void(std::FILE*)>& write) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    write(file.get());
    std::string text(std::ftell(file.get()), '\0');
    std::rewind(file.get());
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    return text;
}

// Clearing the pending exception is what lets the program go on behind the instruction that
// failed.
void Resume(ZILState* state) {
    ZILMessageLog(state, "%d at %d;", std::exchange(state->pending_exception, 0), state->fault_address);
}

TEST_P(Execution, HostCallsPassArgumentsAndRestoreTheContext) {
    ZILState* state = vm.State();
    // The first argument lies at (sp+0). The function returns with r0 overwritten and three slots
    // too many on the stack; the checks of the depth and of kThisRegister below show that the
    // host's call puts the context back.
    vm.Define("list",
              "alloca %var, 0, r1; arrmv (sp+0), r1; arrmv (sp+1), r1; arrmv (sp+2), r1; arrmv (sp+3), r1;"
              "ldz r0; pushm 3; ret");
    vm.Link();
    const ZILHandleRef function(state, ZILGetFunction(state, "list"));
    EXPECT_EQ(ZILGetFunction(state, "missing"), nullptr);
    // The code is installed but the initialisation code hasn't run yet, and until then a call
    // gives no handle at all, not even an exception.
    EXPECT_EQ(ZILCallFunction(state, function.Get(), 0), nullptr);
    ASSERT_EQ(ZILRun(state), 0);

    const auto describe = [&](ZILHandle* result) { return vm.Describe(ZILHandleRef(state, result).Get()); };
    EXPECT_EQ(describe(ZILCallFunction(state, function.Get(), 4, kArgInt, 1, kArgFloat, 2.5, kArgString, "a",
                                       kArgHandle, function.Get())),
              "[1,2.5f,'a',<__delegate>]");
    EXPECT_EQ(state->context->DataStackDepth(), 0);
    EXPECT_TRUE(state->context->registers[kThisRegister]->IsNull());
    // 7 is no argument kind that the call accepts. Such errors come back as the result, while a
    // null function just gives null.
    EXPECT_EQ(describe(ZILCallFunction(state, function.Get(), 1, 7, 1)), "!1101");
    EXPECT_EQ(describe(ZILCallFunction(state, state->null_handle, 0)), "null");
    EXPECT_EQ(describe(ZILCallFunction(state, state->context->registers[kGlobalRegister], 0)), "!1109");

    state->blocked = true;
    EXPECT_EQ(ZILCallFunction(state, function.Get(), 0), nullptr);
    EXPECT_EQ(ZILRun(state), ZIL_ERR_Runtime_Blocked);
}

TEST_P(Execution, VectorsResumeBehindTheFault) {
    ZILState* state = vm.State();
    state->machine_vector = state->break_vector = Resume;
    // __init fills words 0 to 3, so main starts at 4: brk at 4, the unknown 999 at 5, copyh at 6,
    // ldz at 9 and divl at 11. The failed division leaves the 7 in r1, and incl makes it 8.
    EXPECT_EQ(vm.Run("brk; 999; copyh #7, r1; ldz r3; divl r3, r1; incl r1"), "8");
    EXPECT_EQ(vm.log, "1010 at 4;1000 at 5;1007 at 11;");

    vm.Define("runs_off_the_end", "nop");
    EXPECT_EQ(vm.Describe(vm.Call("runs_off_the_end").Get()), "!1013");
}

TEST_P(Execution, AnExceptionThatIsNotResumedStaysPending) {
    vm.Define("get_error", "moveh #42, r1; ret");
    ZILGetTypeInfo(vm.State(), vm.AddClass("Oops", 0, {"get_error"}))->base_type_id = type_exception;
    vm.Define("thrower", "alloc %Oops, r1; throw");
    vm.Define("breaker", "ldz r1; brk");
    // This vector logs without clearing the exception, which is therefore still pending when
    // breaker runs. The brk then ends in 1008 and break_vector isn't asked, so the log has no line
    // from Resume.
    vm.State()->software_vector = [](ZILState* state) { ZILMessageLog(state, "software;"); };
    vm.State()->break_vector = Resume;

    EXPECT_EQ(NTLHandleToError(vm.State(), vm.Call("thrower").Get()), 42);
    EXPECT_EQ(vm.Describe(vm.Call("breaker").Get()), "!1008");
    EXPECT_EQ(vm.log, "software;");
}

TEST_P(Execution, CountsEveryInstruction) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    std::vector<uint64_t> counts;
    Probe::on_call = [&](ZILState* state, int, int*) {
        counts.push_back(state->instruction_counter);
        return ZIL_No_Exception;
    };
    vm.Define("step", "copy (sp+0), r4; moveh #1, r5; and r5, r4; tsteq r4, @even; incl r1; even: ret");
    std::string line;
    for (int i = 0; i < 300; ++i) line += "incl r1; ";
    EXPECT_EQ(vm.Run("calln %Probe, 0; ldz r1; copyh #100000, r3; again: push r3; calls &step; pop; decl r3;"
                     "tstne r3, @again; " +
                     line + "calln %Probe, 0"),
              "50300");
    // Between the two probes lie ldz and copyh; for each of the 100000 rounds, five instructions
    // in main and five in step; an incl for each of the 50000 odd numbers; the 300 of the long
    // line; and the second calln, which is counted before its probe runs.
    EXPECT_EQ(counts.at(1) - counts.at(0), 2 + 100000 * 10 + 50000 + 300 + 1);
}

// Deep enough that the steps pass their deadline on the way down and on the way back.
TEST_P(Execution, ARecursionCountsAndOverflowsAsTheInstructionsDo) {
    ZILState* state = vm.State();
    ASSERT_EQ(ZILSetRuntimeOption(state, "stack-size", "100000"), 0);
    ASSERT_EQ(ZILSetRuntimeOption(state, "call-stack-size", "5000"), 0);
    vm.AddNativeClass(Probe::Proc, "Probe");
    std::vector<uint64_t> counts;
    Probe::on_call = [&](ZILState* called, int, int*) {
        counts.push_back(called->instruction_counter);
        return ZIL_No_Exception;
    };
    // A level takes eight instructions: six down to calls, then pop and ret on the way back. The
    // last level takes three: copy, tsteq and ret.
    vm.Define("down", "copy (sp+0), r3; tsteq r3, @done; incl r1; decl r3; push r3; calls &down; pop; done: ret");
    const auto run = [&](int depth) {
        return vm.Run("calln %Probe, 0; ldz r1; pushm 1; copyh #" + std::to_string(depth) +
                      ", (sp+0); calls &down; pop; calln %Probe, 0");
    };
    EXPECT_EQ(run(4000), "4000");
    EXPECT_EQ(counts.at(1) - counts.at(0), 5 + 4000 * 8 + 3 + 1);
    EXPECT_EQ(state->context->DataStackDepth(), 0);

    // The call stack holds the host's entry, main's call and 4998 calls of the recursion: the next one overflows.
    counts.clear();
    EXPECT_EQ(run(6000), "!1001");
    EXPECT_EQ(state->context->CallStackPointer(), state->call_stack_size);
    EXPECT_EQ(counts.size(), 1U);
    // Four instructions of main lead into the recursion, and 4999 levels run six each; the last
    // calls fails but counts.
    EXPECT_EQ(state->instruction_counter - counts.at(0), 4 + 4999 * 6);
}

// A pop of several slots destroys what dies one by one, each with the stack as the instruction leaves it by then.
TEST_P(Execution, PopsDestroyInTheirOrderWithTheStackAsItIsThen) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    std::string destroyed;
    Probe::on_destroy = [&](const int* object) {
        destroyed += std::to_string(*object) + "@" + std::to_string(vm.State()->context->DataStackDepth()) + " ";
    };
    // Objects 1 to 5, in r3 and r5 to r8, then 2 again and 1 again. The host's call has two slots on the stack, and the
    // code one more below. Short pops and long ones are done apart.
    const std::string seven_pushes = "push r4; push r4; push r4; push r4; push r4; push r4; push r4;";
    // popm 4 starts at depth 7. Its top slot holds the last reference to 2, which dies at depth 6;
    // 1 sits in two slots and dies with the lower one, at 3. popr r7-r8 fills r8 first, so 5 dies
    // before 4. A new object's number is the count of those alive, which is why 2 and 1 come back.
    // popr r3-r9 starts at depth 10 and reaches r6 with its fourth slot, so 3 dies at 6.
    EXPECT_EQ(
        vm.Run("pushm 1; allocn %Probe, r3; allocn %Probe, r5; allocn %Probe, r6; allocn %Probe, r7;"
               "allocn %Probe, r8; push r3; push r3; copyh #5, r4; push r4; push r5; ldz r3; ldz r5; popm 4;"
               "push r4; push r4; popr r7-r8;"
               "allocn %Probe, r7; push r7; push r7; ldz r7;" +
               seven_pushes + "popm 9;" + seven_pushes + "popr r3-r9; push r4; allocn %Probe, r6; pop r6; move r4, r1"),
        "5");
    // The hook refers to a local string, but objects may still die when TearDown ends the state.
    Probe::on_destroy = nullptr;
    // pop lets the register go before the slot.
    EXPECT_EQ(destroyed, "2@6 1@3 5@4 4@3 2@3 3@6 1@4 ");
}

// A pop into a register of what the same group has pushed lets go of the register's object while the slot is still on
// the stack, as the instruction does.
TEST_P(Execution, APopOfWhatWasJustPushedDestroysWithTheSlotStillThere) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    std::string depths;
    Probe::on_destroy = [&](const int*) { depths += std::to_string(vm.State()->context->DataStackDepth()) + " "; };
    EXPECT_EQ(vm.Run("allocn %Probe, r6; copyh #5, r4; push r4; pop r6; move r6, r1"), "5");
    // Here pushm makes the slot and moveh fills it. The object dies at depth 2 + 2 = 4, before the
    // slot goes.
    EXPECT_EQ(vm.Run("allocn %Probe, r6; pushm 2; moveh #7, (sp+0); pop r6; pop; move r6, r1"), "7");
    Probe::on_destroy = nullptr;
    EXPECT_EQ(depths, "3 4 ");
}

// An object that dies while the steps owe a branch's answer to a register finds the answer there, as the instructions
// leave it: whether a store, a pop or a pop into registers lets the object go.
TEST_P(Execution, AnObjectThatDiesWhileAnAnswerIsOwedFindsItInItsRegister) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    std::string seen;
    Probe::on_destroy = [&](const int*) {
        const ZILHandle* answer = vm.State()->context->registers[3];
        seen += std::to_string(answer->type) + "=" + std::to_string(answer->int_value) + " ";
    };
    struct Case {
        const char* keep;  // puts the only reference to a new object somewhere
        const char* drop;  // lets it go
        int slots;         // on the stack by then
    };
    // In the last case popr overwrites r3 as well, but only after r4, whose object still finds the
    // answer.
    const Case cases[] = {
        {"allocn %Probe, r5; move r5, (sp+0); ldz r5", "copyh #0, (sp+0)", 2},
        {"allocn %Probe, r5; move r5, (sp+0); ldz r5", "popm 1; push", 2},
        {"allocn %Probe, r4; push r5", "pop r4; push r5", 3},
        {"allocn %Probe, r4; push r5; push r5", "popr r3-r4; push r5; push r5", 4},
    };
    for (const Case& each : cases) {
        seen.clear();
        // r3 holds 99 until csltl answers 0, so tsteq jumps to other and the drop runs. The dying
        // object must then see an int 0 in r3; 99 would mean that the answer had not been written
        // yet.
        const std::string code = std::string("pushm 2; ") + each.keep +
                                 "; copyh #99, r3; move r3, (sp+1); copy (sp+1), r3; copyh #2, r6; csltl r6, r3, r3;"
                                 "tsteq r3, @other; ldz r3; bra @end; other: " +
                                 each.drop + "; copyh #8, r3; end: popm " + std::to_string(each.slots) +
                                 "; move r3, r1";
        EXPECT_EQ(vm.Run(code), "8") << each.drop;
        EXPECT_EQ(seen, "1=0 ") << each.drop;
    }
    Probe::on_destroy = nullptr;
}

// A call may save the callee's registers for it, but must count as the instructions do, and leave an overflow of the
// data stack to the callee's first instruction.
TEST_P(Execution, ARecursionThatSavesRegistersCountsAndOverflowsAsTheInstructionsDo) {
    ZILState* state = vm.State();
    ASSERT_EQ(ZILSetRuntimeOption(state, "stack-size", "2000"), 0);
    ASSERT_EQ(ZILSetRuntimeOption(state, "call-stack-size", "5000"), 0);
    vm.Define("save",
              "pushr r3-r5; copy (sp+3), r3; tsteq r3, @done; incl r1; decl r3; push r3; calls &save; pop;"
              "done: popr r3-r5; ret");
    const auto run = [&](int depth) {
        const uint64_t before = state->instruction_counter;
        const std::string result =
            vm.Run("ldz r1; pushm 1; copyh #" + std::to_string(depth) + ", (sp+0); calls &save; pop");
        return std::pair(result, state->instruction_counter - before);
    };
    // The first run counts 2 for __init, 6 for main with its ret, 300 levels of ten and 5 for the
    // last level: 3013. The second ends on the way down, where each level takes seven: 491 whole
    // levels make 3437 of the 3443.
    EXPECT_EQ(run(300), std::pair(std::string("300"), uint64_t{3013}));
    EXPECT_EQ(run(1000), std::pair(std::string("!1001"), uint64_t{3443}));
    EXPECT_EQ(state->context->DataStackDepth(), 0);
}

// The return to the host is left to the interpreter after the registers have been restored.
TEST_P(Execution, RestoringRegistersAndReturningToTheHostCountsAsTheInstructionsDo) {
    ZILState* state = vm.State();
    vm.Define("restore", "push r3; copyh #1000, r3; again: decl r3; tstne r3, @again; pop r3; ret");
    // The first call also links and runs __init, which the count below must leave out.
    vm.Call("restore");
    const uint64_t before = state->instruction_counter;
    vm.Call("restore");
    EXPECT_EQ(state->instruction_counter - before, 2 + 1000 * 2 + 2);
    EXPECT_EQ(state->context->DataStackDepth(), 0);
}

// Shorter code may leave a return address behind its end on the call stack, where no step can be.
TEST_P(Execution, AReturnBehindTheEndOfCodeThatHasShrunkFailsAsTheInstructionsDo) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    std::string padding;
    for (int i = 0; i < 500; ++i) padding += "nop; ";
    vm.Define("long", padding + "ret");
    vm.Define("inner", "push r3; calln %Probe, 0; pop r3; ret");
    vm.Link();
    // Linking once with the long code gives an address that is inside the segment now and lies
    // behind its end once long has shrunk to a ret.
    const int behind_end = vm.State()->program.CodeSize() - 1;
    // Above the native call's own return address is inner's.
    Probe::on_call = [&](ZILState* state, int, int*) {
        state->context->call_top[1] = behind_end;
        return ZIL_No_Exception;
    };
    vm.Define("long", "ret");
    EXPECT_EQ(vm.Run("calls &inner"), "!1013");
    EXPECT_LT(vm.State()->program.CodeSize(), behind_end);
}

TEST_P(Execution, InitialisersRunOnceAndGoOnBehindAFault) {
    ZILState* state = vm.State();
    ZILSetGlobalObjectSize(state, 1);
    std::string init = "alloc %__global, r2; copyh #0, (r2+0); inc (r2+0); ";
    vm.Define("fail", "brk; ret");
    vm.Define("__init", init + "ret");
    EXPECT_EQ(vm.Run("move (r2+0), r1"), "1");

    vm.Define("__init", init + "calls &fail; inc (r2+0); ret");
    // Linked and run by hand, since Call expects the initialisation to succeed.
    vm.Link();
    EXPECT_EQ(ZILRun(state), ZIL_VM_Break_Exception);
    state->pending_exception = 0;
    // Run links again, and the initialiser goes on behind the failed call: the global rises from 1
    // to 2. The next link finds it finished and leaves the 2 alone.
    EXPECT_EQ(vm.Run("move (r2+0), r1"), "2");
    EXPECT_EQ(vm.Run("move (r2+0), r1"), "2");
}

TEST_P(Execution, ThreadsAndCallsSurviveALinkThatMovesCodeAndAddsGlobals) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    vm.AddType("Thread", kFamilyThread);
    ZILSetGlobalObjectSize(vm.State(), 1);
    vm.Define("reader", "yield; move (r2+1), r1; yield");
    vm.Define("relink", "calln %Probe, 0; ret");
    Probe::on_call = [&](ZILState* state, int, int*) {
        ZILSetGlobalObjectSize(state, 2);
        // The new __init has 11 words in place of 4, so the code behind it moves by seven while
        // the thread waits in reader and both main and relink are in the middle of a call.
        vm.Define("__init", "alloc %__global, r2; copyh #'new', r3; move r3, (r2+1); ret");
        vm.Link();
        return ZILRun(state);
    };
    EXPECT_EQ(vm.Run("newctx %Thread, &reader, 0, r3; resume r3; calls &relink; resume r3"), "'new'");
}

TEST_P(Execution, NestingThroughNativeCallsHasALimit) {
    // Every round nests another native call and host call; the large data stack is there so that
    // it doesn't run out first.
    ASSERT_EQ(ZILSetRuntimeOption(vm.State(), "stack-size", "1000000"), 0);
    vm.AddNativeClass(Probe::Proc, "Probe");
    Probe::on_call = [&](ZILState* state, int, int*) { return NTLHandleToError(state, vm.Call("main").Get()); };
    EXPECT_EQ(vm.Run("calln %Probe, 0"), "!1001");
}

TEST_P(Execution, AnObjectOutlivesItsOwnerWhileANativeCallUsesIt) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    ZILSetGlobalObjectSize(vm.State(), 1);
    vm.Define("drop", "moveh #null, (r2+0); ret");
    Probe::on_call = [&](ZILState*, int, int* object) {
        vm.Call("drop");
        // drop has just removed the only strong reference, r0 being a weak one. The object's
        // number and the count of the living are both 1, so it is still there; once the call is
        // over, r0 reads null.
        EXPECT_EQ(*object, Probe::live_objects);
        return ZIL_No_Exception;
    };
    EXPECT_EQ(vm.Run("allocn %Probe, r3; wref r3, r0; move r3, (r2+0); ldz r3; callm %Probe, 0; move r0, r1"), "null");
    EXPECT_EQ(Probe::live_objects, 0);
}

TEST_P(Execution, AnExceptionOfTheHostLeavesTheStateUsable) {
    vm.AddNativeClass(Probe::Proc, "Probe");
    vm.AddType("Thread", kFamilyThread);
    vm.Define("caller", "allocn %Probe, r0; push r0; callm %Probe, 0");
    Probe::on_call = [](ZILState*, int, int*) -> ZILError { throw std::runtime_error("quit"); };
    // The exception leaves from inside the thread's context, with the thread still held by r3 and
    // by a stack slot.
    EXPECT_THROW(vm.Run("newctx %Thread, &caller, 0, r3; push r3; resume r3"), std::runtime_error);
    EXPECT_FALSE(vm.State()->running);
    EXPECT_EQ(vm.State()->context, vm.State()->root_context);
    EXPECT_EQ(vm.Run("ldz r3; move r3, r1"), "0");
    EXPECT_EQ(Probe::live_objects, 0);
}

TEST_P(Execution, TracesTheCallStack) {
    vm.Define("inner", "brk; ret");
    // The list has to be taken here, while the calls are still on the stack. It runs from the
    // innermost function out to the host's entry.
    vm.State()->break_vector = [](ZILState* state) {
        ZILMessageLog(state, "%s", Written([&](std::FILE* file) { ZILListCallStack(state, file); }).c_str());
    };
    vm.Run("calls &inner");
    EXPECT_EQ(vm.log, "   0: __global::inner()\n   1: __global::main()\n   2: native_entry_point()\n");
}

TEST(Listing, ShowsOperandsAndComments) {
    test::Assembler vm;
    vm.AddType("Thread", kFamilyThread);
    // The listing cuts the escaped string after 30 characters: a, \x0a, 23 times b and the first
    // two characters of \x09. 480 is no instruction, so the listing ends there, before the ret.
    vm.Define("f", "top: moveh #5, (r0+2); copyh #'a\n" + std::string(23, 'b') +
                       "\t', (r3+r4); moveh #0.5, (sp+1);"
                       "pushr r3-r5; jsr 0; newctx %Thread, &__init, 0, r1; rtchk %int, r1; bra @top; 480; ret");
    vm.Link();
    const auto listing = [&](int limit) {
        return Written([&](std::FILE* file) { ZILListCode(vm.State(), limit, file); });
    };
    const std::string init =
        "function __global::__init :\n"
        "0       alloc   3,r2            ;class __global\n"
        "3       ret     \n";
    // A limit of 4 lists the code below address 4, and 0 lists all of it.
    EXPECT_EQ(listing(4), init);
    EXPECT_EQ(listing(0), init +
                              "function __global::f :\n"
                              "4       moveh   1,(r0+2)        ;int 5\n"
                              "8       copyh   2,(r3+r4)       ;string \"a\\x0abbbbbbbbbbbbbbbbbbbbbbb\\x\"\n"
                              "12      moveh   3,(sp+1)        ;float 0.5\n"
                              "15      pushr   r3-r5\n"
                              "18      jsr     0               ;__global::__init\n"
                              "20      newctx  20,0,0,r1       ;cofunction __global::__init\n"
                              "25      rtchk   1,r1            ;type int\n"
                              "28      bra     -24             ;to 4\n"
                              "ERROR IN INSTRUCTION TABLE OR INVALID INSTRUCTION!\n");
}

}  // namespace
