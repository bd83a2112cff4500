// printf into a string of either width, however long the result. Nothing when the format is refused.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>

namespace ZTools {

std::optional<std::string> PrintToString(const char* format, va_list arguments);

// %s and %c take char16_t; %S and %hs take UTF-8. %n is refused.
std::optional<std::u16string> PrintToString(const char16_t* format, va_list arguments);

}  // namespace ZTools
