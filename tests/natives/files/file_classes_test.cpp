// What the file and text classes do with a prepared folder, and with arguments they must refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/runner/native_library.h"
#include "tests/runner/script_host.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace natives {
namespace {

namespace fs = std::filesystem;

// The members are built before the constructor's body runs, so the folder exists and is the
// current directory when the body fills it. The scripts can therefore use relative names.
class FileClasses : public testing::Test {
protected:
    FileClasses() {
        for (const char* name : {"x.TXT", "y.log", "z.txt.bak", ".hidden", "locked", "sub/inner"})
            folder_.Write(name, "abc");
        // Without the right to write, the entry counts as read-only in the scripts.
        fs::permissions("locked", fs::perms::owner_read);
    }

    // Hands back the whole result, so that a test can expect an exception. OutputOf is for
    // statements that must succeed.
    static test::ScriptResult Execute(const std::string& statements) {
        const std::string imports = "import wstring; import File; import BinaryFile; import FileIterator;";
        return test::RunScript(imports + "function main() {" + statements + "}", {}, test::RegisterNativeLibrary);
    }

    static std::string OutputOf(const std::string& statements) {
        const test::ScriptResult result = Execute(statements);
        EXPECT_EQ(result.error, 0) << result.log;
        return result.output;
    }

    // The mask is the name of a FileIterator constant and becomes part of the script's text, as do
    // the types between their quotes.
    static std::string Listed(const std::string& mask, const std::string& types) {
        return OutputOf("FileIterator i = new FileIterator(new Path(), FileIterator::" + mask + ", \"" + types +
                        "\");" + "for (; i.Valid; i.Continue()) Print(i.Name);");
    }

    test::TempFolder folder_;
    test::ScopedCurrentDirectory inside_{folder_.Path()};
};

TEST_F(FileClasses, AnIteratorFiltersByKindAndType) {
    // Case does not matter for a type, and the last one decides: x.TXT passes as txt, while
    // z.txt.bak does not.
    EXPECT_EQ(Listed("kFindFiles", "txt,log"), "x.TXT\ny.log\n");
    // The folder is listed although it has no type. The blank after the comma belongs to the
    // second type, so y.log does not match.
    EXPECT_EQ(Listed("kDefault", "txt, log"), "sub\nx.TXT\n");
    // A list without a type in it filters nothing.
    EXPECT_EQ(Listed("kAll", ","), ".hidden\nlocked\nsub\nx.TXT\ny.log\nz.txt.bak\n");
}

TEST_F(FileClasses, AnIteratorDescribesItsEntryOrNothing) {
    // 5 << 30 is 5368709120 bytes, more than an int holds, so the script must see the length cut
    // to 2147483647.
    fs::resize_file(".hidden", 5LL << 30);
    // The six digits follow the order of the facts: 010001 for locked means read-only and a year
    // after 2000. Behind the last entry the texts are empty and the numbers 0, until Rewind makes
    // the iterator valid again.
    EXPECT_EQ(OutputOf(R"(
        FileIterator i = new FileIterator(new Path("./"), FileIterator::kAll, "");
        for (int step = 0; step < 3; step++) {
            var[] facts = {i.Path.FullPath, i.ShortName, i.Length, i.IsFolder, i.IsReadOnly, i.IsHidden, i.IsSystem,
                           i.HasAttribute(FileIterator::kAttFolder), i.ModificationTime.Year > 2000};
            Print(string::format("%s %s %d %d%d%d%d%d%d", facts));
            i.Continue();
        }
        while (i.Continue() == 0) {}
        Print(i.Name.length + i.Length + i.Path.FullPath.length + i.HasAttribute(0));
        Print(i.CreationTime.Year <= 1601);
        Print(i.Rewind() + i.Valid);)"),
              ".\\.hidden .hidden 2147483647 001001\n.\\locked locked 3 010001\n.\\sub sub 0 100011\n0\n1\n1\n");
}

TEST_F(FileClasses, PathsListAndEnterFolders) {
    // The first 3 is one folder, plus 1 for IsFolder, plus 1 for IsAbsolute. Once the script has
    // entered sub, an empty path means that folder, so the first file is inner.
    EXPECT_EQ(OutputOf(R"(
        Path[] folders = Path::GetDirectories(Path::GetCurrentDirectory());
        Print(folders.length + Path::IsFolder(folders[0]) + folders[0].IsAbsolute);
        Print(Path::GetFiles(new Path()).length);
        Print(Path::SetCurrentDirectory(new Path("missing")));
        Print(Path::SetCurrentDirectory(folders[0]));
        Path[] files = Path::GetFiles(new Path());
        Print(files[0].FullPath);
        Print(Path::Exists(files[0]));)"),
              "3\n3\n-6\n0\ninner\n1\n");
}

TEST_F(FileClasses, UnfitArgumentsAreExceptions) {
    // The last case replaces 50,000 characters by 50,000 characters each. That makes
    // 2,500,000,000, which is beyond the range of an int.
    const std::pair<const char*, ZILError> cases[] = {
        {"File f = new File(); f.Open(null, 0);", ZIL_VM_Null_Reference},
        {"File f = new File(); f.WriteLines(null);", ZIL_VM_Null_Reference},
        {"var v = new File(); Path::Exists(v);", ZIL_VM_Type_Mismatch},
        {"File f = new File(); f.ReadChars(-1);", ZIL_VM_Invalid_Operand},
        {"DateTime::Difference(null, null);", ZIL_VM_Null_Reference},
        {"wstring w = new wstring(); w.append(null);", ZIL_VM_Null_Reference},
        {"wstring w = new wstring(65, 2147483647);", ZIL_VM_Allocation_Failed},
        {"wstring w = new wstring(65, 50000); w.replace(new wstring(65, 1), w);", ZIL_VM_Allocation_Failed},
    };
    for (const auto& [statements, exception] : cases) {
        const test::ScriptResult result = Execute(statements);
        EXPECT_EQ(result.error, exception) << statements << "\n" << result.log;
    }
}

// A pipe that no program writes to would hold every open of it up for ever.
TEST_F(FileClasses, APipeIsRefusedAtOnce) {
    // Should an open block after all, the signal ends the process instead of leaving the run
    // hanging.
    alarm(60);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_EQ(OutputOf(R"(
        Path pipe = new Path("pipe");
        Print(File::Exists(pipe));
        File text = new File();
        Print(text.Open(pipe, File::kRead));
        Print(text.Open(pipe, File::kWrite));
        BinaryFile bytes = new BinaryFile();
        Print(bytes.Open(pipe, BinaryFile::kRead));
        Print(bytes.Open(pipe, BinaryFile::kReadWriteExisting));)"),
              "0\n-11\n-11\n-11\n-11\n");
    // Otherwise the signal would hit whichever test runs a minute later in this process.
    alarm(0);
}

}  // namespace
}  // namespace natives
