// A registered markup type, and the grammar of the declaration string that describes it:
//
//   interface::type property... ( child... )
//   property:  name, name=default or name='default'; a trailing ? makes it optional
//   child:     an interface or type name; exactly one, or with ? at most one, + at least one,
//              * any number
//
// "()" accepts no children; "(...)" or no list at all accepts any.
#pragma once

#include <vector>

#include "foundation/property.h"
#include "foundation/string.h"
#include "markup/interfaces.h"

namespace ZTools {

struct ZMLChildSpec {
    enum class Cardinality { kAny, kOneOrMore, kAtMostOne, kExactlyOne };

    bool IsRequired() const {
        return cardinality == Cardinality::kOneOrMore || cardinality == Cardinality::kExactlyOne;
    }
    bool IsSingle() const { return cardinality == Cardinality::kAtMostOne || cardinality == Cardinality::kExactlyOne; }

    ZString name;
    Cardinality cardinality = Cardinality::kExactlyOne;
};

// Lower-case letters, digits and underscores, at least one.
bool IsZMLIdentifier(const ZString& name);

// Gives a value to the property of that name, unless it is required and has one already.
int SetZMLProperty(std::vector<ZMLProperty>& properties, const char* name, const char* value);

class ZMLType {
public:
    // Replaces the whole record; after a failure it is partly filled and of no use.
    int ParseDeclaration(const char* text, ZMLFactory object_factory);
    // Makes node one of this type, with the default of every property.
    int Instantiate(ZMLObjectNode* node) const;
    bool FindChildSpec(const char* name, const ZMLChildSpec** out) const;
    // Whether name is the interface name or the type name.
    bool IsA(const char* name) const;

    bool restricted_children = false;
    ZString type_name;
    ZString interface_name;
    ZMLFactory factory = nullptr;
    std::vector<ZMLProperty> properties;  // The implicit "name" comes first.
    std::vector<ZMLChildSpec> child_specs;
};

}  // namespace ZTools
