/*
 * Loads a whole resource into a string; Close runs even after a failed read, whose error is
 * answered before a close error.
 */
#include "markup/resource_text.h"

#include "foundation/resource.h"
#include "markup/errors.h"

namespace ZTools {

int ReadResourceText(const char* path, ZString& out) {
    ZResource resource;
    ZML_TRY(resource.Open(ZPath(path), ZFile::kRead, /*binary=*/true));
    const int read_error = resource.ReadText(out);
    const int close_error = resource.Close();
    return read_error ? read_error : close_error;
}

}  // namespace ZTools
