/*
 * Runs short assembly programs on a test::Assembler and compares the text of what they leave in r1
 * with an expected string, or with "!" and an error number when the program fails. Most tests are
 * tables of Case rows that Check runs one after another, once the test has defined the functions,
 * classes and types that the rows name. ComputeAlikeInEveryPlace instead builds its programs from
 * kInstructionTable, so a new form of a listed mnemonic is covered without a new row. Calls into
 * native code go through the static Probe::on_call, which must be set before such rows run.
 */
#include "assembler.h"
#include "probe_class.h"
#include "runtime/opcodes.h"

namespace {

using test::Probe;

struct Case {
    const char* code;
    const char* result;
};

// The rows share one vm, so what a test defines beforehand serves them all. A failed row prints
// its program and the later rows still run, because EXPECT_EQ does not leave the loop.
void Check(test::Assembler& vm, std::initializer_list<Case> cases) {
    for (const Case& row : cases) EXPECT_EQ(vm.Run(row.code), row.result) << row.code;
}

TEST_BOTH_WAYS(Instructions);

TEST(InstructionTable, FindsTheFormsOfAMnemonic) {
    // The first argument is where the search begins and need not be the answer: from 167, "pop" is
    // found at 436, while from 53 there is no "add" to be found.
    EXPECT_EQ(ZILFindOpcode(47, "add"), 47);
    EXPECT_EQ(ZILFindOpcode(53, "add"), -1);
    EXPECT_EQ(ZILFindOpcode(167, "pop"), 436);
    EXPECT_EQ(ZILFindOpcode(480, "nop"), -1);
    using enum ZILOperandKind;
    // The operand kinds pick one form among those of a mnemonic, and -1 tells that the mnemonic
    // has no such form, as with add between two stack slots.
    EXPECT_EQ(ZILFindVariant(kOpMove, {Member, Member}), 135);
    EXPECT_EQ(ZILFindVariant(kOpCseq, {Register, Member, Register}), 176);
    EXPECT_EQ(ZILFindVariant(kOpAdd, {Stack, Stack}), -1);
    // Form 135 is move from member to member. Its size of 5 fits one word for the opcode and two,
    // register and offset, for each operand.
    EXPECT_EQ(kInstructionTable[135].size, 5);
}

// Each operation gets its operands in every form that its family has.
TEST_P(Instructions, ComputeAlikeInEveryPlace) {
    // The right value goes into the first operand written and the left value into the second,
    // which is also the destination. So "sub" with left 10 and right 2 computes 10 - 2 = 8.
    struct Operation {
        // Names separated by single spaces. Each has to be spelled as in the table, since that is
        // how its forms are found.
        const char* mnemonics;
        const char* left;
        const char* right;
        const char* result;
    };
    // Integers wrap at 32 bits: 65537 * 65536 is 2^32 + 65536, which leaves 65536. Division rounds
    // toward zero, so -7 / 2 is -3 with remainder -1, and the lowest integer divided by -1 stays
    // as it is. A shift count is taken modulo 32: 3 shifted by 33 is 3 shifted by 1, or 6. Integer
    // and float operands do not mix (1004), null operands give 1002, and a zero divisor gives 1007
    // for floats too. With nan, only the "not equal" comparisons hold.
    const Operation operations[] = {
        {"add addl", "2147483647", "2", "-2147483647"},
        {"sub subl", "10", "2", "8"},
        {"mul mull", "65537", "65536", "65536"},
        {"div divl", "-7", "2", "-3"},
        {"mod modl", "-7", "2", "-1"},
        {"div divl", "-2147483648", "-1", "-2147483648"},
        {"mod modl", "-2147483648", "-1", "0"},
        {"div divl mod modl", "1", "0", "!1007"},
        {"add addf", "1.5", "2.0", "3.5f"},
        {"sub subf", "1.5", "2.0", "-0.5f"},
        {"mul mulf", "1.5", "3.0", "4.5f"},
        {"div divf", "1.5", "2.0", "0.75f"},
        {"mod modf", "-7.5", "2.0", "-1.5f"},
        {"div divf mod modf", "1.0", "0.0", "!1007"},
        {"and", "12", "10", "8"},
        {"or", "12", "10", "14"},
        {"xor", "12", "10", "6"},
        {"asl lsl", "3", "33", "6"},
        {"asr", "-16", "2", "-4"},
        {"lsr", "-1", "28", "15"},
        {"stradd", "'ab'", "'c'", "'abc'"},
        {"add sub cslt", "'a'", "'b'", "!1003"},
        {"add addl addf stradd", "null", "null", "!1002"},
        {"addl and cseql stradd arrmv", "1.5", "2", "!1004"},
        {"add csgt addf", "2", "1.5", "!1004"},
        {"cseq cseql csge csgel csle cslel", "2", "2", "1"},
        {"csgt csgtl csge csgel csne csnel", "2", "1", "1"},
        {"cslt csltl csle cslel cseq cseql", "2", "1", "0"},
        {"cslt csltf csle cslef csne csnef", "1.5", "2.0", "1"},
        {"csgt csgtf csge csgef cseq cseqf", "1.5", "2.0", "0"},
        {"cseqf csgtf csgef csltf cslef", "nan", "2.0", "0"},
        {"csne csnef", "nan", "nan", "1"},
        {"streq", "'ab'", "'ab'", "1"},
        {"strne", "'ab'", "'ab'", "0"},
        {"move copy", "1", "'b'", "'b'"},
        {"move copy wref", "'a'", "2.5", "2.5f"},
    };
    // Sources and destinations lie apart in each kind of place: fields 0 and 1 of r5, elements 0
    // and 1 of r6, stack slots 0 and 1. Setting up one operand therefore cannot overwrite the
    // other.
    const std::string sources[] = {"r3", "(r5+0)", "(r6+r7)", "(sp+0)"};
    const std::string destinations[] = {"r4", "(r5+1)", "(r6+r8)", "(sp+1)"};
    // Turns an operand kind into an index for the two arrays above. This needs the four kinds to
    // follow one another in the enumeration, starting at Register, in the same order as the
    // arrays.
    const auto place = [](ZILOperandKind kind) {
        return static_cast<int>(kind) - static_cast<int>(ZILOperandKind::Register);
    };
    vm.AddClass("Pair", 2);

    for (const Operation& operation : operations) {
        for (const ZILInstructionInfo& form : kInstructionTable) {
            // The spaces around both strings make the search match whole names, so "add" is not
            // found inside "addl".
            const std::string names = " " + std::string(operation.mnemonics) + " ";
            if (names.find(" " + std::string(form.mnemonic) + " ") == std::string::npos) continue;
            const std::string& source = sources[place(form.operands[0])];
            const std::string& destination = destinations[place(form.operands[1])];
            // All places are prepared in each program, whichever the form uses. The array in r6
            // starts empty and grows when element 0 or 1 is touched. A form with three operands
            // writes its result to r1 itself; one with two changes its destination, which is then
            // moved to r1 for the comparison.
            const std::string code = "alloc %Pair, r5; alloca %var, 0, r6; ldz r7; moveh #1, r8; pushm 2; copyh #" +
                                     std::string(operation.right) + ", " + source + "; copyh #" + operation.left +
                                     ", " + destination + "; nop; " + form.mnemonic + " " + source + ", " +
                                     destination +
                                     (form.operand_count == 3 ? ", r1" : "; move " + destination + ", r1");
            EXPECT_EQ(vm.Run(code), operation.result) << code;
        }
    }
}

TEST_P(Instructions, ChangeOneValue) {
    // "not" flips the bits, so 0 becomes -1, while "unot" is logical, so 5 becomes 0 and 0 becomes
    // 1. At the edges incl wraps to the lowest integer, and negl leaves that integer unchanged.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"inc", "5", "6"},         {"incl", "2147483647", "-2147483648"},
        {"incf", "0.5", "1.5f"},   {"dec", "0.5", "-0.5f"},
        {"decl", "5", "4"},        {"decf", "0.5", "-0.5f"},
        {"neg", "5", "-5"},        {"negl", "-2147483648", "-2147483648"},
        {"negf", "0.5", "-0.5f"},  {"not", "0", "-1"},
        {"unot", "5", "0"},        {"unot", "0", "1"},
        {"inc", "'a'", "!1003"},   {"incl", "null", "!1002"},
        {"negf", "1", "!1004"},    {"not", "null", "!1002"},
        {"unot", "null", "!1002"},
    };
    vm.AddClass("Box", 1);
    for (const auto& [mnemonic, value, result] : cases) {
        // The operand is read and written in the same place, so a single field, element and stack
        // slot are enough here.
        for (const std::string place : {"r3", "(r5+0)", "(r6+r7)", "(sp+0)"}) {
            const std::string code = "alloc %Box, r5; alloca %var, 0, r6; ldz r7; push; copyh #" + std::string(value) +
                                     ", " + place + "; " + mnemonic + " " + place + "; move " + place + ", r1";
            EXPECT_EQ(vm.Run(code), result) << code;
        }
    }
}

