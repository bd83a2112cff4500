/*
 * Runs copy, move and delete on a small real folder tree and compares outcomes and sorted
 * listings. The tree holds a name with brackets, a subfolder and a link that leads out of it, and
 * the file behind that link must survive. Paths are relative, so the tests depend on the fixture
 * having made its temporary folder the current one.
 */
#include "platform/file_operations.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using enum FileOutcome;

class FileOperations : public testing::Test {
protected:
    FileOperations() {
        folder_.Write("tree/a.txt", "a");
        folder_.Write("tree/[b]", "b");
        folder_.Write("tree/sub/c.txt", "c");
        folder_.Write("outside/keep", "keep");
        // The current folder is already the temporary one here, as members are initialized before
        // the constructor body. The target is read from the folder of the link, so it leads to
        // "outside" beside "tree".
        fs::create_directory_symlink("../outside", "tree/link");
    }

    // The set sorts the names, since directory order is not fixed. The iterator does not descend
    // into linked folders by default, so a link shows up as its name alone.
    static std::string Listing(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            names.insert(entry.path().lexically_relative(folder));
        }
        std::string listing;
        for (const std::string& name : names) listing += name + " ";
        return listing;
    }

    test::TempFolder folder_;
    // Declared after folder_, so it is destroyed first and the process leaves the folder before
    // that goes away.
    test::ScopedCurrentDirectory directory_{folder_.Path()};
    const FileOperationOptions quiet_;
    const FileOperationOptions flat_{.recursive = false, .confirm = nullptr};
};

TEST_F(FileOperations, CopiesAndMovesFoldersAndWildcards) {
    EXPECT_EQ(CopyFiles("tree", "copy", quiet_), kDone);
    EXPECT_EQ(Listing("copy"), "[b] a.txt link sub sub/c.txt ");
    // The pattern *.* also takes names without a dot, such as "[b]" and "link". Without recursion
    // "sub" is left out.
    EXPECT_EQ(CopyFiles("tree\\*.*", "new/flat", flat_), kDone);
    EXPECT_EQ(Listing("new/flat"), "[b] a.txt link ");
    // Brackets in a pattern are ordinary characters: "[?]" matches "[b]" and not "a.txt".
    EXPECT_EQ(MoveFiles("copy/[?]", "moved", quiet_), kDone);
    EXPECT_EQ(MoveFiles("copy/sub", "moved", quiet_), kDone);
    EXPECT_EQ(Listing("moved"), "[b] sub sub/c.txt ");
    EXPECT_EQ(Listing("copy"), "a.txt link ");

    folder_.Write("more/sub/d.txt", "d");
    // Moving "sub" onto an existing "sub" merges the two, so c.txt stays beside d.txt.
    EXPECT_EQ(MoveFiles("more/*", "moved", quiet_), kDone);
    EXPECT_EQ(Listing("moved/sub"), "c.txt d.txt ");
    EXPECT_EQ(Listing("more"), "");
}

TEST_F(FileOperations, NeverFollowsALinkOutOfWhatItDeletesOrReplaces) {
    fs::create_symlink("outside/keep", "alias");
    // Must replace the link "alias" itself; writing through it would change outside/keep, which is
    // read at the end.
    EXPECT_EQ(CopyFiles("tree/a.txt", "alias", quiet_), kDone);
    EXPECT_EQ(CopyFiles("tree", "copy", quiet_), kDone);
    // Even with a slash at the end, the path means the link and not the folder behind it.
    EXPECT_EQ(DeleteFiles("copy/link/", quiet_), kDone);
    EXPECT_EQ(DeleteFiles("tree", flat_), kDone);
    EXPECT_EQ(Listing("tree"), "sub sub/c.txt ");
    EXPECT_EQ(DeleteFiles("tree", quiet_), kDone);
    EXPECT_FALSE(fs::exists("tree"));
    EXPECT_EQ(folder_.Read("outside/keep"), "keep");
}

TEST_F(FileOperations, RefusesWhatWouldDoHarm) {
    const std::string before = Listing(".");
    // The last path comes back to the current folder, so it is refused like ".".
    for (const char* path : {"", ".", "tree/.."}) EXPECT_EQ(DeleteFiles(path, quiet_), kInvalid) << path;
    EXPECT_EQ(CopyFiles("tree", "", quiet_), kInvalid);
    EXPECT_EQ(CopyFiles("tree", "tree/sub", quiet_), kInvalid);
    EXPECT_EQ(MoveFiles("tree/a.txt", "tree", quiet_), kInvalid);
    EXPECT_EQ(MoveFiles("tree/*.png", "elsewhere", quiet_), kNotFound);

    std::string asked;
    // Records the last part of each path asked about and declines. A refusal must leave everything
    // as it was, which the listing taken at the start proves.
    const FileOperationOptions refusing{.confirm = [&](const std::string& path) {
        asked += fs::path(path).filename().native() + " ";
        return false;
    }};
    EXPECT_EQ(DeleteFiles("tree", refusing), kRefused);
    EXPECT_EQ(MoveFiles("tree/a.txt", "outside/keep", refusing), kRefused);
    EXPECT_EQ(asked, "tree keep ");
    EXPECT_EQ(Listing("."), before);
    EXPECT_EQ(folder_.Read("outside/keep"), "keep");
}

}  // namespace
}  // namespace platform
