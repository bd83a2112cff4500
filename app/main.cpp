/*
 * Quotes each argument into one command line and returns the low byte of WinMain's code.
 */
#include <string>

#include "app/win_main.h"

int main(int count, char** words) {
    std::string command_line;
    for (int i = 1; i < count; ++i) command_line += '"' + std::string(words[i]) + "\" ";
    return tovix::WinMain(command_line, platform::ShowCommand::kShow) & 0xFF;
}
