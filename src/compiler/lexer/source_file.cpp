#include "compiler/lexer/source_file.h"

#include <algorithm>

#include "compiler/diagnostic_codes.h"
#include "compiler/lexer/scanner.h"
#include "compiler/options.h"

namespace {

void MatchBrackets(std::vector<ZCLToken>& tokens, Token opening, Token closing) {
    std::vector<ZCLToken*> open;
    int locator = 0;
    for (ZCLToken& token : tokens) {
        ++locator;
        if (token.id == opening) {
            open.push_back(&token);
        } else if (token.id == closing && !open.empty()) {
            open.back()->group_end = locator;
            open.pop_back();
        }
    }
}

}  // namespace

const ZCLToken ZCLFile::kNoToken;

int ZCLFile::Open(std::string_view name, std::string_view text, std::string_view path, const ZCLOptions& options) {
    Close();
    name_ = name;
    path_ = path;

    zarvel::Scanner scanner(text, options.default_float);
    while (scanner.SkipBlanks()) {
        ZCLToken token;
        const int error = scanner.Read(token);
        if (error == ZCL_ERR_End_Of_File) {
            ends_inside_literal_ = true;
            break;
        }
        tokens_.push_back(std::move(token));
        if (error) {
            locator_ = static_cast<int>(tokens_.size());
            return error;
        }
    }
    end_of_text_ = scanner.Position();
    MatchBrackets(tokens_, Token::LeftParen, Token::RightParen);
    MatchBrackets(tokens_, Token::LeftBrace, Token::RightBrace);
    MatchBrackets(tokens_, Token::LeftBracket, Token::RightBracket);
    return 0;
}

void ZCLFile::Close() {
    tokens_ = std::vector<ZCLToken>();
    end_of_text_ = {};
    locator_ = 0;
    ends_inside_literal_ = false;
}

int ZCLFile::PeekToken(std::string& text, Token& id) const {
    text = Peek().text;
    id = Peek().id;
    return AtEnd() ? ZCL_ERR_End_Of_File : 0;
}

int ZCLFile::GetToken(std::string& text, Token& id) {
    const int error = PeekToken(text, id);
    Next();
    return error;
}

ZCLPosition ZCLFile::GetLineColumn() const {
    const auto last_read = static_cast<size_t>(std::max(locator_ - 1, 0));
    return last_read < tokens_.size() ? tokens_[last_read].end : end_of_text_;
}
