// Expands a template over named variables into a series of texts.
//
// An expression such as "page [01-10+3] size [k:small,large]" defines the variables, and every combination of their
// values takes the place of "[page]" and "[size]" in the template. A definition is one of
//
//     [1-9,20-50+10]   numbers, padded with zeros when the first is written so ("d:" may stand before them)
//     [r:1-9]          the same numbers, each range in a random order
//     [a:a-f,x]        characters
//     [k:red,green]    the items of a list
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace natives {

struct CURLRange {
    int from = 0;
    int to = 0;
    int step = 1;
    int width = 0;  // 0: no leading zeros
};

struct CURLVariable {
    enum class Kind { kDecimal, kRandom, kCharacter, kList };

    Kind kind = Kind::kDecimal;
    std::string name;
    std::vector<CURLRange> ranges;
    std::vector<std::string> items;  // of a list; its one range counts through them
};

class CURLGenerator {
public:
    // False for a bad expression, or when the generator holds one already.
    bool Parse(std::string_view expression);
    bool IsValid() const { return !variables_.empty(); }

    // The texts, with the first variable varying slowest and "&ln;" as a line feed. Nothing when the generator is not
    // valid, or when they would be too many or too long to hold.
    std::optional<std::vector<std::string>> Generate(std::string_view text_template) const;

private:
    std::vector<CURLVariable> variables_;
};

}  // namespace natives
