/*
 * Runs Xvfb and openbox as child processes and drives them with xdotool and xclip. The constructor
 * starts the server, then sets DISPLAY, then starts the window manager, as each step needs the one
 * before. Files in one temporary folder carry the display number, the sign that the manager is
 * ready, the logs and the clipboard's bytes.
 */
#include "tests/support/virtual_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test {
namespace {

std::string WithoutLineEnd(std::string text) {
    if (text.ends_with('\n')) text.pop_back();
    return text;
}

// The end of a program's log: a server that fails on every display it tries writes a line for each.
std::string Tail(const std::string& log) {
    constexpr size_t kMaxReported = 4096;
    return log.size() <= kMaxReported ? log : "..." + log.substr(log.size() - kMaxReported);
}

std::string ReadClipboard(const std::string& format) {
    const Outcome outcome = RunProgram({"xclip", "-selection", "clipboard", "-target", format, "-out"});
    return outcome.exit_code == 0 ? outcome.output : std::string();
}

}  // namespace

VirtualDesktop::VirtualDesktop(const std::vector<std::string>& server_options) {
    // The server picks a free display itself and names it once it takes connections.
    std::vector<std::string> server{
        "sh", "-c", "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \"$@\" 3>\"$0\"",
        folder_.Path("display")};
    // The word after an `sh -c` script is its $0, here the file that descriptor 3 writes to; the
    // options added now become "$@". Through exec the server takes over the shell's process, so
    // signals from ChildProcess reach the server itself.
    server.insert(server.end(), server_options.begin(), server_options.end());
    server_.emplace(server, folder_.Path("server.log"));
    // The line end shows that the number is complete: "99\n" leads to DISPLAY ":99".
    if (!Eventually([&] { return folder_.Read("display").ends_with('\n'); })) {
        throw std::runtime_error("Xvfb did not start: " + Tail(folder_.Read("server.log")));
    }
    setenv("DISPLAY", (":" + WithoutLineEnd(folder_.Read("display"))).c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // A program that prefers Wayland could otherwise open its windows outside this server.
    unsetenv("WAYLAND_DISPLAY");

    window_manager_.emplace(std::vector<std::string>{"env", "HOME=" + folder_.Path(), "openbox", "--sm-disable",
                                                     "--startup", "touch " + folder_.Path("managed")},
                            folder_.Path("manager.log"));
    if (!Eventually([&] { return std::filesystem::exists(folder_.Path("managed")); })) {
        throw std::runtime_error("openbox did not start: " + Tail(folder_.Read("manager.log")));
    }
}

// The members go after this body, in reverse order: clipboard owner, window manager, server, and
// last the folder that holds their files.
VirtualDesktop::~VirtualDesktop() { unsetenv("DISPLAY"); }

std::string VirtualDesktop::Xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    const Outcome outcome = RunProgram(arguments);
    return outcome.exit_code == 0 ? WithoutLineEnd(outcome.output) : std::string();
}

std::string VirtualDesktop::FindWindow(const std::string& title) const {
    return Xdotool({"search", "--limit", "1", "--onlyvisible", "--name", title});
}

std::string VirtualDesktop::Activate(const std::string& title) const {
    std::string window;
    // Each round searches again and repeats the request, and only a focused window with the same
    // id counts as success.
    const bool active = Eventually([&] {
        window = FindWindow(title);
        if (window.empty()) return false;
        Xdotool({"windowactivate", window});
        return Xdotool({"getwindowfocus"}) == window;
    });
    return active ? window : std::string();
}

void VirtualDesktop::Type(std::string text) const {
    std::ranges::replace(text, '\n', '\r');  // xdotool takes a line feed for a key of that name
    Xdotool({"type", "--delay", "2", "--", text});
}

void VirtualDesktop::Press(const std::string& keys) const { Xdotool({"key", keys}); }

std::string VirtualDesktop::Clipboard() const { return ReadClipboard("UTF8_STRING"); }

void VirtualDesktop::SetClipboard(const std::string& bytes, const std::string& format) {
    // In X the owner of a selection hands out its contents on request, so this xclip has to keep
    // running; -quiet holds it in the foreground. A later call ends the previous owner before it
    // starts the next.
    clipboard_owner_.emplace(std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-target", format,
                                                      folder_.Write("clipboard", bytes)},
                             folder_.Path("clipboard.log"));
    // Waits until the bytes can be read back, since the new process takes the selection some time
    // after it starts.
    Eventually([&] { return ReadClipboard(format) == bytes; });
}

}  // namespace test
