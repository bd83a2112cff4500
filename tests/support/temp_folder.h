// A fresh folder for one test, removed with all it holds when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The absolute path of an entry, or of the folder itself.
    std::string Path(std::string_view name = {}) const;
    // Writes a file, making the folders on its way, and answers its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // A file's bytes; empty when there is no such file.
    std::string Read(std::string_view name) const;

private:
    std::filesystem::path path_;
};

}  // namespace test
