#include "compiler/options.h"

#include <algorithm>
#include <cstdlib>

#include "compiler/diagnostic_codes.h"

namespace {

constexpr int kHighestWarningLevel = 4;
constexpr int kHighestOptimizeLevel = 3;

std::string ResolveValueWord(std::string_view value) {
    if (value == "true" || value == "yes" || value == "on") return "1";
    if (value == "false" || value == "no" || value == "off") return "0";
    return std::string(value);
}

template <typename Field>
int SetNumber(Field& field, const std::string& value, int highest = 1) {
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 0);
    if (end == value.c_str() || number < 0 || number > highest) return ZCL_WARN_Invalid_Option_Value;
    field = static_cast<Field>(number);
    return 0;
}

int SetOptimize(ZCLOptions& options, const std::string& value) {
    if (const int error = SetNumber(options.optimize, value, kHighestOptimizeLevel)) return error;
    if (options.optimize == kHighestOptimizeLevel) options.stack_locals = true;
    return 0;
}

int SetFileExtension(ZCLOptions& options, const std::string& value) {
    const auto is_allowed = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!std::all_of(value.begin(), value.end(), is_allowed)) return ZCL_WARN_Invalid_Option_Value;
    options.file_extension = value;
    return 0;
}

int SetErrorFormat(ZCLOptions& options, const std::string& value) {
    if (value != "default" && value != "ms") return ZCL_WARN_Invalid_Option_Value;
    options.error_format = value == "ms" ? ZCLErrorFormat::Ms : ZCLErrorFormat::Default;
    return 0;
}

}  // namespace

int ZCLOptions::Parse(std::string_view item, const Fallback& fallback) {
    const size_t equals = item.find('=');
    const std::string name(zarvel::TrimBlanks(item.substr(0, equals)));
    const std::string value =
        equals == std::string_view::npos ? "" : ResolveValueWord(zarvel::TrimBlanks(item.substr(equals + 1)));

    if (name == "verbose") return SetNumber(verbose, value);
    if (name == "warning-level") return SetNumber(warning_level, value, kHighestWarningLevel);
    if (name == "stack-locals") return SetNumber(stack_locals, value);
    if (name == "optimize") return SetOptimize(*this, value);
    if (name == "use-rtchk") return SetNumber(use_rtchk, value);
    if (name == "file-ext") return SetFileExtension(*this, value);
    if (name == "file-import") return SetNumber(file_import, value);
    if (name == "error-format") return SetErrorFormat(*this, value);
    if (name == "default-float") return SetNumber(default_float, value);
    return fallback(name, value);
}

int ZCLOptions::ParseList(std::string_view list, const Fallback& fallback) {
    for (std::string_view item : zarvel::SplitList(list, zarvel::kOptionSeparators)) {
        if (const int error = Parse(item, fallback)) return error;
    }
    return 0;
}

namespace zarvel {

std::string_view TrimBlanks(std::string_view text) {
    const auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitList(std::string_view list, std::string_view separators) {
    std::vector<std::string_view> parts;
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find_first_of(separators, start), list.size());
        const std::string_view part = TrimBlanks(list.substr(start, end - start));
        if (!part.empty()) parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

}  // namespace zarvel
