// The file input of a script tag's runtime, by which scripts import from the module package.
#pragma once

#include "runtime/types.h"

namespace ZTools {

// A ZILFileInputProc over ZResource.
int FileInputProc(ZILState* state, int message, char* text, int number, ZILFileHandle* file);

}  // namespace ZTools
