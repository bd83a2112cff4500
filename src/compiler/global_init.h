// The global class and its function __init, to which every text appends the initialisers of its global variables.
#pragma once

#include "runtime/types.h"

// Creates __init, which begins by making the global object.
ZILError ZCLInitGlobalClass(ZCLState& state);

// Before a link: gives the runtime the size of the global object and ends __init with a return.
ZILError ZCLCloseInit(ZCLState& state);

// Before a text is compiled: takes that return off again.
void ZCLReopenInit(ZCLState& state);
