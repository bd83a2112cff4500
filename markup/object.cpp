/*
 * Turns a markup event into a virtual call and hands the answer of that step back to the sender.
 * The event code alone decides which event class is cast to, so a code must belong to exactly that
 * class. Unless a subclass overrides the matching step, properties and children are refused, while
 * the remaining steps simply succeed.
 */
#include "markup/object.h"

namespace ZTools {

int ZMLObject::HandleEvent(ZEvent* event) {
    switch (event->GetCode()) {
        case ZMLEventGetTypeDecl::kCode:
            static_cast<ZMLEventGetTypeDecl*>(event)->declaration = GetDeclaration();
            return kOk;
        case ZMLEventCreate::kCode: {
            const auto* create = static_cast<ZMLEventCreate*>(event);
            // These are stored before OnCreate runs, because an override may already ask for the
            // host, the node or the names.
            host_ = create->host;
            node_ = create->node;
            type_name_ = create->type_name;
            object_name_ = create->name;
            return OnCreate();
        }
        case ZMLEventBeginInitialize::kCode: return OnBeginInitialize();
        case ZMLEventSetProperty::kCode: {
            const auto* property = static_cast<ZMLEventSetProperty*>(event);
            return SetProperty(property->name, property->value, property->host);
        }
        case ZMLEventEndInitialize::kCode: return OnEndInitialize();
        case ZMLEventChildCreate::kCode: return OnChildCreate(static_cast<ZMLEventChildCreate*>(event)->child);
        case ZMLEventChildFinish::kCode: return OnChildFinish(static_cast<ZMLEventChildFinish*>(event)->child);
        case ZMLEventFinish::kCode: return OnFinish();
        case ZMLEventChildDestroy::kCode: return OnChildDestroy(static_cast<ZMLEventChildDestroy*>(event)->child);
        case ZMLEventDependeeDestroy::kCode: return OnDependeeDestroy(*static_cast<ZMLEventDependeeDestroy*>(event));
        case ZMLEventDestroy::kCode: return OnDestroy(*static_cast<ZMLEventDestroy*>(event));
        default: return kOk;
    }
}

int ZMLObject::SetProperty(const char*, const char*, ZMLParser*) { return kZMLUnknownProperty; }

// Overriding AcceptsChildren alone is enough to let children in, as this step and OnChildFinish
// both ask it.
int ZMLObject::OnChildCreate(const ZMLChild&) { return AcceptsChildren() ? kOk : kZMLIncompatibleChild; }

int ZMLObject::OnChildFinish(const ZMLChild&) { return AcceptsChildren() ? kOk : kZMLIncompatibleChild; }

}  // namespace ZTools
