// Other programs, started without a shell.
#pragma once

#include <future>
#include <optional>
#include <string_view>

namespace platform {

// A child process. It keeps running when this object goes, and leaves no zombie when it ends.
class Process {
public:
    // Splits the command line at blanks, with double quotes grouping, and looks the program up in PATH.
    // The child inherits the three standard streams and no other descriptor. Nothing when it cannot start.
    static std::optional<Process> Start(std::string_view command_line);

    int Id() const { return id_; }
    // True once the process has ended. A negative time waits for as long as that takes.
    bool Wait(int milliseconds) const;
    // Nothing while the process runs; 128 + the signal's number when a signal ended it.
    std::optional<int> ExitCode() const;

private:
    explicit Process(int id);

    int id_;
    std::shared_future<int> exit_code_;
};

}  // namespace platform
