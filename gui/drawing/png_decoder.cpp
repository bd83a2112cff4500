/*
 * Decodes a PNG stream through libpng into a canvas and, for images with transparency, a list of
 * alpha bytes. DecodePng checks the signature, then the reader takes in the header, allocates,
 * reads the rows and converts them; each step relies on the results of the one before. The steps
 * that read from the stream run under Attempt, which turns libpng's jump into a plain false. A
 * text left by the error callback is shown once reading is over.
 */
#include <png.h>

#include <array>
#include <csetjmp>
#include <new>
#include <string>

#include "foundation/error.h"
#include "foundation/stream.h"
#include "gui/drawing/image_decoders.h"
#include "platform/dialog.h"

namespace ZTools {
namespace {

constexpr int kSignatureSize = 8;
constexpr double kScreenGamma = 2.2;
constexpr int kChannelsWithAlpha = 4;

// libpng leaves a failing call by a long jump. So everything with a destructor is a member here, and the functions
// that call it hold nothing that needs one.
class PngReader {
public:
    explicit PngReader(ZStream& stream)
        : stream_(stream),
          png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, nullptr)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // The signature has been read.
    int Read(DecodedImage& image) {
        // A null info_ covers both failures of the constructor, since it is also null when png_
        // could not be created.
        if (!info_ || !Attempt(&PngReader::ReadHeader)) return kErrReadFailed;
        if (!Allocate(image)) return kErrOutOfMemory;
        if (!Attempt(&PngReader::ReadRows)) return kErrReadFailed;
        Convert(image);
        return kOk;
    }

    // Empty unless the decoder objected.
    const std::string& Complaint() const { return complaint_; }

private:
    // libpng requires that an error handler does not return, so the text is saved before the jump
    // back into Attempt.
    static void OnError(png_structp png, png_const_charp message) {
        static_cast<PngReader*>(png_get_error_ptr(png))->complaint_ = message;
        png_longjmp(png, 1);
    }

    static void OnRead(png_structp png, png_bytep data, size_t size) {
        ZStream& stream = static_cast<PngReader*>(png_get_io_ptr(png))->stream_;
        // Jumps without setting complaint_, which is why a stream that ends early brings up no
        // message box.
        if (static_cast<size_t>(stream.Read(data, static_cast<int>(size))) != size) png_longjmp(png, 1);
    }

    // The jump target is valid only while this frame is live, so the step is called from here and
    // not after returning. A jump makes setjmp return a second time, now with a nonzero value.
    bool Attempt(void (PngReader::*step)()) {
        if (setjmp(png_jmpbuf(png_))) return false;
        (this->*step)();
        return true;
    }

    // Asks for 8-bit RGB or RGBA, whatever the file holds.
    void ReadHeader() {
        png_set_read_fn(png_, this, OnRead);
        // DecodePng has already consumed these bytes; without this call libpng would look for the
        // signature in what follows it.
        png_set_sig_bytes(png_, kSignatureSize);
        png_read_info(png_, info_);
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_interlace_handling(png_);
        double file_gamma = 0;
        if (png_get_gAMA(png_, info_, &file_gamma)) png_set_gamma(png_, kScreenGamma, file_gamma);
        // Must follow the requests above: it brings the row size and channel count up to date with
        // them, and Allocate and Convert rely on both.
        png_read_update_info(png_, info_);
    }

    bool Allocate(DecodedImage& image) {
        const size_t width = png_get_image_width(png_, info_);
        const size_t height = png_get_image_height(png_, info_);
        auto canvas = platform::Canvas::Create({static_cast<int>(width), static_cast<int>(height)});
        if (!canvas) return false;
        image.pixels = std::move(*canvas);
        try {
            const size_t row_size = png_get_rowbytes(png_, info_);
            bytes_.resize(row_size * height);
            // The row pointers point into bytes_, so it gets its full size first and must not be
            // resized afterwards. With 4 channels and a width of 10, row 2 starts at byte 80.
            for (size_t y = 0; y < height; ++y) rows_.push_back(&bytes_[y * row_size]);
            // Only reserves; Convert appends the values. Reserving inside the try block means that
            // a lack of memory is caught here and not met during the conversion.
            if (png_get_channels(png_, info_) == kChannelsWithAlpha) image.alpha.reserve(width * height);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void ReadRows() {
        png_read_image(png_, rows_.data());
        png_read_end(png_, nullptr);
    }

    void Convert(DecodedImage& image) const {
        const int channels = png_get_channels(png_, info_);
        for (int y = 0; y < image.pixels.Height(); ++y) {
            const png_byte* sample = rows_[y];
            for (int x = 0; x < image.pixels.Width(); ++x, sample += channels) {
                image.pixels.At(x, y) = platform::Rgb(sample[0], sample[1], sample[2]);
                if (channels == kChannelsWithAlpha) image.alpha.push_back(sample[3]);
            }
        }
    }

    ZStream& stream_;
    std::string complaint_;
    png_structp png_;
    // Must stay declared after png_, because members are initialised in that order and its
    // initialiser uses png_.
    png_infop info_;
    std::vector<png_byte> bytes_;
    std::vector<png_bytep> rows_;
};

}  // namespace

int DecodePng(ZStream& stream, DecodedImage& image) {
    // Drops whatever the caller's image held. If reading the rows fails later, the new canvas
    // stays in it unconverted, so only the returned code tells whether the image is usable.
    image = {};
    std::array<png_byte, kSignatureSize> signature{};
    if (stream.Read(signature.data(), kSignatureSize) != kSignatureSize) return kErrReadFailed;
    if (png_sig_cmp(signature.data(), 0, kSignatureSize) != 0) return kErrReadFailed;

    PngReader reader(stream);
    const int error = reader.Read(image);
    if (!reader.Complaint().empty()) platform::ShowMessage("PNG Error", reader.Complaint());
    return error;
}

}  // namespace ZTools
