// Other programs as tests need them: run to their end, or kept running beside the test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {

// Polls a condition until it holds. False only after a wait so long that it never will.
bool Eventually(const std::function<bool()>& condition);

// A running program, killed when this object or the test's process ends.
class ChildProcess {
public:
    // Standard output and standard error go to `output_file` when one is named.
    explicit ChildProcess(const std::vector<std::string>& command, const std::string& output_file = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Id() const { return id_; }
    void Signal(int number);
    bool IsRunning();
    // The exit code, 128 + the number of a signal that ended it, or nothing if it does not end.
    std::optional<int> Wait();

private:
    int id_;
    std::optional<int> exit_code_;
};

struct Outcome {
    int exit_code;
    std::string output;  // standard output and standard error
};

Outcome RunProgram(const std::vector<std::string>& command);

}  // namespace test
