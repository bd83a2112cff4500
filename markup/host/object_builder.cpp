#include "markup/host/object_builder.h"

#include <algorithm>

#include "markup/events.h"
#include "markup/object_node.h"
#include "platform/dialog.h"

namespace ZTools {
namespace {

int Deliver(IEventListener& listener, ZEvent& event) {
    return ZMLGuarded([&] { return listener.HandleEvent(&event); });
}

int SendEvent(ZMLEvent& event, const ZMLObjectNode& node) {
    if (!node.object) return kZMLBranchNotCreated;
    const int error = Deliver(*node.object, event);
    if (error == kOk) return kOk;

    ZString description;
    event.Describe(description);
    platform::ShowMessage("ZMLScriptHost Runtime Error",
                          Formatted("A scriptable object returned an error:\n\n"
                                    "Name:\t%s\nType:\t%s::%s\nEvent:\t%s\nError:\t%s",
                                    node.name.CStr(), node.type->interface_name.CStr(), node.type->type_name.CStr(),
                                    description.CStr(), ZMLErrorText(error)),
                          platform::DialogIcon::kError);
    return error;
}

// Events live on the heap, so that a listener may hold a reference while it handles one.
template <typename Event, typename... Arguments>
int Send(const ZMLObjectNode& node, Arguments... arguments) {
    return SendEvent(static_cast<Event&>(*MakeEvent<Event>(arguments...)), node);
}

// A parent's refusal shows no box.
template <typename Event, typename... Arguments>
int TellParent(const ZMLObjectNode& node, Arguments... arguments) {
    if (!node.parent_object || !node.object) return kOk;
    const ZMLChild child{node.type->interface_name.CStr(), node.type->type_name.CStr(), node.object.get()};
    return Deliver(*node.parent_object, *MakeEvent<Event>(child, arguments...));
}

void KeepLastError(int& result, int error) {
    if (error != kOk) result = error;
}

}  // namespace

int ZMLObjectBuilder::CreateNode(ZMLObjectNode& node, IEventListener* parent_object) {
    node.parent_object = parent_object;
    const int error = ZMLGuarded([&] { return BuildObject(node); });
    if (error != kOk) DestroyNode(node);
    return error;
}

int ZMLObjectBuilder::BuildObject(ZMLObjectNode& node) {
    const ZMLType& type = *node.type;
    if (type.factory) node.object = type.factory();
    if (!node.object) return kErrNullPointer;

    ZML_TRY(
        Send<ZMLEventCreate>(node, host_, &node, type.interface_name.CStr(), type.type_name.CStr(), node.name.CStr()));
    ZML_TRY(TellParent<ZMLEventChildCreate>(node, host_));
    ZML_TRY(Send<ZMLEventBeginInitialize>(node, host_));
    for (const ZMLProperty& property : node.properties) {
        if (property.has_value) {
            ZML_TRY(Send<ZMLEventSetProperty>(node, property.name.CStr(), property.value.CStr(), host_));
        }
    }
    ZML_TRY(Send<ZMLEventEndInitialize>(node, host_));
    for (const auto& child : node.children) ZML_TRY(CreateNode(*child, node.object.get()));
    ZML_TRY(TellParent<ZMLEventChildFinish>(node, host_));
    return Send<ZMLEventFinish>(node, host_);
}

int ZMLObjectBuilder::DestroyNode(ZMLObjectNode& node) {
    int result = TellParent<ZMLEventChildDestroy>(node);
    node.parent_object = nullptr;
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        KeepLastError(result, DestroyNode(**child));
    }
    if (node.object) KeepLastError(result, DestroyObject(node));
    return result;
}

int ZMLObjectBuilder::DestroyObject(ZMLObjectNode& node) {
    int result = NotifyDependents(node);
    const ZEventRef destroy = MakeEvent<ZMLEventDestroy>();
    auto& event = *destroy.As<ZMLEventDestroy>();
    KeepLastError(result, SendEvent(event, node));
    if (event.handled) {
        static_cast<void>(node.object.release());
    } else {
        node.object.reset();
    }
    return result;
}

void ZMLObjectBuilder::AddDependency(ZMLObjectNode* dependee, ZMLObjectNode* dependent) {
    dependencies_.push_back({dependee, dependent});
}

int ZMLObjectBuilder::NotifyDependents(ZMLObjectNode& node) {
    // The records go first, as a dependent may add new ones while it is told.
    std::vector<ZMLObjectNode*> dependents;
    for (const Dependency& record : dependencies_) {
        if (record.dependee == &node) dependents.push_back(record.dependent);
    }
    std::erase_if(dependencies_,
                  [&node](const Dependency& record) { return record.dependee == &node || record.dependent == &node; });

    int result = kOk;
    for (const ZMLObjectNode* dependent : dependents) {
        KeepLastError(result, Send<ZMLEventDependeeDestroy>(*dependent, node.type->interface_name.CStr(),
                                                            node.name.CStr(), node.object.get()));
    }
    return result;
}

}  // namespace ZTools
