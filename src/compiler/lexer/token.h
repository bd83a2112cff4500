// The tokens of Zarvel. Each is listed once; the enumeration and the lexer's tables derive from these lists.
#pragma once

#include <cstdint>
#include <string>

// clang-format off
#define ZCL_KEYWORDS(X) \
    X(Accessor, "accessor") X(Alias, "alias") X(And, "and") X(Array, "array") X(Break, "break") X(Case, "case") \
    X(Class, "class") X(Clause, "clause") X(Cofunction, "cofunction") X(Const, "const") X(Continue, "continue") \
    X(Convertor, "convertor") X(Default, "default") X(Delegate, "delegate") X(Do, "do") X(Else, "else") \
    X(Explicit, "explicit") X(Extern, "extern") X(False, "false") X(Float, "float") X(For, "for") \
    X(Function, "function") X(Goto, "goto") X(Hybrid, "hybrid") X(If, "if") X(Import, "import") \
    X(Interface, "interface") X(Int, "int") X(Method, "method") X(Native, "native") X(New, "new") X(Not, "not") \
    X(Null, "null") X(Option, "option") X(Or, "or") X(Return, "return") X(Sameref, "sameref") X(Strict, "strict") \
    X(String, "string") X(Switch, "switch") X(This, "this") X(Throw, "throw") X(True, "true") X(Typeof, "typeof") \
    X(Using, "using") X(Var, "var") X(Weak, "weak") X(While, "while") X(Yield, "yield") X(Brk, "__brk") \
    X(Rtchk, "__rtchk") X(Selftest, "__selftest")

#define ZCL_OPERATORS(X) \
    X(Plus, "+") X(Minus, "-") X(Star, "*") X(Slash, "/") X(Percent, "%") X(Equal, "==") X(Greater, ">") \
    X(GreaterEqual, ">=") X(Less, "<") X(LessEqual, "<=") X(NotEqual, "!=") X(BitAnd, "&") X(BitOr, "|") \
    X(BitXor, "^") X(BitNot, "~") X(ShiftLeft, "<<") X(ShiftRight, ">>") X(Assign, "=") X(PlusAssign, "+=") \
    X(MinusAssign, "-=") X(StarAssign, "*=") X(SlashAssign, "/=") X(PercentAssign, "%=") X(BitAndAssign, "&=") \
    X(BitOrAssign, "|=") X(BitXorAssign, "^=") X(ShiftLeftAssign, "<<=") X(ShiftRightAssign, ">>=") \
    X(Increment, "++") X(Decrement, "--")

// The symbolic spellings of three keywords.
#define ZCL_KEYWORD_OPERATORS(X) X(Not, "!") X(And, "&&") X(Or, "||")

#define ZCL_PUNCTUATION(X) \
    X(Colon, ":") X(Scope, "::") X(Comma, ",") X(Semicolon, ";") X(Dot, ".") X(Ellipsis, "...") X(LeftParen, "(") \
    X(RightParen, ")") X(LeftBrace, "{") X(RightBrace, "}") X(LeftBracket, "[") X(RightBracket, "]")

enum class Token : uint8_t {
    None,  // What is read beyond the end of the text.
#define ZCL_DECLARE_TOKEN(name, spelling) name,
    ZCL_KEYWORDS(ZCL_DECLARE_TOKEN)
    ZCL_OPERATORS(ZCL_DECLARE_TOKEN)
    ZCL_PUNCTUATION(ZCL_DECLARE_TOKEN)
#undef ZCL_DECLARE_TOKEN
    Identifier,
    IntLiteral,
    FloatLiteral,
    StringLiteral,
    CharLiteral,
};
// clang-format on

static_assert(static_cast<int>(Token::Selftest) == 52 && static_cast<int>(Token::Decrement) == 82 &&
              static_cast<int>(Token::RightBracket) == 94 && static_cast<int>(Token::CharLiteral) == 99);

// A place in a source text. Lines and columns count from 1.
struct ZCLPosition {
    int line = 1;
    int column = 1;
};

struct ZCLToken {
    // The number of a literal as an int: the fraction is dropped, and a value too large gives the largest int.
    int32_t IntValue() const { return value < INT32_MAX ? static_cast<int32_t>(value) : INT32_MAX; }

    Token id = Token::None;
    // A word or operator as written; an int literal's (saturated) value in decimal; a string or character literal
    // with its escapes resolved.
    std::string text;
    // The full value of a number literal, also of one that is too large for an int. Never negative.
    double value = 0;
    // Of an opening bracket: the locator behind the bracket that closes it, or 0 when none does.
    int group_end = 0;
    // The place just behind the token.
    ZCLPosition end;
};
