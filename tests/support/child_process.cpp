/*
 * Starts programs with fork and exec, and polls for their end so that no wait is open-ended.
 * IsRunning reaps the child and stores its exit code; signalling, waiting and destruction all rely
 * on that stored code. RunProgram adds a temporary folder to catch the output of a command that
 * runs to its end.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_folder.h"

namespace test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 60s;
constexpr auto kPollInterval = 5ms;
constexpr int kNotStarted = 127;
constexpr int kEndedBySignal = 128;

}  // namespace

bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& output_file) {
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    // execvp finds the end of the list by this null pointer, hence the one extra place reserved.
    arguments.push_back(nullptr);

    id_ = fork();
    if (id_ < 0) throw std::runtime_error("cannot start " + command[0]);
    if (id_ > 0) return;

    prctl(PR_SET_PDEATHSIG, SIGTERM);
    signal(SIGINT, SIG_DFL);  // a shell has it ignored by what it runs in the background
    if (!output_file.empty()) {
        const int file = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(file, STDOUT_FILENO);
        dup2(file, STDERR_FILENO);
    }
    execvp(arguments[0], arguments.data());
    // Reached only when execvp fails. Unlike exit, _exit runs none of the exit handlers copied
    // from the test's process.
    _exit(kNotStarted);
}

ChildProcess::~ChildProcess() {
    // Asking first lets an X server remove its socket.
    Signal(SIGTERM);
    if (Wait()) return;
    Signal(SIGKILL);
    Wait();
}

void ChildProcess::Signal(int number) {
    // A reaped id may be given to another process, so nothing is sent once an exit code is stored.
    if (IsRunning()) kill(id_, number);
}

bool ChildProcess::IsRunning() {
    int status = 0;
    if (!exit_code_ && waitpid(id_, &status, WNOHANG) == id_) {
        // A child killed by SIGKILL, number 9, gives 128 + 9 = 137.
        exit_code_ = WIFSIGNALED(status) ? kEndedBySignal + WTERMSIG(status) : WEXITSTATUS(status);
    }
    return !exit_code_;
}

std::optional<int> ChildProcess::Wait() {
    Eventually([this] { return !IsRunning(); });
    return exit_code_;
}

Outcome RunProgram(const std::vector<std::string>& command) {
    const TempFolder folder;
    // The temporary ChildProcess is destroyed at the end of this statement, before the output is
    // read.
    const int exit_code = ChildProcess(command, folder.Path("output")).Wait().value_or(-1);
    return {exit_code, folder.Read("output")};
}

}  // namespace test
