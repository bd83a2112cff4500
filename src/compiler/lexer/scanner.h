// Cuts a source text into tokens, front to back, and keeps count of lines and columns.
#pragma once

#include <string_view>

#include "compiler/lexer/token.h"

namespace zarvel {

class Scanner {
public:
    // The text must outlive the scanner. With default_float, every number is a float literal.
    Scanner(std::string_view text, bool default_float) : text_(text), default_float_(default_float) {}

    // Passes over blanks and comments; false when nothing follows them.
    bool SkipBlanks();

    // Reads the token that starts here. Answers 0; ZCL_ERR_End_Of_File for a literal that is never closed; or a lexical
    // error, with the offending characters as the token's text.
    int Read(ZCLToken& token);

    // The place up to which the text has been read.
    ZCLPosition Position();

private:
    char Char(size_t ahead = 0) const { return next_ + ahead < text_.size() ? text_[next_ + ahead] : '\0'; }
    std::string_view Rest() const { return text_.substr(next_); }
    std::string_view Take(size_t count);
    template <typename Predicate>
    std::string_view TakeWhile(Predicate belongs);
    double TakeDigits(int base);
    void SkipPast(std::string_view terminator);

    int ReadByFirstCharacter(ZCLToken& token);
    void ReadWord(ZCLToken& token);
    void ReadOperator(ZCLToken& token);
    int ReadPunctuation(ZCLToken& token, std::string_view characters);
    void ReadNumber(ZCLToken& token);
    void ReadFloat(ZCLToken& token);
    int ReadLiteral(ZCLToken& token, char delimiter);
    int ReadRawPiece(std::string& text);
    int ReadEscapedPiece(std::string& text, char delimiter);
    int ReadEscape(std::string& text);

    std::string_view text_;
    bool default_float_;
    size_t next_ = 0;
    // The offset that position_ stands for. It trails next_, so that every character is counted once.
    size_t counted_ = 0;
    ZCLPosition position_;
};

}  // namespace zarvel