TEST_P(Instructions, ShareOrCopy) {
    // move shares one value between two places, so inc through r4 shows in r3, while copy
    // separates them. A constant loaded by moveh must survive changes to the place that holds it:
    // in the fifth row the slot goes from 1 to 2 and the constant is loaded again as 1, giving 3.
    // Had inc changed the constant itself, the sum would be 4. cmpref asks whether two places
    // share a value, not whether the values are equal.
    Check(vm, {
                  {"copyh #1, r3; move r3, r4; inc r4; move r3, r1", "2"},
                  {"copyh #1, r3; copy r3, r4; inc r4; move r3, r1", "1"},
                  {"copyh #1, r3; move r3, r1; ldz r3", "1"},
                  {"moveh #1, r3; inc r3; moveh #1, r1", "1"},
                  {"push; moveh #1, (sp+0); inc (sp+0); moveh #1, r1; add (sp+0), r1", "3"},
                  {"moveh #'a', r3; wref r3, r4; stradd r3, r3; stradd r3, r4; moveh #'a', r1", "'a'"},
                  {"copyh #'ab', r1; stradd r1, r1", "'abab'"},
                  {"copyh #1, r3; move r3, r4; cmpref r3, r4, r1", "1"},
                  {"copyh #1, r3; copyh #1, r4; cmpref r3, r4, r1", "0"},
              });
}

