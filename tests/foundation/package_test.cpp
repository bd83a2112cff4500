/*
 * Packs a small folder tree in several ways and reads it back through packages, resources and bare
 * archives. The fixture writes the files, Pack turns them into modules.zpac, and Open chooses that
 * archive or the plain folder as the place where relative names are looked up. Load takes only a
 * name, so its outcome depends on the package open at that moment. The tests of cost use the
 * archive directly and compare the bytes read and kept. Others damage the archive and expect a
 * refusal, either at opening or at the entry that was hit.
 */
#include "foundation/package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>

#include "foundation/archive.h"
#include "foundation/resource.h"
#include "tests/support/environment.h"
#include "tests/support/module_archive.h"
#include "tests/support/temp_folder.h"

namespace ZTools {
namespace {

namespace fs = std::filesystem;

// Does not compress, and holds the call instructions that the branch filters rewrite.
std::string Noise(size_t size) {
    // Seeded with the size, so equal sizes give equal bytes in each run. The last step may append
    // five bytes at once, so the result can be up to four bytes longer than asked; expected sizes
    // are therefore taken from the content itself.
    std::mt19937 random(size);
    std::string bytes;
    while (bytes.size() < size)
        bytes += random() % 16 ? std::string(1, char(random())) : std::string("\xE8\x10\0\0\0", 5);
    return bytes;
}

// A relative name is looked up in the open package, an absolute path in the file system. A failed
// open and a failed read both give nullopt, while an empty file gives an empty string.
std::optional<std::string> Load(std::string_view name) {
    ZResource resource;
    ZString text;
    if (resource.Open(ZPath(name), ZFile::kRead, true) != kOk || resource.ReadText(text) != kOk) return std::nullopt;
    return text.Str();
}

class Package : public testing::Test {
protected:
    Package() {
        for (const auto& [name, content] : files_) folder_.Write("modules/" + name, content);
    }

    void Pack(const std::vector<std::string>& options) { ASSERT_TRUE(test::PackModules(folder_, options)); }

    bool Open(bool use_package = true) {
        // The right side runs first, so the new package is opened before the assignment lets the
        // previous one go. A failed open leaves null here.
        package_ = ZPackage::Open(folder_.Path(), use_package);
        return package_ != nullptr;
    }

