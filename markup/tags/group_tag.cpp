/*
 * Builds a type declaration from the two attributes and registers the parsed result when the
 * element closes; both attributes are required.
 */
#include "markup/tags/group_tag.h"

#include "markup/type.h"

namespace ZTools {

int ZMLGroupTag::SetAttribute(const char* name, const char* value, ZMLTagParser*) {
    const std::string_view attribute = name;
    if (attribute != "name" && attribute != "types") return kZMLUnknownProperty;
    (attribute == "name" ? name_ : types_) = LowerCased(value);
    return kOk;
}

int ZMLGroupTag::End(ZMLTagParser* parser) {
    if (name_.IsEmpty() || types_.IsEmpty()) return kZMLRequiredPropertyMissing;
    // With name='surface' and types='bitmaps? views' this gives "interface_zmlgroup::surface
    // (bitmaps? views)".
    const ZString declaration = Formatted("%s::%s (%s)", "interface_zmlgroup", name_.CStr(), types_.CStr());
    auto type = std::make_unique<ZMLType>();
    if (type->ParseDeclaration(declaration.CStr(), NewInstance<ZMLGroup>) != kOk) return kZMLIllegalValue;
    return parser->RegisterTypeDecl(std::move(type));
}

}  // namespace ZTools
