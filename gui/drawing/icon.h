// An icon: up to nine images of one size, one for each state of a control, cut out of one bitmap.
#pragma once

#include <array>
#include <optional>

#include "gui/drawing/bitmap.h"
#include "markup/weak_ref.h"

namespace ZTools {

inline constexpr int kIconNormal = 0;
inline constexpr int kIconHover = 1;
inline constexpr int kIconPressed = 2;
inline constexpr int kIconSelected = 3;
inline constexpr int kIconHoverPressed = 4;
inline constexpr int kIconHoverSelected = 5;
inline constexpr int kIconStateCount = 9;

// The hover gamma, and the parameter of the gamma blend, that changes nothing.
inline constexpr int kNeutralGamma = 128;

class ZIcon {
public:
    virtual ~ZIcon() = default;

    // The bitmap is not owned. One that a document declares is forgotten when it is destroyed.
    virtual void SetBitmap(IBitmap* bitmap) { bitmap_ = bitmap; }
    virtual void ClearBitmap() { bitmap_ = nullptr; }
    virtual void SetSize(int width, int height) { size_ = {width, height}; }
    // An offset is the top-left corner of a state's image in the bitmap. Both answer 0 or a ZError code.
    virtual int SetStateOffset(int state, const ZPoint& offset);
    // A state without an offset of its own borrows that of the state nearest to it.
    virtual int GetStateOffset(int state, ZPoint& offset) const;
    virtual bool HitTest(int state, const ZPoint& point) const;
    virtual void SetHoverGamma(int gamma) { hover_gamma_ = gamma; }

    IBitmap* GetBitmap() const { return bitmap_.Get(); }
    ZPoint GetSize() const { return size_; }
    int GetHoverGamma() const { return hover_gamma_; }

private:
    ZPoint size_{};
    int hover_gamma_ = kNeutralGamma;
    ZMLWeakRef<IBitmap> bitmap_;
    std::array<std::optional<ZPoint>, kIconStateCount> offsets_{};
};

}  // namespace ZTools
