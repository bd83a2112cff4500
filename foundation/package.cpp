/*
 * Reads named resources from an archive or from a plain folder behind one stream type. Open picks
 * the source once, and the ZPackage constructor registers the object in global_package, where the
 * static OpenStream finds it. An archive entry is extracted whole into the stream's memory, while
 * a folder entry stays an open file. Source() chooses between the two for reading and positioning,
 * and file_ being null is what marks a stream in memory.
 */
#include "foundation/package.h"

#include <algorithm>

#include "foundation/archive.h"
#include "foundation/file.h"
#include "foundation/numbers.h"
#include "foundation/string_list.h"

namespace ZTools {
namespace {

constexpr std::string_view kArchiveName = "modules.zpac";
constexpr std::string_view kFolderName = "modules\\";

ZPackage* global_package = nullptr;

// The name as the folder spells it: itself when it is there, else the first that differs only in case.
ZString SpellingIn(const ZString& folder, const ZString& name) {
    // The exact spelling is tried first, so it wins over entries that differ in case, and the
    // folder is listed only when it fails.
    if (platform::GetFileInfo(JoinPath(folder, name))) return name;
    if (const auto entries = platform::ListFolder(folder)) {
        for (const platform::FolderEntry& entry : *entries) {
            if (ZPackage::NameEquals(entry.name, name)) return entry.name;
        }
    }
    // Nothing matched, so the caller goes on with the name as given.
    return name;
}

}  // namespace

ZPackageStream::ZPackageStream(std::string_view content) {
    memory_.Write(content.data(), static_cast<int>(content.size()));
}

ZPackageStream::ZPackageStream(std::unique_ptr<ZFile> file) : file_(std::move(file)) {}

ZPackageStream::~ZPackageStream() = default;

bool ZPackageStream::IsEOF() const { return file_ ? file_->IsEOF() : GetPosition() == GetLength(); }

int ZPackageStream::Read(void* buffer, int element_size, int count) {
    if (element_size < 1 || count < 1) return 0;
    // Multiplied in 64 bits, as 65536 elements of 65536 bytes would not fit an int; the result is
    // cut to the largest int.
    const int wanted = SaturateToInt(int64_t{element_size} * count);
    // A partial element is read but not counted: with 10 bytes left, 3 elements of 4 bytes read 10
    // bytes and answer 2.
    if (buffer) return Source().Read(buffer, wanted) / element_size;

    // Stops a skip at the end of the data, and keeps it from going backwards when the position is
    // already past the end.
    const int skipped = std::max(std::min(wanted, GetLength() - GetPosition()), 0);
    SetPosition(GetPosition() + skipped);
    return skipped / element_size;
}

int ZPackageStream::Close() { return file_ ? file_->Close() : memory_.Clear(); }

ZStream& ZPackageStream::Source() { return file_ ? static_cast<ZStream&>(*file_) : memory_; }

const ZStream& ZPackageStream::Source() const { return file_ ? static_cast<const ZStream&>(*file_) : memory_; }

std::unique_ptr<ZPackage> ZPackage::Open(std::string_view directory, bool use_package) {
    // Joining with an empty name adds the final backslash that the appended names below rely on.
    const ZString folder = JoinPath(WithBackslashes(directory), "");
    const ZString archive_path = folder + kArchiveName;
    platform::FilePtr file = use_package ? platform::OpenFile(archive_path, "r") : nullptr;
    if (!file) {
        // Something in the archive's place that does not open as a file is no archive, not a missing one.
        const std::optional<platform::FileInfo> info = use_package ? platform::GetFileInfo(archive_path) : std::nullopt;
        // A folder with the archive's name counts as no archive, so the modules folder is used.
        if (info && !info->is_folder) return nullptr;
        return std::make_unique<ZPackage>(folder + kFolderName, nullptr);
    }

    std::unique_ptr<ZArchive> archive = ZArchive::Open(std::move(file));
    return archive ? std::make_unique<ZPackage>(folder, std::move(archive)) : nullptr;
}

ZPackage::ZPackage(ZString base_directory, std::unique_ptr<ZArchive> archive)
    : base_directory_(std::move(base_directory)), archive_(std::move(archive)) {
    global_package = this;
}

ZPackage::~ZPackage() {
    // A newer package may have taken the place since; closing this one must not unregister that
    // one.
    if (global_package == this) global_package = nullptr;
}

ZPackage* ZPackage::Current() { return global_package; }

std::unique_ptr<ZPackageStream> ZPackage::OpenStream(std::string_view name) {
    ZPackage* package = Current();
    if (!package || name.find('\0') != std::string_view::npos) return nullptr;
    return package->IsArchive() ? package->OpenArchiveEntry(name) : package->OpenFolderEntry(name);
}

bool ZPackage::NameEquals(std::string_view a, std::string_view b) { return ZString(a).CompareNoCase(b) == 0; }

std::unique_ptr<ZPackageStream> ZPackage::OpenArchiveEntry(const ZString& name) {
    const std::optional<std::string> content = archive_->Extract(name);
    return content ? std::make_unique<ZPackageStream>(*content) : nullptr;
}

std::unique_ptr<ZPackageStream> ZPackage::OpenFolderEntry(const ZString& name) const {
    ZStringList steps;
    steps.Split(name, "/\\");
    ZString path = base_directory_;
    // Each step is looked up in the folder found so far, so every part of the name may differ in
    // case, not just the last.
    for (const ZString& step : steps) path = JoinPath(path, SpellingIn(path, step));

    auto file = std::make_unique<ZFile>();
    if (file->Open(ZPath(path), ZFile::kRead, true) != kOk) return nullptr;
    return std::make_unique<ZPackageStream>(std::move(file));
}

}  // namespace ZTools
