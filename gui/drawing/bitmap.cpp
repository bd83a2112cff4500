/*
 * Keeps a bitmap's pixels, its optional mask and the one device context through which others draw
 * on it. The pixels are either the bitmap's own canvas or one attached from outside, and canvas_
 * points at the one in use. Whatever replaces them ends in Use, which sets canvas, kind, mask and
 * context together so that they always match. Create and Load free the old contents first, so a
 * failure there leaves an empty bitmap.
 */
#include "gui/drawing/bitmap.h"

#include <new>

#include "foundation/folder_iterator.h"
#include "foundation/resource.h"
#include "gui/drawing/conversions.h"
#include "gui/drawing/image_decoders.h"
#include "platform/resources.h"

namespace ZTools {
namespace {

constexpr uint8_t kOpaque = 255;

// The values are the positions of the extensions in the list that Load matches against.
enum ImageFormat { kBmp, kPng };

bool IsKind(int kind) { return kind == kBitmapDevice || kind == kBitmapPixels || kind == kBitmapMasked; }

// An opaque mask for the kind that has one; nothing when memory runs out.
std::optional<std::vector<uint8_t>> NewMask(const platform::Canvas& canvas, int kind) {
    try {
        // The leading size_t makes the whole product a size_t, which an int could overflow. The
        // other kinds get an empty vector, which is a success, unlike nullopt.
        return std::vector<uint8_t>(kind == kBitmapMasked ? size_t{1} * canvas.Width() * canvas.Height() : 0, kOpaque);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<DecodedImage> ReadBmp(std::string_view name) {
    // A resource wins over a file of the same name; the file is tried only when no resource
    // decodes.
    if (auto image = DecodeBmp(platform::FindBitmapResource(name))) return image;
    ZFile file;
    if (file.Open(ZPath(name), ZFile::kRead, true) != kOk) return std::nullopt;
    ZString bytes;
    file.ReadString(bytes, false);
    return DecodeBmp({reinterpret_cast<const uint8_t*>(bytes.CStr()), bytes.Str().size()});
}

int ReadPng(std::string_view name, DecodedImage& image) {
    ZResource resource;
    if (resource.Open(ZPath(name), ZFile::kRead, true) != kOk) return kErrReadFailed;
    return DecodePng(resource, image);
}

}  // namespace

int ZBitmap::Create(int width, int height, int kind) {
    Free();
    if (!IsKind(kind)) return kErrUnspecified;
    std::optional<platform::Canvas> canvas = platform::Canvas::Create({width, height});
    // Without a canvas there is no mask either, so the one test below catches both failures.
    std::optional<std::vector<uint8_t>> mask = canvas ? NewMask(*canvas, kind) : std::nullopt;
    if (!mask) return kind == kBitmapDevice ? kErrUnspecified : kErrOutOfMemory;
    // The canvas moves into its member before Use, which keeps a pointer to it and builds the
    // device context on it.
    own_canvas_ = std::move(*canvas);
    Use(&own_canvas_, kind, std::move(*mask));
    return kOk;
}

int ZBitmap::Load(std::string_view name, int mode) {
    Free();
    switch (ZFileTypeList{"bmp", "png"}.MatchExtension(name)) {
        case kBmp: {
            std::optional<DecodedImage> image = ReadBmp(name);
            return image ? Adopt(std::move(*image), mode) : kErrNotFound;
        }
        case kPng: {
            DecodedImage image;
            const int error = ReadPng(name, image);
            return error == kOk ? Adopt(std::move(image), mode) : error;
        }
        default: return kErrReadFailed;
    }
}

int ZBitmap::Load(uint16_t resource_id, int mode) {
    Free();
    std::optional<DecodedImage> image = DecodeBmp(platform::FindBitmapResource(resource_id));
    return image ? Adopt(std::move(*image), mode) : kErrNotFound;
}

// The image decides whether there is a mask; the mode only whether the bitmap is a device one.
int ZBitmap::Adopt(DecodedImage image, int mode) {
    // Load has already freed the old contents, so an unknown mode leaves the bitmap empty.
    if (!IsKind(mode)) return kErrUnspecified;
    const int kind = image.alpha.empty() ? kBitmapPixels : kBitmapMasked;
    own_canvas_ = std::move(image.pixels);
    Use(&own_canvas_, kind, std::move(image.alpha));
    // Changing to the device kind also drops the mask that a PNG's alpha may have brought.
    return mode == kBitmapDevice ? ChangeKind(kBitmapDevice) : kOk;
}

int ZBitmap::CopyFrom(IBitmap& source) {
    // Create would free the very pixels that are to be copied.
    if (&source == this) return kOk;
    if (const int error = Create(source.GetWidth(), source.GetHeight(), source.GetKind())) return error;
    source.BlitTo(*this, ZRect::At({}, GetSize()), {});
    // The blit covers the pixels only. Create has made a mask of the same size and kind, so the
    // source's fits into it.
    if (const uint8_t* mask = source.GetMask()) std::copy_n(mask, mask_.size(), mask_.begin());
    return kOk;
}

int ZBitmap::Attach(platform::Canvas* pixels) {
    // Attaching the canvas already in use changes nothing, so its kind and mask stay.
    if (!pixels || pixels->Bounds().IsEmpty() || pixels == canvas_) return kOk;
    Free();
    Use(pixels, kBitmapPixels, {});
    return kOk;
}

void ZBitmap::Free() {
    own_canvas_ = {};
    Use(nullptr, kBitmapDevice, {});
}

void ZBitmap::Use(platform::Canvas* canvas, int kind, std::vector<uint8_t> mask) {
    canvas_ = canvas;
    kind_ = kind;
    mask_ = std::move(mask);
    dc_ = canvas ? std::optional(ZDeviceContext(*canvas)) : std::nullopt;
    // A context handed out before the change no longer counts, so GetDC can answer again at once.
    dc_handed_out_ = false;
    // Last, so that an override sees the new state complete.
    OnPixelsReplaced();
}

void ZBitmap::Fill(const ZColor& color) {
    // A fresh context is used instead of dc_, so neither a clip rectangle set there nor its being
    // handed out limits the fill.
    if (canvas_) ZDeviceContext(*canvas_).Fill(canvas_->Bounds(), ToPixel(color));
    std::fill(mask_.begin(), mask_.end(), kOpaque);
}

void ZBitmap::BlitTo(IBitmap& target, const ZRect& destination, const ZPoint& source) {
    // The target's context is null while somebody holds it or when the target is empty; nothing is
    // copied then.
    const ScopedDC dc(target);
    if (dc && canvas_) dc->Copy(ToPlatform(destination), *canvas_, ToPlatform(source));
}

int ZBitmap::ChangeKind(int kind) {
    if (kind == kind_) return kOk;
    if (!IsKind(kind) || !canvas_) return kErrUnspecified;
    // The mask is made before anything changes, so running out of memory leaves the bitmap as it
    // was.
    std::optional<std::vector<uint8_t>> mask = NewMask(*canvas_, kind);
    if (!mask) return kErrOutOfMemory;
    // From here on the bitmap uses its own canvas and no longer the attached one.
    if (canvas_ != &own_canvas_) own_canvas_ = *canvas_;
    Use(&own_canvas_, kind, std::move(*mask));
    return kOk;
}

bool ZBitmap::HitTest(const ZPoint& point) const {
    // Keeps the index into the mask within range; an empty bitmap has no size and is never hit.
    if (!ZRect::At({}, GetSize()).Contains(point)) return false;
    // In a bitmap 10 pixels wide, the point (3, 2) looks at mask byte 23. At the default threshold
    // 127 misses and 128 hits; without a mask every point inside hits.
    return mask_.empty() || mask_[static_cast<size_t>(point.y) * GetWidth() + point.x] >= hit_threshold_;
}

platform::Pixel* ZBitmap::GetBits() { return canvas_ && kind_ != kBitmapDevice ? canvas_->Row(0) : nullptr; }

ZDeviceContext* ZBitmap::GetDC() {
    if (dc_handed_out_ || !dc_) return nullptr;
    dc_handed_out_ = true;
    return &*dc_;
}

void ZBitmap::ReleaseDC(ZDeviceContext* dc) {
    // Any other pointer is ignored and does not free the context for the next caller.
    if (dc == Device()) dc_handed_out_ = false;
}

}  // namespace ZTools
