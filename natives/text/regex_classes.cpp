/*
 * Offers CRegex and CRegexMatch to scripts as the classes Regex and Match. Each member table pairs
 * a script declaration with the body that runs for it. The bodies of Regex wrap what CRegex finds
 * in Match objects, which own their text and so outlive both the expression and the searched
 * string. The Regex constructors replace the whole CRegex in the object, so an object can be given
 * a new expression.
 */
#include <algorithm>

#include "natives/text/regex.h"
#include "natives/text/text_classes.h"

namespace natives {
namespace {

using std::string_view;

constexpr const char* kTimeStamp = "04/17/12 14:16:54";
constexpr ZILError kEnumeratorFailed = -1;

// The array of sub-matches is a script object held from native code, so MarkHandles has to report
// it once it exists.
struct Match {
    ZILError MarkHandles(ZILState* state) const {
        return sub_matches ? NTLMarkHandle(state, sub_matches.Get()) : ZIL_No_Exception;
    }

    CRegexMatch found;
    ZILHandleRef sub_matches{};  // made when first asked for
};

// The first call builds the array and later calls answer the same one. For (\d+)-(\d+) on "10-25"
// it holds "10-25", "10" and "25", starting at 0, 0 and 3. These elements have no pairs of their
// own. A group that took no part has an empty text, with Start and End both -1.
ZILHandleRef SubMatches(Match& self, ZILState* state) {
    if (!self.sub_matches) {
        std::vector<Match> pairs;
        for (const CRegexMatch& pair : self.found.pairs) pairs.push_back({pair});
        self.sub_matches = ToScript(state, std::move(pairs));
    }
    return self.sub_matches;
}

const NativeMember kMatchMembers[] = {
    {"method string Format (const string format);",
     [](Match& self, string_view format) { return self.found.Format(format); }},
    {"accessor string Text ();", [](Match& self) { return self.found.text; }},
    {"accessor int Start ();", [](Match& self) { return self.found.start; }},
    {"accessor int End ();", [](Match& self) { return self.found.End(); }},
    {"accessor int Length ();", [](Match& self) { return self.found.Length(); }},
    {"accessor Match[] SubMatches ();", SubMatches},
};

std::optional<Match> MatchOrNull(std::optional<CRegexMatch> found) {
    if (!found) return std::nullopt;
    return Match{std::move(*found)};
}

// Only the match that PCRE2 prefers is tested, so the order of alternatives counts: on "ab", ab|a
// succeeds, while a|ab finds "a", ends at 1 and fails. An empty text fails too.
bool ExactMatch(CRegex& self, string_view text) {
    const std::optional<CRegexMatch> found = self.MatchStart(text);
    return found && found->End() == std::ssize(text);
}

// The text is cut only at its end, so that look-behind still sees what precedes the range and
// Start counts from the beginning of the whole text. In "foo bar baz", start 4 and length 3 search
// "foo bar" from 4, and \w+ finds "bar" at 4. The sum is made in size_t because two large ints
// could overflow; a length past the end is clipped by substr.
std::optional<Match> SearchRange(CRegex& self, string_view text, int start, int length) {
    if (start < 0 || length < 0 || start > std::ssize(text)) return std::nullopt;
    return MatchOrNull(self.Search(text.substr(0, static_cast<size_t>(start) + length), start));
}

std::vector<Match> SearchAll(CRegex& self, string_view text) {
    std::vector<Match> matches;
    self.ForEachMatch(text, [&](CRegexMatch found) { matches.push_back({std::move(found)}); });
    return matches;
}

// An empty format stands for "$0", the whole text of each match.
std::vector<std::string> SearchFormatted(CRegex& self, string_view text, string_view format) {
    std::vector<std::string> texts;
    self.ForEachMatch(text,
                      [&](const CRegexMatch& found) { texts.push_back(found.Format(format.empty() ? "$0" : format)); });
    return texts;
}

// The text is a copy, since the delegate may change the script's string.
void Enumerate(CRegex& self, ZILState* state, const std::string& text, const Delegate& fn, const ZILHandleRef& args) {
    // A call that gives no result, or gives an error, raises and so ends the walk: the delegate
    // does not see the remaining matches. The same args go to each call.
    self.ForEachMatch(text, [&](CRegexMatch found) {
        const ZILHandleRef result = fn.Try(Match{std::move(found)}, args);
        if (!result || NTLHandleToError(state, result.Get())) Raise(kEnumeratorFailed);
    });
}

// The delegate entry has no body, as it only declares the type that a later Search takes. Matches
// wants a match at the start of the text, AnyMatch and Search accept one anywhere, and ExactMatch
// wants the whole text. Two Search entries take the same parameters and differ only in answering
// one Match or an array.
const NativeMember kRegexMembers[] = {
    {"delegate Enumerator (Match match, var args);"},
    {"method Regex (const string expr);", [](CRegex& self, string_view expression) { self = CRegex(expression); }},
    {"method Regex (const string expr, const string flags);",
     [](CRegex& self, string_view expression, string_view flags) { self = CRegex(expression, flags); }},
    {"method string convertor ();", Method<&CRegex::Expression>},
    {"method int ExactMatch (const string text);", ExactMatch},
    {"method int AnyMatch (const string text);",
     [](CRegex& self, string_view text) { return self.Search(text).has_value(); }},
    {"method Match Matches(const string text);",
     [](CRegex& self, string_view text) { return MatchOrNull(self.MatchStart(text)); }},
    {"method Match Search (const string text);",
     [](CRegex& self, string_view text) { return MatchOrNull(self.Search(text)); }},
    {"method Match Search (const string text, const int start, const int length);", SearchRange},
    {"method Match[] Search (const string text);", SearchAll},
    {"method string[] Search (const string text, const string format);", SearchFormatted},
    {"method Search (const string text, Enumerator fn, var args);", Enumerate},
    {"method string[] Split (const string text, const int discard);", Method<&CRegex::Split>},
    {"method string Replace (const string text, const string replace);", Method<&CRegex::Replace>},
    {"accessor int Valid ();", Method<&CRegex::IsValid>},
    {"accessor string Error ();", Method<&CRegex::Error>},
};

}  // namespace

// The table has no constructor: Match objects come from the bodies of other members, such as
// Search and SubMatches.
const NativeClass kMatchClass({
    .name = "Match",
    .time_stamp = kTimeStamp,
    .description = "A native Match class for Zarvel.",
    .objects = MadeByBodies<Match>(),
    .members = kMatchMembers,
});

const NativeClass kRegexClass({
    .name = "Regex",
    .package = "Match",
    .time_stamp = kTimeStamp,
    .description = "Regular expressions by the PCRE project (Perl Compatible Regular Expressions), www.pcre.org.",
    .objects = Owned<CRegex>(),
    .members = kRegexMembers,
});

}  // namespace natives
