// Turning a value of one type into a value of another.
#pragma once

#include "compiler/codegen/machine.h"

namespace zarvel {

// Replaces the operand by one that the destination can take. Only the destination's type, its being an element and its
// cast flag matter. A typeless operand is checked when the code runs.
ZILError cg_convert_var(ZCLState& state, Operand& operand, const ZCLVar& destination);
ZILError cg_convert_var(ZCLState& state, Operand& operand, int type_id);

// The same for the left operand of an operator, which is never turned into a string when it is typeless.
ZILError cg_retype_var(ZCLState& state, Operand& operand, int type_id);

// Makes sure, when the code runs, that the value is null or of the type. Interfaces are not checked.
ZILError cg_rtchk(ZCLState& state, Operand& operand, int type_id);

// Gives the operand another static type. Whether it is constant or weak stays as it is.
void SetTypeOf(ZCLVar& var, const ZCLType& type);

}  // namespace zarvel
