// The instruction set: the contract between the compiler and the virtual machine.
//
// An instruction is its opcode word and the words of its operands, the source first and the destination last. Opcodes
// come in families that differ only in the kinds of their operands. The one list below gives the enumeration, the
// table and the interpreter's dispatch.
#pragma once

#include <array>
#include <cstdint>

// Name, first opcode, mnemonic, forms of the operands.
#define ZIL_OPCODE_FAMILIES(X)                                       \
    X(Nop, 0, "nop", Only())                                         \
    X(Alloc, 1, "alloc", Only(Type, Register))                       \
    X(Alloca, 2, "alloca", Only(Type, Number, Register))             \
    X(Allocn, 3, "allocn", Only(Type, Register))                     \
    X(Bra, 4, "bra", Only(Branch))                                   \
    X(Brk, 5, "brk", Only())                                         \
    X(Callm, 6, "callm", Only(Type, Number))                         \
    X(Calls, 7, "calls", Only(Number))                               \
    X(Calln, 8, "calln", Only(Type, Number))                         \
    X(Cvf, 9, "cvf", Only(Register, Register))                       \
    X(Cvl, 10, "cvl", Only(Register, Register))                      \
    X(Popm, 11, "popm", Only(Number))                                \
    X(Popr, 12, "popr", Only(Range))                                 \
    X(Pushm, 13, "pushm", Only(Number))                              \
    X(Pushr, 14, "pushr", Only(Range))                               \
    X(Ret, 15, "ret", Only())                                        \
    X(Size, 16, "size", Only(Register, Register))                    \
    X(Type, 17, "type", Only(Register, Register))                    \
    X(Dec, 18, "dec", Single())                                      \
    X(Inc, 22, "inc", Single())                                      \
    X(Moveh, 26, "moveh", Constant())                                \
    X(Neg, 30, "neg", Single())                                      \
    X(Not, 34, "not", Single())                                      \
    X(Tsteq, 38, "tsteq", Test())                                    \
    X(Tstne, 42, "tstne", Test())                                    \
    X(Add, 46, "add", Pair())                                        \
    X(And, 53, "and", Pair())                                        \
    X(Asl, 60, "asl", Pair())                                        \
    X(Asr, 67, "asr", Pair())                                        \
    X(Div, 74, "div", Pair())                                        \
    X(Lsl, 81, "lsl", Pair())                                        \
    X(Lsr, 88, "lsr", Pair())                                        \
    X(Mod, 95, "mod", Pair())                                        \
    X(Mul, 102, "mul", Pair())                                       \
    X(Or, 109, "or", Pair())                                         \
    X(Sub, 116, "sub", Pair())                                       \
    X(Xor, 123, "xor", Pair())                                       \
    X(Move, 130, "move", FullPair())                                 \
    X(Ldz, 146, "ldz", Only(Register))                               \
    X(Copy, 147, "copy", FullPair())                                 \
    X(Pop, 163, "pop", Single())                                     \
    X(Push, 167, "push", Single())                                   \
    X(Copyh, 171, "copyh", Constant())                               \
    X(Cseq, 175, "cseq", Comparison())                               \
    X(Csne, 182, "csne", Comparison())                               \
    X(Csgt, 189, "csgt", Comparison())                               \
    X(Csge, 196, "csge", Comparison())                               \
    X(Cslt, 203, "cslt", Comparison())                               \
    X(Csle, 210, "csle", Comparison())                               \
    X(Snul, 217, "snul", Only(Register, Register))                   \
    X(Snnul, 218, "snnul", Only(Register, Register))                 \
    X(Unot, 219, "unot", Single())                                   \
    X(Streq, 223, "streq", Comparison())                             \
    X(Strne, 230, "strne", Comparison())                             \
    X(Stradd, 237, "stradd", Pair())                                 \
    X(Arrcp, 244, "arrcp", Pair())                                   \
    X(Arrmv, 251, "arrmv", Pair())                                   \
    X(Addl, 258, "addl", Pair())                                     \
    X(Subl, 265, "subl", Pair())                                     \
    X(Mull, 272, "mull", Pair())                                     \
    X(Divl, 279, "divl", Pair())                                     \
    X(Modl, 286, "modl", Pair())                                     \
    X(Decl, 293, "decl", Single())                                   \
    X(Incl, 297, "incl", Single())                                   \
    X(Negl, 301, "negl", Single())                                   \
    X(Cseql, 305, "cseql", Comparison())                             \
    X(Csnel, 312, "csnel", Comparison())                             \
    X(Csgtl, 319, "csgtl", Comparison())                             \
    X(Csgel, 326, "csgel", Comparison())                             \
    X(Csltl, 333, "csltl", Comparison())                             \
    X(Cslel, 340, "cslel", Comparison())                             \
    X(Addf, 347, "addf", Pair())                                     \
    X(Subf, 354, "subf", Pair())                                     \
    X(Mulf, 361, "mulf", Pair())                                     \
    X(Divf, 368, "divf", Pair())                                     \
    X(Modf, 375, "modf", Pair())                                     \
    X(Decf, 382, "decf", Single())                                   \
    X(Incf, 386, "incf", Single())                                   \
    X(Negf, 390, "negf", Single())                                   \
    X(Cseqf, 394, "cseqf", Comparison())                             \
    X(Csnef, 401, "csnef", Comparison())                             \
    X(Csgtf, 408, "csgtf", Comparison())                             \
    X(Csgef, 415, "csgef", Comparison())                             \
    X(Csltf, 422, "csltf", Comparison())                             \
    X(Cslef, 429, "cslef", Comparison())                             \
    X(PopDiscard, 436, "pop", Only())                                \
    X(PushNull, 437, "push", Only())                                 \
    X(Rtchk, 438, "rtchk", Checked())                                \
    X(Jsr, 442, "jsr", Only(Number))                                 \
    X(JsrIndirect, 443, "jsr", Single())                             \
    X(Newctx, 447, "newctx", Only(Type, Number, Number, Register))   \
    X(Resume, 448, "resume", Single())                               \
    X(Yield, 452, "yield", Only())                                   \
    X(Wref, 453, "wref", FullPair())                                 \
    X(Cmpref, 469, "cmpref", Only(Register, Register, Register))     \
    X(Newdg, 470, "newdg", Only(Type, Number, Register))             \
    X(Newdgm, 471, "newdgm", Only(Type, Number, Register, Register)) \
    X(Calldg, 472, "calldg", Single())                               \
    X(Throw, 476, "throw", Only())                                   \
    X(Alloci, 477, "alloci", Only(Type, Register))                   \
    X(Calli, 478, "calli", Only(Type, Number))                       \
    X(Dcvt, 479, "dcvt", Only(Type, Register, Register))

