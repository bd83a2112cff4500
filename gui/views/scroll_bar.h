// The markup types "hscrollbar" and "vscrollbar". A bar tells its parent of every new position, and may bind three
// parameters: the total size, the visible size and the position.
#pragma once

#include <optional>

#include "foundation/color.h"
#include "gui/views/control.h"

namespace ZTools {

// What a scroll view hands down to its bars.
struct ScrollBarStyle {
    ZColor track_color{79, 79, 79};
    ZColor handle_color{191, 191, 191};
    float gradient = 0.5F;  // by how much the luminance falls towards the edges
    float wheel_units = 5;  // the distance for one notch
};

class HScrollBar : public ZControl {
public:
    int OnCreate() override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;
    void Draw(ZDrawContext& context) override;
    bool OnClick(int flags, ZPoint point) override;
    bool OnMouseDown(int flags, ZPoint point) override;
    bool OnMouseDrag(int flags, ZPoint point) override;
    void OnMouseUp() override;
    bool OnMouseWheel(int flags, ZPoint point, float notches) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool OnParameterChanged(ZParameter* parameter) override;

    // The position stays between 0 and the total size less the visible size.
    float GetScrollPosition() const { return position_; }
    float GetTotalSize() const { return total_size_; }
    float GetVisibleSize() const { return visible_size_; }
    void SetPosition(float position);
    void SetTotalSize(float size);
    void SetVisibleSize(float size);

    void SetStyle(const ScrollBarStyle& style) { style_ = style; }
    void SetFrameColor(const ZColor& color) { frame_color_ = color; }
    void SetTip(const ZString& tip) { tip_ = tip; }

    // The thumb is in the parent's coordinates. Both answer false when there is nothing to scroll.
    bool ComputeThumb(float total, float visible, float position, ZRect& thumb) const;
    bool PositionFromThumb(float total, float visible, const ZRect& thumb, float& position) const;

protected:
    const char* GetDeclaration() const override;
    virtual bool IsVertical() const { return false; }

private:
    enum Slot { kTotalSlot, kVisibleSlot, kPositionSlot, kSlotCount };

    // The bar reckons as if it lay along x: these exchange the axes of a vertical one, there and back.
    ZPoint Oriented(ZPoint point) const;
    ZRect Oriented(const ZRect& rect) const;

    float GetMaxPosition() const;
    std::optional<ZRect> GetThumb() const;
    void StoreSize(float& field, Slot slot, float size);
    bool ScrollTo(float position);
    void DrawShaded(ZDrawContext& context, const ZRect& rect, const ZColor& color) const;

    float total_size_ = 0;
    float visible_size_ = 0;
    float position_ = 0;
    ScrollBarStyle style_;
    std::optional<ZColor> frame_color_;
    ZString tip_;
    ZPoint drag_point_;
    bool hover_ = false;
    bool dragging_ = false;
};

class VScrollBar : public HScrollBar {
protected:
    const char* GetDeclaration() const override;
    bool IsVertical() const override { return true; }
};

}  // namespace ZTools
