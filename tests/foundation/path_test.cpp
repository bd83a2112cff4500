/*
 * Checks ZPath with tables of input and expected text, then against real folders. The first two
 * tests work on text alone: one splits a path into its parts, the other applies a single change
 * and reads the recomposed path. The third climbs past the top of a path, and the last builds a
 * real tree in a temporary folder and makes it the current directory.
 */
#include "foundation/path.h"

#include <gtest/gtest.h>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace ZTools {
namespace {

// Slashes become backslashes, and a trailing one is dropped unless it is the root. The last dot
// starts the extension, so f.tar.gz gives f.tar and gz, while .profile has an empty name. A colon
// deeper in the path, as in 12:30, makes no drive.
TEST(Path, SplitsIntoParts) {
    // The parts are: path, drive, directory, folder, name, extension.
    const struct {
        const char *text, *parts;
        bool absolute;
    } cases[] = {
        {"C:/dir/sub/f.tar.gz", R"(C:\dir\sub\f.tar.gz|C|dir\sub|C:\dir\sub|f.tar|gz)", true},
        {R"(\\server\share\f.txt)", R"(\\server\share\f.txt|server|share|\\server\share|f|txt)", true},
        {R"(C:\dir\)", R"(C:\dir|C|dir|C:\dir||)", true},
        {R"(C:\f)", R"(C:\f|C||C:|f|)", true},
        {"readme", "readme||||readme|", false},
        {".profile", ".profile|||||profile", false},
        {"a.b/c", R"(a.b\c||a.b|a.b|c|)", false},
        {"/dir/12:30/f", R"(\dir\12:30\f||\dir\12:30|\dir\12:30|f|)", true},
        {"/f", R"(\f||\|\|f|)", true},
        {"/", R"(\||\|\||)", true},
        {"", "|||||", false},
    };
    for (const auto& row : cases) {
        const ZPath path(row.text);
        // The bars keep empty parts visible, so that a value which lands in the neighbouring part
        // fails the comparison.
        EXPECT_EQ(path.GetPath() + "|" + path.GetDrive() + "|" + path.GetDirectory() + "|" + path.GetFolder() + "|" +
                      path.GetName() + "|" + path.GetExtension(),
                  row.parts);
        EXPECT_EQ(path.IsAbsolute(), row.absolute) << row.text;
    }
}

TEST(Path, ComposesAfterAChange) {
    // SetDirectory roots a relative path, so x/.rc with "a" becomes \a\.rc, whereas
    // AppendDirectory leaves f relative as a\f. An extension without a name is not composed, which
    // is why "x/" stays x.
    const struct {
        const char* before;
        void (ZPath::*change)(std::string_view);
        const char *argument, *after;
    } cases[] = {
        {"C:/x/f.doc", &ZPath::SetExtension, "txt", R"(C:\x\f.txt)"},
        {"x/f.doc", &ZPath::SetExtension, "", R"(x\f)"},
        {"x/", &ZPath::SetExtension, "txt", "x"},
        {"x/", &ZPath::SetName, "f", R"(x\f)"},
        {"x/f.doc", &ZPath::SetName, "", "x"},
        {"/", &ZPath::SetFileName, "other/.profile", R"(\.profile)"},
        {"C:/x/f", &ZPath::SetDirectory, "a/b/", R"(C:\a\b\f)"},
        {"x/.rc", &ZPath::SetDirectory, "a", R"(\a\.rc)"},
        {"x/f", &ZPath::SetDirectory, "/", R"(\f)"},
        {"/x/f", &ZPath::SetDirectory, "", "f"},
        {"/x/f", &ZPath::SetDrive, "D:", R"(D:\x\f)"},
        {"C:/x/f", &ZPath::SetDrive, R"(\\host)", R"(\\host\x\f)"},
        {"C:/x/f", &ZPath::SetFolder, "a/b", R"(a\b\f)"},
        {"C:/x/f", &ZPath::SetFolder, "", "f"},
        {"C:/f", &ZPath::AppendDirectory, "a/b", R"(C:\a\b\f)"},
        {"/", &ZPath::AppendDirectory, "/a", R"(\a)"},
        {"f", &ZPath::AppendDirectory, "a", R"(a\f)"},
    };
    for (const auto& row : cases) {
        ZPath path(row.before);
        (path.*row.change)(row.argument);
        EXPECT_EQ(path.GetPath(), row.after) << row.before << " with " << row.argument;
    }
}

TEST(Path, WalksItsDirectories) {
    // Two directories and three steps: the extra GoToParent must leave the root, the drive or the
    // empty path as it is.
    for (const auto& [text, top] : {std::pair("/a/b/", "\\"), std::pair("a/b/", ""), std::pair("C:/a/b/", "C:\\")}) {
        ZPath path(text);
        ZString name;
        EXPECT_EQ(path.GetDirectoryLevel(name, 0), kOk);
        // Levels count from 0 at the top, so 2 is one too many here. The refused call leaves the
        // name from the call before.
        EXPECT_EQ(path.GetDirectoryLevel(name, 2), kErrUnspecified);
        EXPECT_EQ(name, "a");
        for (int step = 0; step < 3; ++step) path.GoToParent();
        EXPECT_EQ(path.GetPath(), top);
    }
}

TEST(Path, MeetsTheFileSystem) {
    const test::TempFolder folder;
    // Locals are destroyed in reverse order, so the variable and this object end before the
    // temporary folder does.
    const test::ScopedCurrentDirectory restored("/");
    const test::ScopedVariable config("XDG_CONFIG_HOME", folder.Path("a"));
    // Two parts of 200 characters give a path of over 400, while each part stays within the usual
    // limit of 255 for one name.
    const std::string long_name(200, 'n');
    const ZPath file(folder.Write("a/" + long_name + "/" + long_name, ""));
    EXPECT_TRUE(file.Exists() && !file.IsDirectory());
    EXPECT_EQ(file.MakeCurrentDirectory(), kErrNotFound);
    EXPECT_FALSE(ZPath().Exists());

    ZPath path;
    EXPECT_EQ(path.SetToCurrentDirectory(), kOk);
    EXPECT_TRUE(path.IsDirectory());
    EXPECT_EQ(path.SetToSpecialFolder(-1), kErrUnspecified);
    EXPECT_EQ(path.SetToSpecialFolder(ZPath::kAppData), kOk);
    EXPECT_EQ(path.MakeCurrentDirectory(), kOk);
    // The relative name is found only because the application data folder, redirected to "a"
    // above, has just become the current directory.
    EXPECT_TRUE(ZPath(long_name).IsDirectory());
}

}  // namespace
}  // namespace ZTools
