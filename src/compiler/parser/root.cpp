// The file level of a text, and the self test.
#include "compiler/codegen/machine.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// Two flags are needed because a modifier may differ by what follows: "native" sets one flag on a
// class and another on an interface, while "extern" and "strict" pass the same one twice.
ZILError p_class_modifier(ZCLState& state, int of_class, int of_interface) {
    if (Accept(state, Token::Class)) return p_class(state, of_class);
    ZCL_TRY(Expect(state, Token::Interface));
    return p_interface(state, of_interface);
}

// A block that fails leaves no trace.
ZILError TryDeclarations(ZCLState& state) {
    // All three snapshots are taken before p_root changes anything. After a success none is used,
    // so the declarations of the block stay.
    const UndoLog::Savepoint savepoint = state.undo.Save();
    const CodeContext context = SaveCodeContext(state);
    const ZCLOptions options = state.CurrentOptions();
    const ZILError result = p_root(state);
    if (result) {
        state.CurrentOptions() = options;
        state.undo.RollBack(savepoint);
        RestoreCodeContext(state, context);
    }
    return result;
}

ZILError p_selftest(ZCLState& state) {
    ZILError expected = 0;
    ZCL_TRY(p_selftest_head(state, expected));
    const int block = Locator(state);
    // Keyed by the file and the position of the "{", so that the compile pass finds the result and
    // the literal count that the precompile pass stored for the same block.
    TextNotes::Selftest& first_pass = state.notes.selftests[{state.file, block}];
    if (state.miPass == kPassPrecompile) {
        first_pass.result = TryDeclarations(state);
        first_pass.function_literal_count = InitFunc(state).function_literals.size();
        return p_selftest_verdict(state, block, first_pass.result, expected);
    }
    // What the first pass has refused has not been declared, so there is nothing to compile.
    const ZILError result = first_pass.result ? first_pass.result : TryDeclarations(state);
    // The first pass counted these function literals even if the block failed there, so a failed
    // block still hands their number to StubFunctionLiterals.
    if (result) ZCL_TRY(Report(state, StubFunctionLiterals(state, first_pass.function_literal_count)));
    return p_selftest_verdict(state, block, result, expected);
}

}  // namespace

// Serves a whole file as well as a block in braces. It stops at limit, at the closing brace of a
// braced block or at the end of the file; a text that is at its end from the start is an error.
ZILError p_root(ZCLState& state, int limit, std::vector<int>* starts) {
    const Nesting nesting(state);
    ZCL_TRY(nesting.Check());
    if (state.file->AtEnd()) return Unexpected(state);
    const bool braced = Accept(state, Token::LeftBrace);
    while (Locator(state) < limit) {
        if (braced && Accept(state, Token::RightBrace)) break;
        // An end inside a literal does not stop the loop, so p_declaration still gets to see the
        // unfinished literal.
        if (state.file->AtEnd() && !state.file->EndsInsideLiteral()) break;
        // Noted before parsing, so a declaration that fails has its start in the list too.
        if (starts) starts->push_back(Locator(state));
        ZCL_TRY(p_declaration(state));
        if (state.miPass == kPassCompile) ZCL_TRY(p_anonymous_functions(state));
    }
    return 0;
}

ZILError p_declaration(ZCLState& state) {
    state.probes.clear();
    if (const int kind = AcceptFunctionKind(state)) return p_function(state, kind);
    if (Accept(state, Token::Class)) return p_class(state, 0);
    if (Accept(state, Token::Interface)) return p_interface(state, 0);
    if (Accept(state, Token::Native)) return p_class_modifier(state, kModifierNative, kModifierNativeInterface);
    if (Accept(state, Token::Extern)) return p_class_modifier(state, kModifierExtern, kModifierExtern);
    if (Accept(state, Token::Strict)) return p_class_modifier(state, kModifierStrict, kModifierStrict);
    if (Accept(state, Token::Alias)) return p_alias(state);
    if (Accept(state, Token::Delegate)) return p_delegate(state);
    if (Accept(state, Token::Import)) return p_import(state);
    if (Accept(state, Token::Option)) return p_option(state);
    if (Accept(state, Token::Using)) return p_using(state);
    if (Accept(state, Token::Selftest)) return p_selftest(state);
    // Text without a leading keyword is a global declaration. The first pass handles it, and the
    // compile pass just steps over it.
    return state.miPass == kPassPrecompile ? p_global_decl(state) : p_skip_statement(state);
}

ZILError p_selftest_head(ZCLState& state, ZILError& expected) {
    // Under default-float every number is a float.
    if (!Accept(state, Token::FloatLiteral)) ZCL_TRY(Expect(state, Token::IntLiteral));
    expected = state.file->Previous().IntValue();
    // The "{" is checked but left unread, because both callers take its position as the start of
    // the block.
    return PeekId(state) == Token::LeftBrace ? 0 : Unexpected(state);
}

ZILError p_selftest_verdict(ZCLState& state, int block, ZILError result, ZILError expected) {
    if (result) {
        // After an error the parser can be anywhere in the block. Going back to the "{" and
        // skipping from there lets parsing continue behind the block.
        state.file->SetLocator(block);
        ZCL_TRY(p_skip_block(state, Token::LeftBrace));
    }
    // The token in front of the "{" is the expected number, and the message gives the position of
    // its end.
    const ZCLPosition position = state.file->At(block - 1).end;
    state.messages.list.push_back("COMPILER SELF TEST " + std::to_string(result) + "(" + std::to_string(expected) +
                                  "): " + (result == expected ? "PASS" : "FAIL") + " in " + state.file->name() + " (" +
                                  std::to_string(position.line) + "," + std::to_string(position.column) + ")\n");
    // A FAIL is just a message. Result 0 with expected 0 passes, and so does any error code that
    // equals the expected one; compilation goes on in either case.
    return 0;
}

}  // namespace zarvel
