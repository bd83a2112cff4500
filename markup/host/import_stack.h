// The files whose parse is under way, so that a file that imports itself is noticed.
#pragma once

#include <vector>

#include "foundation/string.h"

namespace ZTools {

class ZMLImportStack {
public:
    // Each PushImport that answers 0 needs its PopImport.
    int PushImport(const char* path);
    void PopImport() { keys_.pop_back(); }

private:
    std::vector<ZString> keys_;
};

}  // namespace ZTools
