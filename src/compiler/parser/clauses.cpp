// Clauses: "clause (int code) { ... goto failed(1); ... } clause failed { ... }".
#include "compiler/model/lookup.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/statements.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// A goto may name a label that comes later. Directly behind a block the keyword always brings a label of the same
// construct, so a construct that follows another needs a statement in between.
ZILError CollectLabels(ZCLState& state, Clause& clause) {
    const int start = Locator(state);
    ZCL_TRY(p_skip_block(state, Token::LeftBrace));
    while (Accept(state, Token::Clause)) {
        std::string name;
        ZCL_TRY(ExpectIdentifier(state, name));
        if (!clause.labels.try_emplace(name).second) return EmitError(state, name, ZCL_ERR_Identifier_Already_Defined);
        ZCL_TRY(p_skip_block(state, Token::LeftBrace));
    }
    state.file->SetLocator(start);
    return 0;
}

// No block is certain to run to its end.
ZILError p_clause_blocks(ZCLState& state, Clause& clause) {
    ZCLIntArray to_end;
    ZCLInitTrack before(state);
    before.Save();
    ZCL_TRY(p_block(state));
    while (Accept(state, Token::Clause)) {
        if (!state.statement.returned) cg_branch(state, to_end);
        before.Restore();
        clause.labels[state.file->Next().text].position = CodePosition(state);
        ZCL_TRY(p_block(state));
    }
    before.Restore();
    PatchBranchList(state, to_end);
    for (auto& entry : clause.labels) PatchBranchList(state, entry.second.gotos, entry.second.position);
    return 0;
}

}  // namespace

ZILError p_clause(ZCLState& state) {
    LocalVars locals(state);
    ZCLType type;
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_type(state, type));
    const std::string& name = state.file->Peek().text;
    ZCL_TRY(p_local_decl(state, locals, type));
    ZCL_TRY(Expect(state, Token::RightParen));
    ZCLVar* variable = SimStackGet(state, name);
    if (!variable) return ZCL_FATAL(state, "Created local variable not found!");

    Clause clause(state, *variable);
    ZCL_TRY(CollectLabels(state, clause));
    ZCL_TRY(p_clause_blocks(state, clause));
    locals.FreeLocalVars();
    return 0;
}

ZILError p_goto(ZCLState& state) {
    std::string name;
    ZCL_TRY(ExpectIdentifier(state, name));
    Clause* clause = state.statement.clause;
    while (clause && !clause->labels.contains(name)) clause = clause->enclosing;
    if (!clause) return EmitError(state, name, ZCL_ERR_Goto_Without_Clause);

    Operand variable = VariableOperand(clause->variable);
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_expression_into(state, variable));
    cg_pop_n(state, SimStackSize(state) - clause->stack_size);
    cg_branch(state, clause->labels[name].gotos);
    return Expect(state, Token::RightParen);
}

}  // namespace zarvel
