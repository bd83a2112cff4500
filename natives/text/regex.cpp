/*
 * Compiles an expression with PCRE2 and runs it over byte strings. A Pattern owns the compiled
 * code and one result block, and copies of a CRegex share it, so only one match may run on them at
 * a time. Match copies its results out of that block before it returns, which lets the next match
 * overwrite it. Split and Replace are built on ForEachMatch and keep the end of the last match to
 * find the text in between.
 */
#include "natives/text/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <new>

namespace natives {
namespace {

constexpr int kMaxPairs = 10;                     // a format names them by one digit
// PCRE2 takes this limit in KiB: 256 << 10 is 262,144 KiB, or 256 MiB. A match that needs more
// ends with a negative code, which Match reports as no match.
constexpr uint32_t kMaxBacktrackKiB = 256 << 10;  // the library's own default would take the whole machine

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

template <typename T>
Owned<T> Own(T* object, void (*release)(T*)) {
    // PCRE2 answers null when it cannot allocate. Throwing here lets later code use the pointer
    // without a test.
    if (!object) throw std::bad_alloc();
    return {object, release};
}

uint32_t OptionsOf(std::string_view letters) {
    uint32_t options = PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
    for (const char letter : letters) {
        switch (letter) {
            case 'i': options |= PCRE2_CASELESS; break;
            case 'm': options |= PCRE2_MULTILINE; break;
            case 's': options |= PCRE2_DOTALL; break;
            case 'x': options |= PCRE2_EXTENDED; break;
            case 'U': options |= PCRE2_UNGREEDY; break;
            case 'u': options |= PCRE2_UTF; break;
            default: break;
        }
    }
    return options;
}

std::string ErrorText(int code) {
    std::array<PCRE2_UCHAR, 256> text{};
    pcre2_get_error_message(code, text.data(), text.size());
    return reinterpret_cast<const char*>(text.data());
}

PCRE2_SPTR Bytes(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

// UTF-8 continuation bytes have the form 10xxxxxx: 0x82 passes, while the lead byte 0xE2 gives
// 0xC0 and does not.
bool ContinuesCharacter(char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

class CRegex::Pattern {
public:
    explicit Pattern(pcre2_code* code) : code_(Own(code, pcre2_code_free)) {
        pcre2_set_heap_limit(limits_.get(), kMaxBacktrackKiB);
    }

    std::optional<CRegexMatch> Match(std::string_view text, size_t start, uint32_t options) const {
        if (text.empty()) return std::nullopt;
        int pairs = pcre2_match(code_.get(), Bytes(text), text.size(), start, options, found_.get(), limits_.get());
        if (pairs < 0) return std::nullopt;
        // Otherwise the count is the highest group that took part, plus one: (a)|(b) gives 2 on
        // "a", and 3 on "b", where group 1 is unset.
        if (pairs == 0) pairs = kMaxPairs;  // there were more than fit

        CRegexMatch match = PairAt(text, 0);
        for (int i = 0; i < pairs; ++i) match.pairs.push_back(PairAt(text, i));
        return match;
    }

    size_t NextCharacter(std::string_view text, size_t position) const {
        uint32_t options = 0;
        // Asking the compiled code also catches UTF mode switched on inside the expression by
        // (*UTF). In that mode a three-byte character at 0 leads to 3; otherwise the answer is 1.
        pcre2_pattern_info(code_.get(), PCRE2_INFO_ALLOPTIONS, &options);
        do {
            ++position;
        } while ((options & PCRE2_UTF) && position < text.size() && ContinuesCharacter(text[position]));
        return position;
    }

private:
    CRegexMatch PairAt(std::string_view text, int index) const {
        const PCRE2_SIZE* edges = pcre2_get_ovector_pointer(found_.get()) + 2 * index;
        // A group that took no part is unset, and \K inside a lookaround can put the start behind
        // the end. Either way the result keeps its start of -1.
        if (edges[0] == PCRE2_UNSET || edges[0] > edges[1]) return {};
        return {std::string(text.substr(edges[0], edges[1] - edges[0])), static_cast<int>(edges[0]), {}};
    }

    Owned<pcre2_code> code_;
    Owned<pcre2_match_data> found_ = Own(pcre2_match_data_create(kMaxPairs, nullptr), pcre2_match_data_free);
    Owned<pcre2_match_context> limits_ = Own(pcre2_match_context_create(nullptr), pcre2_match_context_free);
};

// With "ab" as group 1, "$1-$$-$x" gives "ab-$-$x": a "$" before any other character is kept. Only
// one digit is read, and a number without a pair adds nothing.
std::string CRegexMatch::Format(std::string_view format) const {
    std::string result;
    for (size_t i = 0; i < format.size(); ++i) {
        const char next = format[i] == '$' && i + 1 < format.size() ? format[i + 1] : '\0';
        if (next >= '0' && next <= '9') {
            if (const size_t index = next - '0'; index < pairs.size()) result += pairs[index].text;
            ++i;
        } else {
            result += format[i];
            if (next == '$') ++i;
        }
    }
    return result;
}

// On return exactly one of pattern_ and error_ is set. The letter u also widens what counts as a
// line end for ^, $ and \R, from CR, LF and CRLF to all Unicode newlines.
CRegex::CRegex(std::string_view expression, std::string_view letters) : expression_(expression) {
    const uint32_t options = OptionsOf(letters);
    const bool unicode = options & PCRE2_UTF;
    const auto context = Own(pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    pcre2_set_newline(context.get(), unicode ? PCRE2_NEWLINE_ANY : PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(context.get(), unicode ? PCRE2_BSR_UNICODE : PCRE2_BSR_ANYCRLF);

    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(Bytes(expression_), expression_.size(), options, &error, &offset, context.get());
    if (code) {
        pattern_ = std::make_shared<Pattern>(code);
    } else {
        error_ = ErrorText(error);
    }
}

std::optional<CRegexMatch> CRegex::MatchStart(std::string_view text) const {
    return pattern_ ? pattern_->Match(text, 0, PCRE2_ANCHORED) : std::nullopt;
}

std::optional<CRegexMatch> CRegex::Search(std::string_view text, size_t start) const {
    return pattern_ ? pattern_->Match(text, start, 0) : std::nullopt;
}

void CRegex::ForEachMatch(std::string_view text, const std::function<void(CRegexMatch)>& visit) const {
    const std::shared_ptr<const Pattern> pattern = pattern_;  // a visitor may assign to this object
    if (!pattern) return;
    for (size_t position = 0; position < text.size();) {
        // The first search has checked the whole text's encoding; checking it for each match would be quadratic.
        std::optional<CRegexMatch> match = pattern->Match(text, position, position > 0 ? PCRE2_NO_UTF_CHECK : 0);
        if (!match || match->start < static_cast<int>(position)) return;
        // This must be worked out before the match is moved away. It lies beyond the old position,
        // so the loop ends: x* over "axb" is visited at 0 (empty), 1 ("x") and 2 (empty).
        position = match->text.empty() ? pattern->NextCharacter(text, match->start) : match->End();
        visit(std::move(*match));
    }
}

// Splitting ",a,,b" at "," gives "", "a", "" and "b", or just "a" and "b" when empty pieces are
// discarded. A separator at the very end adds no empty piece, but an empty text gives one unless
// discarded.
std::vector<std::string> CRegex::Split(std::string_view text, bool discard_empty) const {
    std::vector<std::string> pieces;
    if (!IsValid()) return pieces;
    size_t position = 0;
    ForEachMatch(text, [&](const CRegexMatch& match) {
        const std::string_view piece = text.substr(position, match.start - position);
        if (!piece.empty() || !discard_empty) pieces.emplace_back(piece);
        position = match.End();
    });
    if (position < text.size() || (text.empty() && !discard_empty)) pieces.emplace_back(text.substr(position));
    return pieces;
}

// Replacing \d+ in "a1b22" by "<$0>" gives "a<1>b<22>". Without a match, or with an invalid
// expression, the text comes back unchanged.
std::string CRegex::Replace(std::string_view text, std::string_view format) const {
    std::string result;
    size_t position = 0;
    ForEachMatch(text, [&](const CRegexMatch& match) {
        result += text.substr(position, match.start - position);
        result += match.Format(format);
        position = match.End();
    });
    result += text.substr(position);
    return result;
}

}  // namespace natives