// The first opcode of each family: kOpAdd, kOpMoveh, ...
enum ZILOpcode : int32_t {
// Only the first opcode of a family gets an enumerator. The other forms are reached by number:
// kOpAdd is 46, and 47 to 52 are its remaining operand forms. The fixed underlying type makes
// those unnamed values valid for the enumeration.
#define ZIL_DEFINE_OPCODE(name, first, mnemonic, forms) kOp##name = first,
    ZIL_OPCODE_FAMILIES(ZIL_DEFINE_OPCODE)
#undef ZIL_DEFINE_OPCODE
};

// One past the last opcode: dcvt is 479 and has a single form. A family added to the list must
// raise this number too, or the static_assert below fails.
inline constexpr int kOpcodeCount = 480;
// newctx and newdgm use all four places. Shorter instructions leave the rest as None.
inline constexpr int kMaxOperands = 4;

// The kind settles both what an operand's words mean and how many there are, so a new kind needs a
// matching answer from ZILOperandWords.
enum class ZILOperandKind : uint8_t {
    // Zero, so that a value-initialized ZILOperandKinds has no operands and short initializer
    // lists are padded with it.
    None = 0,
    Number = 1,    // an immediate
    Data = 2,      // an index into the data segment
    Type = 3,      // a type id
    Branch = 4,    // an offset from the instruction's own address
    Register = 5,  // r
    Member = 6,    // r, m: a member of the object in r
    Element = 7,   // r, x: the element of the array in r at the index in x
    Stack = 8,     // n: the slot n above the top of the data stack
    Range = 9,     // r, n: n registers from r on
};

using ZILOperandKinds = std::array<ZILOperandKind, kMaxOperands>;

// Operands differ in length, so an instruction's size depends on its form: a move from a member to
// an element takes 1 + 2 + 2 = 5 words, one between registers 1 + 1 + 1 = 3.
constexpr int ZILOperandWords(ZILOperandKind kind) {
    using enum ZILOperandKind;
    if (kind == None) return 0;
    return kind == Member || kind == Element || kind == Range ? 2 : 1;
}

// One row of the table, describing a single operand form and not a whole family.
struct ZILInstructionInfo {
    int opcode = 0;
    // Counts the opcode word as well, so nop has size 1.
    int size = 0;  // in words
    // Counts operands and not their words: a Member is one operand though it takes two words.
    int operand_count = 0;
    ZILOperandKinds operands = {};
    // Not unique across families: "pop" belongs to 163 to 166 and also to 436, which has no
    // operands. "push" and "jsr" are likewise shared by two families.
    const char* mnemonic = "";
    // The same for every form of a family: opcodes 46 to 52 all hold kOpAdd here.
    ZILOpcode family = kOpNop;
};

namespace zarvel::forms {

using enum ZILOperandKind;

// The operand kinds of one family, in the order of its opcodes.
struct Forms {
    // Sixteen is the size of the largest family, FullPair, with four sources times four
    // destinations.
    std::array<ZILOperandKinds, 16> rows = {};
    int count = 0;

