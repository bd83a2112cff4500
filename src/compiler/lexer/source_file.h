// A source text as a list of tokens, and the locator with which the parser walks it. The text is tokenised once, when
// it is opened; looking ahead, saving and restoring the locator and asking for a position all take constant time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/lexer/token.h"

struct ZCLOptions;

class ZCLFile {
public:
    // Tokenises the text. Answers 0, ZCL_ERR_Unexpected_Token or ZCL_ERR_Character_Value_Too_Large. After a failure
    // the last token read holds the offending characters and their position; OpenSource (diagnostics.h) reports them.
    int Open(std::string_view name, std::string_view text, std::string_view path, const ZCLOptions& options);

    // Releases the tokens. The name and the path stay.
    void Close();

    // The token at the locator, or that many tokens further on; an empty token with the id None beyond the end.
    // References to tokens stay valid until the file is closed.
    const ZCLToken& Peek(int ahead = 0) const { return At(locator_ + ahead); }
    // The token at the locator, which moves on unless it is at the end.
    const ZCLToken& Next() { return AtEnd() ? At(locator_) : At(locator_++); }
    // The token before the locator.
    const ZCLToken& Previous() const { return At(locator_ - 1); }
    const ZCLToken& At(int locator) const {
        return static_cast<size_t>(locator) < tokens_.size() ? tokens_[static_cast<size_t>(locator)] : kNoToken;
    }

    // Peek and Next for callers that pass errors upward: 0, or ZCL_ERR_End_Of_File with an empty text.
    int PeekToken(std::string& text, Token& id) const;
    int GetToken(std::string& text, Token& id);

    bool AtEnd() const { return static_cast<size_t>(locator_) >= tokens_.size(); }
    int GetLocator() const { return locator_; }
    void SetLocator(int locator) {
        if (locator >= 0) locator_ = locator;
    }

    // Where the last token read ends.
    ZCLPosition GetLineColumn() const;

    // The text ends inside a string or character literal, for which there is no token.
    bool EndsInsideLiteral() const { return ends_inside_literal_; }

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    // Kept by the import statement: the pass in which the file was last parsed, and whether its text was built from a
    // native type's declaration.
    int last_pass = 0;
    bool is_native = false;

private:
    static const ZCLToken kNoToken;

    std::string name_;
    std::string path_;
    std::vector<ZCLToken> tokens_;
    ZCLPosition end_of_text_;
    int locator_ = 0;
    bool ends_inside_literal_ = false;
};
