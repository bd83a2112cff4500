#include "foundation/archive_layout.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ZTools {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignature = "7z\xBC\xAF\x27\x1C"sv;
constexpr size_t kStartHeaderSize = 32;
// A table of contents, or a count in it, beyond these is not read here; the decoder may still read the archive.
constexpr uint64_t kMaxTableSize = 64 << 20;
constexpr uint64_t kMaxCount = 1 << 20;
// Coders and streams of one block: the format's own readers take no more either.
constexpr uint64_t kMaxCoders = 64;

// The property ids of the table of contents.
enum Id : uint8_t {
    kEnd = 0,
    kHeader = 1,
    kArchiveProperties = 2,
    kAdditionalStreamsInfo = 3,
    kMainStreamsInfo = 4,
    kFilesInfo = 5,
    kPackInfo = 6,
    kUnpackInfo = 7,
    kSubStreamsInfo = 8,
    kSize = 9,
    kCrc = 10,
    kFolder = 11,
    kCodersUnpackSize = 12,
    kNumUnpackStream = 13,
    kEmptyStream = 14,
    kName = 17,
    kEncodedHeader = 23,
};

constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < table.size(); ++n) {
        uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit) value = value & 1 ? 0xEDB88320 ^ (value >> 1) : value >> 1;
        table[n] = value;
    }
    return table;
}();

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) crc = kCrcTable[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint64_t LittleEndian(std::string_view bytes) {
    uint64_t value = 0;
    for (size_t n = bytes.size(); n-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[n]);
    return value;
}

std::string LittleEndianBytes(uint64_t value, int count) {
    std::string bytes;
    for (int n = 0; n < count; ++n, value >>= 8) bytes += static_cast<char>(value & 0xFF);
    return bytes;
}

std::optional<std::string> ReadAt(std::FILE* file, uint64_t offset, uint64_t size) {
    if (offset > INT64_MAX || size > kMaxTableSize || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return std::nullopt;
    return bytes;
}

// Reads the table's numbers and fields; after the first overrun everything reads as zero and Failed is true.
class Fields {
public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}

    bool Failed() const { return failed_; }
    size_t Offset() const { return offset_; }

    uint8_t Byte() {
        const std::string_view byte = Take(1);
        return byte.empty() ? 0 : static_cast<uint8_t>(byte[0]);
    }

    // The leading one bits of the first byte count the bytes that follow, low byte first.
    uint64_t Number() {
        const uint8_t first = Byte();
        uint64_t value = 0;
        for (int n = 0; n < 8; ++n) {
            const uint8_t mask = 0x80 >> n;
            if (!(first & mask)) return value | (uint64_t{first & (mask - 1u)} << (8 * n));
            value |= uint64_t{Byte()} << (8 * n);
        }
        return value;
    }

    // A number of things that each take room in the table.
    uint64_t Count() { return Bounded(Number()); }

    uint64_t Bounded(uint64_t count) {
        if (count > kMaxCount) failed_ = true;
        return failed_ ? 0 : count;
    }

    std::string_view Take(uint64_t count) {
        if (failed_ || count > bytes_.size() - offset_) {
            failed_ = true;
            return {};
        }
        const std::string_view taken = bytes_.substr(offset_, count);
        offset_ += count;
        return taken;
    }

    // The first of each byte's bits comes first.
    std::vector<bool> Bits(uint64_t count) {
        std::vector<bool> bits;
        const std::string_view bytes = Take((count + 7) / 8);
        for (uint64_t n = 0; n < count && !failed_; ++n) bits.push_back(bytes[n / 8] & (0x80 >> (n % 8)));
        return bits;
    }

    // A set of checksums, each of which may be missing.
    std::vector<bool> Digests(uint64_t count) {
        std::vector<bool> defined = Byte() ? std::vector<bool>(count, true) : Bits(count);
        Take(4 * std::count(defined.begin(), defined.end(), true));
        return defined;
    }

private:
    std::string_view bytes_;
    size_t offset_ = 0;
    bool failed_ = false;
};

struct Block {
    uint64_t out_streams = 0;
    bool has_crc = false;
};

// A set of packed streams and the blocks that they decode into.
struct Streams {
    uint64_t pack_position = 0;
    size_t after_pack_position = 0;
    uint64_t packed_size = 0;
    std::vector<Block> blocks;
    std::vector<uint64_t> files_in_block;
    bool has_sub_streams = false;
    size_t end = 0;  // Where its closing kEnd stands.
};

bool ReadPackInfo(Fields& in, Streams& streams) {
    streams.pack_position = in.Number();
    streams.after_pack_position = in.Offset();
    const uint64_t count = in.Count();
    for (uint64_t id = in.Number(); id != kEnd && !in.Failed(); id = in.Number()) {
        if (id == kSize) {
            for (uint64_t n = 0; n < count && !in.Failed(); ++n) {
                streams.packed_size += std::min(in.Number(), kMaxTableSize);
            }
        } else if (id == kCrc) {
            in.Digests(count);
        } else {
            return false;
        }
    }
    return !in.Failed();
}

bool ReadBlock(Fields& in, Block& block) {
    const uint64_t coders = in.Number();
    if (coders == 0 || coders > kMaxCoders) return false;
    uint64_t in_streams = 0;
    for (uint64_t n = 0; n < coders && !in.Failed(); ++n) {
        const uint8_t flags = in.Byte();
        if (flags & 0x80) return false;  // Alternative methods, which no writer uses.
        in.Take(flags & 0x0F);
        const bool complex = flags & 0x10;
        in_streams += complex ? in.Number() : 1;
        block.out_streams += complex ? in.Number() : 1;
        if (flags & 0x20) in.Take(in.Number());
    }
    if (in_streams > kMaxCoders || block.out_streams == 0 || block.out_streams > kMaxCoders) return false;
    const uint64_t bound_pairs = block.out_streams - 1;
    for (uint64_t n = 0; n < 2 * bound_pairs; ++n) in.Number();
    if (in_streams < bound_pairs) return false;
    if (const uint64_t packed = in_streams - bound_pairs; packed > 1) {
        for (uint64_t n = 0; n < packed; ++n) in.Number();
    }
    return !in.Failed();
}

bool ReadUnpackInfo(Fields& in, Streams& streams) {
    if (in.Number() != kFolder) return false;
    streams.blocks.resize(in.Count());
    if (in.Byte() != 0) return false;  // Blocks described elsewhere.
    for (Block& block : streams.blocks) {
        if (!ReadBlock(in, block)) return false;
    }
    if (in.Number() != kCodersUnpackSize) return false;
    for (const Block& block : streams.blocks) {
        for (uint64_t n = 0; n < block.out_streams && !in.Failed(); ++n) in.Number();
    }
    for (uint64_t id = in.Number(); id != kEnd && !in.Failed(); id = in.Number()) {
        if (id != kCrc) return false;
        const std::vector<bool> defined = in.Digests(streams.blocks.size());
        for (size_t n = 0; n < defined.size(); ++n) streams.blocks[n].has_crc = defined[n];
    }
    streams.files_in_block.assign(streams.blocks.size(), 1);
    return !in.Failed();
}

bool ReadSubStreamsInfo(Fields& in, Streams& streams) {
    streams.has_sub_streams = true;
    uint64_t id = in.Number();
    if (id == kNumUnpackStream) {
        uint64_t total = 0;
        for (uint64_t& files : streams.files_in_block) total += files = in.Bounded(in.Number());
        in.Bounded(total);
        id = in.Number();
    }
    if (id == kSize) {
        for (const uint64_t files : streams.files_in_block) {
            for (uint64_t n = 1; n < files && !in.Failed(); ++n) in.Number();
        }
        id = in.Number();
    }
    for (; id != kEnd && !in.Failed(); id = in.Number()) {
        if (id != kCrc) {
            in.Take(in.Number());
            continue;
        }
        uint64_t unknown = 0;
        for (size_t n = 0; n < streams.blocks.size(); ++n) {
            const uint64_t files = streams.files_in_block[n];
            unknown += files == 1 && streams.blocks[n].has_crc ? 0 : files;
        }
        in.Digests(unknown);
    }
    return !in.Failed();
}

bool ReadStreams(Fields& in, Streams& streams) {
    uint64_t id = in.Number();
    if (id == kPackInfo) {
        if (!ReadPackInfo(in, streams)) return false;
        id = in.Number();
    }
    if (id == kUnpackInfo) {
        if (!ReadUnpackInfo(in, streams)) return false;
        id = in.Number();
    }
    if (id == kSubStreamsInfo) {
        if (!ReadSubStreamsInfo(in, streams)) return false;
        id = in.Number();
    }
    streams.end = in.Offset() - 1;
    return id == kEnd && !in.Failed();
}

// The files with content fill the blocks in order.
bool ReadFiles(Fields& in, const Streams& streams, std::vector<int>& blocks) {
    const uint64_t count = in.Count();
    std::vector<bool> empty(count, false);
    for (uint64_t id = in.Number(); id != kEnd && !in.Failed(); id = in.Number()) {
        Fields property(in.Take(in.Number()));
        if (id == kEmptyStream) empty = property.Bits(count);
        if (property.Failed()) return false;
    }
    size_t block = 0;
    uint64_t left = streams.files_in_block.empty() ? 0 : streams.files_in_block[0];
    for (uint64_t n = 0; n < count && !in.Failed(); ++n) {
        if (empty[n]) {
            blocks.push_back(ZArchiveLayout::kNoBlock);
            continue;
        }
        while (left == 0 && block < streams.files_in_block.size()) {
            left = ++block < streams.files_in_block.size() ? streams.files_in_block[block] : 0;
        }
        if (block >= streams.files_in_block.size()) return false;
        blocks.push_back(static_cast<int>(block));
        --left;
    }
    return !in.Failed();
}

bool ReadHeader(Fields& in, std::vector<int>& blocks) {
    uint64_t id = in.Number();
    if (id == kArchiveProperties) {
        while (in.Number() != kEnd && !in.Failed()) in.Take(in.Number());
        id = in.Number();
    }
    if (id == kAdditionalStreamsInfo) return false;
    Streams main;
    if (id == kMainStreamsInfo) {
        if (!ReadStreams(in, main)) return false;
        id = in.Number();
    }
    if (id == kFilesInfo) {
        if (!ReadFiles(in, main, blocks)) return false;
        id = in.Number();
    }
    return id == kEnd && !in.Failed();
}

std::string StartHeader(uint64_t table_offset, std::string_view table) {
    const std::string rest =
        LittleEndianBytes(table_offset, 8) + LittleEndianBytes(table.size(), 8) + LittleEndianBytes(Crc32(table), 4);
    return std::string(kSignature) + std::string("\0\4", 2) + LittleEndianBytes(Crc32(rest), 4) + rest;
}

// A compressed table is one block of its own. The decoder reads it out of a small archive that holds that block as
// the content of one file, so that every method it knows serves.
std::optional<std::string> DecodeTable(std::FILE* file, std::string_view description) {
    Fields in(description);
    Streams streams;
    if (!ReadStreams(in, streams) || streams.blocks.size() != 1) return std::nullopt;
    const std::optional<std::string> packed =
        ReadAt(file, kStartHeaderSize + streams.pack_position, streams.packed_size);
    if (!packed) return std::nullopt;

    std::string table = {kHeader, kMainStreamsInfo, kPackInfo, 0};
    table += description.substr(streams.after_pack_position, streams.end - streams.after_pack_position);
    if (!streams.has_sub_streams) table += {kSubStreamsInfo, kEnd};
    table += {kEnd, kFilesInfo, 1, kName, 5, 0, 't', 0, 0, 0, kEnd, kEnd};
    const std::string wrapped = StartHeader(packed->size(), table) + *packed + table;

    const std::unique_ptr<archive, int (*)(archive*)> reader(archive_read_new(), archive_read_free);
    archive_read_support_format_7zip(reader.get());
    archive_entry* entry = nullptr;
    if (archive_read_open_memory(reader.get(), wrapped.data(), wrapped.size()) != ARCHIVE_OK ||
        archive_read_next_header(reader.get(), &entry) != ARCHIVE_OK || archive_entry_size(entry) < 0 ||
        static_cast<uint64_t>(archive_entry_size(entry)) > kMaxTableSize) {
        return std::nullopt;
    }
    std::string decoded(archive_entry_size(entry), '\0');
    if (archive_read_data(reader.get(), decoded.data(), decoded.size()) != std::ssize(decoded)) return std::nullopt;
    return decoded;
}

}  // namespace