    // The table is built at compile time, so a row beyond the sixteenth stops the build instead of
    // overwriting memory.
    constexpr void Add(const ZILOperandKinds& kinds) { rows[count++] = kinds; }
};

// The order is part of the instruction set, since it gives each form its distance from the
// family's first opcode. For dec that makes 18 the register, 19 the member, 20 the element and 21
// the stack form. Reordering would renumber the opcodes without tripping the static_assert.
inline constexpr ZILOperandKind kSlotKinds[] = {Register, Member, Element, Stack};

// A family with exactly one form. Places not given are None, and more than four kinds do not
// compile.
template <class... Kinds>
constexpr Forms Only(Kinds... kinds) {
    Forms forms;
    forms.Add({kinds...});
    return forms;
}

// One slot, with an operand before or after it.
constexpr Forms Single(ZILOperandKind before = None, ZILOperandKind after = None) {
    Forms forms;
    for (ZILOperandKind slot : kSlotKinds) {
        // At most one of the two extra operands is used: when `before` is given, `after` is
        // ignored. With neither, the second place is None, which leaves the slot alone.
        forms.Add(before == None ? ZILOperandKinds{slot, after} : ZILOperandKinds{before, slot});
    }
    return forms;
}

// Two slots, and perhaps a third operand.
constexpr Forms TwoSlots(bool needs_register, ZILOperandKind third) {
    Forms forms;
    // The source varies slowest. With needs_register, a register source pairs with all four
    // destinations and each other source only with a register, giving 4 + 3 = 7 forms. For add, 46
    // to 49 go from a register to a register, member, element and stack slot, and 50 to 52 go from
    // a member, element and stack slot to a register.
    for (ZILOperandKind source : kSlotKinds) {
        for (ZILOperandKind destination : kSlotKinds) {
            const bool has_register = source == Register || destination == Register;
            if (has_register || !needs_register) forms.Add({source, destination, third});
        }
    }
    return forms;
}

// The slot comes first and the branch offset last, so tsteq on a stack slot takes 1 + 1 + 1 = 3
// words.
constexpr Forms Test() { return Single(None, Branch); }
// The index into the data segment comes before the slot.
constexpr Forms Constant() { return Single(Data); }
constexpr Forms Checked() { return Single(Type); }
constexpr Forms Pair() { return TwoSlots(true, None); }
// Has the seven pairs of Pair in the same order, each followed by a register.
constexpr Forms Comparison() { return TwoSlots(true, Register); }
// Neither slot need be a register, so all sixteen pairs exist. Member to member is the sixth row,
// which for move is 130 + 5 = 135.
constexpr Forms FullPair() { return TwoSlots(false, None); }

// Fills the table row by row; `count` is both the number of rows written and the opcode of the
// next one.
struct TableBuilder {
    std::array<ZILInstructionInfo, kOpcodeCount> table = {};
    int count = 0;
    bool in_order = true;

    constexpr void Add(ZILOpcode family, const char* mnemonic, const Forms& forms) {
        // Compared before any row is added: the number declared for the family must equal the rows
        // so far. One mismatch keeps in_order false for good.
        in_order = in_order && family == count;
        for (int form = 0; form < forms.count; ++form, ++count) {
            ZILInstructionInfo& row = table[count];
            // Size starts at 1 for the opcode word and the operand count at 0; the loop below adds
            // the operands to both.
            row = {count, 1, 0, forms.rows[form], mnemonic, family};
            for (ZILOperandKind kind : row.operands) {
                row.size += ZILOperandWords(kind);
                if (kind != None) ++row.operand_count;
            }
        }
    }
};

// Evaluated by the compiler, so the table is constant data that is ready before any code runs.
inline constexpr TableBuilder kBuilt = [] {
    TableBuilder builder;
#define ZIL_ADD_FAMILY(name, first, mnemonic, forms) builder.Add(kOp##name, mnemonic, forms);
    // The forms in the list, such as Pair() or Only(Type, Register), are resolved here, which
    // works because this namespace holds both the functions and the operand kinds.
    ZIL_OPCODE_FAMILIES(ZIL_ADD_FAMILY)
#undef ZIL_ADD_FAMILY
    return builder;
}();
// If the list gave And the number 54, the seven forms of Add would leave the count at 53 and the
// build would stop. The total is compared as well, since an order check alone would miss a wrong
// length in the last family.
static_assert(kBuilt.in_order && kBuilt.count == kOpcodeCount, "each family starts where the one before it ends");

}  // namespace zarvel::forms

// Indexed by opcode.
inline constexpr const auto& kInstructionTable = zarvel::forms::kBuilt.table;

// The word is signed, so negative values must be refused too before it can index
// kInstructionTable.
constexpr bool ZILIsOpcode(int32_t word) { return word >= 0 && word < kOpcodeCount; }

// The opcode of the family that takes these operands, or -1.
constexpr int ZILFindVariant(ZILOpcode family, const ZILOperandKinds& operands) {
    // Stops at the next family, so forms are never mixed between neighbours. For kOpAdd, {Stack,
    // Register} gives 52, while {Member, Stack} gives -1 because no such form exists.
    for (int opcode = family; opcode < kOpcodeCount && kInstructionTable[opcode].family == family; ++opcode) {
        // All four places are compared, so unused ones in `operands` must be None.
        if (kInstructionTable[opcode].operands == operands) return opcode;
    }
    return -1;
}

// The first opcode from `start_opcode` on that has the mnemonic, or -1.
int ZILFindOpcode(int start_opcode, const char* mnemonic);
