/*
 * Tests the basic file calls, the lookup of user folders and the stored settings on real temporary
 * folders. Environment variables and the current folder are changed through scoped objects, so
 * each test sees its own home and configuration. Where a named pipe could make a call wait
 * forever, an alarm ends the whole process instead of letting the run hang.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "platform/settings.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using namespace std::literals;

TEST(Files, DrivesHostsAndZeroBytesNameNothing) {
    const test::TempFolder folder;
    const test::ScopedCurrentDirectory inside(folder.Path());
    // A folder really named "C:" exists here, so the failures below come from the drive name being
    // refused and not from a missing file.
    folder.Write("C:/f", "");
    folder.Write("a/f", "");
    EXPECT_TRUE(GetFileInfo("a\\f"));
    EXPECT_FALSE(GetFileInfo("C:\\f"));
    EXPECT_FALSE(ListFolder("C:"));
    // Dropping the leading slash and adding two backslashes turns the path of an existing file
    // into one that names a host.
    EXPECT_FALSE(GetFileInfo("\\\\" + folder.Path("a/f").substr(1)));
    // The sv suffix keeps the zero byte in the path. If the path were cut there, the existing file
    // a/f would be removed.
    EXPECT_FALSE(RemoveFile("a/f\0.bak"sv));
    // Worked out from the text of the path; "b" does not exist.
    EXPECT_EQ(AbsolutePath("a\\..\\b"), *CurrentDirectory() + "/b");
}

TEST(Files, CopyAndRenameNeverReplace) {
    const test::TempFolder folder;
    const std::string content(200'000, 'x');
    const std::string source = folder.Write("source", content);
    const std::string taken = folder.Write("taken", "mine");

    EXPECT_FALSE(CopyFile(source, taken));
    EXPECT_FALSE(CopyFile(source, source));
    EXPECT_FALSE(RenameFile(source, taken));
    EXPECT_FALSE(CopyFile(folder.Path(), folder.Path("of a folder")));
    EXPECT_EQ(folder.Read("taken"), "mine");

    EXPECT_TRUE(CopyFile(source, folder.Path("copy")));
    EXPECT_TRUE(RenameFile(folder.Path("copy"), folder.Path("moved")));
    EXPECT_EQ(folder.Read("moved"), content);
    // The three are source, taken and moved, so the failed copies left nothing behind.
    EXPECT_EQ(ListFolder(folder.Path())->size(), 3u);
}

TEST(Files, OpenTakesTheAccessLettersAndNeverWaits) {
    // By default the signal ends the process, so an open that blocks on the pipe fails the run
    // after a minute. The call with zero at the end cancels it.
    alarm(60);
    const test::TempFolder folder;
    const std::string file = folder.Write("file", "old");
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(OpenFile(file, "q"));
    EXPECT_FALSE(OpenFile(file, ""));
    EXPECT_FALSE(OpenFile(file, "wx"));
    // Nothing holds the other end of the pipe, so a plain blocking open would wait here.
    EXPECT_FALSE(OpenFile(folder.Path("pipe"), "rb"));
    EXPECT_FALSE(OpenFile(folder.Path("pipe"), "a"));
    EXPECT_FALSE(OpenFile(folder.Path(), "r"));
    EXPECT_TRUE(OpenFile("/dev/null", "ab"));
    {
        // The inner block closes the file, which flushes the buffered text before it is read back.
        const FilePtr appended = OpenFile(file, "a+b");
        ASSERT_TRUE(appended);
        std::fputs("er", appended.get());
    }
    EXPECT_EQ(folder.Read("file"), "older");
    // Opening for writing empties the file at once, even though nothing is written.
    EXPECT_TRUE(OpenFile(file, "w"));
    EXPECT_EQ(folder.Read("file"), "");
    alarm(0);
}

TEST(Files, RenameMovesFilesAndLinksToAnotherFileSystem) {
    constexpr const char* kInMemory = "/dev/shm";
    if (!GetFileInfo(kInMemory)) GTEST_SKIP() << "there is no second file system";
    const test::TempFolder here;
    // Must stand between the two folders: "here" is created under the usual setting and "there"
    // under the changed one.
    const test::ScopedVariable temporary_files("TMPDIR", kInMemory);
    const test::TempFolder there;
    // The link holds the relative name "file", so after both moves it leads to the moved file in
    // the new folder.
    std::filesystem::create_symlink("file", here.Path("link"));
    here.Write("file", "content");

    EXPECT_TRUE(RenameFile(here.Path("link"), there.Path("link")));
    // At this moment the moved link points at nothing, yet its name is taken and must not be
    // replaced.
    EXPECT_FALSE(RenameFile(here.Path("file"), there.Path("link")));
    EXPECT_TRUE(RenameFile(here.Path("file"), there.Path("file")));
    EXPECT_TRUE(std::filesystem::is_symlink(there.Path("link")));
    EXPECT_EQ(there.Read("link"), "content");
    EXPECT_TRUE(ListFolder(here.Path())->empty());
}

TEST(Files, UserFoldersFollowTheDesktopsRules) {
    const test::TempFolder home;
    const test::ScopedVariable home_variable("HOME", home.Path());
    // A relative path is ignored here, so the folder falls back to .config in the home folder.
    const test::ScopedVariable config("XDG_CONFIG_HOME", "relative/does/not/count");
    const test::ScopedVariable data("XDG_DATA_HOME", "/data");
    // The commented line must not count, and $HOME has to be expanded. Desktop has no entry and
    // gets its default name.
    home.Write(".config/user-dirs.dirs", "# XDG_MUSIC_DIR=\"/old\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n");

    EXPECT_EQ(UserFolderPath(UserFolder::kConfig), home.Path(".config"));
    EXPECT_EQ(UserFolderPath(UserFolder::kData), "/data");
    EXPECT_EQ(UserFolderPath(UserFolder::kMusic), home.Path("Musik"));
    EXPECT_EQ(UserFolderPath(UserFolder::kDesktop), home.Path("Desktop"));
}

TEST(Settings, APipeInPlaceOfTheirFilesIsNotWaitedFor) {
    alarm(60);
    const test::TempFolder home;
    const test::ScopedVariable home_variable("HOME", home.Path());
    const test::ScopedVariable config("XDG_CONFIG_HOME", home.Path("config"));
    std::filesystem::create_directories(home.Path("config/tovix"));
    // Pipes take the place of both files, so a lookup that simply opened them would block. The
    // music folder falls back to its default, and settings can be neither read nor written.
    ASSERT_EQ(mkfifo(home.Path("config/user-dirs.dirs").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(home.Path("config/tovix/settings").c_str(), 0600), 0);

    EXPECT_EQ(UserFolderPath(UserFolder::kMusic), home.Path("Music"));
    EXPECT_FALSE(ReadSetting(u"x"));
    EXPECT_FALSE(WriteSetting(u"x", u"y"));
    alarm(0);
}

TEST(Settings, KeepAnyTextAndLoseNoConcurrentWrite) {
    const test::TempFolder folder;
    // The folder does not exist yet; the first write has to create it.
    const test::ScopedVariable config("XDG_CONFIG_HOME", folder.Path("not yet there"));
    // Contains what a line-based file could trip over: the separator, a line end, something like
    // an escape, a zero and a lone surrogate.
    const std::u16string_view awkward = u"a=b\n%0041\0\xD800é"sv;
    EXPECT_FALSE(ReadSetting(u"x=y"));
    ASSERT_TRUE(WriteSetting(u"X=y", awkward));

    // Both threads write different names to the same settings. A write that put back an outdated
    // state would drop names of the other thread, and one of the ten reads below would miss.
    const auto write_all = [](std::u16string_view names) {
        for (char16_t name : names) WriteSetting({&name, 1}, u"set");
    };
    std::thread other(write_all, u"abcde");
    write_all(u"fghij");
    other.join();

    // Written as "X=y" and read as "x=Y": case does not matter in names, and a name may contain
    // "=".
    EXPECT_EQ(ReadSetting(u"x=Y"), awkward);
    for (char16_t name = u'a'; name <= u'j'; ++name) EXPECT_EQ(ReadSetting({&name, 1}), u"set");
}

}  // namespace
}  // namespace platform
