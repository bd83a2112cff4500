#include "gui/script/script_classes.h"

#include <functional>

#include "gui/script/script_pane_manager.h"
#include "markup/parameters/string_list_parameter.h"
#include "natives/conventions.h"

namespace ZTools {
namespace {

using namespace natives;

using Application = ZSSPaneManagerBase;

constexpr char kPaneManagerTimeStamp[] = "14.02.2006";
constexpr char kPaneManagerDescription[] = "Wraps the ZSSPaneManagerBase C++ class so it can be used in Zarvel.";

// Parameter

class ParameterObject {
public:
    explicit ParameterObject(ZParameter* parameter) : parameter_(parameter) {}

    ZParameter* operator->() const {
        if (!parameter_) Raise(ZIL_VM_Null_Reference);
        return parameter_.Get();
    }

private:
    ZMLWeakRef<ZParameter> parameter_;
};

std::unique_ptr<ParameterObject> Wrap(ZParameter* parameter) {
    return parameter ? std::make_unique<ParameterObject>(parameter) : nullptr;
}

template <typename Parameter>
ZString StringValueOf(const Parameter& parameter) {
    ZString value;
    parameter->GetStringValue(value);
    return value;
}

// The parameter only compares its source with its listeners, so any native object will do.
void SetDirtyFrom(ParameterObject& self, ZILState* state, ZILHandle* control) {
    void* source = control->IsNull() ? nullptr : NTLHandleToObject(state, control->type, control);
    if (source) self->SetDirty(static_cast<IEventListener*>(source));
}

const NativeMember kParameterMembers[] = {
    {"accessor string\tStringValue ();", StringValueOf<ParameterObject>},
    {"accessor\t\t\tStringValue (const string);",
     [](ParameterObject& self, const char* text) { self->SetStringValue(text); }},
    {"accessor float\t\tFloatValue ();", [](ParameterObject& self) { return self->GetFloatValue(); }},
    {"accessor\t\t\tFloatValue (const float);", [](ParameterObject& self, float value) { self->SetFloatValue(value); }},
    {"accessor float\t\tNormalized ();", [](ParameterObject& self) { return self->GetNormalized(); }},
    {"accessor\t\t\tNormalized (const float);", [](ParameterObject& self, float value) { self->SetNormalized(value); }},
    {"method string\t\tGetDisplayName ();", [](ParameterObject& self) { return self->GetDisplayName(); }},
    {"method string\t\tGetDisplayFormat ();", [](ParameterObject& self) { return self->GetDisplayFormat(); }},
    {"method string\t\tGetUnitString ();", [](ParameterObject& self) { return self->GetUnitString(); }},
    {"method int\t\t\tGetUserIndex (int follow);",
     [](ParameterObject& self, bool follow) { return self->GetUserIndex(follow); }},
    {"method int\t\t\tGetStorageCaps (int follow);",
     [](ParameterObject& self, bool follow) { return self->GetStorageCaps(follow); }},
    {"method float\t\tGetValueMin ();", [](ParameterObject& self) { return self->GetValueMin(); }},
    {"method float\t\tGetValueMax ();", [](ParameterObject& self) { return self->GetValueMax(); }},
    {"method float\t\tGetDiscreteSteps ();", [](ParameterObject& self) { return self->GetDiscreteSteps(); }},
    {"method int\t\t\tIsDirty ();", [](ParameterObject& self) { return self->IsDirty(); }},
    {"method\t\t\t\tSetDisplayName (const string);",
     [](ParameterObject& self, const char* text) { self->SetDisplayName(text); }},
    {"method\t\t\t\tSetDisplayFormat (const string);",
     [](ParameterObject& self, const char* text) { self->SetDisplayFormat(text); }},
    {"method\t\t\t\tSetUnitString (const string);",
     [](ParameterObject& self, const char* text) { self->SetUnitString(text); }},
    {"method\t\t\t\tSetUserIndex (const int);", [](ParameterObject& self, int index) { self->SetUserIndex(index); }},
    {"method\t\t\t\tSetValueRange (const float, const float);",
     [](ParameterObject& self, float minimum, float maximum) { self->SetValueRange(minimum, maximum); }},
    {"method\t\t\t\tSetDiscreteSteps (const float);",
     [](ParameterObject& self, float steps) { self->SetDiscreteSteps(steps); }},
    {"method\t\t\t\tSetDirty ();", [](ParameterObject& self) { self->SetDirty(nullptr); }},
    {"method\t\t\t\tSetDirty (NativeControl);", SetDirtyFrom},
    {"method\t\t\t\tClearDirty ();", [](ParameterObject& self) { self->ClearDirty(); }},
    {"method\t\t\t\tClearDirty (NativeControl);", [](ParameterObject& self, ZILHandle*) { self->ClearDirty(); }},
    {"method string\t\tGetType ();", [](ParameterObject& self) { return self->GetType(); }},
    {"method string\t\tGetName ();", [](ParameterObject& self) { return self->GetName(); }},
};

const NativeClass kParameterClass({
    .name = "Parameter",
    .version = kVersionOne,
    .time_stamp = "02.06.2005",
    .description = "Wraps the ZParameter C++ class so it can be used in Zarvel.",
    .objects = MadeByBodies<ParameterObject>(),
    .refuses = kRefusesNew | kRefusesStatics | kRefusesPackage,
    .returns_declaration = true,
    .members = kParameterMembers,
});

// View

class ViewObject {
public:
    ViewObject(Application& manager, ZView* view) : manager_(manager), id_(view ? manager.RegisterView(view) : 0) {}
    ViewObject(const ViewObject&) = delete;
    ViewObject& operator=(const ViewObject&) = delete;
    ~ViewObject() { manager_.UnregisterView(id_); }