TEST_P(Instructions, ConvertAndAsk) {
    vm.AddClass("Box", 1);
    // cvl cuts off the fraction and keeps the low 32 bits, so 4294967295.0 becomes -1. nan, and
    // 1.0e19, which exceeds even 64 bits, become the lowest integer. Converting to string leaves
    // null as null and gives an object without a convertor the name of its class. rtchk lets null
    // pass for any type tried here, but not an integer as a string.
    Check(vm, {
                  {"moveh #3, r3; cvf r3, r1", "3f"},
                  {"moveh #-2.7, r3; cvl r3, r1", "-2"},
                  {"moveh #4294967295.0, r3; cvl r3, r1", "-1"},
                  {"moveh #nan, r3; cvl r3, r1", "-2147483648"},
                  {"moveh #1.0e19, r3; cvl r3, r1", "-2147483648"},
                  {"moveh #3, r3; cvl r3, r1", "!1004"},
                  {"moveh #null, r3; cvl r3, r1", "!1002"},
                  {"moveh #null, r3; moveh #'a', r4; streq r3, r4, r1", "!1002"},
                  {"moveh #null, r3; snul r3, r1", "1"},
                  {"moveh #null, r3; snnul r3, r1", "0"},
                  {"moveh #'abc', r3; size r3, r1", "3"},
                  {"moveh #1, r3; size r3, r1", "!1003"},
                  {"moveh #null, r3; size r3, r1", "!1002"},
                  {"moveh #'abc', r3; type r3, r1", "6"},
                  {"moveh #3.5, r3; dcvt %string, r3, r1", "'3.5'"},
                  {"moveh #10, r3; dcvt %string, r3, r1", "'10'"},
                  {"moveh #null, r3; dcvt %string, r3, r1", "null"},
                  {"alloc %Box, r3; dcvt %string, r3, r1", "'Box'"},
                  {"moveh #10, r3; dcvt %int, r3, r1", "!1003"},
                  {"moveh #null, r1; rtchk %string, r1", "null"},
                  {"moveh #1, r1; rtchk %int, r1", "1"},
                  {"moveh #1, r1; rtchk %string, r1", "!1004"},
              });
}

