// The document, its surfaces and the idle step.
#include "gui/panes/pane_manager.h"

#include <algorithm>

#include "gui/drawing/markup_images.h"
#include "markup/node_ref.h"
#include "markup/parameters/parameter_types.h"

namespace ZTools {
namespace {

// Initialize parses this before the document, which may use these names. CreateGroups and the
// surface paths spell some of them out again, so a renamed group must change there too.
constexpr char kGroupDefinitions[] =
    "<definegroup name='scalers' types='interface_zparamscaler*'/>"
    "<definegroup name='bitmaps' types='interface_zmlbitmap*'/>"
    "<definegroup name='icons' types='icon*'/>"
    "<definegroup name='views' types='interface_zpane'/>"
    "<definegroup name='surface' types='bitmaps? icons? views'/>"
    "<definegroup name='surfaces' types='surface+'/>";

constexpr char kParametersPath[] = "parameters";
constexpr char kSurfacesPath[] = "surfaces";

int GetChildPath(ZMLScriptHost& host, const char* parent_path, int index, ZString& out) {
    ZMLNodeRef parent(&host);
    ZML_TRY(parent.Find(parent_path));
    return parent.GetChildPath(index, out);
}

}  // namespace

ZPaneManager::ZPaneManager() = default;

// The document's objects point here, so they go while this object is whole.
ZPaneManager::~ZPaneManager() { ZPaneManager::Uninitialize(); }

// The steps throw on an error code, and CatchError turns that back into a returned one. Their
// order matters: types and groups must be known before the document is parsed, and the parameters
// branch must exist before BindDocument looks for it.
int ZPaneManager::Initialize(const char* source) {
    return CatchError([&] {
        ThrowIfFailed(host_.Initialize());
        ThrowIfFailed(RegisterTypes());
        ThrowIfFailed(host_.ParseText(Formatted("<zml>%s</zml>", GetGroupDefinitions().CStr()).CStr()));
        ThrowIfFailed(LoadDocument(source));
        ThrowIfFailed(CreateGroups());
        ThrowIfFailed(BindDocument());
    });
}

int ZPaneManager::RegisterTypes() {
    ZML_TRY(RegisterParameterTypes(host_));
    ZML_TRY(host_.RegisterType(NewInstance<ZMLBitmap>));
    ZML_TRY(host_.RegisterType(NewInstance<ZMLIcon>));
    ZML_TRY(host_.RegisterExternalObject(kListenerInterface, kDefaultParameterListener, this));
    // The host gets the address of a member here. index_provider_ is declared before host_, so it
    // is destroyed after it.
    return host_.RegisterExternalObject(kIndexProviderInterface, kDefaultIndexProvider, &index_provider_);
}

ZString ZPaneManager::GetGroupDefinitions() const { return kGroupDefinitions; }

int ZPaneManager::LoadDocument(const char* source) { return host_.ParseFile(source); }

int ZPaneManager::CreateGroups() {
    for (const char* group : {"scalers", "bitmaps", "icons"}) {
        if (host_.IsDefined(group)) ZML_TRY(host_.CreateBranch(group));
    }
    return host_.CreateBranch(kParametersPath);
}

int ZPaneManager::BindDocument() {
    ZParameterList* parameters = nullptr;
    if (host_.GetObjectAs(kParameterListInterface, kParametersPath, &parameters) != kOk) return kErrNullPointer;
    parameters_ = parameters;
    ZMLNodeRef surfaces(&host_);
    // A document without surfaces still binds, with a count of 0; OpenSurface is then the step
    // that fails.
    surface_count_ = surfaces.Find(kSurfacesPath) == kOk ? surfaces.GetChildCount() : 0;
    return kOk;
}

int ZPaneManager::Uninitialize() {
    // The tooltip pane and the references go before the host takes the document down.
    DestroyToolTipPane();
    window_open_ = false;
    root_view_ = {};
    parameters_ = {};
    dirty_.Take();
    return host_.Uninitialize();
}

int ZPaneManager::Open() {
    ZML_TRY(OpenSurface());
    return OpenWindow();
}

int ZPaneManager::Close() {
    ZML_TRY(CloseWindow());
    return CloseSurface();
}

int ZPaneManager::OpenSurface() {
    if (root_view_) return kErrUnspecified;
    ZString path;
    ZML_TRY(GetChildPath(host_, kSurfacesPath, current_surface_, path));
    ZML_TRY(host_.CreateBranch(path.CStr()));
    // FindRootView reads this path, so it is set first. If no root is found, the branch made above
    // is destroyed again.
    surface_path_ = path;
    const int result = FindRootView();
    if (result != kOk) host_.DestroyBranch(path.CStr());
    return result;
}

int ZPaneManager::FindRootView() {
    ZString path;
    ZML_TRY(GetChildPath(host_, (surface_path_ + ".views").CStr(), 0, path));
    ZView* root = nullptr;
    if (host_.GetObjectAs(kPaneInterface, path.CStr(), &root) != kOk) return kErrNullPointer;
    root->SetPaneManager(this);
    root_view_ = root;
    return kOk;
}

int ZPaneManager::CloseSurface() {
    if (!root_view_ || window_open_) return kErrUnspecified;
    popups_.clear();
    size_requests_.clear();
    root_view_ = {};
    return host_.DestroyBranch(surface_path_.CStr());
}

int ZPaneManager::OpenWindow() {
    if (window_open_ || !root_view_) return kErrUnspecified;
    // Set before the steps that can fail, so CloseWindow still cleans up after a failed opening
    // instead of returning at its first line.
    window_open_ = true;
    return CatchError([this] {
        // With all parameters dirty, the next Idle tells the listeners the current values, which
        // newly opened views have yet to hear.
        if (parameters_) parameters_->SetAllDirty();
        root_view_->MoveTo(window_rect_.TopLeft());
        root_view_->ResizeTo(window_rect_.Width(), window_rect_.Height());
        ThrowIfFailed(root_view_->Open());
        Resize(window_rect_.Width(), window_rect_.Height());
        ThrowIfFailed(CreateToolTipPane());
        AddDirtyRect(window_rect_);
        PostRedraw(nullptr);
    });
}

int ZPaneManager::CloseWindow() {
    if (!std::exchange(window_open_, false)) return kOk;
    return CatchError([this] {
        // The views hear the end of drag, focus and hover before the root closes. Each reference
        // is emptied before its callback, so the handler finds that state already cleared.
        if (const ViewRef view = std::exchange(captured_view_, {})) view->OnMouseUp();
        if (const ViewRef view = std::exchange(focus_view_, {})) view->OnFocusOut();
        if (const ViewRef view = std::exchange(hover_view_, {})) view->OnMouseLeave();
        DestroyToolTipPane();
        if (root_view_) ThrowIfFailed(root_view_->Close());
    });
}

int ZPaneManager::SelectSurface(int index) {
    // Limited from above first, then from below: with 3 surfaces 7 becomes 2 and -4 becomes 0, and
    // with none the upper limit of -1 still ends as 0. std::clamp does not allow an upper limit
    // below the lower one.
    index = std::max(std::min(index, surface_count_ - 1), 0);
    // Asking for the surface that is shown leaves a switch that was asked for before.
    if (index != current_surface_) pending_surface_ = index;
    return kOk;
}

void ZPaneManager::SetSize(int width, int height) {
    window_rect_ = {0, 0, std::clamp(width, 0, kMaxCoordinate), std::clamp(height, 0, kMaxCoordinate)};
    if (root_view_) root_view_->ResizeTo(width, height);
    AddDirtyRect(window_rect_);
}

void ZPaneManager::Resize(int width, int height) {
    const ZPoint size{std::clamp(width, 0, kMaxCoordinate), std::clamp(height, 0, kMaxCoordinate)};
    window_rect_ = ZRect::At(window_rect_.TopLeft(), size);
    // The change is measured from the root's present size: a root 300 wide in a window of 400
    // grows by 100.
    if (root_view_) root_view_->ResizeBy(size.x - root_view_->GetWidth(), size.y - root_view_->GetHeight());
    AddDirtyRect(window_rect_);
}

void ZPaneManager::Idle() {
    // Taken first, because closing may run a message loop that comes here again.
    if (const int surface = std::exchange(pending_surface_, kNoSurface); surface != kNoSurface) {
        Close();
        // Changed between the two calls: OpenSurface picks the branch by this index, while
        // CloseSurface goes by the stored path.
        current_surface_ = surface;
        Open();
    }
    RunToolTipTimers();
    // A copy of the reference, because an idle handler may clear root_view_ while the walk is
    // using it. Parameters are notified afterwards, so changes made in OnIdle go out in the same
    // call.
    IdleTree(ViewRef(root_view_));
    if (parameters_) parameters_->NotifyAll();
}

void ZPaneManager::IdleTree(const ViewRef& view) {
    if (!view || !view->IsOpen()) return;
    // Children come before their parent, and one of them may delete it, hence the second check
    // below.
    for (const ViewRef& child : view->CreateChildIterator()) IdleTree(child);
    if (view && view->HasFlags(kWantIdle)) view->OnIdle();
}

ZView* ZPaneManager::GetView(const char* path) {
    ZView* view = nullptr;
    host_.GetObjectAs(kPaneInterface, (surface_path_ + ".views." + path).CStr(), &view);
    return view;
}

ZView* ZPaneManager::FindView(const char* name) {
    IEventListener* object = nullptr;
    host_.FindDescendantObject(kPaneInterface, name, (surface_path_ + ".views").CStr(), &object);
    return dynamic_cast<ZView*>(object);
}

ZParameter* ZPaneManager::FindParameter(const char* name) const {
    // Gain and GAIN are both looked up as gain.
    const ZString wanted = LowerCased(name);
    const int count = parameters_ ? parameters_->GetParameterCount() : 0;
    for (int position = 0; position < count; ++position) {
        ZParameter* parameter = parameters_->GetParameter(position);
        if (wanted.Equals(parameter->GetName())) return parameter;
    }
    return nullptr;
}

}  // namespace ZTools