ZArchiveLayout ZArchiveLayout::Read(std::FILE* file) {
    ZArchiveLayout layout;
    const std::optional<std::string> start = ReadAt(file, 0, kStartHeaderSize);
    if (!start || !start->starts_with(kSignature) || (*start)[6] != 0 ||
        Crc32(std::string_view(*start).substr(12)) != LittleEndian(std::string_view(*start).substr(8, 4))) {
        return layout;
    }
    layout.sound = true;

    const std::string_view fields = *start;
    const uint64_t table_offset = LittleEndian(fields.substr(12, 8));
    std::optional<std::string> table = table_offset > INT64_MAX / 2 ? std::nullopt
                                                                    : ReadAt(file, kStartHeaderSize + table_offset,
                                                                             LittleEndian(fields.substr(20, 8)));
    if (!table || Crc32(*table) != LittleEndian(fields.substr(28, 4))) return layout;

    Fields in(*table);
    uint64_t id = in.Number();
    if (id == kEncodedHeader) {
        table = DecodeTable(file, std::string_view(*table).substr(in.Offset()));
        if (!table) return layout;
        in = Fields(*table);
        id = in.Number();
    }
    if (std::vector<int> blocks; id == kHeader && ReadHeader(in, blocks)) layout.blocks = std::move(blocks);
    return layout;
}

}  // namespace ZTools
