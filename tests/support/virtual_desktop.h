// A private X server with a window manager, and a user's hands on it.
//
// While one exists, DISPLAY names it, for this process and for the programs it starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace test {

class VirtualDesktop {
public:
    // The options go to the server, as "-extension NAME" leaves one out.
    explicit VirtualDesktop(const std::vector<std::string>& server_options = {});
    ~VirtualDesktop();

    // Runs xdotool and answers what it printed, without the last line end.
    std::string Xdotool(std::vector<std::string> arguments) const;

    // The id of the visible window whose title matches a regular expression; empty when there is none.
    std::string FindWindow(const std::string& title) const;
    // Waits for such a window, gives it the keyboard and answers its id; empty when none appears.
    std::string Activate(const std::string& title) const;

    void Type(std::string text) const;
    // Presses a key or a chord, such as "Return" or "ctrl+c".
    void Press(const std::string& keys) const;

    std::string Clipboard() const;
    void SetClipboard(const std::string& bytes, const std::string& format = "UTF8_STRING");

private:
    TempFolder folder_;
    std::optional<ChildProcess> server_;
    std::optional<ChildProcess> window_manager_;
    std::optional<ChildProcess> clipboard_owner_;
};

}  // namespace test
