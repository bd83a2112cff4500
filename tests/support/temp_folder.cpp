/*
 * Keeps a uniquely named directory for as long as its object lives, and resolves the names given
 * to Read and Write against it.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempFolder::TempFolder() {
    std::string name = std::filesystem::temp_directory_path() / "tovix-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so `name` holds the real path afterwards.
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = name;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // With an error code remove_all reports a failure there instead of throwing from a destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Path(std::string_view name) const { return name.empty() ? path_ : path_ / name; }

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = Path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string TempFolder::Read(std::string_view name) const {
    std::ostringstream bytes;
    bytes << std::ifstream(Path(name), std::ios::binary).rdbuf();
    return bytes.str();
}

}  // namespace test
