// Reads a document or script whole.
#pragma once

#include "foundation/string.h"

namespace ZTools {

// The bytes as they are stored; a relative path names a file of the module package. Answers ZResource's codes.
int ReadResourceText(const char* path, ZString& out);

}  // namespace ZTools
