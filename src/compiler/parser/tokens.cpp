#include "compiler/parser/tokens.h"

#include "compiler/parser/guards.h"

namespace zarvel {
namespace {

ZILError p_skip_if(ZCLState& state) {
    do {
        ZCL_TRY(p_skip_block(state, Token::LeftParen));
        ZCL_TRY(p_skip_statement(state));
        if (!Accept(state, Token::Else)) return 0;
    } while (Accept(state, Token::If));
    return p_skip_statement(state);
}

ZILError p_skip_do(ZCLState& state) {
    ZCL_TRY(p_skip_statement(state));
    ZCL_TRY(Expect(state, Token::While));
    ZCL_TRY(p_skip_block(state, Token::LeftParen));
    return Expect(state, Token::Semicolon);
}

ZILError p_skip_clauses(ZCLState& state) {
    ZCL_TRY(p_skip_block(state, Token::LeftParen));
    ZCL_TRY(p_skip_block(state, Token::LeftBrace));
    while (PeekId(state) == Token::Clause && PeekId(state, 1) == Token::Identifier) {
        state.file->SetLocator(Locator(state) + 2);
        ZCL_TRY(p_skip_block(state, Token::LeftBrace));
    }
    return 0;
}

ZILError p_skip_simple_statement(ZCLState& state) {
    for (Token id = PeekId(state); id != Token::Semicolon; id = PeekId(state)) {
        if (id == Token::None || id == Token::RightBrace) break;
        if (id == Token::LeftBrace) {
            ZCL_TRY(p_skip_block(state, id));
        } else {
            state.file->Next();
        }
    }
    ZCL_TRY(ExpectSemicolon(state));
    const bool has_tag = PeekId(state) == Token::LeftBracket;
    return has_tag ? p_skip_block(state, Token::LeftBracket) : 0;
}

}  // namespace

bool Accept(ZCLState& state, Token id) {
    if (PeekId(state) != id) return false;
    state.file->Next();
    return true;
}

ZILError Expect(ZCLState& state, Token id) { return Accept(state, id) ? 0 : Unexpected(state); }

ZILError ExpectIdentifier(ZCLState& state, std::string& name) {
    return PeekId(state) == Token::Identifier ? ExpectName(state, name) : Unexpected(state);
}

ZILError ExpectName(ZCLState& state, std::string& name) {
    if (!IsTypeNameToken(PeekId(state))) return Unexpected(state);
    name = state.file->Next().text;
    return 0;
}

ZILError ExpectSemicolon(ZCLState& state) {
    if (Accept(state, Token::Semicolon)) return 0;
    return EmitError(state, state.file->AtEnd() ? ZCL_ERR_End_Of_File : ZCL_ERR_Missing_Semicolon);
}

ZILError Unexpected(ZCLState& state) {
    if (state.file->AtEnd()) return EmitError(state, ZCL_ERR_End_Of_File);
    return EmitError(state, state.file->Next().text, ZCL_ERR_Unexpected_Token);
}

ZILError Report(ZCLState& state, ZILError error) { return Report(state, {}, error); }

ZILError Report(ZCLState& state, std::string_view token, ZILError error) {
    return error ? EmitError(state, token, error) : 0;
}

ZILError ReportAt(ZCLState& state, int locator, ZILError error) {
    if (!error) return 0;
    state.file->SetLocator(locator);
    return EmitError(state, state.file->Next().text, error);
}

ZILError p_skip_block(ZCLState& state, Token opening) {
    ZCL_TRY(Expect(state, opening));
    const int end = state.file->Previous().group_end;
    if (end == 0) {
        while (!state.file->AtEnd()) state.file->Next();
        return Unexpected(state);
    }
    state.file->SetLocator(end);
    return 0;
}

ZILError p_skip_statement(ZCLState& state) {
    const Nesting nesting(state);
    ZCL_TRY(nesting.Check());
    if (PeekId(state) == Token::LeftBrace) return p_skip_block(state, Token::LeftBrace);
    if (Accept(state, Token::If)) return p_skip_if(state);
    if (Accept(state, Token::Do)) return p_skip_do(state);
    if (Accept(state, Token::Clause)) return p_skip_clauses(state);
    if (Accept(state, Token::For) || Accept(state, Token::While) || Accept(state, Token::Switch)) {
        ZCL_TRY(p_skip_block(state, Token::LeftParen));
        return p_skip_statement(state);
    }
    if (Accept(state, Token::Selftest)) {
        state.file->Next();
        return p_skip_block(state, Token::LeftBrace);
    }
    return p_skip_simple_statement(state);
}

}  // namespace zarvel
