// A folder for the files that one input makes a target write, removed with the object.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ZTools::fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(const char* target) : path_(std::string("/tmp/tovix-fuzz-") + target + "-XXXXXX") {
        if (!mkdtemp(path_.data())) std::abort();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace ZTools::fuzz
