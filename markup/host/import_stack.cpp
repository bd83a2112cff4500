#include "markup/host/import_stack.h"

#include <algorithm>

#include "foundation/path.h"
#include "markup/errors.h"
#include "markup/limits.h"

namespace ZTools {

int ZMLImportStack::PushImport(const char* path) {
    const ZPath file(path);
    if (file.GetFileName().IsEmpty()) return kErrIllegalParameter;

    // The key keeps its letter case, which tells files apart. A cycle through several spellings of one file comes
    // back to one of them on its next round.
    ZPath folder;
    if (!file.IsAbsolute()) folder.SetToCurrentDirectory();
    ZString key = JoinPath(folder.GetPath(), file.GetPath());

    const bool is_open = std::find(keys_.begin(), keys_.end(), key) != keys_.end();
    if (is_open || keys_.size() >= kZMLMaxImportDepth) return kZMLImportRecursion;
    keys_.push_back(std::move(key));
    return kOk;
}

}  // namespace ZTools
