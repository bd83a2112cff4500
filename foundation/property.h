// One named property of a markup type or object.
#pragma once

#include "foundation/string.h"

namespace ZTools {

struct ZMLProperty {
    ZString name;
    ZString value;
    bool optional = false;
    bool has_value = false;
};

}  // namespace ZTools
