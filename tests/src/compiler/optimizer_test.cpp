/*
 * Checks the optimizer passes on code written as text. Assemble turns a listing into an
 * InstructionList, a pass rewrites the list, and its encoding is compared with that of the
 * expected listing. Many rows are cases that a pass must leave alone, for example because a branch
 * enters midway or a register is read later. The tests of whole runs call SetSaves before
 * ZCLOptimize, since the optimizer may shrink the saves placed there.
 */
#include "compiler/optimizer/optimizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "compiler/optimizer/passes.h"
#include "compiler/optimizer/register_saves.h"

namespace zarvel {
namespace {

using enum ZILOperandKind;

// r3 a register, r0.2 a member, r3[r4] an element, s1 a stack slot, #5 a constant, >7 a branch to the instruction of
// that index, r3+2 a range, 9 a number.
CodeOperand ReadOperand(const std::string& text) {
    // The order matters: r%d would also match the start of r0.2, so the forms with two numbers
    // come first. For r3 they convert one number where two words are needed, and the search goes
    // on.
    const std::pair<const char*, ZILOperandKind> kForms[] = {
        {"r%d.%d", Member}, {"r%d[r%d]", Element}, {"r%d+%d", Range}, {"r%d", Register},
        {"s%d", Stack},     {"#%d", Data},         {">%d", Branch},   {"%d", Number}};
    for (const auto& [format, kind] : kForms) {
        CodeOperand operand{kind};
        if (std::sscanf(text.c_str(), format, &operand.first, &operand.second) == ZILOperandWords(kind)) return operand;
    }
    throw std::invalid_argument(text);
}

// Instructions are separated by semicolons, their parts by blanks.
InstructionList Assemble(const std::string& text) {
    InstructionList code;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line, ';');) {
        std::istringstream parts(line);
        std::string mnemonic;
        parts >> mnemonic;
        Instruction& instruction = code.emplace_back();
        size_t count = 0;
        // Operands are read before the table is searched, because Opcode() must find a form that
        // fits them. at() throws when a line has too many.
        for (std::string part; parts >> part;) instruction.operands.at(count++) = ReadOperand(part);
        for (const ZILInstructionInfo& info : kInstructionTable) {
            instruction.family = info.family;
            if (info.mnemonic == mnemonic && instruction.Opcode() >= 0) break;
        }
        if (instruction.Opcode() < 0) throw std::invalid_argument(line);
    }
    // The round trip makes value() throw on a listing that does not decode, and hands the passes a
    // list as Decode builds it.
    return Decode(Encode(code)).value();
}

// A row without a second text expects no rewrite, as after then holds the same pointer as before.
struct Case {
    const char* before;
    const char* after = before;
};

// r9 holds a named variable.
void ExpectRewrites(bool (*pass)(InstructionList&, RegisterSet), std::initializer_list<Case> cases) {
    for (const Case& row : cases) {
        InstructionList code = Assemble(row.before);
        // Compares pointers, not texts. The set holds every register but r9, so a pass may treat
        // the others as temporaries.
        EXPECT_EQ(pass(code, RegisterSet().set(9).flip()), row.after != row.before) << row.before;
        EXPECT_EQ(Encode(code), Encode(Assemble(row.after))) << row.before;
    }
}

TEST(Optimizer, MergesStackAdjustments) {
    // A branch target splits a run. In the second row the test enters at index 3, so four pops
    // become two popm 2 and the target moves to index 2.
    ExpectRewrites(MergeStackAdjustments,
                   {
                       {"pop; pop; popm 2; push; pushm 3; ret", "popm 4; pushm 4; ret"},
                       {"tsteq r3 >3; pop; pop; pop; pop; bra >0", "tsteq r3 >2; popm 2; popm 2; bra >0"},
                       {"pop; pop r0; pop; push; push r0; ret"},
                   });
}

