/*
 * Checks how bitmaps and icons are loaded, converted and hit-tested, first through their classes
 * and finally through a markup document. BMP input is built in memory, so that one small picture
 * can be encoded in several ways, cut short and damaged byte by byte, while PNG input comes from
 * the data folder. Results are read back as plain vectors of colours and mask bytes, which work
 * for the device kind too, although it gives out no pointers.
 */
#include "gui/drawing/bitmap.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "foundation/package.h"
#include "gui/drawing/image_decoders.h"
#include "gui/drawing/markup_images.h"
#include "markup/script_host.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "tests/support/temp_folder.h"

namespace ZTools {
namespace {

using platform::Pixel;
using platform::Rgb;
using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<Pixel>;

const std::string kData = TOVIX_SOURCE_DIR "/tests/gui/drawing/data/";

constexpr Pixel kA = Rgb(255, 0, 0);
constexpr Pixel kB = Rgb(0, 0, 255);

// The end pointer is the row one past the last, so the rows must lie in memory without gaps. If no
// device context is given out, the result is empty.
Pixels PixelsOf(IBitmap& bitmap) {
    const ScopedDC dc(bitmap);
    return dc ? Pixels(dc->Target().Row(0), dc->Target().Row(bitmap.GetHeight())) : Pixels();
}

Bytes MaskOf(IBitmap& bitmap) {
    const uint8_t* mask = bitmap.GetMask();
    return mask ? Bytes(mask, mask + bitmap.GetWidth() * bitmap.GetHeight()) : Bytes();
}

// `table` is the palette or the channel masks.
Bytes Bmp(int width, int height, uint32_t bits, uint32_t compression, const Pixels& table, const Bytes& data) {
    const auto colors = static_cast<uint32_t>(table.size());
    // Thirteen words of 4 bytes after the two letters make up the 54 bytes in front of the table.
    // The third word says where the pixel data starts, for example 54 + 4 * 2 = 62 with two
    // colours.
    Pixels words{0, 0, 54 + 4 * colors, 40, uint32_t(width), uint32_t(height), bits << 16 | 1, compression, 0,
                 0, 0, colors,          0};
    words.insert(words.end(), table.begin(), table.end());
    Bytes file{'B', 'M'};
    for (const uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(word >> shift));
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Each is the picture A B B / B A A.
std::vector<Bytes> BmpVariants() {
    // Index 0 is A and 1 is B. Rows run from the bottom up unless the height is negative, and
    // uncompressed rows are padded to 4 bytes: the one-bit data has 0x80 for B A A, then 0x60 for
    // A B B. In the fourth variant the run 9, 0 is longer than the row and must end with it. The
    // fourth byte of the 32-bit pixels, 7, must not reach the result.
    return {
        Bmp(3, 2, 1, 0, {kA, kB}, {0x80, 0, 0, 0, 0x60, 0, 0, 0}),
        Bmp(3, 2, 4, 0, {kA, kB}, {0x10, 0x00, 0, 0, 0x01, 0x10, 0, 0}),
        Bmp(3, -2, 8, 0, {kA, kB}, {0, 1, 1, 0, 1, 0, 0, 0}),
        Bmp(3, 2, 8, 1, {kA, kB}, {1, 1, 9, 0, 0, 0, 0, 3, 0, 1, 1, 0, 0, 1}),
        Bmp(3, 2, 4, 2, {kA, kB}, {2, 0x10, 1, 0x00, 0, 0, 0, 3, 0x01, 0x10, 0, 1}),
        Bmp(3, 2, 16, 0, {}, {0x1F, 0, 0, 0x7C, 0, 0x7C, 0, 0, 0, 0x7C, 0x1F, 0, 0x1F, 0, 0, 0}),
        Bmp(3, 2, 16, 3, {0xF800, 0x7E0, 0x1F}, {0x1F, 0, 0, 0xF8, 0, 0xF8, 0, 0, 0, 0xF8, 0x1F, 0, 0x1F, 0, 0, 0}),
        Bmp(3, 2, 24, 0, {}, {255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0}),
        Bmp(3, 2, 32, 0, {}, {255, 0, 0, 7, 0, 0, 255, 7, 0, 0, 255, 7, 0, 0, 255, 7, 255, 0, 0, 7, 255, 0, 0, 7}),
    };
}

TEST(Bitmap, KindsDecideWhatIsGivenOutAndPixelsSurviveCopiesAndChanges) {
    ZBitmap bitmap;
    // 3 is not a kind. The next two sizes aim at the arithmetic: 65536 * 65536 wraps to 0 in 32
    // bits, and -1 * -1 is a plausible 1, so a check of the product alone could miss them.
    EXPECT_EQ(bitmap.Create(1, 1, 3), kErrUnspecified);
    EXPECT_EQ(bitmap.Create(65536, 65536, kBitmapDevice), kErrUnspecified);
    EXPECT_EQ(bitmap.Create(-1, -1, kBitmapMasked), kErrOutOfMemory);

    platform::Canvas lent = *platform::Canvas::Create({2, 1});
    bitmap.Attach(&lent);
    bitmap.Fill({255, 0, 0});
    EXPECT_EQ(lent.At(1, 0), kA);
    EXPECT_EQ(bitmap.ChangeKind(7), kErrUnspecified);
    ASSERT_EQ(bitmap.ChangeKind(kBitmapMasked), kOk);
    // The bitmap must own a copy of the pixels by now, because the canvas it was attached to is
    // emptied here.
    lent = {};
    bitmap.GetMask()[0] = 127;
    // 127 is just below the default threshold of 128, and x = 2 lies outside the bitmap. The new
    // mask starts at 255, so x = 1 is hit.
    EXPECT_FALSE(bitmap.HitTest({0, 0}) || bitmap.HitTest({2, 0}));
    EXPECT_TRUE(bitmap.HitTest({1, 0}));

    ZBitmap copy;
    ASSERT_EQ(copy.CopyFrom(bitmap), kOk);
    ASSERT_EQ(copy.CopyFrom(copy), kOk);
    EXPECT_EQ(MaskOf(copy), (Bytes{127, 255}));
    ASSERT_EQ(copy.ChangeKind(kBitmapDevice), kOk);
    EXPECT_FALSE(copy.GetBits() || copy.GetMask());
    EXPECT_EQ(PixelsOf(copy), (Pixels{kA, kA}));
}

TEST(Bitmap, ReadsEveryBmpDepthAndEncoding) {
    const test::TempFolder folder;
    for (const Bytes& file : BmpVariants()) {
        ZBitmap bitmap;
        ASSERT_EQ(bitmap.Load(folder.Write("a.BMP", std::string(file.begin(), file.end())), kBitmapMasked), kOk);
        EXPECT_EQ(PixelsOf(bitmap), (Pixels{kA, kB, kB, kB, kA, kA})) << testing::PrintToString(file);
        // A BMP brings no mask, so the masked kind asked for becomes plain pixels.
        EXPECT_EQ(bitmap.GetKind(), kBitmapPixels);
    }
}

TEST(Bitmap, DamagedBmpFilesAreRefusedOrReadSafely) {
    for (const Bytes& file : BmpVariants()) {
        for (size_t i = 0; i < file.size(); ++i) {
            EXPECT_FALSE(DecodeBmp(Bytes(file.begin(), file.begin() + i))) << i;
            for (const uint8_t value : {0x00, 0x02, 0x80, 0xFF}) {
                Bytes damaged = file;
                damaged[i] = value;
                // The result is left unchecked, since a changed colour byte still makes a valid
                // file. What counts is that the call comes back without a crash.
                DecodeBmp(damaged);
            }
        }
    }
    // In 32 bits a row of 0x40000001 * 4 bytes wraps to 4, so four rows would seem to fit easily
    // into the 64 bytes given.
    EXPECT_FALSE(DecodeBmp(Bmp(0x40000001, 4, 32, 0, {}, Bytes(64))));
    // INT32_MIN has no positive counterpart in 32 bits, so the row count cannot be found by
    // negating it.
    EXPECT_FALSE(DecodeBmp(Bmp(1, INT32_MIN, 8, 1, {kA}, {0, 1})));
}

TEST(Bitmap, FindsBmpResourcesByNumberAndName) {
    static const Bytes file = BmpVariants().front();
    platform::AddBitmapResource(101, file);
    platform::AddBitmapResource("Logo.bmp", file);
    ZBitmap bitmap;
    EXPECT_EQ(bitmap.Load(101, kBitmapDevice), kOk);
    EXPECT_EQ(bitmap.GetKind(), kBitmapDevice);
    EXPECT_EQ(bitmap.Load("logo.BMP", kBitmapPixels), kOk);
    EXPECT_EQ(bitmap.Load(101, 3), kErrUnspecified);
    EXPECT_EQ(bitmap.Load(102, kBitmapDevice), kErrNotFound);
    EXPECT_EQ(bitmap.Load("missing.bmp", kBitmapDevice), kErrNotFound);
    for (const char* name : {"picture.gif", "images/logo", "missing.png"}) {
        EXPECT_EQ(bitmap.Load(name, kBitmapDevice), kErrReadFailed);
    }
    // The picture loaded by name above is gone: after failed loads the bitmap is empty and does
    // not keep its former content.
    EXPECT_EQ(bitmap.GetSize(), ZPoint());
}

TEST(Bitmap, ReadsPngAsEightBitColourWithTheAlphaInTheMask) {
    struct Case {
        const char* name;
        Pixels pixels;
        Bytes mask;
    };
    // An empty mask means that the bitmap must have none. The 186 is what half of full linear
    // light becomes at a gamma of 2.2, as 255 * 0.5^(1/2.2) is about 186.
    const Case cases[] = {
        {"rgb.png", {Rgb(10, 20, 30), 0x808080}, {}},
        {"rgb_interlaced.png", {Rgb(10, 20, 30), 0x808080}, {}},
        {"rgb_linear.png", {0, Rgb(186, 186, 186)}, {}},
        {"grey_alpha_16.png", {0x111111, 0x222222}, {127, 128}},
        {"palette_transparent.png", {Rgb(1, 2, 3), Rgb(4, 5, 6)}, {0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZBitmap bitmap;
        ASSERT_EQ(bitmap.Load(kData + c.name, kBitmapPixels), kOk);
        EXPECT_EQ(PixelsOf(bitmap), c.pixels);
        EXPECT_EQ(MaskOf(bitmap), c.mask);
        ASSERT_EQ(bitmap.Load(kData + c.name, kBitmapDevice), kOk);
        EXPECT_EQ(PixelsOf(bitmap), c.pixels);
        EXPECT_EQ(MaskOf(bitmap), Bytes());
    }
}

TEST(Bitmap, OnlyAPngThatTheDecoderRejectsShowsAMessageBox) {
    std::vector<std::string> titles;
    const platform::ScopedDialogPresenter presenter([&](const platform::Dialog& dialog) {
        titles.push_back(dialog.title);
        return platform::DialogAnswer::kOk;
    });
    std::ifstream stream(kData + "rgb.png", std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(stream), {});
    const test::TempFolder folder;
    const auto package = ZPackage::Open(folder.Path(), true);
    ZBitmap bitmap;
    // The relative name is found in the modules folder of the package. Lengths run from 0 to the
    // whole file, and only the last one may load.
    for (size_t size = 0; size <= file.size(); ++size) {
        folder.Write("modules/cut.png", file.substr(0, size));
        EXPECT_EQ(bitmap.Load("cut.png", kBitmapPixels), size < file.size() ? kErrReadFailed : kOk) << size;
    }
    EXPECT_EQ(bitmap.Load(kData + "too_large.png", kBitmapPixels), kErrOutOfMemory);
    EXPECT_THAT(titles, testing::IsEmpty());
    EXPECT_EQ(bitmap.Load(kData + "bad_filter.png", kBitmapPixels), kErrReadFailed);
    EXPECT_THAT(titles, testing::ElementsAre("PNG Error"));
}

TEST(Icon, StatesWithoutAnImageBorrowTheNearest) {
    ZIcon icon;
    ZPoint offset;
    EXPECT_EQ(icon.GetStateOffset(kIconHover, offset), kErrNotFound);
    EXPECT_EQ(icon.SetStateOffset(9, {}), kErrIllegalParameter);
    EXPECT_EQ(icon.GetStateOffset(-1, offset), kErrIllegalParameter);
    for (const int state : {kIconNormal, kIconPressed, kIconSelected}) icon.SetStateOffset(state, {state, 0});
    std::vector<int> sources;
    // Each offset set above has its state's number as x, so the x read here names the state that
    // lent it: state 4 borrows from 2, state 6 from 0. State 9 is illegal and ends the loop.
    for (int state = 0; icon.GetStateOffset(state, offset) == kOk; ++state) sources.push_back(offset.x);
    EXPECT_EQ(sources, (std::vector{0, 0, 2, 3, 2, 3, 0, 2, 3}));
    icon.SetSize(5, 5);
    EXPECT_FALSE(icon.HitTest(kIconNormal, {0, 0}));
}

TEST(MarkupImages, ADocumentDeclaresBitmapsAndIcons) {
    ZMLScriptHost host;
    host.Initialize();
    host.RegisterType(NewInstance<ZMLBitmap>);
    host.RegisterType(NewInstance<ZMLIcon>);
    const std::string document =
        "<zml><bitmap name='plain' size='2,1' fill='#0000ff'/>"
        "<bitmap name='faded' mode='extended' file='" +
        kData +
        "grey_alpha_16.png'/>"
        "<icon name='i' bitmap='faded' size='1,1' pressed='1,0' hovergamma='9'/></zml>";
    ASSERT_EQ(host.ParseText(document.c_str()), kOk);
    for (const char* branch : {"plain", "faded", "i"}) ASSERT_EQ(host.CreateBranch(branch), kOk);
    ZMLBitmap* plain = nullptr;
    ZMLBitmap* faded = nullptr;
    ZMLIcon* icon = nullptr;
    ASSERT_EQ(host.GetObjectAs(ZMLBitmap::kInterface, "plain", &plain), kOk);
    ASSERT_EQ(host.GetObjectAs(ZMLBitmap::kInterface, "faded", &faded), kOk);
    ASSERT_EQ(host.GetObjectAs("interface_zmlicon", "i", &icon), kOk);

    EXPECT_EQ(PixelsOf(*plain), (Pixels{kB, kB}));
    EXPECT_EQ(icon->GetHoverGamma(), 64);
    // The normal state looks at x = 0, where the mask is 127. The hover-pressed state borrows the
    // pressed offset and finds 128 at x = 1, which just reaches the threshold.
    EXPECT_FALSE(icon->HitTest(kIconNormal, {0, 0}));
    EXPECT_TRUE(icon->HitTest(kIconHoverPressed, {0, 0}));
    EXPECT_EQ(faded->SetProperty("hitthreshold", "-4", &host), kOk);
    EXPECT_TRUE(icon->HitTest(kIconNormal, {0, 0}));

    EXPECT_EQ(icon->SetProperty("bitmap", "i", &host), kErrIllegalType);
    EXPECT_EQ(plain->SetProperty("mode", "fancy", &host), kZMLIllegalValue);
    EXPECT_EQ(plain->SetProperty("depth", "8", &host), kZMLUnknownProperty);
    ASSERT_EQ(host.DestroyBranch("faded"), kOk);
    // The icon must let go of a bitmap that is destroyed, or it would keep a dangling pointer.
    EXPECT_EQ(icon->GetBitmap(), nullptr);
    host.Uninitialize();
}

}  // namespace
}  // namespace ZTools
