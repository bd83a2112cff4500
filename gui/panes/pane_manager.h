// Owns what one host window shows: the markup document, its parameters, and the views of the surface that is open.
//
// The host window feeds it input, paints and idle time, and takes the window events out of its queue. Its life is
// Initialize, Open, Close, Uninitialize; these and their steps answer 0 or an error code. After a failed Initialize
// the owner still calls Uninitialize.
#pragma once

#include <memory>
#include <vector>

#include "foundation/clock.h"
#include "gui/panes/dirty_region.h"
#include "gui/views/view.h"
#include "markup/parameters/parameter_list.h"
#include "markup/script_host.h"

namespace ZTools {

// The view's rectangle in window coordinates.
ZRect AbsoluteRect(const ZView& view);

// Where the coordinates of the view's children start in the window; 0, 0 for no view.
ZPoint ContentOrigin(const ZView* view);

class ZPaneManager : public ZEventListener {
public:
    using ToolTipFactory = std::unique_ptr<ZView> (*)();

    ZPaneManager();
    ~ZPaneManager() override;

    // The document and its surfaces.
    virtual int Initialize(const char* source);
    virtual int Uninitialize();
    virtual int Open();
    virtual int Close();
    virtual int OpenSurface();
    virtual int CloseSurface();
    virtual int OpenWindow();
    virtual int CloseWindow();
    virtual bool CanClose() const { return true; }
    virtual int SelectSurface(int index);  // takes effect in the next Idle
    int GetCurrentSurface() const { return current_surface_; }
    int GetSurfaceCount() const { return surface_count_; }
    const ZString& GetSurfacePath() const { return surface_path_; }
    int GetVariable(const char* name, ZString& value) const { return host_.GetVariable(name, value); }

    // Look-ups; null when there is no such thing.
    ZView* GetRootView() const { return root_view_.Get(); }
    ZView* GetView(const char* path);  // "0.1" is the child named 1 of the root view named 0
    ZView* FindView(const char* name);
    ZParameter* FindParameter(const char* name) const;
    ZParameterList* GetParameterList() const { return parameters_.Get(); }

    // Events and parameters.
    int HandleEvent(ZEvent* event) override;
    virtual int OnTextMessage(const ZString& /*text*/, ZView* /*sender*/) { return kEventUnknown; }
    virtual int ParameterChanged(ZParameter* parameter);
    virtual int BeginEdit(ZParameter* parameter);
    virtual int EndEdit(ZParameter* parameter);
    bool IsEditing() const { return edit_depth_ > 0; }

    // Runs `change` as an edit of the parameter, whose listeners hear of it in the next Idle.
    template <typename Change>
    void EditParameter(ZParameter& parameter, Change change) {
        BeginEdit(&parameter);
        change();
        parameter.SetDirty(nullptr);
        EndEdit(&parameter);
    }
    void SetParameterString(const char* name, const char* value);  // nothing for an unknown name

    // Calls from the host window. Points are in window coordinates, and true means handled.
    virtual void Idle();
    virtual void Activate(bool active, bool minimized);
    virtual void SetSize(int width, int height);  // sizes the root view alone
    virtual void Resize(int width, int height);   // lays out the views inside it too
    virtual void Draw(ZDrawContext* target, ZDrawContext* background);
    virtual bool KeyDown(int key);
    virtual bool MouseClick(int flags, ZPoint point);
    virtual bool MouseDown(int flags, ZPoint point);
    virtual bool MouseDrag(int flags, ZPoint point);
    virtual void MouseUp();
    virtual bool MouseWheel(int flags, ZPoint point, float notches);
    virtual void MouseMove(ZPoint point);

    // The focus goes to the nearest view with kWantFocus from `view` upward, or to none.
    virtual void SetFocus(ZView* view);
    ZView* GetFocusView() const { return focus_view_.Get(); }

    // An empty rectangle stands for the whole window.
    void AddDirtyRect(const ZRect& rect);
    // Marks what can be seen of a rectangle in the coordinates of the view's parent; false when nothing can.
    bool RedrawRect(const ZView& view, const ZRect& rect);
    // The part of the window in which the view may draw, and its position there; false when it cannot be seen.
    bool VisibleRect(const ZView* view, ZRect& clip, ZPoint& origin) const;
    // The topmost view at the point in the tree of `view`. `origin` comes as the content origin of the view's parent,
    // and becomes the window position of the view found.
    static ZView* FindViewAt(ZView& view, ZPoint point, ZRect clip, ZPoint& origin);

    // Without a factory there are no tooltips. Its view gets the text in a ToolTipSetText event.
    int SetToolTipFactory(ToolTipFactory factory);

protected:
    // The steps of Initialize, in their order.
    virtual int RegisterTypes();
    virtual ZString GetGroupDefinitions() const;   // definegroup tags
    virtual int LoadDocument(const char* source);  // by default `source` names a file
    virtual int CreateGroups();

    ZMLScriptHost& GetScriptHost() { return host_; }
    const ZUniqueIndexProvider& GetIndexProvider() const { return index_provider_; }

private:
    static constexpr int kNoSurface = -1;
    static constexpr int kToolTipDelay = 2000;  // milliseconds

    int BindDocument();
    int FindRootView();
    static void IdleTree(const ViewRef& view);

    int ServeSystemEvent(ZPaneEvent* event);
    void PostRedraw(ZView* sender);

    void OpenPopup(ZView& view);
    void ClosePopup(ZView& view);
    ZView* GetTopPopup() const;
    void RequestUpdateSize(ZView& view);
    void DrawLayers(ZDrawContext& target, const ZRect& clip);
    void DrawView(ZDrawContext& target, ZView& view);
    static void DrawTree(const ViewRef& view, ZDrawContext& target, const ZRect& clip, ZPoint origin);

    ZView* GetInputRoot() const;
    ZView* FindInputView(ZPoint point) const;
    std::vector<ViewRef> FindReceivers(ZView* view, unsigned flag) const;

    int CreateToolTipPane();
    void DestroyToolTipPane();
    void ShowToolTip(const ZString& text, ZView* owner, bool at_once);
    void UpdateToolTip();
    void HideToolTip(bool at_once);
    void RunToolTipTimers();
    void InvalidateToolTip();

    ZUniqueIndexProvider index_provider_;
    ZMLScriptHost host_;
    ZMLWeakRef<ZParameterList> parameters_;
    int edit_depth_ = 0;

    bool window_open_ = false;
    int current_surface_ = 0;
    int pending_surface_ = kNoSurface;
    int surface_count_ = 0;
    ZString surface_path_;

    ViewRef root_view_;
    ViewRef captured_view_;
    ViewRef hover_view_;
    ViewRef focus_view_;
    std::vector<ViewRef> popups_;  // the topmost last
    std::vector<ViewRef> size_requests_;

    ZRect window_rect_;
    DirtyRegion dirty_;
    ZPoint mouse_position_;
    ZPoint grab_origin_;  // where the captured view stood when it took the mouse

    struct ToolTip {
        std::unique_ptr<ZView> pane;
        ViewRef owner;
        ZString text;
        int delay = kToolTipDelay;
        ZDelay show_timer;
        ZDelay quick_timer;  // while it runs, the delay is short
    };
    bool tooltips_enabled_ = true;
    ToolTipFactory tooltip_factory_ = nullptr;
    ToolTip tooltip_;
};

}  // namespace ZTools
