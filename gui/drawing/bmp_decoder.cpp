/*
 * Decodes BMP files held in memory into a canvas. DecodeBmp checks the signature, has ReadFormat
 * collect size, depth, masks and palette, and then passes the pixel data to ReadRuns for
 * run-length data or to ReadRows for the rest. All bytes are read through ByteReader, which checks
 * every length, and whatever does not fit throws through Require. DecodeBmp catches that, so a
 * damaged file gives no image instead of a partial one.
 */
#include <array>
#include <cstdlib>

#include "foundation/error.h"
#include "gui/drawing/image_decoders.h"

namespace ZTools {
namespace {

using platform::Canvas;
using platform::Pixel;

// As a little-endian number, 'B' (0x42) followed by 'M' (0x4D) is 0x4D42.
constexpr uint32_t kSignature = 'B' | 'M' << 8;
constexpr size_t kPixelOffsetPosition = 10;
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

enum Compression : uint32_t { kPlain = 0, kRunLength8 = 1, kRunLength4 = 2, kChannelMasks = 3 };

// What follows a zero count in run-length data; any larger number counts literal pixels.
enum Escape : uint32_t { kEndOfRow = 0, kEndOfImage = 1, kJump = 2 };

void Require(bool condition) {
    if (!condition) throw ZError(kErrReadFailed);
}

// Little-endian numbers; throws at the end of the bytes.
class ByteReader {
public:
    // Skipping to the position is a Take as well, so a start beyond the end throws.
    ByteReader(std::span<const uint8_t> bytes, size_t position) : rest_(bytes) { Take(position); }

    std::span<const uint8_t> Take(size_t count) {
        // Comparing with what is left, rather than adding to a position, cannot overflow even for
        // counts taken from the file.
        Require(count <= rest_.size());
        const std::span<const uint8_t> taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }

    uint32_t Number(size_t size) {
        uint32_t value = 0;
        const std::span<const uint8_t> bytes = Take(size);
        // The bytes 0x36, 0x04 give 0x0436, or 1078. Sizes above 4 would shift beyond the value.
        for (size_t i = 0; i < size; ++i) value |= uint32_t{bytes[i]} << 8 * i;
        return value;
    }

private:
    std::span<const uint8_t> rest_;
};

struct Format {
    platform::Size size{};
    bool top_down = false;
    int bits = 0;
    uint32_t compression = kPlain;
    platform::ChannelMasks masks{};
    std::array<Pixel, 256> palette{};

