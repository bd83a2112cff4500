#include "compiler/lexer/scanner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "compiler/diagnostic_codes.h"

namespace zarvel {
namespace {

constexpr int kTabWidth = 4;
constexpr size_t kLongestOperator = 3;
constexpr int kNotADigit = 16;
constexpr std::string_view kRawOpening = "/\"";
constexpr std::string_view kRawClosing = "\"/";

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsSeparator(char c) { return IsOneOf(c, ":,."); }

int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return kNotADigit;
}

// The base that "0" followed by this letter introduces, or 0.
int PrefixBase(char letter) {
    switch (letter) {
        case 'b': return 2;
        case 'n': return 4;
        case 'o': return 8;
        case 'x': return 16;
        default: return 0;
    }
}

char Unescape(char letter) {
    switch (letter) {
        case 'a': return '\a';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        default: return letter;
    }
}

// The keyword, operator or punctuation that is spelled so, or None.
Token FindSpelling(std::string_view spelling) {
#define ZCL_SPELLING(name, text) {text, Token::name},
    static const std::unordered_map<std::string_view, Token> kSpellings = {ZCL_KEYWORDS(ZCL_SPELLING) ZCL_OPERATORS(
        ZCL_SPELLING) ZCL_KEYWORD_OPERATORS(ZCL_SPELLING) ZCL_PUNCTUATION(ZCL_SPELLING)};
#undef ZCL_SPELLING
    const auto found = kSpellings.find(spelling);
    return found == kSpellings.end() ? Token::None : found->second;
}

std::string WholeNumberText(double value) {
    char digits[320];  // The largest double has 309 of them.
    std::snprintf(digits, sizeof digits, "%.0f", value);
    return digits;
}

}  // namespace

std::string_view Scanner::Take(size_t count) {
    const std::string_view taken = text_.substr(next_, count);
    next_ += taken.size();
    return taken;
}

template <typename Predicate>
std::string_view Scanner::TakeWhile(Predicate belongs) {
    const std::string_view rest = Rest();
    return Take(static_cast<size_t>(std::find_if_not(rest.begin(), rest.end(), belongs) - rest.begin()));
}

double Scanner::TakeDigits(int base) {
    double value = 0;
    for (char digit : TakeWhile([base](char c) { return DigitValue(c) < base; })) {
        value = value * base + DigitValue(digit);
    }
    return value;
}

void Scanner::SkipPast(std::string_view terminator) {
    const size_t found = text_.find(terminator, next_);
    next_ = found == std::string_view::npos ? text_.size() : found + terminator.size();
}

bool Scanner::SkipBlanks() {
    for (;;) {
        TakeWhile(IsBlank);
        if (Char() == '#' || Rest().starts_with("//")) {
            SkipPast("\n");
        } else if (Rest().starts_with("/*")) {
            Take(2);
            SkipPast("*/");
        } else {
            return next_ < text_.size();
        }
    }
}

ZCLPosition Scanner::Position() {
    while (counted_ < next_) {
        const char c = text_[counted_++];
        if (c == '\r' || c == '\n') {
            const char partner = c == '\r' ? '\n' : '\r';
            if (counted_ < next_ && text_[counted_] == partner) ++counted_;
            position_ = {position_.line + 1, 1};
        } else if (c == '\t') {
            position_.column += kTabWidth - (position_.column - 1) % kTabWidth;
        } else {
            ++position_.column;
        }
    }
    return position_;
}

int Scanner::Read(ZCLToken& token) {
    const int error = ReadByFirstCharacter(token);
    token.end = Position();
    return error;
}

int Scanner::ReadByFirstCharacter(ZCLToken& token) {
    const char c = Char();
    if (c == '"' || Rest().starts_with(kRawOpening)) return ReadLiteral(token, '"');
    if (c == '\'') return ReadLiteral(token, '\'');

    if (IsLetter(c)) {
        ReadWord(token);
    } else if (IsOneOf(c, "+-*/%<=>!&|^~")) {
        ReadOperator(token);
    } else if (IsDigit(c) || (c == '.' && IsDigit(Char(1)))) {
        ReadNumber(token);
    } else {
        return ReadPunctuation(token, IsSeparator(c) ? TakeWhile(IsSeparator) : Take(1));
    }
    return 0;
}

