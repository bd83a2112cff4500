// Blocks, declarations, if, and the statements that leave a function.
#include "compiler/parser/statements.h"

#include "compiler/codegen/conversions.h"
#include "compiler/codegen/emit.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"
#include "compiler/model/text_forms.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// A chain of "else if" is one statement, however long.
ZILError p_if(ZCLState& state) {
    // In "if (a) A else if (b) B else C", a false a jumps to the test of b, and A ends with a
    // branch that is collected in to_end. Arrive patches all those branches to the place behind C.
    Jumps to_end(state);
    do {
        ZCLIntArray when_false;
        ZCL_TRY(Expect(state, Token::LeftParen));
        ZCL_TRY(p_condition(state, false, when_false));
        ZCL_TRY(Expect(state, Token::RightParen));
        // Taken after the condition, which runs on both paths, so what it initialises also counts
        // for the else part.
        ZCLInitTrack before(state);
        before.Save();
        ZCL_TRY(p_block(state));

        to_end.paths.Save();
        const bool has_else = Accept(state, Token::Else);
        // This branch must come before when_false is patched, so that a false condition lands
        // behind it, at the else part. A block that has returned does not reach its end and needs
        // no branch.
        if (has_else && !state.statement.returned) cg_branch(state, to_end.branches);
        PatchBranchList(state, when_false);
        // The else part starts from the state before the block. Without an else, this is the state
        // of the path that skipped the block, and Arrive merges it with the saved one.
        before.Restore();
        if (!has_else) break;
        if (PeekId(state) != Token::If) {
            ZCL_TRY(p_block(state));
            break;
        }
    } while (Accept(state, Token::If));
    to_end.Arrive(state);
    return 0;
}

// The optional value of a return or a yield, into r1. Errors name the token.
ZILError p_result(ZCLState& state, std::string_view token) {
    const ZCLType& type = CodeFunc(state).result.type;
    const bool has_value = PeekId(state) != Token::Semicolon;
    if (type.IsVoid()) return has_value ? EmitError(state, token, ZCL_ERR_Cannot_Return_Value) : 0;
    if (!has_value) return EmitError(state, token, ZCL_ERR_Must_Return_Value);

    Operand result = RegisterOperand(kResultRegister, type);
    // Nothing has been put into r1 for this statement yet, so cg_move_var must not take it for a
    // variable with an old value.
    result.initialized = false;
    Operand value;
    ZCL_TRY(p_expression(state, result, value));
    if (type.is_weak && !value.type.is_reference) EmitWarning(state, ZCL_WARN_Returns_Weak_Local);
    return Report(state, cg_move_var(state, std::move(value), result));
}

// The arguments are the caller's to pop.
void cg_pop_locals(ZCLState& state) {
    // With 5 entries on the simulated stack and 2 arguments, 3 are popped.
    cg_pop_n(state, SimStackSize(state) - static_cast<int>(CodeFunc(state).arguments.size()));
}

ZILError p_return(ZCLState& state) {
    // The block is part of an expression, which cannot be left halfway.
    if (state.statement.in_initializer_block) return EmitError(state, "return", ZCL_ERR_Syntax_Error);
    const ZCLFunc& func = CodeFunc(state);
    if (func.is_cofunction) return EmitError(state, func.name, ZCL_ERR_Return_In_Cofunction);
    // Unlike the end of the body, a return does not name the member that lacks its value.
    if (func.is_constructor && FindUninitializedMember(CodeClass(state))) {
        return EmitErrorWithEmptyToken(state, ZCL_ERR_Member_Not_Initialized);
    }
    // The value goes into r1 before the locals are popped, because the expression may still use
    // them.
    ZCL_TRY(p_result(state, func.name));
    cg_pop_locals(state);
    cg_return(state);
    // Makes p_statement skip what follows in the block with a warning, and lets p_if leave out the
    // branch behind the block.
    state.statement.returned = true;
    return 0;
}

// What follows the throw instruction runs when the host resumes the script.
ZILError p_throw(ZCLState& state) {
    Operand value;
    ZCL_TRY(p_expression(state, AnyValue(), value));
    if (!Implements(state, value.type.id, type_exception)) {
        return EmitError(state, ZCLTypeName(state, value.type.id), ZCL_ERR_Not_An_Exception);
    }
    ZCL_TRY(Report(state, cg_share(state, value, RegisterOperand(kResultRegister, value.type))));
    // Inside an initialiser block the surrounding expression is still unfinished, so the locals
    // stay on the stack, no return is emitted and the code behind the throw counts as reachable.
    if (state.statement.in_initializer_block) {
        cg_opcode(state, {kOpThrow});
        return 0;
    }
    cg_pop_locals(state);
    cg_opcode(state, {kOpThrow});
    // Resuming after the throw leaves the function. The locals have been popped above, so the
    // return finds just the arguments on the stack.
    CodeFunc(state).is_cofunction ? cg_return_null(state) : cg_return(state);
    state.statement.returned = true;
    return 0;
}

ZILError p_yield(ZCLState& state) {
    if (!ScopeFunc(state).is_cofunction) return EmitError(state, ZCL_ERR_Yield_Outside_Cofunction);
    ZCL_TRY(p_result(state, {}));
    // Unlike a return, a yield keeps the locals and does not set returned, since the function
    // continues behind it.
    cg_opcode(state, {kOpYield});
    return 0;
}

