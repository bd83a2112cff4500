// Reading, testing and skipping the tokens of the current file.
//
// From here on up an error is reported where it is found, and callers only pass its code on.
#pragma once

#include <string>
#include <string_view>

#include "compiler/state.h"

namespace zarvel {

inline bool IsAssignmentOperator(Token id) { return id >= Token::Assign && id <= Token::ShiftRightAssign; }
inline bool IsCompoundArithmeticAssign(Token id) { return id >= Token::PlusAssign && id <= Token::PercentAssign; }
inline bool IsIncrementOrDecrement(Token id) { return id == Token::Increment || id == Token::Decrement; }
inline bool IsPostfixToken(Token id) { return id == Token::LeftBracket || id == Token::LeftParen || id == Token::Dot; }

inline bool IsOperatorToken(Token id) {
    return id == Token::And || id == Token::Not || id == Token::Or || id == Token::Dot ||
           (id >= Token::Plus && id <= Token::ShiftRightAssign);
}

// Two built-in classes have keywords for names.
inline bool IsTypeNameToken(Token id) { return id == Token::Identifier || id == Token::String || id == Token::Array; }

inline Token PeekId(const ZCLState& state, int ahead = 0) { return state.file->Peek(ahead).id; }
inline int Locator(const ZCLState& state) { return state.file->GetLocator(); }

// Reads the next token if it is this one.
bool Accept(ZCLState& state, Token id);

// Read the next token, which must be this one; an identifier; an identifier, "string" or "array".
ZILError Expect(ZCLState& state, Token id);
ZILError ExpectIdentifier(ZCLState& state, std::string& name);
ZILError ExpectName(ZCLState& state, std::string& name);

// The same for the ";" that ends a statement.
ZILError ExpectSemicolon(ZCLState& state);

// Reads the next token and reports it, or the end of the text.
ZILError Unexpected(ZCLState& state);

// Report an error that a generator or a look-up has answered, if there is one: with a token's text, or at a token.
ZILError Report(ZCLState& state, ZILError error);
ZILError Report(ZCLState& state, std::string_view token, ZILError error);
ZILError ReportAt(ZCLState& state, int locator, ZILError error);

// Items separated by commas, and the bracket that closes them. There may be none.
template <class ParseItem>
ZILError p_list(ZCLState& state, Token closing, ParseItem parse_item) {
    if (Accept(state, closing)) return 0;
    do {
        ZCL_TRY(parse_item());
    } while (Accept(state, Token::Comma));
    return Expect(state, closing);
}

// Skip a bracket of this kind and all up to its partner, and a statement or declaration.
ZILError p_skip_block(ZCLState& state, Token opening);
ZILError p_skip_statement(ZCLState& state);

}  // namespace zarvel
