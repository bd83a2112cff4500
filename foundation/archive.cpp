#include "foundation/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>

#include "foundation/package.h"
#include "foundation/path.h"
#include "platform/code_page.h"

namespace ZTools {

// One pass over the archive, from its first entry on.
class ZArchive::Reader {
public:
    explicit Reader(std::FILE* file) : file_(file), handle_(archive_read_new(), archive_read_free) {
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
                     archive_entry_size(header), std::nullopt};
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
        return static_cast<la_ssize_t>(std::fread(reader.input_, 1, kChunkSize, reader.file_));
    }

    static la_int64_t Seek(archive*, void* self, la_int64_t offset, int origin) {
        std::FILE* file = static_cast<Reader*>(self)->file_;
        return std::fseek(file, offset, origin) == 0 ? std::ftell(file) : ARCHIVE_FATAL;
    }

    bool IsSound() const { return status_ == ARCHIVE_OK || status_ == ARCHIVE_WARN; }

    std::FILE* file_;
    char input_[kChunkSize];
    std::unique_ptr<archive, int (*)(archive*)> handle_;
    int status_;
    size_t entries_visited_ = 0;
};

std::unique_ptr<ZArchive> ZArchive::Open(platform::FilePtr file) {
    auto archive = std::make_unique<ZArchive>(std::move(file));
    return archive->ReadContents() ? std::move(archive) : nullptr;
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

    const size_t index = entry - entries_.begin();
    std::optional<std::string> content = Decode(index, true);
    if (!content) {
        // The damage may be in another block, which a fresh pass jumps over as long as it decodes nothing.
        reader_.reset();
        content = Decode(index, false);
    }
    if (content && ShouldKeep(*entry)) Keep(*entry, *content);
    return content;
}

bool ZArchive::ReadContents() {
    Reader reader(file_.get());
    while (std::optional<Entry> entry = reader.Next()) entries_.push_back(std::move(*entry));
    return reader.ReachedEnd();
}

std::optional<std::string> ZArchive::Decode(size_t index, bool keep_passed) {
    if (!reader_ || reader_->EntriesVisited() > index) reader_ = std::make_unique<Reader>(file_.get());
    while (reader_->Next()) {
        Entry& entry = entries_[reader_->EntriesVisited() - 1];
        if (&entry == &entries_[index]) return reader_->ReadContent(entry.size);
        if (!keep_passed || !ShouldKeep(entry)) continue;
        if (std::optional<std::string> content = reader_->ReadContent(entry.size)) Keep(entry, std::move(*content));
    }
    return std::nullopt;
}

bool ZArchive::ShouldKeep(const Entry& entry) const {
    return entry.is_file && !entry.kept && entry.size >= 0 && entry.size <= kMaxKeptSize - kept_size_;
}

void ZArchive::Keep(Entry& entry, std::string content) {
    kept_size_ += entry.size;
    entry.kept = std::move(content);
}

}  // namespace ZTools
