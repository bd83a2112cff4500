// The toolkit's bitmaps: plain ones, ones whose pixels can be reached, and ones with a mask for blending and hit tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/color.h"
#include "foundation/geometry.h"
#include "platform/canvas.h"

namespace ZTools {

struct DecodedImage;

// The kinds of bitmap; Load takes the same numbers as its mode.
inline constexpr int kBitmapDevice = 0;  // can be drawn on and copied, but does not give out its pixels
inline constexpr int kBitmapPixels = 1;
inline constexpr int kBitmapMasked = 2;  // with one mask byte for each pixel

// What one draws through: a bitmap's pixels with a clip rectangle.
using ZDeviceContext = platform::Painter;

// Operations that answer an int answer 0 or a ZError code.
class IBitmap {
public:
    virtual ~IBitmap() = default;

    virtual int Create(int width, int height, int kind) = 0;
    // A name ends in ".bmp" (a bitmap resource, else a file) or ".png" (read through the module package).
    virtual int Load(std::string_view name, int mode) = 0;
    virtual int Load(uint16_t resource_id, int mode) = 0;
    virtual int CopyFrom(IBitmap& source) = 0;
    // Uses pixels that somebody else owns and keeps alive. Null and an empty canvas are ignored.
    virtual int Attach(platform::Canvas* pixels) = 0;
    virtual void Free() = 0;
    virtual void Fill(const ZColor& color) = 0;
    virtual void BlitTo(IBitmap& target, const ZRect& destination, const ZPoint& source) = 0;
    virtual int ChangeKind(int kind) = 0;
    virtual int GetKind() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual ZPoint GetSize() const = 0;
    virtual bool HitTest(const ZPoint& point) const = 0;
    // Row after row, from the top; null when this kind has none.
    virtual platform::Pixel* GetBits() = 0;
    virtual uint8_t* GetMask() = 0;
    // Null while it is handed out, and for an empty bitmap.
    virtual ZDeviceContext* GetDC() = 0;
    virtual void ReleaseDC(ZDeviceContext* dc) = 0;
};

// Holds a bitmap's device context for a scope.
class ScopedDC {
public:
    explicit ScopedDC(IBitmap& bitmap) : bitmap_(bitmap), dc_(bitmap.GetDC()) {}
    ~ScopedDC() {
        if (dc_) bitmap_.ReleaseDC(dc_);
    }
    ScopedDC(const ScopedDC&) = delete;
    ScopedDC& operator=(const ScopedDC&) = delete;

    explicit operator bool() const { return dc_ != nullptr; }
    ZDeviceContext* operator->() const { return dc_; }

private:
    IBitmap& bitmap_;
    ZDeviceContext* dc_;
};

class ZBitmap : public IBitmap {
public:
    ZBitmap() = default;
    ZBitmap(const ZBitmap&) = delete;
    ZBitmap& operator=(const ZBitmap&) = delete;

    int Create(int width, int height, int kind) override;
    int Load(std::string_view name, int mode) override;
    int Load(uint16_t resource_id, int mode) override;
    int CopyFrom(IBitmap& source) override;
    int Attach(platform::Canvas* pixels) override;
    void Free() override;
    void Fill(const ZColor& color) override;
    void BlitTo(IBitmap& target, const ZRect& destination, const ZPoint& source) override;
    int ChangeKind(int kind) override;
    int GetKind() const override { return kind_; }
    int GetWidth() const override { return canvas_ ? canvas_->Width() : 0; }
    int GetHeight() const override { return canvas_ ? canvas_->Height() : 0; }
    ZPoint GetSize() const override { return {GetWidth(), GetHeight()}; }
    bool HitTest(const ZPoint& point) const override;
    platform::Pixel* GetBits() override;
    uint8_t* GetMask() override { return mask_.empty() ? nullptr : mask_.data(); }
    ZDeviceContext* GetDC() override;
    void ReleaseDC(ZDeviceContext* dc) override;

    // The mask value from which a pixel counts as hit.
    void SetHitThreshold(int threshold) { hit_threshold_ = threshold; }

protected:
    // Null for an empty bitmap.
    ZDeviceContext* Device() { return dc_ ? &*dc_ : nullptr; }

    // Called when the bitmap has got other pixels, or has lost them.
    virtual void OnPixelsReplaced() {}

private:
    void Use(platform::Canvas* canvas, int kind, std::vector<uint8_t> mask);
    int Adopt(DecodedImage image, int mode);

    int kind_ = kBitmapDevice;
    int hit_threshold_ = 128;
    platform::Canvas own_canvas_;
    platform::Canvas* canvas_ = nullptr;  // the own one or an attached one
    std::vector<uint8_t> mask_;
    std::optional<ZDeviceContext> dc_;
    bool dc_handed_out_ = false;
};

}  // namespace ZTools
