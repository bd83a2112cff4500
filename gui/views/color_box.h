// The markup type "colorbox": a filled or outlined rectangle, which may be bevelled, translucent, cast a shadow, and be
// dragged with the mouse.
#pragma once

#include "foundation/color.h"
#include "gui/views/view.h"

namespace ZTools {

class ColorBox : public ZView {
public:
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;
    int OnFinish() override;
    void Draw(ZDrawContext& context) override;
    bool OnMouseDown(int flags, ZPoint point) override;
    bool OnMouseDrag(int flags, ZPoint point) override;

private:
    static constexpr int kOpaque = 255;

    const char* GetDeclaration() const override;
    ZRect GetShadowRect() const;
    void DrawBox(ZDrawContext& context) const;
    void DrawOpaque(ZDrawContext& target) const;
    void DrawTranslucent(ZDrawContext& target) const;

    ZPoint drag_point_;
    ZColor color_{128, 128, 128};
    unsigned style_ = 0;  // bevel flags
    int opacity_ = kOpaque;
    int shadow_size_ = 0;
    bool fill_ = true;
};

}  // namespace ZTools
