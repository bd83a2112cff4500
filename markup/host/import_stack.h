// The files whose parse is under way, so that a file that imports itself is noticed.
#pragma once

#include <vector>

#include "foundation/string.h"
#include "markup/errors.h"

namespace ZTools {

class ZMLImportStack {
public:
    // Runs steps with the file on the stack. kZMLImportRecursion when it is there already or the stack is full.
    template <typename Steps>
    int WithFile(const char* path, Steps&& steps) {
        ZML_TRY(PushImport(path));
        const int result = ZMLGuarded(steps);
        PopImport();
        return result;
    }

private:
    int PushImport(const char* path);
    void PopImport() { keys_.pop_back(); }

    std::vector<ZString> keys_;
};

}  // namespace ZTools
