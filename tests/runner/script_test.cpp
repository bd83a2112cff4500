#include "tests/runner/script_test.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "compiler/zilcompiler.h"
#include "tests/runner/native_library.h"

namespace test {
namespace {

constexpr std::string_view kTextSeparator = "// ---";
constexpr std::string_view kExpectation = "// expect";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::ptrdiff_t CountLines(const std::string& text, const std::string& part) {
    const std::vector<std::string> lines = Lines(text);
    return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.find(part) != line.npos; });
}

std::optional<std::string> After(std::string_view prefix, const std::string& text) {
    return text.starts_with(prefix) ? std::optional(text.substr(prefix.size())) : std::nullopt;
}

}  // namespace

// One run of a test.
class ScriptTest::Session {
public:
    Session(const ScriptTest& test, const std::string& options) : test_(test), host_(options, RegisterNativeLibrary) {
        host_.ImportHost();
        host_.state()->log_garbage = ZILGarbageLog::All;
        ZCLAddImportPath(host_.state(), std::filesystem::current_path().c_str());
    }

    std::string Run() {
        bool built = false;
        for (const Text& text : test_.texts_) {
            built = Build(text);
            if (built && !exception_) FinishCall(ZILRun(host_.state()));
        }
        if (built && !exception_ && host_.HasFunction("main")) FinishCall(host_.Call());
        CheckOutput();
        CheckCode("exception", test_.exception_, exception_);
        CheckTeardown();
        return faults_.str();
    }

private:
    bool Build(const Text& text) {
        const ZILError error = host_.Build(text.source, test_.name_);
        const std::string log = host_.TakeLog();
        const std::streampos faults_before = faults_.tellp();
        const size_t first_line = text.source.find_first_not_of('\n') + 1;
        CheckCode("error in the text from line " + std::to_string(first_line), text.error, error);
        for (int code : text.warnings) {
            const std::string warning = "Warning " + std::to_string(code);
            const std::ptrdiff_t expected = std::count(text.warnings.begin(), text.warnings.end(), code);
            if (CountLines(log, warning) < expected) faults_ << warning << " is missing\n";
        }
        if (CountLines(log, "): FAIL in ")) faults_ << "a self test failed\n";
        if (faults_.tellp() != faults_before) faults_ << log;
        return !error;
    }

    void FinishCall(ZILError exception) {
        exception_ = exception;
        if (ZILCollectGarbage(host_.state()) > 0 && !test_.leaves_garbage_) {
            faults_ << "handles were lost:\n" << host_.TakeLog();
        }
    }

    void CheckCode(const std::string& what, ZILError expected, ZILError actual) {
        if (actual != expected) faults_ << what << ": expected " << expected << ", got " << actual << "\n";
    }

    void CheckOutput() {
        const std::vector<std::string>& expected = test_.output_;
        const std::vector<std::string> actual = Lines(host_.TakeOutput());
        const auto line = [](const std::vector<std::string>& lines, size_t index) {
            return index < lines.size() ? '"' + lines[index] + '"' : "nothing";
        };
        for (size_t index = 0; index < std::max(expected.size(), actual.size()); ++index) {
            if (line(expected, index) == line(actual, index)) continue;
            faults_ << "output line " << index + 1 << ": expected " << line(expected, index) << ", got "
                    << line(actual, index) << "\n";
            if (index >= std::min(expected.size(), actual.size())) break;
        }
    }

    void CheckTeardown() {
        host_.TakeLog();
        host_.Terminate();
        const std::string log = host_.TakeLog();
        if (CountLines(log, "Leaked handle") > CountLines(log, "Leaked handle 0,")) faults_ << "at teardown:\n" << log;
    }

    const ScriptTest& test_;
    ScriptHost host_;
    ZILError exception_ = 0;
    std::ostringstream faults_;
};

ScriptTest::ScriptTest(std::string name, const std::string& source) : name_(std::move(name)), texts_(1) {
    size_t line_count = 0;
    for (const std::string& line : Lines(source)) {
        ++line_count;
        if (line == kTextSeparator) {
            // Empty lines keep the positions in messages true to the file.
            texts_.emplace_back().source.assign(line_count, '\n');
        } else {
            texts_.back().source += line + "\n";
            ReadExpectation(line);
        }
    }
}

void ScriptTest::ReadExpectation(const std::string& line) {
    const size_t start = line.find(kExpectation);
    if (start == std::string::npos) return;
    const std::string rest = line.substr(start + kExpectation.size());
    if (const auto text = After(":", rest)) {
        output_.push_back(After(" ", *text).value_or(*text));
    } else if (const auto error = After(" error:", rest)) {
        texts_.back().error = std::stoi(*error);
    } else if (const auto warning = After(" warning:", rest)) {
        texts_.back().warnings.push_back(std::stoi(*warning));
    } else if (const auto exception = After(" exception:", rest)) {
        exception_ = std::stoi(*exception);
    } else if (After(" garbage", rest)) {
        leaves_garbage_ = true;
    } else {
        throw std::invalid_argument("unknown expectation: " + line);
    }
}

std::string ScriptTest::Run(const std::string& options) const {
    const bool expects_message = std::any_of(texts_.begin(), texts_.end(),
                                             [](const Text& text) { return text.error || !text.warnings.empty(); });
    if (output_.empty() && !exception_ && !expects_message) return "the script expects nothing\n";
    return Session(*this, options).Run();
}

}  // namespace test
