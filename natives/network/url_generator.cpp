#include "natives/network/url_generator.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "foundation/string_parser.h"

namespace natives {
namespace {

using ZTools::ZError;
using ZTools::ZString;
using ZTools::ZStringParser;
using Kind = CURLVariable::Kind;

constexpr size_t kMaxVariables = 26;
constexpr size_t kMaxRanges = 16;
// A few characters can ask for more texts than any machine holds.
constexpr int64_t kMaxTexts = 1 << 22;
constexpr int64_t kMaxTotalLength = 1 << 28;

constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
constexpr std::string_view kDigits = "0123456789";

void Require(bool condition) {
    if (!condition) throw ZError(ZTools::kErrIllegalParameter);
}

bool Accept(ZStringParser& parser, char c) {
    if (parser.PeekChar() != c) return false;
    parser.Skip(1);
    return true;
}

int ReadNumber(ZStringParser& parser) {
    ZString digits;
    parser.ReadSpanIncluding(kDigits, digits);
    int number = 0;
    Require(std::from_chars(digits.begin(), digits.end(), number).ec == std::errc());
    return number;
}

int ReadCharacter(ZStringParser& parser) {
    Require(!parser.AtEnd());
    const auto code = static_cast<unsigned char>(parser.PeekChar());
    parser.Skip(1);
    return code;
}

CURLRange ReadRange(ZStringParser& parser, int (*read_bound)(ZStringParser&)) {
    const int start = parser.GetPosition();
    CURLRange range;
    range.from = range.to = read_bound(parser);
    if (parser.CharAt(start) == '0') range.width = parser.GetPosition() - start;
    if (Accept(parser, '-')) {
        range.to = read_bound(parser);
        if (Accept(parser, '+')) range.step = ReadNumber(parser);
    }
    Require(range.to >= range.from && range.step >= 1);
    return range;
}

void ReadRanges(ZStringParser& parser, CURLVariable& variable) {
    do {
        Require(variable.ranges.size() < kMaxRanges);
        variable.ranges.push_back(ReadRange(parser, variable.kind == Kind::kCharacter ? ReadCharacter : ReadNumber));
    } while (Accept(parser, ','));
    Require(parser.AtEnd());
}

void ReadItems(ZStringParser& parser, CURLVariable& variable) {
    do {
        ZString item;
        parser.ReadSpanExcluding(",", item);
        variable.items.push_back(item.Str());
    } while (Accept(parser, ','));
    variable.ranges.push_back({.to = static_cast<int>(variable.items.size()) - 1});
}

Kind ReadKind(ZStringParser& parser) {
    const int letter = ZTools::LowerCased(parser.Remainder().substr(0, 1))[0];
    if (parser.CharAt(1) != ':') return Kind::kDecimal;
    parser.Skip(2);
    if (letter == 'r') return Kind::kRandom;
    if (letter == 'a') return Kind::kCharacter;
    if (letter == 'k') return Kind::kList;
    Require(letter == 'd' || (letter >= '0' && letter <= '9'));
    return Kind::kDecimal;
}

CURLVariable ReadVariable(ZStringParser& parser) {
    ZString name;
    parser.SkipIncluding(" ");
    parser.ReadSpanExcluding(" [", name);
    Require(!name.IsEmpty() && name.ContainsOnly(kNameCharacters));

    ZString values;
    Require(parser.ReadBlock('[', ']', values) > 0);
    values.Trim();
    parser.SkipIncluding(" ,;");

    ZStringParser value_parser(values);
    CURLVariable variable{ReadKind(value_parser), name.Str(), {}, {}};
    (variable.kind == Kind::kList ? ReadItems : ReadRanges)(value_parser, variable);
    return variable;
}

int64_t CountValues(const CURLVariable& variable) {
    int64_t count = 0;
    for (const CURLRange& range : variable.ranges) count += int64_t{range.to - range.from} / range.step + 1;
    return count;
}

// The values of one pass over a range.
std::vector<int> ValuesOf(const CURLRange& range, Kind kind) {
    std::vector<int> values;
    for (int64_t value = range.from; value <= range.to; value += range.step) {
        values.push_back(static_cast<int>(value));
        if (kind == Kind::kRandom) std::swap(values.back(), values[std::rand() % values.size()]);
    }
    return values;
}

std::string TextOf(int value, const CURLVariable& variable, const CURLRange& range) {
    if (variable.kind == Kind::kList) return variable.items[value];
    if (variable.kind == Kind::kCharacter) return {static_cast<char>(value)};
    return ZTools::Formatted("%0*d", range.width, value).Str();
}

class Expansion {
public:
    explicit Expansion(const std::vector<CURLVariable>& variables) : variables_(variables) {}

    void Expand(const std::string& text, size_t depth) {
        if (depth == variables_.size()) {
            texts.push_back(text);
            total_length_ += std::ssize(text);
            return;
        }
        const CURLVariable& variable = variables_[depth];
        const std::string placeholder = "[" + variable.name + "]";
        for (const CURLRange& range : variable.ranges) {
            for (const int value : ValuesOf(range, variable.kind)) {
                Expand(Substitute(text, placeholder, TextOf(value, variable, range)), depth + 1);
            }
        }
    }

    std::string Substitute(std::string_view text, std::string_view placeholder, std::string_view value) const {
        std::string result;
        for (size_t at; (at = text.find(placeholder)) != text.npos; text.remove_prefix(at + placeholder.size())) {
            result.append(text, 0, at).append(value);
            RequireRoomFor(result);
        }
        RequireRoomFor(result.append(text));
        return result;
    }

    std::vector<std::string> texts;

private:
    void RequireRoomFor(const std::string& text) const { Require(total_length_ + std::ssize(text) <= kMaxTotalLength); }

    const std::vector<CURLVariable>& variables_;
    int64_t total_length_ = 0;
};

}  // namespace

bool CURLGenerator::Parse(std::string_view expression) {
    if (IsValid()) return false;
    ZTools::CatchError([&] {
        std::vector<CURLVariable> variables;
        ZStringParser parser(expression);
        do {
            Require(variables.size() < kMaxVariables);
            variables.push_back(ReadVariable(parser));
        } while (!parser.AtEnd());
        variables_ = std::move(variables);
    });
    return IsValid();
}

std::optional<std::vector<std::string>> CURLGenerator::Generate(std::string_view text_template) const {
    if (!IsValid()) return std::nullopt;
    int64_t count = 1;
    for (const CURLVariable& variable : variables_) {
        count *= CountValues(variable);
        if (count > kMaxTexts) return std::nullopt;
    }

    Expansion expansion(variables_);
    const auto expand = [&] { expansion.Expand(expansion.Substitute(text_template, "&ln;", "\n"), 0); };
    if (ZTools::CatchError(expand) != ZTools::kOk) return std::nullopt;
    return std::move(expansion.texts);
}

}  // namespace natives
