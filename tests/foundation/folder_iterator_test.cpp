/*
 * Walks folder trees that hold awkward names, links and file kinds, and compares the paths found.
 * Walk makes a new iterator for each folder it enters and joins the results into one string, so
 * order, filtering and descent are checked together. The last test looks at a single entry
 * instead.
 */
#include "foundation/folder_iterator.h"

#include <gtest/gtest.h>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace ZTools {
namespace {

namespace fs = std::filesystem;

// The paths of everything below a folder, each followed by a blank.
ZString Walk(const ZPath& folder, int mask, const ZFileTypeList* types = nullptr) {
    ZString paths;
    for (ZFolderIterator entries(folder, mask, types); entries.IsValid(); entries.Next()) {
        ZPath path;
        entries.GetPath(path);
        EXPECT_TRUE(path.Exists()) << path.GetPath();
        paths += path.GetPath() + " ";
        if (entries.IsFolder()) paths += Walk(path, mask, types);
    }
    return paths;
}

class FolderIterator : public testing::Test {
protected:
    test::TempFolder folder_;
    // Declared after the folder, so it is built from an existing path and destroyed before the
    // folder is.
    test::ScopedCurrentDirectory inside_{folder_.Path()};
};

TEST_F(FolderIterator, FiltersByKindAndType) {
    for (const char* name : {"b.txt", "a.TXT", "c.txt.bak", "sub.d/txt", ".hidden", "locked", "x:y.", "..\\b.txt"}) {
        folder_.Write(name, "");
    }
    // The read-only file and the dangling link are listed only when all kinds are asked for.
    fs::permissions("locked", fs::perms::owner_read);
    fs::create_symlink("nowhere", "dangling");
    const ZFileTypeList texts{"txt"};
    constexpr int kPlain = ZFolderIterator::kFolders | ZFolderIterator::kFiles;

    EXPECT_EQ(Walk(ZPath(), ZFolderIterator::kFolders), "sub.d ");
    EXPECT_EQ(Walk(ZPath("ignored.name"), ZFolderIterator::kFiles), "a.TXT b.txt c.txt.bak x:y. ");
    // The type filter ignores case and looks at the last extension, so c.txt.bak is left out.
    // Folders pass unfiltered, but sub.d/txt has no extension and does not match.
    EXPECT_EQ(Walk(ZPath(), kPlain, &texts), "a.TXT b.txt sub.d ");
    EXPECT_EQ(Walk(ZPath(), ZFolderIterator::kAllKinds),
              ".hidden a.TXT b.txt c.txt.bak dangling locked sub.d sub.d\\txt x:y. ");
    EXPECT_EQ(Walk(ZPath("missing/"), kPlain), "");
}

TEST_F(FolderIterator, AWalkSurvivesLoopsOfLinks) {
    fs::create_directory("a");
    fs::create_directory("b");
    fs::create_directory_symlink("../b", "a/to_b");
    fs::create_directory_symlink("../a", "b/to_a");
    fs::create_directory_symlink("..", "a/up");
    fs::create_directory_symlink(".", "self");
    // The links up and self lead to the folder where the walk began and are not listed. to_b is
    // listed, but the to_a inside it leads back to a, so nothing appears below it.
    EXPECT_EQ(Walk(ZPath(), ZFolderIterator::kAllKinds), "a a\\to_b b b\\to_a ");
}

TEST_F(FolderIterator, DescribesTheEntryItStandsOn) {
    constexpr int64_t kBeyond32Bits = 5LL << 30;
    const std::string path = folder_.Write(".big", "");
    fs::resize_file(path, kBeyond32Bits);
    fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(86400))));

    ZFolderIterator entries(ZPath(folder_.Path(), true), ZFolderIterator::kAllKinds);
    ZDateTime time;
    EXPECT_EQ(entries.GetSize(), kBeyond32Bits);
    EXPECT_TRUE(entries.HasAttributes(ZFolderIterator::kAttributeHidden));
    // Every attribute asked for must be present, and this file is hidden but not read-only.
    EXPECT_FALSE(entries.HasAttributes(ZFolderIterator::kAttributeHidden | ZFolderIterator::kAttributeReadOnly));
    EXPECT_EQ(entries.GetLastWriteTime(time), kOk);
    EXPECT_EQ(time.ToUnixTime(), 86400);

    EXPECT_EQ(entries.Next(), kErrNotFound);
    // Stepping past the end stays an error when repeated, and only Rewind makes the entry
    // available again.
    EXPECT_EQ(entries.Next(), kErrNotFound);
    EXPECT_EQ(entries.GetLastWriteTime(time), kErrNotFound);
    EXPECT_EQ(entries.Rewind(), kOk);
}

}  // namespace
}  // namespace ZTools
