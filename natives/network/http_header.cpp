#include "natives/network/http_header.h"

#include <algorithm>
#include <charconv>

#include "foundation/numbers.h"
#include "foundation/string_parser.h"

namespace natives {
namespace {

using ZTools::UpperCased;
using ZTools::ZString;

constexpr std::string_view kProtocol = "HTTP/";
constexpr std::string_view kBlanks = " \t";
constexpr int kLineEndLength = 2;

}  // namespace

std::optional<int64_t> LeadingNumber(std::string_view text, int base) {
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    int64_t number = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), number, base).ec;
    if (error == std::errc::invalid_argument) return std::nullopt;
    if (error == std::errc::result_out_of_range) return text.starts_with('-') ? INT64_MIN : INT64_MAX;
    return number;
}

HttpHeader::HttpHeader(std::string text) : text_(std::move(text)) {
    const int start = UpperCased(text_).FindString(kProtocol);
    if (start < 0) return;
    ZTools::ZStringParser parser(text_.substr(start + kProtocol.size()));
    ZString name;
    ZString value;

    parser.ReadSpanIncluding("0123456789.", value);
    Store("HTTP-VERSION", value);
    parser.SkipIncluding(kBlanks);
    parser.ReadSpanIncluding("0123456789", value);
    Store("HTTP-RESULT", value);
    result_code_ = ZTools::SaturateToInt(LeadingNumber(value).value_or(0));
    parser.SkipExcluding("\r");
    parser.Skip(kLineEndLength);

    while (parser.ReadSpanExcluding(":\r", name) > 0) {
        parser.SkipIncluding(": \t");
        if (parser.AtEnd()) break;
        parser.ReadSpanExcluding("\r", value);
        Store(UpperCased(name), value);
        parser.Skip(kLineEndLength);
    }
    fields_["FIELD-COUNT"] = std::to_string(count_);
}

void HttpHeader::Store(std::string_view name, std::string_view value) {
    fields_[std::string(name)] = value;
    fields_[std::to_string(count_++)] = value;
}

std::optional<std::string_view> HttpHeader::Field(std::string_view name) const {
    const auto field = fields_.find(UpperCased(name).Str());
    if (field == fields_.end()) return std::nullopt;
    return field->second;
}

}  // namespace natives