void Scanner::ReadWord(ZCLToken& token) {
    token.text = TakeWhile([](char c) { return IsLetter(c) || IsDigit(c); });
    const Token keyword = FindSpelling(token.text);
    token.id = keyword == Token::None ? Token::Identifier : keyword;
}

// Every operator character is an operator by itself, so the search ends at one character at the latest.
void Scanner::ReadOperator(ZCLToken& token) {
    std::string_view spelling = Rest().substr(0, kLongestOperator);
    while ((token.id = FindSpelling(spelling)) == Token::None) spelling.remove_suffix(1);
    token.text = Take(spelling.size());
}

int Scanner::ReadPunctuation(ZCLToken& token, std::string_view characters) {
    token.text = characters;
    token.id = FindSpelling(characters);
    return token.id == Token::None ? ZCL_ERR_Unexpected_Token : 0;
}

void Scanner::ReadNumber(ZCLToken& token) {
    if (const int base = Char() == '0' ? PrefixBase(Char(1)) : 0) {
        Take(2);
        token.value = TakeDigits(base);
        token.text = WholeNumberText(token.value);
    } else {
        size_t digits = 0;
        while (IsDigit(Char(digits))) ++digits;
        const bool is_float = IsOneOf(Char(digits), ".eE");
        ReadFloat(token);
        if (is_float) return;
    }
    token.id = default_float_ ? Token::FloatLiteral : Token::IntLiteral;
    if (!default_float_) token.text = std::to_string(token.IntValue());
}

void Scanner::ReadFloat(ZCLToken& token) {
    const std::string_view rest = Rest();
    const std::from_chars_result result = std::from_chars(rest.data(), rest.data() + rest.size(), token.value);
    token.id = Token::FloatLiteral;
    token.text = Take(static_cast<size_t>(result.ptr - rest.data()));
    // from_chars does not say on which side of the range a number lies.
    if (result.ec == std::errc::result_out_of_range) token.value = std::strtod(token.text.c_str(), nullptr);
}

// Adjacent literals join into one token. Only strings have a raw form: between characters, "/" divides.
int Scanner::ReadLiteral(ZCLToken& token, char delimiter) {
    const bool is_string = delimiter == '"';
    token.id = is_string ? Token::StringLiteral : Token::CharLiteral;
    size_t end = next_;
    while (Char() == delimiter || (is_string && Rest().starts_with(kRawOpening))) {
        const int error = Char() == delimiter ? ReadEscapedPiece(token.text, delimiter) : ReadRawPiece(token.text);
        if (error) return error;
        end = next_;
        SkipBlanks();
    }
    next_ = end;
    return 0;
}

int Scanner::ReadRawPiece(std::string& text) {
    Take(kRawOpening.size());
    text += Take(Rest().find(kRawClosing));
    return Take(kRawClosing.size()).empty() ? ZCL_ERR_End_Of_File : 0;
}

int Scanner::ReadEscapedPiece(std::string& text, char delimiter) {
    Take(1);
    for (;;) {
        text += TakeWhile([delimiter](char c) { return c != delimiter && c != '\\'; });
        if (Char() != '\\') return Take(1).empty() ? ZCL_ERR_End_Of_File : 0;
        if (const int error = ReadEscape(text)) return error;
    }
}

int Scanner::ReadEscape(std::string& text) {
    const size_t start = next_;
    if (Take(2).size() < 2) return ZCL_ERR_End_Of_File;
    const char letter = text_[start + 1];
    if (letter != '0' && letter != 'x') {
        text += Unescape(letter);
        return 0;
    }
    const double code = TakeDigits(letter == 'x' ? 16 : 8);
    if (code > UCHAR_MAX) {
        text = text_.substr(start, next_ - start);
        return ZCL_ERR_Character_Value_Too_Large;
    }
    text += static_cast<char>(static_cast<unsigned char>(code));
    return 0;
}

}  // namespace zarvel
