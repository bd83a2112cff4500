// The header of an HTTP response, taken apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace natives {

// The number at the start of a text, after any blanks; the nearest limit when it is beyond 64 bits.
std::optional<int64_t> LeadingNumber(std::string_view text, int base = 10);

class HttpHeader {
public:
    HttpHeader() = default;
    // A text without "HTTP/" has no fields and the result code 0.
    explicit HttpHeader(std::string text);

    const std::string& Text() const { return text_; }
    int ResultCode() const { return result_code_; }

    // Besides the fields, by name in any case and by running number from "2", there are "HTTP-VERSION" or "0",
    // "HTTP-RESULT" or "1", and "FIELD-COUNT". Of two fields with one name the later holds.
    std::optional<std::string_view> Field(std::string_view name) const;

private:
    void Store(std::string_view name, std::string_view value);

    std::string text_;
    std::unordered_map<std::string, std::string> fields_;
    int count_ = 0;
    int result_code_ = 0;
};

}  // namespace natives
