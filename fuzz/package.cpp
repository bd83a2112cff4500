// Module packages: a 7z archive named modules.zpac, opened as the calculator opens it, and each of its files read
// through the package, in their order and then backwards, so that both the files kept on the way and those decoded
// again are read. The names come from a reading of the archive's own table of contents.
#include "foundation/package.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/archive.h"
#include "fuzz/scratch_folder.h"
#include "platform/files.h"

namespace {

constexpr size_t kMaxNames = 16;

std::vector<std::string> NamesIn(const std::string& path) {
    std::unique_ptr<ZTools::ZArchive> archive = ZTools::ZArchive::Open(platform::OpenFile(path, "rb"));
    if (!archive) return {};
    std::vector<std::string> names = archive->Names();
    if (names.size() > kMaxNames) names.resize(kMaxNames);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return -1;
    const ZTools::fuzz::ScratchFolder folder("package");
    const std::string path = folder.Path() + "/modules.zpac";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();

    std::vector<std::string> names = NamesIn(path);
    names.push_back("missing");
    for (size_t count = names.size(), i = count; i-- > 0;) names.push_back(names[i]);

    std::unique_ptr<ZTools::ZPackage> package = ZTools::ZPackage::Open(folder.Path(), true);
    if (!package) return 0;
    for (const std::string& name : names) {
        std::unique_ptr<ZTools::ZPackageStream> stream = ZTools::ZPackage::OpenStream(name);
        if (!stream) continue;
        std::vector<char> content(static_cast<size_t>(stream->GetLength()) + 1);
        if (stream->Read(content.data(), 1, static_cast<int>(content.size())) != stream->GetLength()) __builtin_trap();
        if (!stream->IsEOF()) __builtin_trap();
        stream->Close();
    }
    return 0;
}
