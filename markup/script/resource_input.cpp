#include "markup/script/resource_input.h"

#include <memory>
#include <utility>

#include "foundation/package.h"
#include "foundation/path.h"
#include "foundation/resource.h"
#include "runtime/errors.h"

namespace ZTools {
namespace {

// The compiler asks for an import below the folder that GetDirectory answered. Such a name is the package's own, found
// in any case as it is in an archive, so that a set of modules imports the same way packed and unpacked.
std::string_view PackageName(std::string_view name) {
    const ZPackage* package = ZPackage::Current();
    if (!package || package->IsArchive()) return name;
    const std::string_view base = package->GetBaseDirectory().CStr();
    if (name.size() <= base.size() || WithBackslashes(name.substr(0, base.size())) != WithBackslashes(base)) {
        return name;
    }
    return name.substr(base.size());
}

int Open(const char* name, ZILFileHandle& file) {
    auto resource = std::make_unique<ZResource>();
    if (resource->Open(ZPath(PackageName(name)), ZFile::kRead, /*binary=*/true) != kOk) return ZIL_ERR_Unspecified;
    file.stream = resource.release();
    return ZIL_No_Exception;
}

int Close(ZILFileHandle& file) {
    const std::unique_ptr<ZResource> resource(static_cast<ZResource*>(std::exchange(file.stream, nullptr)));
    resource->Close();
    return ZIL_No_Exception;
}

// An archive has no directory on disk: its names stay relative.
int GetDirectory(char* buffer, int size) {
    if (size < 1) return ZIL_No_Exception;
    const ZPackage* package = ZPackage::Current();
    const std::string_view directory = package && !package->IsArchive() ? package->GetBaseDirectory().CStr() : "";
    buffer[directory.copy(buffer, size - 1)] = '\0';
    return ZIL_No_Exception;
}

}  // namespace

int FileInputProc(ZILState*, int message, char* text, int number, ZILFileHandle* file) {
    const auto resource = [file] { return static_cast<ZResource*>(file->stream); };
    switch (message) {
        case ZIL_File_Open: return Open(text, *file);
        case ZIL_File_Read: return resource()->Read(text, number);
        case ZIL_File_Seek: resource()->SetPosition(number); return ZIL_No_Exception;
        case ZIL_File_Length: return resource()->GetLength();
        case ZIL_File_Close: return Close(*file);
        case ZIL_File_CurrentDir: return GetDirectory(text, number);
        default: return ZIL_ERR_Unspecified;
    }
}

}  // namespace ZTools