TEST_P(Instructions, UseTheStackAndBranch) {
    // pushr pushes the lower register first, so r4 ends on top, and popr undoes this so that r5
    // gets the old r3. In the third row one push and pushm 3 make four slots; popm 2 and pop leave
    // the first, which holds 1. The counting loop adds 4 + 3 + 2 + 1 = 10. The endless push and
    // pop loops end because the stack limits stop them, with 1001 at the full end and 1006 at the
    // empty one.
    Check(vm, {
                  {"moveh #1, r3; moveh #2, r4; pushr r3-r4; move (sp+0), r1", "2"},
                  {"moveh #1, r3; moveh #2, r4; pushr r3-r4; popr r5-r6; move r5, r1", "1"},
                  {"moveh #1, r3; push r3; pushm 3; popm 2; popm 0; pop; pop r1", "1"},
                  {"moveh #1, r3; push r3; pushm 40; move (sp+40), r1", "1"},
                  {"ldz r1; copyh #4, r3; again: addl r3, r1; decl r3; tstne r3, @again", "10"},
                  {"moveh #1, r1; ldz r3; tsteq r3, @end; moveh #2, r1; end: nop", "1"},
                  {"moveh #1, r1; bra @end; moveh #2, r1; end: nop", "1"},
                  {"moveh #null, r3; tsteq r3, @end; end: nop", "!1002"},
                  {"again: push; bra @again", "!1001"},
                  {"pushm 5000", "!1001"},
                  {"again: pop; bra @again", "!1006"},
                  {"move (sp+500), r1", "!1006"},
                  {"move r32, r1", "!1006"},
                  {"480", "!1000"},
                  {"jsr 99999", "!1013"},
                  {"brk", "!1010"},
              });
}

TEST_P(Instructions, MakeArraysAndObjects) {
    vm.AddClass("Box", 1);
    // The dimension pushed first is the outer one: 2 and then 3 give two arrays of three. Reading
    // beyond the end of an array grows it, so index 2 of an empty array leaves three nulls; a
    // negative index is refused, and a huge one runs out of memory. arrmv appends the value itself
    // and arrcp a copy, which is why the later stradd changes only the first element. In the last
    // row, the weak reference made from another weak one still turns null when the object goes.
    Check(vm, {
                  {"moveh #2, r3; push r3; moveh #3, r3; push r3; alloca %int, 2, r1", "[[0,0,0],[0,0,0]]"},
                  {"moveh #2, r3; push r3; alloca %string, 1, r1", "[null,null]"},
                  {"moveh #100000, r3; push r3; push r3; alloca %int, 2, r1", "!1012"},
                  {"push; alloca %int, 1, r1", "!1002"},
                  {"alloca %var, 0, r1; moveh #2, r3; move (r1+r3), r4", "[null,null,null]"},
                  {"alloca %var, 0, r1; moveh #-1, r3; move (r1+r3), r4", "!1006"},
                  {"alloca %var, 0, r1; moveh #2147483647, r3; move (r1+r3), r4", "!1012"},
                  {"moveh #'a', r1; ldz r3; move (r1+r3), r4", "!1004"},
                  {"alloca %var, 0, r1; copyh #'a', r3; arrmv r3, r1; arrcp r3, r1; stradd r3, r3", "['aa','a']"},
                  {"alloc %Box, r3; move (r3+0), r1", "null"},
                  {"alloc %Box, r3; move (r3+1), r1", "!1004"},
                  {"moveh #null, r3; move (r3+0), r1", "!1002"},
                  {"moveh #1, r3; move r3, (r3+0)", "!1004"},
                  {"alloc %Box, r3; copyh #1, (r3+0); copy r3, r4; inc (r4+0); move (r3+0), r1", "1"},
                  {"alloc %Box, r3; wref r3, r4; copyh #1, (r4+0); move (r3+0), r1", "1"},
                  {"alloc %Box, r3; wref r3, r4; wref r4, r1; ldz r4; ldz r3", "null"},
              });
}

