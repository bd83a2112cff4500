// Completes one function: default code for a missing body, constants, register saving and optimisation.
//
// The result goes into the state's LinkedProgram; the function's own code stays as the parser left it. Default code
// therefore gives way to a body that is compiled later.
#pragma once

#include "compiler/state.h"

// Does nothing for a function that is linked. Of the initialisation function, completes only what has been added since
// the last time, so that its earlier words keep their places and no initialiser is run twice.
ZILError ZCLFunc_Link(ZCLFunc& func, ZCLState& state);
