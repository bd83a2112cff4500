#include "markup/tags/var_tag.h"

namespace ZTools {

int ZMLVarTag::SetAttribute(const char* name, const char* value, ZMLTagParser*) {
    const std::string_view attribute = name;
    if (attribute == "name") {
        name_ = LowerCased(value);
    } else if (attribute == "value") {
        value_ = value;
    } else {
        return kZMLUnknownProperty;
    }
    return kOk;
}

int ZMLVarTag::End(ZMLTagParser* parser) {
    if (name_.IsEmpty()) return kZMLRequiredPropertyMissing;
    return parser->SetVariable(name_.CStr(), value_.CStr(), IsConstant());
}

}  // namespace ZTools
