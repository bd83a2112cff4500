#include "foundation/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>

#include "foundation/archive_layout.h"
#include "foundation/package.h"
#include "foundation/path.h"
#include "platform/code_page.h"

namespace ZTools {

// One pass over the archive, from its first entry on.
class ZArchive::Reader {
public:
    Reader(std::FILE* file, int64_t& bytes_read)
        : file_(file), bytes_read_(bytes_read), handle_(archive_read_new(), archive_read_free) {
        std::rewind(file_);
        archive_read_support_format_7zip(handle_.get());
        archive_read_set_seek_callback(handle_.get(), Seek);
        status_ = archive_read_open(handle_.get(), this, nullptr, Fill, nullptr);
    }

    size_t EntriesVisited() const { return entries_visited_; }
    bool ReachedEnd() const { return status_ == ARCHIVE_EOF; }

    // Moves to the next entry. Nothing at the end and after an error.
    std::optional<Entry> Next() {
        if (!IsSound()) return std::nullopt;
        const platform::ScopedUtf8Locale names_in_utf8;
        archive_entry* header = nullptr;
        status_ = archive_read_next_header(handle_.get(), &header);
        if (!IsSound()) return std::nullopt;
        ++entries_visited_;
        const char* name = archive_entry_pathname(header);
        return Entry{WithBackslashes(name ? name : "").Str(), archive_entry_filetype(header) == AE_IFREG,
                     archive_entry_size(header), kUnknownBlock, std::nullopt};
    }

    // Memory is taken as data arrives, never on the word of the archive.
    std::optional<std::string> ReadContent(int64_t size) {
        std::string content;
        char chunk[kChunkSize];
        while (std::ssize(content) <= size) {
            const la_ssize_t count = archive_read_data(handle_.get(), chunk, sizeof chunk);
            if (count == 0 && std::ssize(content) == size) return content;
            if (count <= 0) break;
            content.append(chunk, count);
        }
        status_ = ARCHIVE_FATAL;
        return std::nullopt;
    }

private:
    static constexpr size_t kChunkSize = 16 * 1024;

    static la_ssize_t Fill(archive*, void* self, const void** data) {
        Reader& reader = *static_cast<Reader*>(self);
        *data = reader.input_;
        const size_t count = std::fread(reader.input_, 1, kChunkSize, reader.file_);
        reader.bytes_read_ += static_cast<int64_t>(count);
        return static_cast<la_ssize_t>(count);
    }

    static la_int64_t Seek(archive*, void* self, la_int64_t offset, int origin) {
        std::FILE* file = static_cast<Reader*>(self)->file_;
        return std::fseek(file, offset, origin) == 0 ? std::ftell(file) : ARCHIVE_FATAL;
    }

    bool IsSound() const { return status_ == ARCHIVE_OK || status_ == ARCHIVE_WARN; }

    std::FILE* file_;
    int64_t& bytes_read_;
    char input_[kChunkSize];
    std::unique_ptr<archive, int (*)(archive*)> handle_;
    int status_;
    size_t entries_visited_ = 0;
};

std::unique_ptr<ZArchive> ZArchive::Open(platform::FilePtr file) {
    if (!file) return nullptr;
    ZArchiveLayout layout = ZArchiveLayout::Read(file.get());
    if (!layout.sound) return nullptr;
    auto archive = std::make_unique<ZArchive>(std::move(file));
    if (!archive->ReadContents()) return nullptr;

    // A file with content outside every block, or a table that does not match the decoder's, tells nothing.
    std::vector<Entry>& entries = archive->entries_;
    const auto matches = [&](size_t n) { return entries[n].size == 0 || layout.blocks[n] != ZArchiveLayout::kNoBlock; };
    bool known = layout.blocks.size() == entries.size();
    for (size_t n = 0; known && n < entries.size(); ++n) known = matches(n);
    for (size_t n = 0; known && n < entries.size(); ++n) entries[n].block = layout.blocks[n];
    return archive;
}

ZArchive::ZArchive(platform::FilePtr file) : file_(std::move(file)) {}

ZArchive::~ZArchive() = default;

std::vector<std::string> ZArchive::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_) names.push_back(entry.name);
    return names;
}

std::optional<std::string> ZArchive::Extract(std::string_view name) {
    const ZString wanted = WithBackslashes(name);
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& candidate) {
        return candidate.is_file && ZPackage::NameEquals(candidate.name, wanted);
    });
    if (entry == entries_.end() || entry->size < 0 || entry->size > kMaxFileSize) return std::nullopt;
    if (entry->kept) return entry->kept;
    if (entry->block == ZArchiveLayout::kNoBlock) return std::string();

    const size_t index = entry - entries_.begin();
    std::optional<std::string> content = Decode(index, true);
    if (!content) {
        // A pass that has met damage reads no further. A fresh one that reads nothing before the file may still reach
        // it, since the decoder does not check what it only passes.
        reader_.reset();
        content = Decode(index, false);
    }
    return content;
}

bool ZArchive::ReadContents() {
    Reader reader(file_.get(), costs_.bytes_read);
    while (std::optional<Entry> entry = reader.Next()) entries_.push_back(std::move(*entry));
    return reader.ReachedEnd();
}

// The decoder jumps to the block of the first file whose content a pass reads, but once it has read any, it decodes
// everything that it passes. So a pass goes on only within one block, and otherwise a fresh one starts.
bool ZArchive::CanGoOnTo(size_t index) const {
    const int block = entries_[index].block;
    return reader_ && block >= 0 && block == reader_block_ && reader_->EntriesVisited() <= index;
}

std::optional<std::string> ZArchive::Decode(size_t index, bool keep_passed) {
    const int block = entries_[index].block;
    if (!CanGoOnTo(index)) {
        DropKept();
        reader_ = std::make_unique<Reader>(file_.get(), costs_.bytes_read);
        reader_block_ = block;
    }
    while (reader_->Next() && reader_->EntriesVisited() <= entries_.size()) {
        Entry& entry = entries_[reader_->EntriesVisited() - 1];
        const bool wanted = &entry == &entries_[index];
        // The decoder would decode the files before the wanted one in its block anyway.
        const bool worth_keeping = keep_passed && block >= 0 && entry.block == block;
        if (!wanted && (!worth_keeping || entry.size > kMaxKeptSize - costs_.bytes_kept)) continue;
        std::optional<std::string> content = reader_->ReadContent(entry.size);
        const bool keep = content && block >= 0 && entry.size <= kMaxKeptSize - costs_.bytes_kept;
        if (wanted || !content) {
            if (keep) Keep(entry, *content);
            return content;
        }
        if (keep) Keep(entry, std::move(*content));
    }
    return std::nullopt;
}

void ZArchive::Keep(Entry& entry, std::string content) {
    costs_.bytes_kept += entry.size;
    entry.kept = std::move(content);
}

void ZArchive::DropKept() {
    for (Entry& entry : entries_) entry.kept.reset();
    costs_.bytes_kept = 0;
}

}  // namespace ZTools
