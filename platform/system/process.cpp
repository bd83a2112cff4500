#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr int kEndedBySignal = 128;

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    bool in_word = false;
    bool quoted = false;
    for (const char c : line) {
        if (!quoted && (c == ' ' || c == '\t')) {
            in_word = false;
            continue;
        }
        if (!in_word) words.emplace_back();
        in_word = true;
        if (c == '"') {
            quoted = !quoted;
        } else {
            words.back() += c;
        }
    }
    return words;
}

// A child starts clean: none of our descriptors, none of the signals that we block or ignore.
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes_);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    bool Spawn(pid_t& id, char* const* arguments) const {
        return posix_spawnp(&id, arguments[0], &actions_, &attributes_, arguments, environ) == 0;
    }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

int Reap(pid_t id) {
    int status = 0;
    if (TEMP_FAILURE_RETRY(waitpid(id, &status, 0)) < 0) return -1;
    return WIFSIGNALED(status) ? kEndedBySignal + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

std::optional<Process> Process::Start(std::string_view command_line) {
    std::vector<std::string> words = SplitCommandLine(command_line.substr(0, command_line.find('\0')));
    if (words.empty()) return std::nullopt;
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    pid_t id = 0;
    if (!SpawnSettings().Spawn(id, arguments.data())) return std::nullopt;
    return Process(id);
}

// A thread of its own waits for each child, so that it is reaped whether or not anybody asks after it.
Process::Process(int id) : id_(id) {
    std::packaged_task<int(pid_t)> reaper(Reap);
    exit_code_ = reaper.get_future();
    std::thread(std::move(reaper), id).detach();
}

bool Process::Wait(int milliseconds) const {
    if (milliseconds < 0) exit_code_.wait();
    return exit_code_.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
}

std::optional<int> Process::ExitCode() const {
    if (!Wait(0)) return std::nullopt;
    return exit_code_.get();
}

}  // namespace platform