TEST_P(Instructions, CallFunctionsMethodsAndDelegates) {
    // The argument is copied before it is doubled, so the caller's own value stays 4 while r1
    // becomes 8.
    vm.Define("twice", "copy (sp+0), r1; add r1, r1; ret");
    vm.Define("first", "move (r0+0), r1; ret");
    vm.Define("forever", "calls &forever");
    // The list order gives the method numbers that callm and newdgm use: 0 is twice, 1 is first,
    // and 2 does not exist, hence 1110.
    vm.AddClass("Box", 1, {"twice", "first"});
    vm.AddType("Action", kFamilyDelegate);
    // A method finds its object in r0. A delegate made by newdgm keeps its object alive: r3 is
    // cleared before the call, yet field 0 still reads 7. Calling a null delegate is no error and
    // leaves null in r1; ldz puts 0 there first, so the null must come from the call. An integer
    // in place of a delegate gives 1004.
    Check(vm, {
                  {"moveh #4, r3; push r3; calls &twice", "8"},
                  {"moveh #4, r3; push r3; jsr *twice", "8"},
                  {"calls &forever", "!1001"},
                  {"calls 9999", "!1111"},
                  {"alloc %Box, r0; copyh #7, (r0+0); callm %Box, 1", "7"},
                  {"alloc %Box, r0; callm %Box, 2", "!1110"},
                  {"moveh #null, r0; callm %Box, 1", "!1002"},
                  {"moveh #1, r0; callm %Box, 1", "!1004"},
                  {"moveh #4, r3; push r3; newdg %Action, &twice, r4; copy r4, r5; calldg r5", "8"},
                  {"alloc %Box, r3; copyh #7, (r3+0); newdgm %Action, 1, r3, r0; ldz r3; calldg r0", "7"},
                  {"moveh #null, r3; newdgm %Action, 1, r3, r4", "!1002"},
                  {"ldz r1; moveh #null, r3; calldg r3", "null"},
                  {"ldz r3; calldg r3", "!1004"},
              });
    // jsr also takes an address held as an integer in a register. The answer 9 rather than 8 shows
    // that the address belongs to the second body defined as twice.
    const std::string address = std::to_string(vm.State()->program.EntryOf(vm.Define("twice", "moveh #9, r1; ret")));
    EXPECT_EQ(vm.Run("moveh #" + address + ", r3; jsr r3"), "9");
}

TEST_P(Instructions, CallNativeClasses) {
    const int probe = vm.AddNativeClass(Probe::Proc, "Probe");
    int function = 0;
    ZILAddFunction(vm.State(), probe, 3, 0, "three", &function);
    vm.AddType("Action", kFamilyDelegate);
    // Adding 100 when an object is passed tells member calls from static ones: index 2 with
    // argument 10 gives 12, while member 2 with a null argument, read as 0, gives 102. The lambda
    // captures nothing because on_call is static and outlives this test.
    Probe::on_call = [](ZILState* state, int index, int* object) {
        // The exception has to come back to the script as error 1012 instead of leaving Run.
        if (index == 8) throw std::bad_alloc();
        NTLReturnInt(state, index + (object ? 100 : 0) + NTLGetArgInt(state, 0));
        return index == 9 ? ZIL_ERR_Unspecified : ZIL_No_Exception;
    };
    // Case stores only a pointer to its text, so this string needs a name that lasts until Check
    // returns.
    const std::string by_delegate = "push; newdg %Action, " + std::to_string(function) + ", r3; calldg r3";
    Check(vm, {
                  {"moveh #10, r3; push r3; calln %Probe, 2", "12"},
                  {"push; allocn %Probe, r0; callm %Probe, 2", "102"},
                  {"push; allocn %Probe, r3; newdgm %Action, 4, r3, r3; calldg r3", "104"},
                  {by_delegate.c_str(), "3"},
                  {"calln %Probe, 8", "!1012"},
                  {"calln %Probe, 9", "!1100"},
                  {"allocn %Probe, r3; copy r3, r1", "!1106"},
                  {"allocn %int, r1", "!1012"},
              });
    // The same copy was refused with 1106 above; naming member 1 as the copy constructor lets it
    // succeed.
    ZILGetTypeInfo(vm.State(), probe)->copy_constructor = 1;
    EXPECT_EQ(vm.Run("allocn %Probe, r3; copy r3, r1"), "<Probe>");
}

