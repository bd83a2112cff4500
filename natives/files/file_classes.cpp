// The script classes File (text mode) and BinaryFile. A file that its script lets go of is flushed and closed.
#include <algorithm>

#include "foundation/file.h"
#include "natives/library.h"

namespace natives {
namespace {

using ZTools::kOk;
using ZTools::ZFile;
using ZTools::ZPath;
using ZTools::ZString;

// The bodies that both classes have.
template <bool kBinary>
struct ScriptFile {
    // The script's mode goes to ZFile unchanged, while text or binary is fixed by the class and
    // not by the script.
    static int Open(ScriptFile& self, const ZPath& path, int mode) { return self.file.Open(path, mode, kBinary); }
    static int Close(ScriptFile& self) { return self.file.Close(); }
    static bool EndOfFile(ScriptFile& self) { return self.file.IsEOF(); }
    static int Length(ScriptFile& self) { return self.file.GetLength(); }
    static int GetLocator(ScriptFile& self) { return self.file.GetPosition(); }
    static void SetLocator(ScriptFile& self, int position) { self.file.SetPosition(position); }
    static void Flush(ScriptFile& self) { self.file.Flush(); }

    // Takes memory for what the file holds, not for what is asked.
    static ZString ReadUpTo(ScriptFile& self, int length) {
        // ReadChars passes the script's number straight in and raises here when it is negative;
        // ReadBytes raises it to 0 beforehand.
        if (length < 0) Raise(ZIL_VM_Invalid_Operand);
        ZTools::ZStreamBuffer bytes;
        // Asking for one byte beyond the limit is what reveals a read that is too long. A huge
        // length is harmless when little is left in the file, because the test below looks at what
        // was really read.
        bytes.CopyFrom(self.file, std::min(length, kMaxRead + 1));
        if (bytes.GetLength() > kMaxRead) Raise(ZIL_VM_Allocation_Failed);
        return bytes.View();
    }

    // The two classes differ because ReadChars answers a script string and ReadBytes a script
    // array, and those have limits of their own.
    static constexpr int kMaxRead = kBinary ? kMaxArrayLength : kMaxStringLength;

