// The steps that the readers of documents and of declaration strings share.
#pragma once

#include <string_view>

#include "foundation/string_parser.h"
#include "markup/errors.h"

namespace ZTools {

class ZMLScanner : public ZStringParser {
public:
    using ZStringParser::ZStringParser;

    void SkipSpace() { SkipIncluding(" \t\r\n"); }

    // Steps over token if the text continues with it.
    bool Accept(std::string_view token) {
        if (!StartsWith(token)) return false;
        Skip(static_cast<int>(token.size()));
        return true;
    }

    // The same after white space, and a syntax error when the token is not there.
    int Expect(std::string_view token) {
        SkipSpace();
        return Accept(token) ? kOk : kZMLSyntaxError;
    }

    bool AtQuote() const { return PeekChar() == '"' || PeekChar() == '\''; }

    // Reads a text in either kind of quotes, which must not be empty.
    int ReadQuoted(ZString& out) {
        const char quote = static_cast<char>(PeekChar());
        return AtQuote() && ReadBlock(quote, quote, out) > 0 ? kOk : kZMLSyntaxError;
    }
};

}  // namespace ZTools
