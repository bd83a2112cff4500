// How parameters write their numbers.
#pragma once

#include "foundation/string.h"

namespace ZTools {

// Writes value by a printf format that comes from a document or a script. A format without a conversion is plain
// text; one with anything but a single floating conversion of sane size counts as "%f".
ZString FormatDisplayValue(const char* format, double value);

}  // namespace ZTools
