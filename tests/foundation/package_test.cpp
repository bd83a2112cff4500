#include "foundation/package.h"

#include <gtest/gtest.h>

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
    std::mt19937 random(size);
    std::string bytes;
    while (bytes.size() < size)
        bytes += random() % 16 ? std::string(1, char(random())) : std::string("\xE8\x10\0\0\0", 5);
    return bytes;
}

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
        package_ = ZPackage::Open(folder_.Path(), use_package);
        return package_ != nullptr;
    }

    const std::map<std::string, std::string> files_ = {{"a.bin", Noise(100'000)},
                                                       {"b.bin", Noise(70'000)},
                                                       {"empty", ""},
                                                       {"grüße.zml", "<zml/>"},
                                                       {"scripts/Util.zc", "one\r\ntwo\r\n"}};
    test::TempFolder folder_;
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
        for (const char* name : {"b.bin", "a.bin", "scripts/Util.zc", "empty", "grüße.zml", "b.bin"}) {
            EXPECT_TRUE(Load(name) == files_.at(name)) << name;
        }
    }
}

TEST_F(Package, BothModesFindTheSameNames) {
    Pack({});
    for (bool archive : {true, false}) {
        ASSERT_TRUE(Open(archive));
        EXPECT_EQ(package_->GetBaseDirectory(), WithBackslashes(folder_.Path() + (archive ? "/" : "/modules/")));
        EXPECT_EQ(Load("Scripts\\util.ZC"), "one\r\ntwo\r\n");
        for (const char* absent : {"scripts", "util.zc", "a.bi", ""}) EXPECT_FALSE(Load(absent)) << absent;

        const auto stream = ZPackage::OpenStream("scripts/util.zc");
        char bytes[12];
        EXPECT_EQ(stream->Read(nullptr, 1, 1), 1);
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
        EXPECT_FALSE(Load("empty"));
    }
}

TEST_F(Package, ADamagedEntryFailsAlone) {
    constexpr size_t kInsideTheFirstFile = 1000;
    for (const char* method : {"-m0=Copy", "-m0=LZMA"}) {
        Pack({method, "-ms=off"});
        std::string bytes = folder_.Read("modules.zpac");
        bytes[kInsideTheFirstFile] ^= 1;
        folder_.Write("modules.zpac", bytes);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Load("b.bin") == files_.at("b.bin")) << method;
        EXPECT_FALSE(Load("a.bin")) << method;
        EXPECT_EQ(Load("grüße.zml"), "<zml/>") << method;
    }
}

TEST_F(Package, RefusesAnEntryOfAbsurdSize) {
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
    resource.SetPosition(INT32_MAX);
    EXPECT_EQ(resource.GetPosition(), resource.GetLength());
    EXPECT_EQ(resource.Write("x", 1), 0);
    EXPECT_EQ(resource.Open(ZPath("new"), ZFile::kWrite, true), kErrAlreadyOpen);

    ASSERT_EQ(resource.Open(ZPath("new"), ZFile::kWrite, true), kOk);
    resource.WriteString("x\r", true);
    EXPECT_EQ(resource.Close(), kOk);
    EXPECT_EQ(resource.Close(), kOk);
    EXPECT_FALSE(Load("new"));
    EXPECT_EQ(Load(folder_.Path("new")), "x\r\n");
}

}  // namespace
}  // namespace ZTools
