#include "markup/events.h"

namespace ZTools {
namespace {

ZString DescribeChildEvent(const char* event, const ZMLChild& child) {
    return Formatted("%s Interface='%s' Type='%s'", event, child.interface_name, child.type_name);
}

}  // namespace

void ZMLEventGetTypeDecl::Describe(ZString& out) const {
    out = Formatted("GetTypeDecl DeclString='%s'", declaration ? declaration : "");
}

void ZMLEventCreate::Describe(ZString& out) const {
    out = Formatted("Create Interface='%s' Type='%s' Name='%s'", interface_name, type_name, name);
}

void ZMLEventBeginInitialize::Describe(ZString& out) const { out = "BeginInitialize"; }

void ZMLEventSetProperty::Describe(ZString& out) const {
    out = Formatted("SetProperty Property='%s' Value='%s'", name, value);
}

void ZMLEventEndInitialize::Describe(ZString& out) const { out = "EndInitialize"; }

void ZMLEventChildCreate::Describe(ZString& out) const { out = DescribeChildEvent("ChildCreate", child); }

void ZMLEventChildFinish::Describe(ZString& out) const { out = DescribeChildEvent("ChildFinish", child); }

void ZMLEventFinish::Describe(ZString& out) const { out = "Finish"; }

void ZMLEventChildDestroy::Describe(ZString& out) const { out = DescribeChildEvent("ChildDestroy", child); }

void ZMLEventDependeeDestroy::Describe(ZString& out) const {
    out = Formatted("DependeeDestroy Interface='%s' RefName='%s'", interface_name, name);
}

void ZMLEventDestroy::Describe(ZString& out) const { out = "Destroy"; }

}  // namespace ZTools
