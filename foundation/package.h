// The module package, from which resources with relative names are read: the 7z archive modules.zpac or, when there
// is no such file, the folder modules. Names take either slash and match without regard to case. Of names that differ
// only in case, the archive gives the first in its order; the folder gives, at each step of the path, the name spelt
// as asked when it is there, else the first in the order of their bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/stream.h"
#include "foundation/string.h"

namespace ZTools {

class ZArchive;
class ZFile;

// One open entry. It does not depend on its package staying open.
class ZPackageStream {
public:
    explicit ZPackageStream(std::string_view content);
    explicit ZPackageStream(std::unique_ptr<ZFile> file);
    ~ZPackageStream();

    int GetLength() const { return Source().GetLength(); }
    int GetPosition() const { return Source().GetPosition(); }
    void SetPosition(int position) { Source().SetPosition(position); }
    bool IsEOF() const;

    // Answers the number of whole elements read. A null buffer skips them.
    int Read(void* buffer, int element_size, int count);
    int Close();

private:
    ZStream& Source();
    const ZStream& Source() const;

    ZStreamBuffer memory_;
    std::unique_ptr<ZFile> file_;
};

class ZPackage {
public:
    // Opens the package in `directory`, which is the global package from then on and for as long as it lives. Null
    // when the archive is there but unreadable, or is a pipe or a device: the folder does not stand in for a damaged
    // archive.
    static std::unique_ptr<ZPackage> Open(std::string_view directory, bool use_package);
    static void Close(std::unique_ptr<ZPackage>& package) { package.reset(); }

    // The global package, or null.
    static ZPackage* Current();
    // Opens an entry of the global package; null when there is none of that name or it cannot be read.
    static std::unique_ptr<ZPackageStream> OpenStream(std::string_view name);

    static bool NameEquals(std::string_view a, std::string_view b);

    // Without an archive, the files are those below the base directory.
    ZPackage(ZString base_directory, std::unique_ptr<ZArchive> archive);
    ZPackage(const ZPackage&) = delete;
    ZPackage& operator=(const ZPackage&) = delete;
    ~ZPackage();

    bool IsArchive() const { return archive_ != nullptr; }
    // The folder that holds the archive, or the modules folder; with backslashes, and one at the end.
    const ZString& GetBaseDirectory() const { return base_directory_; }

private:
    std::unique_ptr<ZPackageStream> OpenArchiveEntry(const ZString& name);
    std::unique_ptr<ZPackageStream> OpenFolderEntry(const ZString& name) const;

    ZString base_directory_;
    std::unique_ptr<ZArchive> archive_;
};

}  // namespace ZTools