TEST_P(Instructions, CallEveryClassOfAnInterface) {
    vm.Define("add_one", "inc (sp+0); moveh #'lost', r1; ret");
    vm.Define("double_it", "move (sp+0), r3; add r3, (sp+0); ret");
    const int base = vm.AddType("Base", kFamilyInterface);
    // base_type_id is what makes a class take part: alloci creates one object for each class with
    // this base, in the order in which they were added.
    ZILGetTypeInfo(vm.State(), vm.AddClass("A", 0, {"add_one"}))->base_type_id = base;
    ZILGetTypeInfo(vm.State(), vm.AddClass("B", 0, {"double_it"}))->base_type_id = base;
    // Both methods work on the same stack slot, one after the other: 4 + 1 = 5, then 5 + 5 = 10.
    // The reverse order would give 9. add_one overwrites r1, yet the caller finds 'kept' there
    // afterwards, so calli has to preserve it.
    Check(vm, {
                  {"alloci %Base, r0; moveh #'kept', r1; copyh #4, r3; push r3; calli %Base, 0; pop r3; arrmv r3, r0; "
                   "arrmv r1, r0;"
                   "move r0, r1",
                   "[<A>,<B>,10,'kept']"},
                  {"alloci %Base, r0; calli %Base, 1", "!1110"},
              });
}

TEST_P(Instructions, RunCopyConstructorsAndConvertors) {
    // A copy constructor gets the new object in r0 and the source on the stack. The added 1 proves
    // that it ran, since a plain copy would leave 1 where the test expects 2.
    vm.Define("copy_plus_one", "move (sp+0), r3; copy (r3+0), (r0+0); inc (r0+0); ret");
    vm.Define("to_text", "moveh #'text', r1; ret");
    vm.Define("copy_again", "copy (sp+0), r3; ret");
    ZILTypeInfo* box = ZILGetTypeInfo(vm.State(), vm.AddClass("Box", 1, {"copy_plus_one", "to_text", "copy_again"}));
    // Both fields hold positions in the method list given to AddClass.
    box->copy_constructor = 0;
    box->string_convertor = 1;
    Check(vm, {
                  {"alloc %Box, r4; copyh #1, (r4+0); copy r4, r5; move (r5+0), r1", "2"},
                  {"alloc %Box, r4; dcvt %string, r4, r1", "'text'"},
              });
    // copy_again copies its own argument, a Box, and so calls itself until the stack limit ends it
    // with 1001.
    box->copy_constructor = 2;
    EXPECT_EQ(vm.Run("alloc %Box, r4; copy r4, r1"), "!1001");
}

TEST_P(Instructions, SwitchThreads) {
    vm.Define("count", "again: copy (sp+0), r1; inc (sp+0); yield; bra @again");
    vm.Define("resume_global", "resume (r2+0)");
    // The thread drops the global reference to itself while it runs, and must still reach its
    // yield with 5 in r1.
    vm.Define("drop_global", "moveh #null, (r2+0); moveh #5, r1; yield");
    vm.Define("deeper", "newctx %Thread, &deeper, 0, r3; resume r3");
    vm.AddType("Thread", kFamilyThread);
    // Makes the field (r2+0), through which a thread can reach its own handle.
    ZILSetGlobalObjectSize(vm.State(), 1);
    // newctx gives the thread its own copy of the argument slot, so the caller can pop its own and
    // the count still goes 1, 2, 3 over three resumes. A thread that resumes itself while running
    // gets 1006, and yield outside a thread gets 1000. ldz r3 matters in the drop_global rows: it
    // removes the last reference outside the global object.
    Check(vm,
          {
              {"copyh #1, r3; push r3; newctx %Thread, &count, 1, r4; pop; alloca %var, 0, r5; resume r4; arrmv r1, r5;"
               "resume r4; arrmv r1, r5; resume r4; arrmv r1, r5; move r5, r1",
               "[1,2,3]"},
              {"newctx %Thread, &resume_global, 0, r3; move r3, (r2+0); resume r3", "!1006"},
              {"newctx %Thread, &drop_global, 0, r3; move r3, (r2+0); ldz r3; resume (r2+0)", "5"},
              {"newctx %Thread, &drop_global, 0, r3; wref r3, r4; move r3, (r2+0); ldz r3; resume r4", "5"},
              {"newctx %Thread, &drop_global, 0, r3; copy r3, r1", "!1003"},
              {"yield", "!1000"},
              {"moveh #null, r3; resume r3", "!1002"},
              {"ldz r3; resume r3", "!1004"},
              // Each thread on stacks of its own, as many as memory would hold.
              {"newctx %Thread, &deeper, 0, r3; resume r3", "!1001"},
          });
}

}  // namespace
