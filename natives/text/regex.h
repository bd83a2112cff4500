// Perl-compatible regular expressions over byte strings. Positions and lengths are byte offsets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace natives {

// A match, or one of its captured pairs. It holds its own copies and does not refer back to the expression.
struct CRegexMatch {
    std::string text;
    int start = -1;                  // -1 for a group that took no part
    std::vector<CRegexMatch> pairs;  // the whole match again, then groups 1 to 9

    int Length() const { return static_cast<int>(text.size()); }
    int End() const { return start + Length(); }
    // The format with "$0" to "$9" replaced by the pairs, and "$$" by "$".
    std::string Format(std::string_view format) const;
};

// An expression that did not compile matches nothing, and nothing matches an empty text.
class CRegex {
public:
    CRegex() = default;
    // The option letters are i, m, s, x, U (ungreedy) and u (UTF-8); others are ignored.
    explicit CRegex(std::string_view expression, std::string_view letters = "ms");

    const std::string& Expression() const { return expression_; }
    bool IsValid() const { return pattern_ != nullptr; }
    // Why the expression did not compile.
    const std::optional<std::string>& Error() const { return error_; }

    // The match that begins at the start of the text.
    std::optional<CRegexMatch> MatchStart(std::string_view text) const;
    // The first match at or after `start`. Look-behind still sees what lies before it.
    std::optional<CRegexMatch> Search(std::string_view text, size_t start = 0) const;
    // Visits the matches from left to right, stepping one character past an empty one.
    void ForEachMatch(std::string_view text, const std::function<void(CRegexMatch)>& visit) const;

    std::vector<std::string> Split(std::string_view text, bool discard_empty) const;
    std::string Replace(std::string_view text, std::string_view format) const;

private:
    class Pattern;

    std::string expression_;
    std::optional<std::string> error_;
    std::shared_ptr<const Pattern> pattern_;
};

}  // namespace natives