TEST(Optimizer, FoldsLoadsIntoMoves) {
    // A load may vanish only if nothing else needs its register. That fails with a later push r3,
    // a branch to index 2 between load and move, a loop back to push r3, or a destination r3.1
    // that is reached through r3.
    ExpectRewrites(FoldLoadIntoMove,
                   {
                       {"move r0.1 r3; move r3 r4; wref r4 s0; ret", "wref r0.1 s0; ret"},
                       {"moveh #1 r3; copy r3 s0; copy s0 r3; move r3 r1; ret", "copyh #1 s0; copy s0 r1; ret"},
                       {"move r9 r3; move r3 r9; ret", "ret"},
                       {"copy s0 r3; copy r3 s1; ret"},
                       {"move s0 r3; move r3 r3.1; ret"},
                       {"move s0 r9; move r9 s1; ret"},
                       {"move s0 r3; move r3 s1; push r3; ret"},
                       {"tstne r3 >2; move s0 r3; move r3 s1; ret"},
                       {"push r3; move s0 r3; move r3 s1; bra >0"},
                   });
}

TEST(Optimizer, CopiesEarlyOnlyWhatCannotChangeMeanwhile) {
    // The copy may move up into the load only if the source keeps its value in between. The
    // constant #1 outlasts calls 4, while the member r2.0 might not, and incl s0 or incl r9
    // changes the source outright. Branches to the copy or past it block the rewrite too.
    ExpectRewrites(FoldSelfCopy, {
                                     {"move s0 r3; copy r3 r3; ret", "copy s0 r3; ret"},
                                     {"moveh #1 r3; calls 4; copy r3 r3; ret", "copyh #1 r3; calls 4; ret"},
                                     {"move s0 r3; move s1 r4; copy r4 r4; mull s2 r4; copy r3 r3; addl r4 r3; ret",
                                      "copy s0 r3; copy s1 r4; mull s2 r4; addl r4 r3; ret"},
                                     {"move s0 r3; incl s0; copy r3 r3; addl s0 r3; ret"},
                                     {"move r9 r3; incl r9; copy r3 r3; addl r9 r3; ret"},
                                     {"move r2.0 r3; calls 4; copy r3 r3; addl r1 r3; ret"},
                                     {"move s0 r3; copy s1 r4; move r4.0 r4; copy r3 r3; addl r4 r3; ret"},
                                     {"move s0 r3; move r4[r5] r4; copy r3 r3; arrmv r4 r3; ret"},
                                     {"moveh #1 r3; copy r3 r3; incl r3; bra >1"},
                                     {"moveh #1 r3; tsteq r4 >3; copy r3 r3; push r3; ret"},
                                 });
}

TEST(Optimizer, FoldsLoadsIntoArithmeticAndComparisons) {
    ExpectRewrites(FoldLoadIntoArithmetic,
                   {
                       {"move r4[r5] r4; subl r4 r3; push r3; ret", "subl r4[r5] r3; push r3; ret"},
                       {"move s0 r3; addl r3 s1; ret"},
                       {"move s0 r3; addl r3 r3; ret"},
                       {"move s0 r4; addl r4 r3; push r4; ret"},
                       {"tstne r4 >2; move s0 r4; addl r4 r3; ret"},
                   });
    // Folding delays a load until the comparison. The member r4.0 cannot wait, because the next
    // load replaces r4, and a branch to index 2 would arrive without having passed the load of r3.
    ExpectRewrites(
        FoldLoadIntoComparison,
        {
            {"move s0 r3; move s1 r4; csltl r4 r3 r3; push r3; ret", "move s0 r3; csltl s1 r3 r3; push r3; ret"},
            {"move s0 r3; moveh #1 r4; csltl r4 r3 r3; push r3; ret", "moveh #1 r4; csltl r4 s0 r3; push r3; ret"},
            {"moveh #2 r3; moveh #1 r4; csltl r4 r3 r3; ret"},
            {"move r4.0 r3; moveh #1 r4; csltl r4 r3 r3; ret"},
            {"move s0 r3; move s1 r4; csltl r4 r3 r3; push r4; ret"},
            {"tsteq r3 >2; move s0 r3; moveh #1 r4; csltl r4 r3 r3; ret"},
        });
}

