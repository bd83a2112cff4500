// Module packages: a 7z archive named modules.zpac, opened as the calculator opens it, and each of its files read
// through the package, in their order and then backwards, so that both the files kept on the way and those decoded
// again are read. The names come from a pass of libarchive's own.
#include "foundation/package.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/scratch_folder.h"

namespace {

constexpr size_t kMaxNames = 16;

std::vector<std::string> NamesIn(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    archive* reader = archive_read_new();
    archive_read_support_format_7zip(reader);
    if (archive_read_open_memory(reader, data, size) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (names.size() < kMaxNames && archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            if (const char* name = archive_entry_pathname(entry)) names.emplace_back(name);
        }
    }
    archive_read_free(reader);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return -1;
    const ZTools::fuzz::ScratchFolder folder("package");
    std::FILE* file = std::fopen((folder.Path() + "/modules.zpac").c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();

    std::vector<std::string> names = NamesIn(data, size);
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