    ZView* Find() const { return manager_.GetViewById(id_); }

    // Runs the change, if the view is there and has the flags, and repaints its place before and after.
    template <typename Step>
    void Change(Step step, unsigned needed_flags = 0) const {
        ZView* view = Find();
        if (!view || !view->HasFlags(needed_flags)) return;
        RedrawView(view);
        step(view);
        RedrawView(view);
    }

private:
    Application& manager_;
    int id_;
};

template <auto kQuery>
int Ask(const ViewObject& self) {
    const ZView* view = self.Find();
    return view ? std::invoke(kQuery, *view) : 0;
}

int XOf(const ZView& view) { return view.GetPosition().x; }
int YOf(const ZView& view) { return view.GetPosition().y; }

void MoveTo(ViewObject& self, int x, int y) {
    self.Change([=](ZView* view) { view->MoveTo({x, y}); }, kCanMove);
}

void MoveBy(ViewObject& self, int dx, int dy) {
    self.Change([=](ZView* view) { view->MoveBy(dx, dy); });
}

void ResizeTo(ViewObject& self, int width, int height) {
    self.Change([=](ZView* view) { view->ResizeTo(width, height); }, kCanResize);
}

void ResizeBy(ViewObject& self, int dw, int dh) {
    self.Change([=](ZView* view) { view->ResizeBy(dw, dh); });
}

void SetText(ViewObject& self, const ZString& text) {
    if (ZView* view = self.Find()) Deliver<PaneSetText>(*view, text);
}

const NativeMember kViewMembers[] = {
    {"accessor int\tx();", Ask<XOf>},
    {"accessor int\ty();", Ask<YOf>},
    {"accessor int\twidth();", Ask<&ZView::GetWidth>},
    {"accessor int\theight();", Ask<&ZView::GetHeight>},
    {"accessor int\tvisible();", Ask<&ZView::IsOpen>},
    {"accessor int\tfocus();", Ask<&ZView::HasFocus>},
    {"method\t\t\tShow();", [](ViewObject& self) { self.Change(std::mem_fn(&ZView::Open)); }},
    {"method\t\t\tHide();", [](ViewObject& self) { self.Change(std::mem_fn(&ZView::Close)); }},
    {"method\t\t\tMoveTo(const int x, const int y);", MoveTo},
    {"method\t\t\tMoveBy(const int dx, const int dy);", MoveBy},
    {"method\t\t\tResizeTo(const int w, const int h);", ResizeTo},
    {"method\t\t\tResizeBy(const int dw, const int dh);", ResizeBy},
    {"method\t\t\tMoveToFront();", [](ViewObject& self) { self.Change(MoveViewToFront); }},
    {"method\t\t\tMoveToBack();", [](ViewObject& self) { self.Change(MoveViewToBack); }},
    {"method\t\t\tSetText(const string text);", SetText},
};

const NativeClass kViewClass({
    .name = "View",
    .version = kVersionOne,
    .time_stamp = kPaneManagerTimeStamp,
    .description = kPaneManagerDescription,
    .objects = MadeByBodies<ViewObject>(),
    .refuses = kRefusesNew | kRefusesStatics | kRefusesPackage,
    .returns_declaration = true,
    .members = kViewMembers,
});

// Application

std::unique_ptr<ParameterObject> GetParameterByIndex(Application& self, int index) {
    const ZParameterList* parameters = self.GetParameterList();
    return Wrap(parameters ? parameters->FindParameter(index, true) : nullptr);
}

ZString GetParameter(Application& self, const char* name) {
    const ZParameter* parameter = self.FindParameter(name);
    return parameter ? StringValueOf(parameter) : ZString();
}

ZStringListParameter* FindList(Application& self, const char* name) {
    return dynamic_cast<ZStringListParameter*>(self.FindParameter(name));
}

ZILArrayPtr GetListParameter(Application& self, ZILState* state, const char* name) {
    const ZStringListParameter* list = FindList(self, name);
    return list ? ToScriptArray(state, list->GetStringList()) : nullptr;
}

void SetListParameter(Application& self, ZILState* state, const char* name, ZILHandle* values) {
    ZStringListParameter* list = FindList(self, name);
    const ZILArray* array = ObjectOf<ZILArray>(state, values);
    if (!list || !array) return;
    ZStringList items;
    for (const ZILHandle* element : array->Elements()) {
        if (const ZILString* text = ObjectOf<ZILString>(state, element)) items.Add(text->View());
    }
    self.EditParameter(*list, [&] { list->SetStringList(items); });
}

const NativeMember kApplicationMembers[] = {
    {"method Parameter\tGetParameterByIndex(const int index);", GetParameterByIndex},
    {"method Parameter\tGetParameterByName(const string name);",
     [](Application& self, const char* name) { return Wrap(self.FindParameter(name)); }},
    {"method int\t\t\tGetCurrentSurface();", [](Application& self) { return self.GetCurrentSurface(); }},
    {"method int\t\t\tGetNumberOfSurfaces();", [](Application& self) { return self.GetSurfaceCount(); }},
    {"method string\t\tGetParameter(const string name);", GetParameter},
    {"method string[]\tGetListParameter(const string name);", GetListParameter},
    {"method\t\t\t\tSetParameter(const string name, const string value);",
     [](Application& self, const char* name, const char* value) { self.SetParameterString(name, value); }},
    {"method\t\t\t\tSetListParameter(const string name, const string[] values);", SetListParameter},
    {"method View\t\tGetView(const string path);",
     [](Application& self, const char* path) { return std::make_unique<ViewObject>(self, self.GetView(path)); }},
    {"method View\t\tFindView(const string name);",
     [](Application& self, const char* name) { return std::make_unique<ViewObject>(self, self.FindView(name)); }},
    {"method\t\t\t\tMinimize();", [](Application& self) { Deliver<SysWindowMinimize>(self); }},
    {"method\t\t\t\tQuit();", [](Application& self) { Deliver<SysWindowClose>(self); }},
    {"accessor int\t\tInitialUpdate();", Method<&Application::IsInitialUpdate>},
};

const NativeClass kApplicationClass({
    .name = "Application",
    .package = "View,Parameter",
    .version = kVersionOne,
    .time_stamp = kPaneManagerTimeStamp,
    .description = kPaneManagerDescription,
    .family = {NativeProc<kViewClass>, NativeProc<kParameterClass>},
    .objects = Borrowed<Application>(),
    .refuses = kRefusesNew | kRefusesStatics | kRefusesDestroy,
    .returns_declaration = true,
    .members = kApplicationMembers,
});

// A class that scripts have only declared by name is not yet the native one, and must not be given its objects.
template <typename Object, typename Value>
ZILHandleRef NewObject(ZILState* runtime, const char* class_name, Value value) {
    const int type_id = NTLTypeNameToTypeID(runtime, class_name);
    if (runtime->program.Type(type_id).instance.user_data != &zarvel::object_kind<Object>) return {};
    return ToScript(runtime, std::move(value));
}

}  // namespace

const NTLTypeProc ApplicationProc = NativeProc<kApplicationClass>;
const NTLTypeProc ViewProc = NativeProc<kViewClass>;
const NTLTypeProc ParameterProc = NativeProc<kParameterClass>;

ZILHandleRef NewApplicationObject(ZILState* runtime, ZSSPaneManagerBase& manager) {
    return NewObject<Application>(runtime, "Application", &manager);
}

ZILHandleRef NewViewObject(ZILState* runtime, ZSSPaneManagerBase& manager, ZView* view) {
    return NewObject<ViewObject>(runtime, "View", std::make_unique<ViewObject>(manager, view));
}

ZILHandleRef NewParameterObject(ZILState* runtime, ZParameter& parameter) {
    return NewObject<ParameterObject>(runtime, "Parameter", Wrap(&parameter));
}

}  // namespace ZTools
