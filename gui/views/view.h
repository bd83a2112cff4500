// The base of everything that a pane window shows: a rectangle in its parent's content coordinates, with children.
//
// Any call that can reach a script or a message loop may delete views, the calling one included. Whoever needs a view
// after such a call holds a ViewRef to it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/events/pane_events.h"
#include "gui/views/view_flags.h"
#include "markup/object.h"
#include "markup/weak_ref.h"

namespace ZTools {

class ZPaneManager;

inline constexpr char kPaneInterface[] = "interface_zpane";

// Positions, sizes and scroll offsets stop here, so that their sum over any tree of views still fits an int.
inline constexpr int kMaxCoordinate = 1 << 20;

// Turns null when its view is deleted.
using ViewRef = ZMLWeakRef<ZView>;

class ZPane {};

class ZView : public ZPane, public ZMLObject {
public:
    struct NamedValue {
        ZString name;
        uint32_t value = 0;
    };

    ZView() = default;
    ~ZView() override;

    // Life cycle. All answer 0 or an error code.
    int HandleEvent(ZEvent* event) override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;
    int OnCreate() override { return kOk; }
    int OnFinish() override { return kOk; }
    virtual int Open();
    virtual int Close();
    virtual int Destroy();  // destroys and deletes the children, but for those that are externally owned

    // Calls from the pane manager, most of them only to a view whose flags ask for them. Points are relative to the
    // view's top left corner; drawing is in the parent's content coordinates. True means handled.
    virtual void OnIdle() {}
    virtual void Draw(ZDrawContext& /*context*/) {}
    virtual void UpdateSize(ZDrawContext& /*context*/) {}
    virtual bool HitTest(ZPoint /*point*/) const { return true; }
    virtual bool OnClick(int /*flags*/, ZPoint /*point*/) { return false; }
    virtual bool OnMouseDown(int /*flags*/, ZPoint /*point*/) { return false; }  // true captures the mouse
    virtual bool OnMouseDrag(int /*flags*/, ZPoint /*point*/) { return false; }  // from the corner at the capture
    virtual void OnMouseUp() {}
    virtual bool OnMouseWheel(int /*flags*/, ZPoint /*point*/, float /*notches*/) { return false; }
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual bool OnKey(int /*key*/) { return false; }
    virtual void OnFocusIn() { focus_ = true; }
    virtual void OnFocusOut() { focus_ = false; }

    // State.
    const char* GetName() const { return GetObjectName(); }
    unsigned GetFlags() const { return flags_; }
    bool HasFlags(unsigned mask) const { return (flags_ & mask) == mask; }
    void SetFlags(unsigned flags) { flags_ = flags; }
    bool IsOpen() const { return open_; }
    bool HasFocus() const { return focus_; }
    bool IsExternallyOwned() const { return externally_owned_; }
    void SetExternallyOwned(bool owned) { externally_owned_ = owned; }

    // Geometry. None of it redraws.
    const ZRect& GetRect() const { return rect_; }
    ZPoint GetPosition() const { return rect_.TopLeft(); }
    int GetWidth() const { return rect_.Width(); }
    int GetHeight() const { return rect_.Height(); }
    const ZRect& GetMargins() const { return margins_; }
    void SetMargins(const ZRect& margins);
    ZRect GetDrawnRect() const;  // the rectangle with the margins added edge by edge
    Align GetAlign() const { return align_; }
    void SetAlign(Align align) { align_ = align; }
    ZPoint GetScrollOffset() const { return scroll_offset_; }
    void SetScrollOffset(ZPoint offset);
    virtual void MoveTo(ZPoint position);
    virtual void ResizeTo(int width, int height);  // leaves the children as they are
    virtual void MoveBy(int dx, int dy);           // needs kCanMove
    virtual void ResizeBy(int dw, int dh);         // needs kCanResize; lays out all descendants in any case
    virtual void GetContentSize(int& width, int& height) const;

    // The tree. The first child is the topmost; a new one goes to the bottom.
    ZView* GetParent() const { return parent_; }
    void SetParent(ZView* parent) { parent_ = parent; }
    void SetPaneManager(ZPaneManager* manager);
    virtual int AddChild(ZView* child);
    virtual int RemoveChild(ZView* child);
    // The children of this moment, for a walk during which they may be reordered, removed or deleted.
    std::vector<ViewRef> CreateChildIterator() const { return {children_.begin(), children_.end()}; }

    // Values that a view's user keeps with it, under names of letters, digits and underscores.
    int SetNamedValue(const char* name, uint32_t value);
    int GetNamedValue(const char* name, NamedValue& out) const;
    int RemoveNamedValue(const char* name);

    // Window and system events go to the pane manager. All others go from parent to parent until one answers neither
    // kEventUnknown nor kEventPassOn, and to the pane manager last.
    virtual int SendEvent(const ZEventRef& event);

    template <typename Event, typename... Payload>
    int Send(Payload&&... payload) {
        return SendEvent(MakeEvent<Event>(this, std::forward<Payload>(payload)...));
    }

    void Redraw() { Redraw(GetDrawnRect()); }
    void Redraw(const ZRect& rect) { Send<SystemRedraw>(rect); }
    void MoveToTop() { Send<ParentMoveToTop>(); }
    void InvalidateClick() { Send<SysWindowInvalidateClick>(); }
    void RequestUpdateSize() { Send<SystemRequestUpdateSize>(); }
    void TakeFocus() { Send<SystemTakeFocus>(); }
    // From the parent's content coordinates to the window's.
    void GetAbsoluteRect(ZRect& rect);

protected:
    bool AcceptsChildren() const override { return true; }
    int OnChildCreate(const ZMLChild& child) override;
    int OnChildDestroy(const ZMLChild& child) override;
    int OnDestroy(ZMLEventDestroy& event) override;

    // ResizeBy without the layout of the children.
    void GrowBy(int dw, int dh);

    // Adds a child that no document declares; it lives until Destroy.
    template <typename View>
    View* AddNewChild() {
        auto child = std::make_unique<View>();
        ZView::AddChild(child.get());
        return child.release();
    }

private:
    int ForAutoOpenChildren(int (ZView::*step)());
    void Restack(ZView* child, bool to_top);

    unsigned flags_ = kDefaultViewFlags;
    Align align_ = Align::kNone;
    bool open_ = false;
    bool focus_ = false;
    bool externally_owned_ = false;
    ZRect rect_{0, 0, 20, 20};
    ZRect margins_;
    ZPoint scroll_offset_;
    ZView* parent_ = nullptr;
    ZPaneManager* manager_ = nullptr;
    std::vector<NamedValue> named_values_;
    std::vector<ZView*> children_;
};

inline void RedrawView(ZView* view) { view->Redraw(); }

// Raises the view and all its ancestors, and gives it the focus.
void MoveViewToFront(ZView* view);

// Hands the focus to the view's parent, and lowers the view among its siblings.
void MoveViewToBack(ZView* view);

}  // namespace ZTools
