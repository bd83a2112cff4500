// A script that says in its comments what it must do:
//
//   // expect: TEXT              the next line of output
//   // expect error: CODE        the text that holds the comment fails to compile or link so
//   // expect warning: CODE      that text draws this warning, among whatever others
//   // expect exception: CODE    the script ends with this exception
//   // expect garbage            the script leaves cycles for the collector
//   // ---                       on a line of its own, ends one text and starts the next
//
// The texts are compiled, linked and initialised in turn, as typed lines are, and main() is called at the end if there
// is one. The garbage is collected after every step; no handle may be lost then, nor be left when the runtime ends.
#pragma once

#include <string>
#include <vector>

#include "tests/runner/script_host.h"

namespace test {

class ScriptTest {
public:
    ScriptTest(std::string name, const std::string& source);

    // Runs the script in the current folder, which the import alias Library names too. Answers what went wrong, or an
    // empty text.
    std::string Run(const std::string& options) const;

private:
    struct Text {
        std::string source;
        ZILError error = 0;
        std::vector<int> warnings;
    };
    class Session;

    void ReadExpectation(const std::string& line);

    std::string name_;
    std::vector<Text> texts_;
    std::vector<std::string> output_;
    ZILError exception_ = 0;
    bool leaves_garbage_ = false;
};

}  // namespace test
