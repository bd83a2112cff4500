// Reads whole files out of a 7z archive.
//
// An archive holds its files in blocks, each decoded from its start. A read decodes its own block alone, as far as the
// file asked for. The files of that block decoded on the way are kept until a file of another block is read, so that
// reading the files of one solid block decodes it once, and what is kept is never more than one block.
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
    // How many decoded bytes of a block are kept for later.
    static constexpr int64_t kMaxKeptSize = 128 << 20;

    // What reading has cost so far.
    struct Costs {
        int64_t bytes_read = 0;  // From the archive file, the table of contents included.
        int64_t bytes_kept = 0;  // Of the block kept for later, now.
    };

    // Null unless the file is a 7z archive with a sound start header and a readable table of contents.
    static std::unique_ptr<ZArchive> Open(platform::FilePtr file);

    explicit ZArchive(platform::FilePtr file);
    ~ZArchive();

    // The content of the first file of that name, by the rules of ZPackage::NameEquals; nothing when there is none or
    // it is damaged.
    std::optional<std::string> Extract(std::string_view name);
    // The names of the entries, in the archive's order.
    std::vector<std::string> Names() const;
    Costs GetCosts() const { return costs_; }

private:
    class Reader;

    struct Entry {
        std::string name;
        bool is_file = false;
        int64_t size = 0;
        int block = kUnknownBlock;
        std::optional<std::string> kept;
    };

    // While the blocks are not known, every read starts afresh and nothing is kept.
    static constexpr int kUnknownBlock = -2;

    bool ReadContents();
    std::optional<std::string> Decode(size_t index, bool keep_passed);
    bool CanGoOnTo(size_t index) const;
    void Keep(Entry& entry, std::string content);
    void DropKept();

    platform::FilePtr file_;
    std::vector<Entry> entries_;
    Costs costs_;
    std::unique_ptr<Reader> reader_;
    int reader_block_ = kUnknownBlock;
};

}  // namespace ZTools
