/*
 * Registers a copy of an existing type under a new name, with the element's other attributes as
 * its defaults.
 */
#include "markup/tags/alias_tag.h"

#include "markup/type.h"

namespace ZTools {

int ZMLAliasTag::SetAttribute(const char* name, const char* value, ZMLTagParser*) {
    const std::string_view attribute = name;
    if (attribute == "name") {
        name_ = LowerCased(value);
    } else if (attribute == "type") {
        type_ = value;
    } else {
        // Kept until End, since the type attribute may come later in the element.
        defaults_.push_back({.name = name, .value = value, .has_value = true});
    }
    return kOk;
}

int ZMLAliasTag::End(ZMLTagParser* parser) {
    const ZMLType* aliased = nullptr;
    ZML_TRY(parser->FindType(type_.CStr(), &aliased));
    // Changing a copy leaves the defaults of the aliased type as they were.
    auto alias = std::make_unique<ZMLType>(*aliased);
    alias->type_name = name_;
    for (const ZMLProperty& property : defaults_) {
        ZML_TRY(SetZMLProperty(alias->properties, property.name.CStr(), property.value.CStr()));
    }
    return parser->RegisterTypeDecl(std::move(alias));
}

}  // namespace ZTools
