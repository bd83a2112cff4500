// The script class Tovix: printing into the terminal, moving and sizing the main window, and sleeping.
//
// Its functions do nothing until the pane manager has attached the runtime, which is after the global initialisers of
// the modules have run.
#pragma once

#include "ziltools.h"

namespace tovix {

ZILError TovixProc(NTLInstance* instance, ZILLong message, ZILLong parameter, ZILUnknown* in, ZILUnknown** out);

}  // namespace tovix
