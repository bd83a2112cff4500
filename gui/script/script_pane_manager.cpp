#include "gui/script/script_pane_manager.h"

#include "compiler/zilcompiler.h"
#include "foundation/scoped_value.h"
#include "gui/script/script_classes.h"
#include "markup/node_ref.h"
#include "markup/script/script_tag.h"

namespace ZTools {
namespace {

constexpr char kScriptsPath[] = "scripts";

// In the order of ZSSPaneManagerBase::Handler.
constexpr const char* kHandlerNames[] = {"Create", "Destroy", "Open", "Close", "Idle", "ParameterChanged", "Activate"};

ZILError OnGarbageEvent(ZILState* runtime, int event, void* manager) {
    return event == ZIL_GC_Mark ? static_cast<ZSSPaneManagerBase*>(manager)->MarkHandles(runtime) : ZIL_No_Exception;
}

}  // namespace

// The script's objects point here, so they go while this object is whole.
ZSSPaneManagerBase::~ZSSPaneManagerBase() {
    DetachRuntime();
    ZPaneManager::Uninitialize();
}

template <typename... Arguments>
void ZSSPaneManagerBase::CallHandler(Handler handler, const Arguments&... arguments) {
    if (handlers_[handler]) ZILCall(runtime_, handlers_[handler].Get(), {GetApplicationObject(), arguments...});
}

// Made when first needed, because a script may import the class long after the start.
const ZILHandleRef& ZSSPaneManagerBase::GetApplicationObject() {
    if (!application_) application_ = NewApplicationObject(runtime_, *this);
    return application_;
}

int ZSSPaneManagerBase::Initialize(const char* source) {
    ZML_TRY(ZPaneManager::Initialize(source));
    if (runtime_) TakeCompilerMessages();
    CallHandler(kCreate);
    return kOk;
}

int ZSSPaneManagerBase::RegisterTypes() {
    ZML_TRY(ZPaneManager::RegisterTypes());
    ZML_TRY(GetScriptHost().RegisterType(NewInstance<ScriptTag>));
    return GetScriptHost().RegisterExternalObject(kListenerInterface, kDefaultRuntimeInitializer, &initializer_);
}

ZString ZSSPaneManagerBase::GetGroupDefinitions() const {
    return ZPaneManager::GetGroupDefinitions() + "<definegroup name='scripts' types='script?'/>";
}

int ZSSPaneManagerBase::CreateGroups() {
    if (GetScriptHost().IsDefined(kScriptsPath)) ZML_TRY(CreateScript());
    return ZPaneManager::CreateGroups();
}

int ZSSPaneManagerBase::CreateScript() {
    ZML_TRY(GetScriptHost().CreateBranch(kScriptsPath));
    ZMLNodeRef scripts(&GetScriptHost());
    ScriptTag* tag = nullptr;
    if (scripts.Find(kScriptsPath) != kOk || scripts.GetScriptTag(&tag) != kOk) return kOk;  // the group may be empty
    if (!tag || !tag->GetRuntime()) return kErrNullPointer;
    AttachRuntime(tag->GetRuntime());
    return kOk;
}

void ZSSPaneManagerBase::AttachRuntime(ZILState* runtime) {
    static_assert(std::size(kHandlerNames) == kHandlerCount);
    runtime_ = runtime;
    ZILAddGCListener(runtime, this, OnGarbageEvent);
    for (int handler = 0; handler < kHandlerCount; ++handler) {
        handlers_[handler] = {runtime, ZILGetFunction(runtime, kHandlerNames[handler])};
    }
}

void ZSSPaneManagerBase::DetachRuntime() {
    if (!runtime_) return;
    handlers_ = {};
    application_.Reset();
    ZILRemoveGCListener(std::exchange(runtime_, nullptr), this);
}

int ZSSPaneManagerBase::MarkHandles(ZILState* runtime) {
    if (application_) ZILMarkHandle(runtime, application_.Get());
    for (const ZILHandleRef& handler : handlers_) {
        if (handler) ZILMarkHandle(runtime, handler.Get());
    }
    return kOk;
}

int ZSSPaneManagerBase::Uninitialize() {
    CallHandler(kDestroy);
    DetachRuntime();
    return ZPaneManager::Uninitialize();
}

int ZSSPaneManagerBase::OpenWindow() {
    ZML_TRY(ZPaneManager::OpenWindow());
    views_by_id_.clear();
    initial_update_ = true;
    CallHandler(kOpen);
    return kOk;
}

int ZSSPaneManagerBase::CloseWindow() {
    CallHandler(kClose);
    views_by_id_.clear();
    return ZPaneManager::CloseWindow();
}

void ZSSPaneManagerBase::Idle() {
    ZPaneManager::Idle();
    if (in_idle_handler_) return;  // it is dispatching messages
    {
        const ScopedValue running(in_idle_handler_, true);
        CallHandler(kIdle);
    }
    initial_update_ = false;
    CollectGarbageWhenDue();
}

void ZSSPaneManagerBase::CollectGarbageWhenDue() {
    if (!runtime_ || collection_interval_ == 0) return;
    const double waited = ZILProcessorClock() - runtime_->last_collection_time;
    if (waited < 0 || waited > collection_interval_) ZILCollectGarbage(runtime_);
}

void ZSSPaneManagerBase::Activate(bool active, bool minimized) {
    CallHandler(kActivate, ZILLong{active}, ZILLong{minimized});
    ZPaneManager::Activate(active, minimized);
}

int ZSSPaneManagerBase::ParameterChanged(ZParameter* parameter) {
    if (handlers_[kParameterChanged]) CallHandler(kParameterChanged, NewParameterObject(runtime_, *parameter));
    return ZPaneManager::ParameterChanged(parameter);
}

ZString ZSSPaneManagerBase::TakeCompilerMessages() {
    ZString messages;
    while (const std::optional<std::string> message = ZCLTakeMessage(runtime_)) messages += *message;
    return messages;
}

int ZSSPaneManagerBase::RegisterView(ZView* view) {
    const int id = next_view_id_;
    next_view_id_ = id == INT32_MAX ? 1 : id + 1;
    views_by_id_[id] = view;
    return id;
}

ZView* ZSSPaneManagerBase::GetViewById(int id) const {
    const auto entry = views_by_id_.find(id);
    return entry == views_by_id_.end() ? nullptr : entry->second.Get();
}

}  // namespace ZTools