// The jumps out of code that has been dropped have nothing to be patched in.
void ForgetDroppedJumps(ZCLState& state) {
    // Has to run after RestoreCodeContext, which sets the code position back. With that position
    // at 40, branches at 12, 38, 45 and 52 become 12 and 38. Popping from the back relies on the
    // positions being in ascending order.
    const auto forget = [end = CodePosition(state)](ZCLIntArray& branches) {
        while (!branches.empty() && branches.back() >= end) branches.pop_back();
    };
    if (Loop* loop = state.statement.loop) {
        forget(loop->breaks.branches);
        forget(loop->continues.branches);
    }
    // A goto may belong to a label of an outer clause, so the enclosing ones are cleared as well.
    for (Clause* clause = state.statement.clause; clause; clause = clause->enclosing) {
        for (auto& label : clause->labels) forget(label.second.gotos);
    }
}

ZILError p_selftest(ZCLState& state) {
    ZILError expected = 0;
    ZCL_TRY(p_selftest_head(state, expected));
    const int block = Locator(state);
    const CodeContext context = SaveCodeContext(state);
    ZCLInitTrack before(state);
    before.Save();
    const ZILError result = p_block(state);
    if (result) {
        // The block is compiled straight into the function around it. After a success its code
        // stays; after a failure the code context goes back first, because ForgetDroppedJumps
        // compares with the restored position.
        RestoreCodeContext(state, context);
        ForgetDroppedJumps(state);
        before.Restore();
    }
    // A return inside the tested block must not make the statements behind the self test
    // unreachable.
    state.statement.returned = false;
    return p_selftest_verdict(state, block, result, expected);
}

using CompoundStatement = ZILError (*)(ZCLState&);

// Also serves as the test in IsCompoundStatement, where null means a statement that needs a ";".
// The "{" is not in this table, so both callers check for it themselves.
CompoundStatement FindCompoundStatement(Token keyword) {
    switch (keyword) {
        case Token::If: return p_if;
        case Token::For: return p_for;
        case Token::While: return p_while;
        case Token::Do: return p_do;
        case Token::Switch: return p_switch;
        case Token::Clause: return p_clause;
        case Token::Selftest: return p_selftest;
        default: return nullptr;
    }
}

}  // namespace

ZILError p_block(ZCLState& state) {
    LocalVars locals(state);
    if (Accept(state, Token::LeftBrace)) {
        while (!Accept(state, Token::RightBrace)) ZCL_TRY(p_statement(state, locals));
    } else {
        ZCL_TRY(p_statement(state, locals));
    }
    locals.FreeLocalVars();
    return 0;
}

ZILError p_statement(ZCLState& state, LocalVars& locals) {
    const Nesting nesting(state);
    ZCL_TRY(nesting.Check());
    // Once the function has returned, a statement is skipped as a whole and gives a warning, but
    // no code.
    if (state.statement.returned) {
        EmitWarning(state, ZCL_WARN_Unreachable_Code);
        return p_skip_statement(state);
    }
    if (PeekId(state) == Token::LeftBrace) return p_block(state);
    // Next() consumes the keyword, so the chosen routine starts behind it.
    if (IsCompoundStatement(state)) return FindCompoundStatement(state.file->Next().id)(state);
    ZCL_TRY(p_simple_statement(state, locals));
    return ExpectSemicolon(state);
}

bool IsCompoundStatement(const ZCLState& state) {
    return PeekId(state) == Token::LeftBrace || FindCompoundStatement(PeekId(state));
}

ZILError p_simple_statement(ZCLState& state, LocalVars& locals) {
    // The ";" stays unread here, because p_statement expects it after any simple statement, even
    // an empty one.
    if (PeekId(state) == Token::Semicolon) return 0;
    if (Accept(state, Token::Break)) return p_break_continue(state, false);
    if (Accept(state, Token::Continue)) return p_break_continue(state, true);
    if (Accept(state, Token::Goto)) return p_goto(state);
    if (Accept(state, Token::Return)) return p_return(state);
    if (Accept(state, Token::Throw)) return p_throw(state);
    if (Accept(state, Token::Yield)) return p_yield(state);
    if (Accept(state, Token::Brk)) {
        cg_opcode(state, {kOpBrk});
        return 0;
    }
    ZCLType type;
    ZCL_TRY(p_optional_type(state, type));
    // A void type means that no type was found, so the statement is an expression.
    return type.IsVoid() ? p_expression_statement(state) : p_local_decl(state, locals, type);
}

ZILError p_local_decl(ZCLState& state, LocalVars& locals, const ZCLType& type) {
    ZCLVar declaration;
    declaration.type = type;
    do {
        ZCL_TRY(ExpectIdentifier(state, declaration.name));
        ZCLVar* variable = nullptr;
        // The variable is made before its initialiser is parsed and before the next name is read,
        // so in "int a = 1, b = a" the second initialiser finds a.
        ZCL_TRY(Report(state, declaration.name, locals.MakeLocalVar(declaration, variable)));
        ZCL_TRY(p_initializer(state, *variable));
    } while (Accept(state, Token::Comma));
    return 0;
}

ZILError p_condition(ZCLState& state, bool when_true, ZCLIntArray& branches) {
    Operand condition;
    ZCL_TRY(p_expression_as(state, type_int, condition));
    // The jump is added to branches for the caller to patch. p_if passes false, so its jump is
    // taken when the condition fails.
    return Report(state, cg_branch_if(state, condition, when_true, branches));
}

ZILError CheckMembersInitialized(ZCLState& state) {
    // Outside a constructor there is no member to look for, and the check succeeds at once.
    const ZCLVar* member = CodeFunc(state).is_constructor ? FindUninitializedMember(CodeClass(state)) : nullptr;
    if (!member) return 0;
    const std::string text = ZCLVar_ToString(*member, state, kTextNames | kTextScopePrefix);
    return EmitError(state, text, ZCL_ERR_Member_Not_Initialized);
}

}  // namespace zarvel
