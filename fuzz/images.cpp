// BMP and PNG images, read from a file by ZBitmap::Load as documents name them, in each of the three kinds of bitmap.
// The last byte of the input chooses the kind, and whether the image is drawn onto another bitmap.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/error.h"
#include "fuzz/scratch_folder.h"
#include "gui/drawing/bitmap.h"
#include "platform/dialog.h"

namespace {

bool WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The PNG decoder shows what it objects to.
    platform::SetDialogPresenter([](const platform::Dialog&) { return platform::DialogAnswer::kOk; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 20)) return -1;
    const int mode = data[size - 1] % 4;  // 3 is no kind at all
    const ZTools::fuzz::ScratchFolder folder("images");
    for (const char* name : {"/image.bmp", "/image.png"}) {
        const std::string path = folder.Path() + name;
        if (!WriteFile(path.c_str(), data, size)) std::abort();
        ZTools::ZBitmap bitmap;
        if (bitmap.Load(path, mode) != ZTools::kOk || data[size - 1] < 128) continue;
        ZTools::ZBitmap target;
        if (target.Create(17, 9, ZTools::kBitmapMasked) != ZTools::kOk) std::abort();
        bitmap.BlitTo(target, ZTools::ZRect::At({-3, -2}, {40, 40}), {1, 1});
        target.CopyFrom(bitmap);
    }
    return 0;
}
