// The frame around a function's statements, and the functions that are made of function literals.
#include <cstdio>

#include "compiler/codegen/emit.h"
#include "compiler/codegen/init_tracking.h"
#include "compiler/model/declare.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/statements.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

ZILError BindFrame(ZCLState& state, const ZCLFunc& func, LocalVars& frame) {
    if (func.is_method) ZCL_TRY(Report(state, frame.BindThis(func.class_id)));
    for (auto argument = func.arguments.rbegin(); argument != func.arguments.rend(); ++argument) {
        // A literal may have its names from the delegate type, and cannot help what they hide.
        if (!func.is_anonymous) {
            const ZILError collision = CheckNameCollision(state, NameUse::Local, ScopeClass(state), argument->name);
            ZCL_TRY(Report(state, argument->name, collision));
        }
        ZCL_TRY(Report(state, frame.BindArgument(*argument)));
    }
    return 0;
}

ZILError p_statements_and_epilogue(ZCLState& state, const ZCLFunc& func) {
    if (func.is_constructor && CodeClass(state).hybrid_id != 0) ZCL_TRY(p_hybrid_init(state, func));
    if (PeekId(state) != Token::LeftBrace) return Unexpected(state);
    ZCL_TRY(p_block(state));
    if (state.statement.returned) return 0;

    ZCL_TRY(CheckMembersInitialized(state));
    if (func.is_cofunction) {
        cg_return_null(state);
    } else if (func.result.type.IsVoid()) {
        cg_return(state);
    } else {
        return EmitError(state, func.name, ZCL_ERR_No_Return_Value_In_All_Cases);
    }
    return 0;
}

ZILError p_function_pass(ZCLState& state, const ZCLFunc& func) {
    const FunctionScope scope(state, func);
    LocalVars frame(state);
    ZCL_TRY(BindFrame(state, func, frame));
    if (func.is_constructor) SetMemberInit(CodeClass(state), false);
    const ZILError error = p_statements_and_epilogue(state, func);
    if (func.is_constructor) SetMemberInit(CodeClass(state), true);
    return error;
}

// Adds the function that a literal stands for to the class, and names it in the code that makes the delegate.
ZILError DeclareLiteral(ZCLState& state, ZCLFunc& enclosing, const ZCLFunctionLiteral& literal, ZCLFunc*& func) {
    ZCLClass& owner = state.classes[enclosing.class_id];
    char name[sizeof "__anonymous_function_ffffffff"];
    std::snprintf(name, sizeof name, "__anonymous_function_%x", static_cast<unsigned>(owner.functions.Count()));
    ZCLFunc declaration;
    static_cast<ZCLSignature&>(declaration) = state.classes[literal.type].signature;
    declaration.name = name;
    declaration.is_method = literal.is_method;
    declaration.is_anonymous = true;
    declaration.optimize = state.CurrentOptions().optimize;
    ZCL_TRY(AddFunction(state, owner, declaration, func));
    enclosing.code[static_cast<size_t>(literal.position)] = literal.is_method ? func->index : func->handle;
    return 0;
}

ZILError p_argument_names(ZCLState& state, ZCLFunc& func) {
    for (ZCLVar& argument : func.arguments) {
        if (&argument != &func.arguments.front()) ZCL_TRY(Expect(state, Token::Comma));
        ZCL_TRY(ExpectIdentifier(state, argument.name));
    }
    return Expect(state, Token::RightParen);
}

ZILError p_anonymous_function(ZCLState& state, ZCLFunc& enclosing, const ZCLFunctionLiteral& literal) {
    const int locator = Locator(state);
    state.file->SetLocator(literal.locator);
    ZCLFunc* func = nullptr;
    ZCL_TRY(Report(state, DeclareLiteral(state, enclosing, literal, func)));
    if (Accept(state, Token::LeftParen)) ZCL_TRY(p_argument_names(state, *func));
    ZCL_TRY(p_function_body(state, *func));
    state.file->SetLocator(locator);
    return 0;
}

const ZCLFunctionLiteral& TakeGlobalLiteral(ZCLState& state) {
    state.undo.Remember(state.notes.next_function_literal);
    return InitFunc(state).function_literals[state.notes.next_function_literal++];
}

}  // namespace

ZILError p_function_body(ZCLState& state, ZCLFunc& func) {
    const Nesting nesting(state);
    ZCL_TRY(nesting.Check());
    BeginBody(state, func);
    ZCL_TRY(p_function_pass(state, func));
    for (const ZCLFunctionLiteral& literal : std::exchange(func.function_literals, {})) {
        ZCL_TRY(p_anonymous_function(state, func, literal));
    }
    return 0;
}

ZILError p_anonymous_functions(ZCLState& state) {
    ZCLFunc& init = InitFunc(state);
    // Both passes meet the literals in the same order, whichever files they stand in.
    while (state.notes.next_function_literal < init.function_literals.size()) {
        const ZCLFunctionLiteral& next = init.function_literals[state.notes.next_function_literal];
        if (next.file != state.file || next.locator >= Locator(state)) break;
        ZCL_TRY(p_anonymous_function(state, init, TakeGlobalLiteral(state)));
    }
    return 0;
}

void MakeStub(ZCLState& state, ZCLFunc& func) {
    const ZCLClass& owner = state.classes[func.class_id];
    if (!func.code.empty() || IsNativeClass(owner) || owner.family == kFamilyInterface) return;
    BeginBody(state, func);
    const FunctionScope scope(state, func);
    cg_return_null(state);
    func.is_stub = true;
}

ZILError StubFunctionLiterals(ZCLState& state, size_t count) {
    while (state.notes.next_function_literal < count) {
        ZCLFunc* func = nullptr;
        ZCL_TRY(DeclareLiteral(state, InitFunc(state), TakeGlobalLiteral(state), func));
        MakeStub(state, *func);
    }
    return 0;
}

}  // namespace zarvel
