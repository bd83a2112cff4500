// The switch statement. The selector is kept on the stack and compared with one case after the other; statements that
// fall through jump over the tests in front of the next ones.
#include "compiler/codegen/conversions.h"
#include "compiler/codegen/moves.h"
#include "compiler/codegen/operators.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/statements.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

bool IsLabel(Token id) { return id == Token::Case || id == Token::Default; }

ZILError p_selector(ZCLState& state, ZCLVar& selector) {
    Operand value;
    ZCL_TRY(p_expression(state, AnyValue(), value));
    // A float is refused however it was made: truncating it would run a case that it does not equal.
    const bool is_int = value.type.id == type_int || value.type.IsTypeless();
    if (!is_int && value.type.id != type_string) return EmitError(state, ZCL_ERR_Incompatible_Type);

    ZCLType type = ZCLType::Of(is_int ? type_int : type_string);
    type.is_const = true;
    selector = StackSlot(SimStackSize(state), type);
    selector.initialized = true;
    return Report(state, cg_push_var(state, std::move(value), type));
}

class SwitchBody {
public:
    SwitchBody(ZCLState& state, const ZCLVar& selector)
        : state_(state), selector_(selector), loop_(state, false), locals_(state), before_(state) {
        before_.Save();
    }

    ZILError Parse() {
        while (!Accept(state_, Token::RightBrace)) {
            if (IsLabel(PeekId(state_))) {
                ZCL_TRY(p_labels());
            } else {
                falls_through_ = PeekId(state_) != Token::Break;
                ZCL_TRY(p_statement(state_, locals_));
            }
        }
        locals_.FreeLocalVars();
        PatchBranchList(state_, no_match_);
        loop_.breaks.Arrive(state_);
        if (!has_default_) before_.Merge();
        return 0;
    }

private:
    // The labels that share the statements behind them.
    ZILError p_labels() {
        ZCLIntArray to_statements;
        locals_.FreeLocalVars();
        if (falls_through_ && !state_.statement.returned) cg_branch(state_, to_statements);
        PatchBranchList(state_, no_match_);
        before_.Restore();
        do {
            const bool is_default = state_.file->Next().id == Token::Default;
            if (has_default_) return EmitError(state_, ZCL_ERR_Default_Not_Last);
            has_default_ = is_default;
            ZCL_TRY(is_default ? Expect(state_, Token::Colon) : p_case(to_statements));
        } while (IsLabel(PeekId(state_)));
        PatchBranchList(state_, to_statements);
        return 0;
    }

    ZILError p_case(ZCLIntArray& to_statements) {
        Operand value;
        ZCL_TRY(p_expression(state_, selector_, value));
        if (!value.type.is_const) return EmitError(state_, ZCL_ERR_Case_Requires_Constant);
        ZCL_TRY(Expect(state_, Token::Colon));
        Operand matches(selector_);
        ZCL_TRY(Report(state_, cg_compare_var(state_, Token::Equal, matches, std::move(value))));
        const bool is_last = !IsLabel(PeekId(state_));
        return Report(state_, cg_branch_if(state_, matches, !is_last, is_last ? no_match_ : to_statements));
    }

    ZCLState& state_;
    const ZCLVar& selector_;
    Loop loop_;
    LocalVars locals_;
    ZCLInitTrack before_;
    // The last test so far, which goes on to the next label.
    ZCLIntArray no_match_;
    bool falls_through_ = false;
    bool has_default_ = false;
};

}  // namespace

ZILError p_switch(ZCLState& state) {
    LocalVars selector_scope(state);
    ZCLVar selector;
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_selector(state, selector));
    ZCL_TRY(Expect(state, Token::RightParen));
    ZCL_TRY(Expect(state, Token::LeftBrace));
    ZCL_TRY(SwitchBody(state, selector).Parse());
    selector_scope.FreeLocalVars();
    return 0;
}

}  // namespace zarvel
