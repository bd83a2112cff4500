#include "markup/value_parsers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "foundation/color.h"
#include "foundation/numbers.h"
#include "foundation/string_list.h"

namespace ZTools {
namespace {

constexpr double kPercent = 0.01;
constexpr char kNumberSpace[] = " \t\n\v\f\r";

// The run that a decimal number could be made of. strtod would also take "inf", "nan" and hexadecimal.
ZString DecimalPrefix(const ZString& text) {
    const int start = text.SpanIncluding(kNumberSpace);
    return text.SubString(start, text.SpanIncluding("+-.0123456789eE", start));
}

// Cuts at the first Count - 1 commas; further ones stay in the last item.
template <size_t Count>
std::optional<std::array<ZString, Count>> SplitItems(const ZString& text) {
    std::array<ZString, Count> items;
    int start = 0;
    for (size_t i = 0; i + 1 < Count; ++i) {
        const int comma = text.FindChar(',', start);
        if (comma < 0) return std::nullopt;
        items[i] = text.SubString(start, comma - start);
        start = comma + 1;
    }
    items.back() = text.SubString(start);
    return items;
}

// The trimmed items between commas. A comma at the very end starts no further item.
std::vector<ZString> SplitList(const ZString& text) {
    std::vector<ZString> items;
    for (int start = 0; start < text.GetLength();) {
        const int length = text.SpanExcluding(",", start);
        items.push_back(text.SubString(start, length));
        items.back().Trim();
        start += length + 1;
    }
    return items;
}

template <typename Number>
int ParsePair(const ZString& text, Number (*parse)(const ZString&), Number& first, Number& second) {
    first = second = 0;
    const auto items = SplitItems<2>(text);
    if (!items) return kZMLIllegalValue;
    first = parse((*items)[0]);
    second = parse((*items)[1]);
    return kOk;
}

bool RemovePrefix(ZString& text, std::string_view prefix) {
    const int length = static_cast<int>(prefix.size());
    if (text.CompareNoCaseN(prefix, length) != 0) return false;
    text.Remove(0, length);
    return true;
}

int ParseHexColor(const ZString& digits, ZColor& out) {
    if (digits.ContainsOnly(kNumberSpace)) return kOk;
    char* end = nullptr;
    const auto number = static_cast<uint32_t>(std::strtoull(digits.CStr(), &end, 16));
    if (end == digits.CStr()) return kZMLIllegalValue;
    const auto channel = [number](int shift) { return static_cast<int>(number >> shift & 0xFF); };
    out.SetRGB(channel(16), channel(8), channel(0));
    return kOk;
}

float ParsePercent(const ZString& text) { return static_cast<float>(ParseFloatValue(text) * kPercent); }

ZColor YuvColor(float y, float u, float v) {
    const ZFloatColor rgb = YuvToRgb(std::clamp(y, 0.0f, 1.0f), std::clamp(u, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f));
    const auto channel = [](float level) { return static_cast<int>(level * ZColor::kMaxChannel); };
    return {channel(rgb.r), channel(rgb.g), channel(rgb.b)};
}

int ApplyFlag(const ZString& item, std::span<const ZMLNamedValue> table, unsigned& bits) {
    const int name_length = item.SpanExcluding("=");
    bool set = true;
    if (name_length < item.GetLength()) ZML_TRY(ParseBoolValue(item.SubString(name_length + 1), set));
    int flag = 0;
    ZML_TRY(ParseEnumValue(item.SubString(0, name_length), table, flag));
    const auto mask = static_cast<unsigned>(flag);
    bits = set ? bits | mask : bits & ~mask;
    return kOk;
}

}  // namespace

ZString MakeTrimmedString(const char* text) {
    ZString trimmed(text);
    trimmed.Trim();
    return trimmed;
}

int ParseIntValue(const ZString& text) { return SaturateToInt(std::strtoll(text.CStr(), nullptr, 10)); }

double ParseFloatValue(const ZString& text) { return std::strtod(DecimalPrefix(text).CStr(), nullptr); }

bool StartsWithNumber(const ZString& text) {
    const ZString prefix = DecimalPrefix(text);
    char* end = nullptr;
    std::strtod(prefix.CStr(), &end);
    return end != prefix.CStr();
}

int ParseBoolValue(const ZString& text, bool& out) {
    static constexpr ZMLNamedValue kWords[] = {{"true", 1}, {"yes", 1}, {"false", 0}, {"no", 0}};
    int value = 0;
    ZML_TRY(ParseEnumValue(text, kWords, value));
    out = value != 0;
    return kOk;
}

int ParseIntPairValue(const ZString& text, int& first, int& second) {
    return ParsePair(text, ParseIntValue, first, second);
}

int ParseSizeValue(const ZString& text, int& width, int& height) { return ParseIntPairValue(text, width, height); }

int ParseFloatPairValue(const ZString& text, double& first, double& second) {
    return ParsePair(text, ParseFloatValue, first, second);
}

int ParseColorValue(const ZString& text, ZColor& out) {
    out.SetRGB(0, 0, 0);
    ZString rest = text;
    if (RemovePrefix(rest, "#")) return ParseHexColor(rest, out);

    const bool is_hsl = RemovePrefix(rest, "hsl:");
    const bool is_yuv = !is_hsl && RemovePrefix(rest, "yuv:");
    if (!is_hsl && !is_yuv) RemovePrefix(rest, "rgb:");
    const auto items = SplitItems<3>(rest);
    if (!items) return kZMLIllegalValue;

    const auto& [first, second, third] = *items;
    if (is_hsl) {
        out.SetHSL(static_cast<float>(ParseFloatValue(first)), ParsePercent(second), ParsePercent(third));
    } else if (is_yuv) {
        out = YuvColor(ParsePercent(first), ParsePercent(second), ParsePercent(third));
    } else {
        out.SetRGB(ParseIntValue(first), ParseIntValue(second), ParseIntValue(third));
    }
    return kOk;
}

ZFloatColor YuvToRgb(float y, float u, float v) {
    const auto level = [](double value) { return value > 0 ? static_cast<float>(std::min(value, 1.0)) : 0.0f; };
    return {level(y + 1.1402509 * v), level(y - 0.39466 * u - 0.5806 * v), level(y + 2.0283976 * u), 1.0f};
}

int ParseFlagsValue(const ZString& text, std::span<const ZMLNamedValue> table, unsigned& bits) {
    if (table.empty()) return kOk;
    for (const ZString& item : SplitList(text)) ZML_TRY(ApplyFlag(item, table, bits));
    return kOk;
}

int ParseEnumValue(const ZString& text, std::span<const ZMLNamedValue> table, int& out) {
    out = 0;
    for (const ZMLNamedValue& row : table) {
        if (text.CompareNoCase(row.name) != 0) continue;
        out = row.value;
        return kOk;
    }
    return kZMLIllegalValue;
}

int ParseStringListValue(const ZString& text, ZStringList& out) {
    for (const ZString& item : SplitList(text)) out.Add(item);
    if (text.LastChar() == ',') out.Add("");
    return kOk;
}

}  // namespace ZTools
