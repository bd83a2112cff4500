// Makes a module package with the 7z program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace test {

// Packs what the subfolder "modules" holds into a new modules.zpac beside it. The options are those of `7z a`.
inline testing::AssertionResult PackModules(const TempFolder& folder, std::vector<std::string> options = {}) {
    const ScopedCurrentDirectory inside(folder.Path("modules"));
    const ScopedVariable names_in_utf8("LC_ALL", "C.UTF-8");
    std::filesystem::remove("../modules.zpac");
    options.insert(options.begin(), {"7z", "a", "-t7z", "../modules.zpac", "*"});
    const Outcome outcome = RunProgram(options);
    return testing::AssertionResult(outcome.exit_code == 0) << outcome.output;
}

}  // namespace test
