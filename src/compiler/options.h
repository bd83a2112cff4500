// The compiler's options, and the reading of "name = value" items into them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ZCLErrorFormat { Default = 1, Ms = 2 };

struct ZCLOptions {
    // Is given the name and value of an option that the compiler does not know, and answers as Parse does.
    using Fallback = std::function<int(const std::string& name, const std::string& value)>;

    // Applies one item. Answers 0, ZCL_WARN_Invalid_Option_Value (nothing has changed), or the fallback's answer.
    int Parse(std::string_view item, const Fallback& fallback);

    // Applies the items of a list up to the first that fails, and answers that one's code.
    int ParseList(std::string_view list, const Fallback& fallback);

    bool verbose = false;
    int warning_level = 3;
    // Locals live on the stack; otherwise in registers, while those last.
    bool stack_locals = true;
    int optimize = 3;
    bool use_rtchk = true;
    bool file_import = true;
    bool default_float = false;
    ZCLErrorFormat error_format = ZCLErrorFormat::Default;
    std::string file_extension = "zc";
    // The type ids of the classes named in using statements.
    std::vector<int> using_list;
};

namespace zarvel {

// The text without the characters of code 32 or less at either end.
std::string_view TrimBlanks(std::string_view text);

// The trimmed, non-empty parts of a text between any of the separators.
std::vector<std::string_view> SplitList(std::string_view list, std::string_view separators);

// What separates the items of an option list.
inline constexpr std::string_view kOptionSeparators = ",;";

}  // namespace zarvel
