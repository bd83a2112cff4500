// The text of a script number: an int as "%d" writes it, a float as "%.15g" does.
#pragma once

#include <charconv>
#include <string_view>

#include "runtime/types.h"

namespace zarvel {

class NumberText {
public:
    explicit NumberText(ZILLong number) : length_(Write(number)) {}
    explicit NumberText(ZILFloat number) : length_(Write(number, std::chars_format::general, kFloatDigits)) {}

    std::string_view View() const { return {text_, length_}; }

private:
    static constexpr int kFloatDigits = 15;

    template <class... Arguments>
    size_t Write(Arguments... arguments) {
        return std::to_chars(text_, text_ + sizeof text_, arguments...).ptr - text_;
    }

    char text_[32];
    size_t length_;
};

}  // namespace zarvel