    ZFile file;
};

using TextFile = ScriptFile<false>;
using BinaryFile = ScriptFile<true>;

template <bool kLine>
ZString ReadString(TextFile& self) {
    ZString text;
    // Raises for lack of memory alone. Other codes are dropped and the script gets whatever text
    // holds, so it needs EndOfFile to tell an empty line from the end.
    RaiseIfNoRoom(self.file.ReadString(text, kLine));
    return text;
}

ZILArrayPtr ReadLines(ZILState* state, TextFile& self) {
    ZILArrayPtr lines(ZILArray_New(state));
    while (!self.file.IsEOF()) {
        const ZString line = ReadString<true>(self);
        // An empty text that comes with the end of the file is no line of its own and is left out.
        // A last line that has characters but no line break is not empty, so it is kept.
        if (line.IsEmpty() && self.file.IsEOF()) break;
        zarvel::Append(*lines, line);
    }
    return lines;
}

template <bool kLine>
int WriteString(TextFile& self, std::string_view text) {
    return self.file.WriteString(text, kLine);
}

// Stops at the first line that fails and answers its code; the lines before it have been written
// by then. Elements that are not strings are passed over without leaving an empty line, and an
// empty array answers kOk.
int WriteLines(TextFile& self, const ZILArray& lines) {
    for (const ZILHandle* line : lines.Elements()) {
        const int code = line->type == type_string ? WriteString<true>(self, line->string->View()) : kOk;
        if (code != kOk) return code;
    }
    return kOk;
}

// Numbers are little-endian. Bytes that are missing count as 0.
template <int kSize>
int ReadNumber(BinaryFile& self) {
    // The zeros stand in for bytes that a short read does not deliver: if just 0x34 is left,
    // ReadShort answers 0x0034.
    uint8_t bytes[kSize] = {};
    self.file.Read(bytes, kSize);
    uint32_t number = 0;
    // The first byte is the lowest, so 0x34 0x12 gives 0x1234. Nothing extends the sign of the
    // small sizes: two bytes of 0xFF read as 65535, whereas four of them read as -1.
    for (int index = 0; index < kSize; ++index) number |= uint32_t{bytes[index]} << (8 * index);
    return static_cast<int>(number);
}

// Keeps the low kSize bytes and drops the rest without an error: WriteShort of 70000, which is
// 0x11170, writes 0x70 0x11. A negative number written as a short comes back from ReadShort as a
// positive one, -2 as 65534.
template <int kSize>
void WriteNumber(BinaryFile& self, int number) {
    uint8_t bytes[kSize];
    for (int index = 0; index < kSize; ++index) bytes[index] = static_cast<uint8_t>(number >> (8 * index));
    self.file.Write(bytes, kSize);
}

// A negative length reads nothing.
std::vector<uint8_t> ReadBytes(BinaryFile& self, int length) {
    const ZString bytes = BinaryFile::ReadUpTo(self, std::max(length, 0));
    // The conversion to uint8_t makes the numbers run from 0 to 255, even where char is signed.
    return {bytes.begin(), bytes.end()};
}

// Elements that are not ints are skipped, so fewer bytes than elements may be written. An int
// keeps its low byte: 300 is written as 44.
void WriteBytes(BinaryFile& self, const ZILArray& values) {
    for (const ZILHandle* value : values.Elements()) {
        if (value->type == type_int) WriteNumber<1>(self, value->int_value);
    }
}

// Script source that declares the modes. Open hands them on as they are, so the numbers must equal
// those of ZFile, and the assertion below compares the first and the last of them.
constexpr const char* kOpenModes =
    "const int kRead = 0;\n"
    "const int kWrite = 1;\n"
    "const int kAppend = 2;\n"
    "const int kReadWriteExisting = 3;\n"
    "const int kReadWriteEmpty = 4;\n"
    "const int kReadWriteAppend = 5;\n";
static_assert(ZFile::kRead == 0 && ZFile::kReadWriteAppend == 5);

// The entries declared as function take paths and no object, so they work without an open file.
// ReadText and ReadLine share one template, as do WriteText and WriteLine, and differ in kLine.
// The last entry has no body and adds the mode constants to the class.
const NativeMember kFileMembers[] = {
    {"method File ();", Nothing<TextFile>},
    {"method int Open (const Path path, int mode);", TextFile::Open},
    {"method int Close ();", TextFile::Close},
    {"method string ReadText ();", ReadString<false>},
    {"method string ReadLine ();", ReadString<true>},
    {"method string ReadChars (const int length);", TextFile::ReadUpTo},
    {"method string[] ReadLines ();", ReadLines},
    {"method int WriteText (const string text);", WriteString<false>},
    {"method int WriteLine (const string text);", WriteString<true>},
    {"method int WriteLines (const string[] lines);", WriteLines},
    {"accessor int EndOfFile ();", TextFile::EndOfFile},
    {"accessor int Length ();", TextFile::Length},
    {"accessor int Locator ();", TextFile::GetLocator},
    {"accessor Locator (const int position);", TextFile::SetLocator},
    {"function int Exists (const Path path);", ZFile::Exists},
    {"function int Delete (const Path path);", [](const ZPath& path) { return platform::RemoveFile(path.GetPath()); }},
    {"function int Rename (const Path oldName, const Path newName);",
     [](const ZPath& from, const ZPath& to) { return platform::RenameFile(from.GetPath(), to.GetPath()); }},
    {"function int Copy (const Path source, const Path dest);",
     [](const ZPath& from, const ZPath& to) { return platform::CopyFile(from.GetPath(), to.GetPath()); }},
    {"method Flush();", TextFile::Flush},
    {kOpenModes},
};

// The read and write methods come in pairs of equal size, so what WriteInt puts down ReadInt takes
// back. Unlike the writing methods of File, these answer nothing to the script.
const NativeMember kBinaryFileMembers[] = {
    {"method BinaryFile ();", Nothing<BinaryFile>},
    {"method int Open (const Path path, const int mode);", BinaryFile::Open},
    {"method int Close ();", BinaryFile::Close},
    {"accessor int EndOfFile ();", BinaryFile::EndOfFile},
    {"accessor int Length ();", BinaryFile::Length},
    {"accessor int Locator ();", BinaryFile::GetLocator},
    {"accessor Locator (const int position);", BinaryFile::SetLocator},
    {"method int ReadByte ();", ReadNumber<1>},
    {"method int ReadShort ();", ReadNumber<2>},
    {"method int ReadInt ();", ReadNumber<4>},
    {"method int[] ReadBytes (const int length);", ReadBytes},
    {"method WriteByte (const int value);", WriteNumber<1>},
    {"method WriteShort (const int value);", WriteNumber<2>},
    {"method WriteInt (const int value);", WriteNumber<4>},
    {"method WriteBytes (const int[] values);", WriteBytes},
    {"method Flush();", BinaryFile::Flush},
    {kOpenModes},
};

}  // namespace

const NativeClass kFileClass({
    .name = "File",
    .package = "Path",
    .time_stamp = "04/05/12 14:37:12",
    .description = "Provides text file input and output functions.",
    .objects = Owned<TextFile>(),
    .members = kFileMembers,
});

const NativeClass kBinaryFileClass({
    .name = "BinaryFile",
    .package = "Path",
    .time_stamp = "04/05/12 18:20:17",
    .description = "Provides binary file input and output functions.",
    .objects = Owned<BinaryFile>(),
    .members = kBinaryFileMembers,
});

}  // namespace natives