TEST(Optimizer, ExchangesOperandsOnlyOfUnsharedValues) {
    // Swapping the operands lets addl r3 s0 add in place and saves the move. This needs an s0 that
    // shares its value with nobody: copyh #1 s0 ensures it, move s0 r4 or a loop through move s0
    // s2 ends it. subl stays, as its operands cannot trade places.
    ExpectRewrites(
        ExchangeCommutativeOperands,
        {
            {"copyh #1 s0; copy s1 r3; addl s0 r3; move r3 s0; ret", "copyh #1 s0; copy s1 r3; addl r3 s0; ret"},
            {"copyh #1 s0; copy s1 r3; subl s0 r3; move r3 s0; ret"},
            {"copy s1 r3; addl s0 r3; move r3 s0; ret"},
            {"copyh #1 s0; move s0 r4; copy s1 r3; addl s0 r3; move r3 s0; ret"},
            {"copyh #1 s0; copy s1 r3; addl s0 r3; move r3 s0; move s0 s2; bra >1"},
            {"copyh #1 s0; copy s1 r3; addl s0 r3; move r3 s0; push r3; ret"},
        });
}

TEST(Optimizer, ReusesRegistersExceptAroundLoops) {
    // After its push r3 is free, so r4 can become r3. In the second row the branch back to index 1
    // reads r3 again, and the new name would overwrite it.
    ExpectRewrites(ReuseRegisters, {
                                       {"ldz r3; push r3; ldz r4; ldz r5; push r4[r5]; ret",
                                        "ldz r3; push r3; ldz r3; ldz r5; push r3[r5]; ret"},
                                       {"ldz r3; push r3; ldz r4; tstne r4 >1; ret"},
                                       {"ldz r9; ldz r10; push r10; ret"},
                                   });
}

TEST(RegisterSaves, FollowEveryBranch) {
    // The block at index 1 is reached by a backward branch alone.
    InstructionList code = Assemble("bra >4; move s1 r5; pop; bra >8; tsteq s0 >0; push; move s0 r3; bra >1; ret");
    SetSaves(code, CountNeededSaves(code));
    EXPECT_EQ(Encode(code), Encode(Assemble("pushr r3+3; bra >5; move s4 r5; pop; bra >9; tsteq s3 >1; push;"
                                            "move s0 r3; bra >2; popr r3+3; ret")));
}

TEST(Optimizer, GoesAsFarAsTheLevel) {
    // One row per level: 1 folds the load into r4, 2 also turns it into the copy, 3 also renames
    // r4 to r3. Then one save is enough, and s3 becomes s2.
    const char* const kLevels[] = {
        "pushr r3+2; push r0; move s3 r3; move r3 r4; copy r4 r4; incl r4; move r4 r1; pop r0; popr r3+2; ret",
        "pushr r3+2; push r0; move s3 r4; copy r4 r4; incl r4; move r4 r1; pop r0; popr r3+2; ret",
        "pushr r3+2; push r0; copy s3 r4; incl r4; move r4 r1; pop r0; popr r3+2; ret",
        "push r3; push r0; copy s2 r3; incl r3; move r3 r1; pop r0; pop r3; ret",
    };
    for (int level = 0; level <= 3; ++level) {
        InstructionList code =
            Assemble("push r0; move s1 r3; move r3 r4; copy r4 r4; incl r4; move r4 r1; pop r0; ret");
        SetSaves(code, CountNeededSaves(code));
        ZCLOptimize(code, {level, {}, true});
        EXPECT_EQ(Encode(code), Encode(Assemble(kLevels[level]))) << level;
    }
}

TEST(Optimizer, DropsOnlyTheSavesOfTheLinker) {
    InstructionList code = Assemble("push r0; move s1 r3; move r3 r1; pop r0; ret");
    SetSaves(code, 1);
    // Folding leaves r3 unused, so its save goes and the slot that SetSaves had moved to s2 is s1
    // again.
    ZCLOptimize(code, {3, {}, true});
    EXPECT_EQ(Encode(code), Encode(Assemble("push r0; move s1 r1; pop r0; ret")));

    // This push and pop of r3 were not placed by SetSaves, so they stay.
    ExpectRewrites(DropUnneededSaves, {{"push r3; calls 1; pop r3; ret"}});
}

TEST(InstructionList, RefusesMalformedCode) {
    // The move lacks an operand. With INT32_MAX, working out the branch target must not wrap
    // around into the code.
    const std::vector<int32_t> kCases[] = {{480}, {kOpMove, 1}, {kOpBra, 1}, {kOpBra, -1}, {kOpBra, INT32_MAX}};
    for (const std::vector<int32_t>& words : kCases) EXPECT_FALSE(Decode(words));
}

}  // namespace
}  // namespace zarvel