    // Unless top_down is set, the file starts with the bottom row: at a height of 4, its row 0 is
    // row 3 of the canvas.
    int RowInCanvas(int row) const { return top_down ? row : size.height - 1 - row; }
};

// Later steps rely on this: depths up to 8 fit the palette of 256 and divide a byte evenly, and
// run-length data has only 4 or 8 bits.
void CheckDepth(const Format& format) {
    const int bits = format.bits;
    switch (format.compression) {
        case kPlain: return Require(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
        case kRunLength8: return Require(bits == 8);
        case kRunLength4: return Require(bits == 4);
        default: return Require(format.compression == kChannelMasks && (bits == 16 || bits == 32));
    }
}

Format ReadFormat(std::span<const uint8_t> file) {
    ByteReader header(file, kFileHeaderSize);
    const uint32_t header_size = header.Number(4);
    const bool core = header_size == kCoreHeaderSize;
    Require(core || header_size >= kInfoHeaderSize);

    Format format;
    // The core header has 16-bit sizes, which are never negative here, so such images are always
    // bottom-up. A 32-bit width above the int range turns negative and is refused below.
    const auto width = static_cast<int32_t>(header.Number(core ? 2 : 4));
    const auto height = static_cast<int32_t>(header.Number(core ? 2 : 4));
    // The smallest int32 has no positive counterpart in 32 bits, hence the wider type and the
    // saturation.
    format.size = {width, platform::Saturate(std::abs(int64_t{height}))};
    format.top_down = height < 0;
    // The product is formed in 64 bits, and is checked before any canvas is made.
    Require(width > 0 && height != 0 && int64_t{width} * format.size.height <= platform::kMaxCanvasPixels);
    header.Take(2);  // planes
    format.bits = static_cast<int>(header.Number(2));
    uint32_t colors = 0;
    if (!core) {
        format.compression = header.Number(4);
        header.Take(12);  // image size and resolution
        colors = header.Number(4);
        header.Take(4);  // important colours
    }
    CheckDepth(format);

    if (format.compression == kChannelMasks) {
        // The masks follow the 40 bytes read so far; the braces keep the three reads in order.
        format.masks = {header.Number(4), header.Number(4), header.Number(4)};
    } else if (format.bits == 16) {
        // Five bits for each channel, with the top bit unused.
        format.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (format.bits > 16) {
        format.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    } else {
        // The palette starts after the whole header, whose size may exceed the fields read here,
        // so it gets a reader of its own.
        ByteReader palette(file, kFileHeaderSize + header_size);
        const uint32_t most = 1u << format.bits;
        // A count of zero stands for a full palette, and one that is too large is cut to it. With
        // a smaller count the remaining entries stay zero.
        if (colors == 0 || colors > most) colors = most;
        // Entries take 3 bytes after a core header and 4 otherwise; the fourth is masked off.
        for (uint32_t i = 0; i < colors; ++i) format.palette[i] = palette.Number(core ? 3 : 4) & 0xFFFFFF;
    }
    return format;
}

// The colour of the n-th palette index in bytes that are filled from their high bits down.
Pixel IndexedPixel(const Format& format, std::span<const uint8_t> bytes, size_t n) {
    const size_t bit = n * format.bits;
    // With 4 bits, index 3 starts at bit 12: byte 1, shifted by 8 - 4 - 4 = 0, which is its low
    // half.
    return format.palette[bytes[bit / 8] >> (8 - format.bits - bit % 8) & ((1 << format.bits) - 1)];
}

Canvas NewCanvas(const Format& format) {
    std::optional<Canvas> canvas = Canvas::Create(format.size);
    Require(canvas.has_value());
    return std::move(*canvas);
}

Canvas ReadRows(const Format& format, ByteReader data) {
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16.
    const size_t row_size = (static_cast<size_t>(format.size.width) * format.bits + 31) / 32 * 4;
    // Taking all rows at once refuses a file that is too short before the canvas is made.
    ByteReader rows(data.Take(row_size * format.size.height), 0);
    Canvas canvas = NewCanvas(format);
    for (int row = 0; row < format.size.height; ++row) {
        const std::span<const uint8_t> bytes = rows.Take(row_size);
        // A new reader for each row leaves the padding behind.
        ByteReader values(bytes, 0);
        Pixel* pixels = canvas.Row(format.RowInCanvas(row));
        for (int x = 0; x < format.size.width; ++x) {
            pixels[x] =
                format.bits <= 8 ? IndexedPixel(format, bytes, x) : format.masks.Unpack(values.Number(format.bits / 8));
        }
    }
    return canvas;
}

Canvas ReadRuns(const Format& format, ByteReader data) {
    Canvas canvas = NewCanvas(format);
    platform::Point next;
    const auto put = [&](Pixel pixel) {
        // Pixels beyond the edge are dropped, but the position still advances: a run that is too
        // long does not wrap into the next row.
        if (canvas.Bounds().Contains(next)) canvas.At(next.x, format.RowInCanvas(next.y)) = pixel;
        next = next + platform::Point{1, 0};
    };
    // Data may end without an end mark once the last row is finished. If the bytes run out
    // earlier, Take throws and the image is refused.
    while (next.y < format.size.height) {
        const uint32_t count = data.Number(1);
        const std::span<const uint8_t> operand = data.Take(1);
        if (count > 0) {
            // With 4 bits a run alternates between the two halves of its byte: a count of 3 with
            // 0x12 gives the indices 1, 2, 1. With 8 bits the index is the same each time.
            for (uint32_t i = 0; i < count; ++i) put(IndexedPixel(format, operand, i % (8 / format.bits)));
        } else if (operand[0] == kEndOfRow) {
            next = {0, next.y + 1};
        } else if (operand[0] == kEndOfImage) {
            break;
        } else if (operand[0] == kJump) {
            const std::span<const uint8_t> distance = data.Take(2);
            // The distances are unsigned, so a jump goes only right and up in a bottom-up image,
            // never back.
            next = next + platform::Point{distance[0], distance[1]};
        } else {
            // Literals are padded to 2 bytes: 5 pixels of 4 bits need 3 bytes and take 4.
            const std::span<const uint8_t> literal =
                data.Take(static_cast<size_t>(operand[0] * format.bits + 15) / 16 * 2);
            for (size_t i = 0; i < operand[0]; ++i) put(IndexedPixel(format, literal, i));
        }
    }
    return canvas;
}

}  // namespace

std::optional<DecodedImage> DecodeBmp(std::span<const uint8_t> file) {
    std::optional<DecodedImage> image;
    CatchError([&] {
        Require(ByteReader(file, 0).Number(2) == kSignature);
        const Format format = ReadFormat(file);
        // The offset counts from the start of the file, not from the end of the headers.
        const ByteReader data(file, ByteReader(file, kPixelOffsetPosition).Number(4));
        const bool has_runs = format.compression == kRunLength8 || format.compression == kRunLength4;
        // Assigned only after decoding has succeeded. The alpha stays empty, so ZBitmap gives the
        // image no mask.
        image = DecodedImage{.pixels = has_runs ? ReadRuns(format, data) : ReadRows(format, data)};
    });
    return image;
}

}  // namespace ZTools
