// The pane manager of a document with a script. It supplies the script's runtime with start-up texts and native
// types, calls the script's global functions Create, Open, Idle, Close, Destroy, ParameterChanged and Activate where
// they exist, and answers typed lines with a small console. A document without a script works as well.
#pragma once

#include <array>
#include <unordered_map>

#include "gui/panes/pane_manager.h"
#include "markup/script/runtime_initializer.h"
#include "zilapi.h"

namespace ZTools {

class ZSSPaneManagerBase : public ZPaneManager {
public:
    ~ZSSPaneManagerBase() override;

    int Initialize(const char* source) override;
    int Uninitialize() override;
    int OpenWindow() override;
    int CloseWindow() override;
    void Idle() override;
    void Activate(bool active, bool minimized) override;
    int ParameterChanged(ZParameter* parameter) override;

    // The console: help, list, get, set, "script:" and expressions. Replies go to the sender as PaneSetText.
    int OnTextMessage(const ZString& text, ZView* sender) override;
    int EvaluateScript(const ZString& text, ZView* sender, bool is_expression);

    // What the runtime is built from; of use until the groups are created.
    void AddInitScript(const char* text) { initializer_.AddInitScript(text); }
    void AddNativeType(NTLTypeProc proc) { initializer_.type_procs.push_back(proc); }
    void SetLibraryPath(const char* folder) { initializer_.library_folder = folder; }

    // In milliseconds of processor time; 0 means that Idle never collects garbage.
    void SetGarbageCollectionInterval(int interval) { collection_interval_ = interval; }

    // Null before the script has been built, and after Uninitialize.
    ZILState* GetRuntime() const { return runtime_; }
    virtual int MarkHandles(ZILState* runtime);

    // True from OpenWindow to the end of the next Idle.
    bool IsInitialUpdate() const { return initial_update_; }

    // Scripts know views by ids, which are never 0, are fresh each time, and lapse when the window opens or closes.
    int RegisterView(ZView* view);
    void UnregisterView(int id) { views_by_id_.erase(id); }
    ZView* GetViewById(int id) const;

protected:
    int RegisterTypes() override;
    ZString GetGroupDefinitions() const override;
    int CreateGroups() override;

    // Called once the script has been linked and its initialisation code has run, before its Create.
    virtual void AttachRuntime(ZILState* runtime);

private:
    enum Handler { kCreate, kDestroy, kOpen, kClose, kIdle, kParameterChanged, kActivate, kHandlerCount };

    int CreateScript();
    void DetachRuntime();
    void CollectGarbageWhenDue();
    ZString TakeCompilerMessages();
    const ZILHandleRef& GetApplicationObject();
    void ListParameters(const ViewRef& sender);
    ZString RunConsoleCode(ZString code, const ViewRef& sender, bool is_expression);

    template <typename... Arguments>
    void CallHandler(Handler handler, const Arguments&... arguments);

    RuntimeInitializer initializer_;
    ZILState* runtime_ = nullptr;  // the script tag's
    ZILHandleRef application_;
    std::array<ZILHandleRef, kHandlerCount> handlers_;  // empty where the script has no such function
    bool in_idle_handler_ = false;
    bool initial_update_ = false;
    int collection_interval_ = 0;
    std::unordered_map<int, ViewRef> views_by_id_;
    int next_view_id_ = 1;
};

}  // namespace ZTools
