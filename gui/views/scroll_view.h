// The markup type "scrollview": a window onto content that may be larger. The views declared inside it become the
// children of its client, whose scroll offset the bars, the wheel and ParentLocatorMoved events change.
#pragma once

#include <optional>

#include "gui/views/scroll_bar.h"

namespace ZTools {

class ScrollClient : public ZView {
public:
    int OnCreate() override;
};

class ScrollView : public ZView {
public:
    int HandleEvent(ZEvent* event) override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;
    int OnCreate() override;
    int OnFinish() override;
    int Open() override;
    void OnIdle() override;
    void Draw(ZDrawContext& context) override;
    bool OnMouseWheel(int flags, ZPoint point, float notches) override;
    void ResizeTo(int width, int height) override;
    void ResizeBy(int dw, int dh) override;

    // The client is there from OnCreate on, and the bars that are wanted from OnFinish on.
    ScrollClient* GetClient() const { return client_.Get(); }
    HScrollBar* GetHorizontalBar() const { return horizontal_bar_.Get(); }
    HScrollBar* GetVerticalBar() const { return vertical_bar_.Get(); }

protected:
    const char* GetDeclaration() const override;
    int OnChildCreate(const ZMLChild& child) override;
    int OnChildDestroy(const ZMLChild& child) override;

private:
    int SetUpBar(HScrollBar& bar, const char* tip);

    void Arrange();
    void Layout();
    void ShowNeededBars();
    ZPoint MeasureContent() const;

    template <typename ScrollEvent>
    int OnScroll(const ScrollEvent& event, int ZPoint::*axis, HScrollBar* bar);
    void ScrollClientTo(ZPoint offset);
    void Reveal(ZView& sender, ZRect place);
    void KeepRevealed();
    void RevealInContent(ZRect place);

    std::optional<ZColor> background_;
    ScrollBarStyle bar_style_;
    int bar_size_ = 8;
    int border_ = 2;
    bool autohide_ = false;
    bool wants_horizontal_bar_ = true;
    bool wants_vertical_bar_ = true;

    ZMLWeakRef<ScrollClient> client_;
    ZMLWeakRef<HScrollBar> horizontal_bar_;
    ZMLWeakRef<HScrollBar> vertical_bar_;

    // As they were when the parts were last laid out.
    ZPoint content_size_;
    ZPoint client_size_;
    // In the content's coordinates.
    std::optional<ZRect> revealed_;
};

}  // namespace ZTools
