// Loops, and the jumps out of them. Every loop is tested at its end, so that a round costs one branch.
#include "compiler/codegen/emit.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/statements.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// What is written in front of the body of a for or a while, and runs behind it.
struct LoopHead {
    CodeFragment increment;
    CodeFragment condition;
    ZCLIntArray repeat;  // the condition's branch, where it stood when it was cut
    bool always_true = false;
};

ZILError p_loop_condition(ZCLState& state, bool may_be_empty, LoopHead& head) {
    const CodeContext start = SaveCodeContext(state);
    if (may_be_empty && PeekId(state) == Token::Semicolon) {
        cg_branch(state, head.repeat);
    } else {
        ZCL_TRY(p_condition(state, true, head.repeat));
    }
    head.always_true = !head.repeat.empty() && start.func->code[start.code_size] == kOpBra;
    head.condition.Cut(start);
    return 0;
}

ZILError p_loop_increment(ZCLState& state, LoopHead& head) {
    const CodeContext start = SaveCodeContext(state);
    ZCLInitTrack before(state);
    before.Save();
    if (PeekId(state) != Token::RightParen) ZCL_TRY(p_expression_statement(state));
    before.Restore();
    head.increment.Cut(start);
    return 0;
}

// The body may not run at all, so nothing that it does is certain afterwards.
ZILError p_loop_body(ZCLState& state, LoopHead& head) {
    ZCL_TRY(Expect(state, Token::RightParen));
    Loop loop(state, true);
    ZCLIntArray to_condition;
    if (!head.always_true) cg_branch(state, to_condition);
    const int body = CodePosition(state);
    ZCLInitTrack before(state);
    before.Save();
    ZCL_TRY(p_block(state));
    before.Restore();

    PatchBranchList(state, loop.continues.branches);
    head.increment.Paste(state);
    PatchBranchList(state, to_condition);
    const int distance = head.condition.Paste(state);
    for (int& branch : head.repeat) branch += distance;
    PatchBranchList(state, head.repeat, body);
    PatchBranchList(state, loop.breaks.branches);
    return 0;
}

}  // namespace

ZILError p_for(ZCLState& state) {
    LocalVars locals(state);
    ZCL_TRY(Expect(state, Token::LeftParen));
    if (IsCompoundStatement(state)) return EmitError(state, ZCL_ERR_Syntax_Error);
    ZCL_TRY(p_simple_statement(state, locals));
    ZCL_TRY(Expect(state, Token::Semicolon));

    LoopHead head;
    ZCL_TRY(p_loop_condition(state, true, head));
    ZCL_TRY(Expect(state, Token::Semicolon));
    ZCL_TRY(p_loop_increment(state, head));
    ZCL_TRY(p_loop_body(state, head));
    locals.FreeLocalVars();
    return 0;
}

ZILError p_while(ZCLState& state) {
    ZCL_TRY(Expect(state, Token::LeftParen));
    LoopHead head;
    ZCL_TRY(p_loop_condition(state, false, head));
    return p_loop_body(state, head);
}

ZILError p_do(ZCLState& state) {
    Loop loop(state, true);
    const int body = CodePosition(state);
    ZCL_TRY(p_block(state));
    loop.continues.Arrive(state);

    ZCLIntArray repeat;
    ZCL_TRY(Expect(state, Token::While));
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_condition(state, true, repeat));
    ZCL_TRY(Expect(state, Token::RightParen));
    PatchBranchList(state, repeat, body);
    loop.breaks.Arrive(state);
    return Expect(state, Token::Semicolon);
}

ZILError p_break_continue(ZCLState& state, bool is_continue) {
    Loop* loop = state.statement.loop;
    if (!loop || (is_continue && !loop->can_continue)) return EmitError(state, ZCL_ERR_Break_Without_Loop);
    Jumps& jumps = is_continue ? loop->continues : loop->breaks;
    cg_pop_n(state, SimStackSize(state) - loop->stack_size);
    cg_branch(state, jumps.branches);
    jumps.paths.Save();
    return 0;
}

}  // namespace zarvel