    const std::map<std::string, std::string> files_ = {{"a.bin", Noise(100'000)},
                                                       {"b.bin", Noise(70'000)},
                                                       {"empty", ""},
                                                       {"grüße.zml", "<zml/>"},
                                                       {"scripts/Util.zc", "one\r\ntwo\r\n"}};
    test::TempFolder folder_;
    // Declared last and so destroyed first, before the folder that holds its archive.
    std::unique_ptr<ZPackage> package_;
};

TEST_F(Package, ReadsEveryKindOfArchiveInAnyOrder) {
    const std::vector<std::string> methods[] = {
        {"-m0=LZMA", "-ms=off"}, {"-m0=LZMA", "-ms=on"},   {"-m0=LZMA2", "-ms=on"}, {"-m0=Copy"},
        {"-m0=BCJ", "-m1=LZMA"}, {"-m0=BCJ", "-m1=LZMA2"}, {"-mf=BCJ2", "-ms=on"},  {"-mf=BCJ2", "-ms=off"},
    };
    for (const auto& options : methods) {
        SCOPED_TRACE(testing::PrintToString(options));
        Pack(options);
        ASSERT_TRUE(Open() && package_->IsArchive());
        // b.bin comes first and again at the end, so a reader has to go back as well as forward
        // within a solid block.
        for (const char* name : {"b.bin", "a.bin", "scripts/Util.zc", "empty", "grüße.zml", "b.bin"}) {
            // Comparing inside EXPECT_TRUE keeps a failure from printing 100,000 bytes of noise.
            EXPECT_TRUE(Load(name) == files_.at(name)) << name;
        }
    }
}

TEST_F(Package, BothModesFindTheSameNames) {
    Pack({});
    for (bool archive : {true, false}) {
        ASSERT_TRUE(Open(archive));
        // For an archive the base is the folder that holds it, and for loose files it is the
        // modules folder itself.
        EXPECT_EQ(package_->GetBaseDirectory(), WithBackslashes(folder_.Path() + (archive ? "/" : "/modules/")));
        EXPECT_EQ(Load("Scripts\\util.ZC"), "one\r\ntwo\r\n");
        // A folder, a file name without its folder, the beginning of a name and an empty name all
        // find nothing.
        for (const char* absent : {"scripts", "util.zc", "a.bi", ""}) EXPECT_FALSE(Load(absent)) << absent;

        const auto stream = ZPackage::OpenStream("scripts/util.zc");
        char bytes[12];
        // A null target skips: this passes over the "o" and still counts one item.
        EXPECT_EQ(stream->Read(nullptr, 1, 1), 1);
        // Nine bytes are left and items of four are asked for, so two whole items are counted. As
        // with fread, the odd ninth byte is copied too, which the next check relies on.
        EXPECT_EQ(stream->Read(bytes, 4, 3), 2);
        EXPECT_EQ(std::string_view(bytes, 9), "ne\r\ntwo\r\n");
        EXPECT_TRUE(stream->IsEOF());
    }
    ZPackage::Close(package_);
    EXPECT_FALSE(Load("empty"));
}

TEST_F(Package, DecodesASolidBlockOnce) {
    Pack({"-ms=on"});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Load("b.bin"));
    // With the archive emptied on disk, the files below can only come from the block that the
    // first load decoded and kept in memory.
    fs::resize_file(folder_.Path("modules.zpac"), 0);
    EXPECT_TRUE(Load("a.bin") == files_.at("a.bin"));
    EXPECT_TRUE(Load("b.bin") == files_.at("b.bin"));
}

TEST_F(Package, ADamagedArchiveIsNoPackageAndHidesTheFolder) {
    Pack({});
    const std::string whole = folder_.Read("modules.zpac");
    for (const std::string& damaged :
         {std::string(), Noise(100), whole.substr(0, 40), whole.substr(0, whole.size() - 1)}) {
        folder_.Write("modules.zpac", damaged);
        EXPECT_FALSE(Open()) << damaged.size();
        // The modules folder still holds this file, yet the name is not found: a bad archive does
        // not fall back to the loose files.
        EXPECT_FALSE(Load("empty"));
    }
}

TEST_F(Package, AFlippedByteOfTheStartHeaderIsNoPackage) {
    Pack({});
    const std::string whole = folder_.Read("modules.zpac");
    ASSERT_TRUE(Open());
    // Signature, major version, checksum and the place and size of the table. The minor version is not checked,
    // as the format's own tools do not check it.
    constexpr size_t kMinorVersion = 7;
    for (size_t at = 0; at < 32; ++at) {
        if (at == kMinorVersion) continue;
        // Starts from the undamaged bytes in each round, so just one bit differs from a valid
        // archive.
        std::string damaged = whole;
        damaged[at] ^= 1;
        folder_.Write("modules.zpac", damaged);
        EXPECT_FALSE(Open()) << at;
        EXPECT_FALSE(Load("empty")) << at;
    }
}

// Goes past ZPackage, because the tests of cost need the archive's own counters and its list of
// names.
std::unique_ptr<ZArchive> OpenArchive(const std::string& path) {
    return ZArchive::Open(platform::OpenFile(path, "rb"));
}

TEST_F(Package, KeepsOneBlockAtMost) {
    const std::vector<std::string> non_solid[] = {
        {"-ms=off"}, {"-ms=off", "-mhc=off"}, {"-ms=off", "-m0=Copy"}, {"-ms=off", "-mf=BCJ2"}};
    for (const auto& options : non_solid) {
        SCOPED_TRACE(testing::PrintToString(options));
        Pack(options);
        const auto archive = OpenArchive(folder_.Path("modules.zpac"));
        ASSERT_TRUE(archive);
        for (const char* name : {"a.bin", "scripts/Util.zc", "b.bin", "a.bin"}) {
            EXPECT_TRUE(archive->Extract(name) == files_.at(name)) << name;
            // Without solid blocks each file is a block of its own, so what is kept is the size of
            // the file just read. The earlier one has been let go, and a.bin has to be decoded a
            // second time at the end.
            EXPECT_EQ(archive->GetCosts().bytes_kept, std::ssize(files_.at(name))) << name;
        }
    }

    // One solid block: the first read keeps what it decodes on the way, and the rest comes without decoding again.
    Pack({"-ms=on"});
    const auto archive = OpenArchive(folder_.Path("modules.zpac"));
    ASSERT_TRUE(archive);
    std::string last = archive->Names().back();
    // The archive lists names with backslashes, while the keys of files_ use slashes.
    std::replace(last.begin(), last.end(), '\\', '/');
    ASSERT_TRUE(files_.contains(last));
    // The last file of a solid block can be reached only by decoding the ones before it, so one
    // call brings in the total of all files.
    EXPECT_TRUE(archive->Extract(last) == files_.at(last));
    int64_t total = 0;
    for (const auto& [name, content] : files_) total += std::ssize(content);
    EXPECT_EQ(archive->GetCosts().bytes_kept, total);
    const int64_t read = archive->GetCosts().bytes_read;
    for (const auto& [name, content] : files_) EXPECT_TRUE(archive->Extract(name) == content) << name;
    EXPECT_EQ(archive->GetCosts().bytes_read, read);

    // A block for each extension: a file of another block lets the kept one go.
    Pack({"-ms=e"});
    const auto by_type = OpenArchive(folder_.Path("modules.zpac"));
    ASSERT_TRUE(by_type);
    const auto size = [&](const char* name) { return std::ssize(files_.at(name)); };
    // a.bin and b.bin share a block in that order. Reading b.bin keeps both, but after the switch
    // to Util.zc and back, reading a.bin stops behind it and keeps it alone. Asking for b.bin then
    // extends the block to both again.
    const std::pair<const char*, int64_t> reads[] = {{"b.bin", size("a.bin") + size("b.bin")},
                                                     {"scripts/Util.zc", size("scripts/Util.zc")},
                                                     {"a.bin", size("a.bin")},
                                                     {"b.bin", size("a.bin") + size("b.bin")}};
    for (const auto& [name, kept] : reads) {
        EXPECT_TRUE(by_type->Extract(name) == files_.at(name)) << name;
        EXPECT_EQ(by_type->GetCosts().bytes_kept, kept) << name;
    }
}

TEST(LargePackage, ReadsItsLastSmallFileAtTheCostOfThatFileAlone) {
    constexpr int kLargeFiles = 40;
    constexpr size_t kLargeSize = 2'000'000;
    const std::string module = "function string Last() { return \"last\"; }";
    test::TempFolder full;
    test::TempFolder alone;
    std::mt19937 random;
    for (int n = 0; n < kLargeFiles; ++n) {
        std::string bytes(kLargeSize, '\0');
        // The generator runs on across the files, so they differ from each other and one cannot be
        // packed as a repeat of another.
        std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
        full.Write("modules/large" + std::to_string(n) + ".bin", bytes);
    }
    for (const test::TempFolder* folder : {&full, &alone}) {
        folder->Write("modules/zz.zc", module);
        ASSERT_TRUE(test::PackModules(*folder, {"-ms=off", "-mx=1"}));
    }
    // Makes sure the large files did not shrink. Otherwise the small read measured below would
    // prove little.
    ASSERT_GT(fs::file_size(full.Path("modules.zpac")), kLargeFiles * kLargeSize);

    struct Read {
        int64_t bytes_read;
        int64_t bytes_kept;
        double seconds;
    };
    const auto read_last = [&](const test::TempFolder& folder) {
        const auto archive = OpenArchive(folder.Path("modules.zpac"));
        EXPECT_TRUE(archive && archive->Names().back() == "zz.zc");
        // Taken after opening, so the bytes read for the table of contents up to here are not
        // charged to the file.
        const int64_t before = archive->GetCosts().bytes_read;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(archive->Extract("ZZ.zc"), module);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return Read{archive->GetCosts().bytes_read - before, archive->GetCosts().bytes_kept, took.count()};
    };
    const Read in_full = read_last(full);
    const Read by_itself = read_last(alone);
    // Beyond a longer table of contents and the decoder's reading in chunks, nothing of the large files is read.
    EXPECT_LT(in_full.bytes_read, by_itself.bytes_read + 64 * 1024);
    EXPECT_EQ(in_full.bytes_kept, std::ssize(module));
    // The ratios are only recorded. Times vary with the machine and its load, so no limit is set
    // on them.
    testing::Test::RecordProperty("bytes_read_ratio",
                                  std::to_string(double(in_full.bytes_read) / by_itself.bytes_read));
    testing::Test::RecordProperty("time_ratio", std::to_string(in_full.seconds / by_itself.seconds));
}

TEST_F(Package, APipeIsNoPackageAndNoResource) {
    alarm(60);
    ASSERT_EQ(mkfifo(folder_.Path("modules/pipe.zc").c_str(), 0600), 0);
    ASSERT_TRUE(Open(false));
    ZResource resource;
    EXPECT_EQ(resource.Open(ZPath("Pipe.zc"), ZFile::kRead, true), kErrOpenFailed);
    // The same pipe is tried as a name in the package and by its absolute path, since the two take
    // different routes to the file.
    EXPECT_EQ(resource.Open(ZPath(folder_.Path("modules/pipe.zc")), ZFile::kRead, true), kErrOpenFailed);

    ASSERT_EQ(mkfifo(folder_.Path("modules.zpac").c_str(), 0600), 0);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Load("empty"));
    alarm(0);
}

TEST_F(Package, ADamagedEntryFailsAlone) {
    constexpr size_t kInsideTheFirstFile = 1000;
    for (const char* method : {"-m0=Copy", "-m0=LZMA"}) {
        Pack({method, "-ms=off"});
        std::string bytes = folder_.Read("modules.zpac");
        // The start header takes 32 bytes and a.bin, packed first, does not compress below
        // 100,000, so byte 1000 lies within its data.
        bytes[kInsideTheFirstFile] ^= 1;
        folder_.Write("modules.zpac", bytes);
        // The table of contents is intact, so the package opens and the damage shows only when
        // a.bin is read. With Copy the bytes are stored as they are, and only a checksum can
        // reveal the change.
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Load("b.bin") == files_.at("b.bin")) << method;
        EXPECT_FALSE(Load("a.bin")) << method;
        EXPECT_EQ(Load("grüße.zml"), "<zml/>") << method;
    }
}

TEST_F(Package, RefusesAnEntryOfAbsurdSize) {
    // Growing an empty file gives zeros, which pack to very little. The size named in the table is
    // then one byte over the limit although the archive stays small.
    fs::resize_file(folder_.Write("modules/huge", ""), ZArchive::kMaxFileSize + 1);
    Pack({"-mx=1", "-ms=off"});
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Load("huge"));
    EXPECT_EQ(Load("scripts/util.zc"), "one\r\ntwo\r\n");
}

TEST_F(Package, AResourceTakesAbsolutePathsAndWritingToTheFileSystem) {
    const test::ScopedCurrentDirectory inside(folder_.Path());
    Pack({});
    ASSERT_TRUE(Open());
    ZResource resource;
    EXPECT_EQ(resource.Close(), kErrNotOpen);
    ASSERT_EQ(resource.Open(ZPath("a.bin"), ZFile::kRead, true), kOk);
    // A position beyond the end is cut back to the length.
    resource.SetPosition(INT32_MAX);
    EXPECT_EQ(resource.GetPosition(), resource.GetLength());
    EXPECT_EQ(resource.Write("x", 1), 0);
    // The refused open also closes the entry, which is why the same call succeeds right after it.
    EXPECT_EQ(resource.Open(ZPath("new"), ZFile::kWrite, true), kErrAlreadyOpen);

    ASSERT_EQ(resource.Open(ZPath("new"), ZFile::kWrite, true), kOk);
    // In binary mode the line end added is a bare LF, so the CR given here makes the pair that is
    // read back.
    resource.WriteString("x\r", true);
    EXPECT_EQ(resource.Close(), kOk);
    EXPECT_EQ(resource.Close(), kOk);
    // The file was written to the current folder, not into the package, so the relative name does
    // not find it but the absolute path does.
    EXPECT_FALSE(Load("new"));
    EXPECT_EQ(Load(folder_.Path("new")), "x\r\n");
}

}  // namespace
}  // namespace ZTools
