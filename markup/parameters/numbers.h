// How parameters write their numbers, and how they see through the rounding of stored positions.
#pragma once

#include "foundation/string.h"

namespace ZTools {

// Writes value by a printf format that comes from a document or a script. A format without a conversion is plain
// text; one with anything but a single floating conversion of sane size counts as "%f".
ZString FormatDisplayValue(const char* format, double value);

// Whether value is what may become of exact when it is stored as a position in a range that starts at minimum.
bool EqualsDespiteRounding(double value, double exact, double minimum);

}  // namespace ZTools
