// script_runner FILE_OR_FOLDER...
//
// Runs script tests (see script_test.h), each without and with optimisation. Every run has a fresh working folder that
// holds a copy of the folder "data" beside the script, if there is one.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "tests/runner/script_test.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFolder = "data";
constexpr const char* kOptionSets[] = {"optimize=0", "optimize=3"};

void FindScripts(const fs::path& path, std::vector<fs::path>& scripts) {
    if (!fs::is_directory(path)) return scripts.push_back(fs::absolute(path));
    for (const fs::path& entry : fs::directory_iterator(path)) {
        if (fs::is_directory(entry) ? entry.filename() != kDataFolder : entry.extension() == ".zc") {
            FindScripts(entry, scripts);
        }
    }
}

std::string RunInFreshFolder(const fs::path& script, const char* options) try {
    std::ifstream file(script, std::ios::binary);
    if (!file) return "cannot read the script\n";
    const test::ScriptTest script_test(script.filename(), {std::istreambuf_iterator<char>(file), {}});

    const test::TempFolder folder;
    const fs::path data = script.parent_path() / kDataFolder;
    if (fs::exists(data)) fs::copy(data, folder.Path(kDataFolder), fs::copy_options::recursive);
    fs::current_path(folder.Path());
    return script_test.Run(options);
} catch (const std::exception& failure) {
    return std::string(failure.what()) + "\n";
}

bool Passes(const fs::path& script) {
    for (const char* options : kOptionSets) {
        const std::string faults = RunInFreshFolder(script, options);
        if (faults.empty()) continue;
        std::cout << "FAILED " << script.string() << " with " << options << "\n" << faults << std::endl;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> scripts;
    for (int i = 1; i < argc; ++i) FindScripts(argv[i], scripts);
    std::sort(scripts.begin(), scripts.end());
    const auto passed = static_cast<size_t>(std::count_if(scripts.begin(), scripts.end(), Passes));
    std::cout << passed << " of " << scripts.size() << " scripts passed\n";
    return !scripts.empty() && passed == scripts.size() ? 0 : 1;
}
