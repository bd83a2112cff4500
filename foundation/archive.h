// Reads whole files out of a 7z archive.
//
// The files of a solid archive can only be decoded in order, so those passed on the way to a wanted one are kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace ZTools {

class ZArchive {
public:
    // The largest file that is extracted, whatever the archive claims.
    static constexpr int64_t kMaxFileSize = 256 << 20;
    // How many decoded bytes are kept for later.
    static constexpr int64_t kMaxKeptSize = 128 << 20;

    // Null unless the file is a 7z archive with a readable table of contents.
    static std::unique_ptr<ZArchive> Open(platform::FilePtr file);

    explicit ZArchive(platform::FilePtr file);
    ~ZArchive();

    // The content of the first file of that name, by the rules of ZPackage::NameEquals; nothing when there is none or
    // it is damaged.
    std::optional<std::string> Extract(std::string_view name);
    // The names of the entries, in the archive's order.
    std::vector<std::string> Names() const;

private:
    class Reader;

    struct Entry {
        std::string name;
        bool is_file = false;
        int64_t size = 0;
        std::optional<std::string> kept;
    };

    bool ReadContents();
    std::optional<std::string> Decode(size_t index, bool keep_passed);
    bool ShouldKeep(const Entry& entry) const;
    void Keep(Entry& entry, std::string content);

    platform::FilePtr file_;
    std::vector<Entry> entries_;
    int64_t kept_size_ = 0;
    std::unique_ptr<Reader> reader_;
};

}  // namespace ZTools
