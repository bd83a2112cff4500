/*
 * Calls the runtime's host functions directly on an Assembler's state and compares their answers,
 * where 0 mostly means success and other values are error codes. It covers options, logging, file
 * input, the program tables, native type registration and the ZCLString functions. Probe's name
 * and versions are static and shared by all tests, so a test that changes them has to leave values
 * that later ones can use.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "assembler.h"
#include "probe_class.h"
#include "runtime/zcl_string.h"
#include "tests/support/temp_folder.h"

namespace {

using test::Assembler;
using test::Probe;

TEST(RuntimeOptions, AcceptOnlyTheirValues) {
    Assembler vm;
    ZILState* state = vm.State();
    // 1503 answers an unknown option and 1504 a value that does not suit a known one. Values are
    // matched by case, so "Builtin" fails where "builtin" passes.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"stack-size", "1000", 0},       {"stack-size", "100", 1504},    {"stack-size", "99999999999", 1504},
        {"call-stack-size", "31", 1504}, {"data-stack-size", "x", 1504}, {"log-garbage", "brief", 0},
        {"log-garbage", "1", 1504},      {"document", "builtin", 0},     {"document", "Builtin", 1504},
        {"colour", "1", 1503},
    };
    for (const auto& [name, value, answer] : cases) EXPECT_EQ(ZILSetRuntimeOption(state, name, value), answer) << name;
    // Refused values leave the setting alone: the data stack keeps 1000 although 100 and
    // 99999999999 came after it.
    EXPECT_EQ(state->data_stack_size, 1000);
    EXPECT_EQ(state->call_stack_size, 250);
    EXPECT_EQ(state->log_garbage, ZILGarbageLog::Brief);
    EXPECT_EQ(state->document_level, 1);

    // Running any code fixes the stacks and the allocator, so from here on even a proper value is
    // refused.
    vm.Run("nop");
    EXPECT_EQ(ZILSetRuntimeOption(state, "call-stack-size", "32"), ZIL_ERR_Already_Initialized);
    EXPECT_EQ(ZILUseFixedMemory(state), ZIL_ERR_Already_Initialized);
}

TEST(HostServices, BoundWhatTheyWrite) {
    Assembler vm;
    ZILMessageLog(vm.State(), "%s", std::string(5000, 'x').c_str());
    // A message is cut to 4095 characters, which with the terminator makes 4096.
    EXPECT_EQ(vm.log.size(), 4095u);

    char text[kRevisionTextSize];
    // Each part keeps only its low 8 bits, so 259 comes back as 3. Parts left out, as in "1.2",
    // count as 0.
    EXPECT_STREQ(ZILLongToRevision(NTLRevisionToLong("255.1.259.17"), text), "255.1.3.17");
    EXPECT_EQ(NTLRevisionToLong("1.2"), 0x01020000);
    // The size includes the terminator: 4 leaves room for "123", and the negative answer reports
    // the cut.
    EXPECT_LT(ZILSnprintf(text, 4, "%d", 12345), 0);
    EXPECT_STREQ(text, "123");
    ZILStrncpy(text, 3, "abcd", 4);
    EXPECT_STREQ(text, "ab");
    EXPECT_STREQ(ZILGetExceptionString(999), "ZIL UNKNOWN EXCEPTION");
    EXPECT_EQ(ZILDefaultFileInputProc(vm.State(), 6, nullptr, 0, nullptr), ZIL_ERR_Unspecified);
}

TEST(DefaultFileInput, OpensAFileAndRefusesAPipeOrAFolderAtOnce) {
    Assembler vm;
    const test::TempFolder folder;
    const std::string file = folder.Write("module.zc", "abc"), pipe = folder.Path("pipe.zc");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would wait for
    // ever.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    alarm(10);  // a pipe that is waited on ends the test rather than hanging it
    for (const std::string& path : {pipe, folder.Path("")}) {
        ZILFileHandle handle{};
        EXPECT_EQ(ZILDefaultFileInputProc(vm.State(), ZIL_File_Open, const_cast<char*>(path.c_str()), 0, &handle),
                  ZIL_ERR_Unspecified)
            << path;
    }
    // Open fills in the handle, which the length and close requests then use.
    ZILFileHandle handle{};
    ASSERT_EQ(ZILDefaultFileInputProc(vm.State(), ZIL_File_Open, const_cast<char*>(file.c_str()), 0, &handle), 0);
    EXPECT_EQ(ZILDefaultFileInputProc(vm.State(), ZIL_File_Length, nullptr, 0, &handle), 3);
    EXPECT_EQ(ZILDefaultFileInputProc(vm.State(), ZIL_File_Close, nullptr, 0, &handle), 0);
    alarm(0);
}

TEST(ProgramTables, ShareEqualEntriesAndRefuseWhatDoesNotFit) {
    Assembler vm;
    ZILState* state = vm.State();
    int first = 0, second = 0;
    ZILAddDataInt(state, 5, &first);
    ZILAddDataInt(state, 5, &second);
    // Equal integers share one entry, so both calls answer the same index.
    EXPECT_EQ(std::pair(first, second), std::pair(1, 1));
    ZILAddDataString(state, "abc", &first);
    // Names and string constants share storage too: the class name "abc" has the offset of the
    // constant added above.
    EXPECT_EQ(ZILGetTypeInfo(state, vm.AddClass("abc", 0))->name_offset, state->program.data[first].string_offset);

    const int words[] = {7, 8};
    // Two words written at 3 take up 3 and 4, so the code size becomes 5 and reading at 5 fails.
    ZILWriteCode(state, 3, words, 2);
    EXPECT_EQ(ZILReadCode(state, 4, &first), 0);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(ZILReadCode(state, 5, &first), ZIL_ERR_Out_Of_Code);
    // Asks for two words where the code passed below has only one. The refusal must leave the size
    // at 5.
    const ZILCodePlacement too_long[] = {{0, 0, 2}};
    EXPECT_EQ(ZILInstallCode(state, {0}, too_long), ZIL_ERR_Out_Of_Code);
    EXPECT_EQ(state->program.CodeSize(), 5);

    EXPECT_EQ(ZILSetClassInstanceSize(state, type_string, 1), ZIL_ERR_Illegal_Argument);
    EXPECT_EQ(ZILCreateTypeInfo(state, "Unregistered", kFamilyClass, true, &first), ZIL_ERR_Undefined_Type);
    // Adds classes under new names until the table refuses one. first then still holds the last
    // index that was given out, 65535.
    while (ZILCreateTypeInfo(state, ("T" + std::to_string(++second)).c_str(), kFamilyClass, false, &first) == 0)
        continue;
    EXPECT_EQ(first, 65535);
}

TEST(NativeTypes, NeedALegalNewNameAndVersionsThatFit) {
    Assembler vm;
    // The rows depend on their order: "_a1" is refused for too new a version, then accepted with
    // an older one, and finally refused because the name is taken.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"1st", "1.1.3.10", 1104}, {"a-b", "1.1.3.10", 1104}, {"", "1.1.3.10", 1104},
        {"_a1", "1.1.3.11", 1104}, {"_a1", "1.1.3.9", 0},     {"_a1", "1.1.3.9", 1104},
    };
    for (const auto& [name, version, answer] : cases) {
        Probe::name = name;
        Probe::interface_version = version;
        EXPECT_EQ(ZILRegisterNativeType(vm.State(), Probe::Proc), answer) << name;
    }
    Probe::name = "Probe";
    vm.AddNativeClass(Probe::Proc, "Probe");
    // The author's version is compared when the code is initialised, not at registration. It is
    // put back below because later tests share it.
    Probe::author_version = "0.9.0.0";
    EXPECT_EQ(ZILInitializeCode(vm.State()), ZIL_ERR_Incompatible_NTL);
    Probe::author_version = "1.0.0.0";
}

TEST(NativeTypes, WrapObjectsAndDeclareConstants) {
    Assembler vm;
    ZILState* state = vm.State();
    const int probe = vm.AddNativeClass(Probe::Proc, "Probe");
    int object = 7;
    EXPECT_EQ(vm.Describe(ZILHandleRef(state, NTLNewHandleForObject(state, type_int, &object)).Get()), "7");
    EXPECT_EQ(vm.Describe(ZILHandleRef(state, NTLNewHandleForObject(state, type_var, &object)).Get()), "null");

    // The object is a local variable, so a weak handle fits: it must refer to the object without
    // destroying it.
    const ZILHandleRef weak(state, NTLNewWeakHandleForObject(state, probe, &object));
    EXPECT_EQ(NTLHandleToObject(state, probe, weak.Get()), &object);
    // Asking for another type than the handle's own yields a null pointer, not the object.
    EXPECT_EQ(NTLHandleToObject(state, type_string, weak.Get()), nullptr);
    NTLExpireWeakHandle(state, weak.Get());
    EXPECT_TRUE(weak->IsNull());

    ZCLString text;
    NTLDeclBuffer buffer{&text, state};
    NTLDeclareConstantInt(&buffer, type_int, "kTen", 10);
    EXPECT_EQ(text.text, "const int kTen = 10;\n");
}

TEST(EngineText, Edits) {
    // The second value is the locator, here at the end of the text.
    ZCLString string{"aaa", 3};
    // Counts the three original letters; text that has been put in is not searched again, or this
    // would not end.
    EXPECT_EQ(ZCLString_ReplaceAll(&string, "a", "aa"), 3);
    ZCLString_SetString(&string, " \tab\n");
    ZCLString_Trim(&string);
    // Source and target are the same string: "ab" put into "ab" at 1 gives a + ab + b.
    ZCLString_Insert(&string, &string, 1);
    EXPECT_EQ(string.text, "aabb");
    // A start before the text is taken as 0, so one character from -2 is "a".
    ZCLString_SubString(&string, &string, -2, 1);
    EXPECT_EQ(std::pair(string.text, string.locator), std::pair(std::string("a"), 1));
    EXPECT_EQ(ZCLString_Format(&string, "%20000s", ""), kMaxFormattedLength);
    ZCLString_FormatTime(&string, 0);
    EXPECT_EQ(string.text, "Thu Jan  1 00:00:00 1970");
}

TEST(EngineText, ReportsTheBufferThatItsLengthNeeds) {
    ZCLString string;
    // Each step works on what the previous one left, so their order matters. Capacity grows in
    // blocks of 32 and is ((length + 1) / 32 + 1) * 32 in whole numbers: length 30 gives 32, 31
    // gives 64 and 63 gives 96. An empty string may have either 0 or 32, depending on the
    // operation that made it empty.
    const std::pair<std::function<void()>, int> steps[] = {
        {[] {}, 0},
        {[&] { ZCLString_SetString(&string, nullptr); }, 32},
        {[&] { ZCLString_Fill(&string, 'x', 30); }, 32},
        {[&] { ZCLString_AppendChar(&string, 'x'); }, 64},
        {[&] { ZCLString_Resize(&string, 30, true); }, 32},
        {[&] { ZCLString_SubString(&string, &string, 30, 1); }, 0},
        {[&] { ZCLString_ReplaceAll(&string, "x", "y"); }, 0},
        {[&] { ZCLString_Append(&string, ""); }, 32},
        {[&] {
             ZCLString_SetString(&string, " \t\n");
             ZCLString_Trim(&string);
         },
         0},
        {[&] { ZCLString_Format(&string, "%63d", 1); }, 96},
        {[&] { ZCLString_Clear(&string); }, 0},
    };
    for (int i = 0; const auto& [step, capacity] : steps) {
        step();
        EXPECT_EQ(string.Capacity(), capacity) << "step " << i++;
    }
}

TEST(EngineText, Scans) {
    // The columns are source, text, characters consumed and value. "0n" starts a number in base 4,
    // so 33 is 3 * 4 + 3 = 15, while a leading 0 does not mean octal. Consumed characters include
    // leading blanks, hence 3 for " 42abc". In the last row the text stops at the highest 32-bit
    // integer although the value does not.
    const std::tuple<const char*, const char*, int, double> numbers[] = {
        {"0x1F", "31", 4, 31},   {"0b101", "5", 5, 5},
        {"0n33", "15", 4, 15},   {"077", "77", 3, 77},
        {" 42abc", "42", 3, 42}, {"12.5e3+", "12.5e3", 6, 12500},
        {"", "", 0, 0},          {"0xFFFFFFFF", "2147483647", 10, 4294967295},
    };
    for (const auto& [source, text, length, value] : numbers) {
        ZCLString string{source};
        ZCLString target;
        bool is_float = false;
        double scanned = -1;
        EXPECT_EQ(ZCLString_ScanNumber(&string, &target, &is_float, &scanned), length);
        EXPECT_EQ(std::tuple(target.text, string.locator, scanned), std::tuple(text, length, value));
        EXPECT_EQ(is_float, target.text.find('.') != std::string::npos);
    }

    ZCLString string{"abba, rest"};
    ZCLString run;
    // Takes characters while they are in the set and stops at the comma. The next span starts
    // there and, finding no "z", runs to the end.
    EXPECT_EQ(ZCLString_SpanIncluding(&string, "ab", &run), 4);
    EXPECT_EQ(ZCLString_PeekChar(&string), ',');
    EXPECT_EQ(ZCLString_SpanExcluding(&string, "z", &run), 6);
    EXPECT_EQ(run.text, ", rest");
    // Seeking before the start stops at 0.
    ZCLString_Seek(&string, -100);
    EXPECT_EQ(string.locator, 0);
}

TEST(EngineText, ReadsFiles) {
    Assembler vm;
    const test::TempFolder folder;
    const std::string path = folder.Path("file");
    ZCLString string{"old"};
    // A failed read also empties the string, so the old text cannot be mistaken for the file's.
    EXPECT_EQ(ZCLString_ReadFile(vm.State(), path.c_str(), &string), -1);
    EXPECT_EQ(string.text, "");
    EXPECT_EQ(ZCLString_ReadFile(vm.State(), folder.Path().c_str(), &string), -1);
    std::ofstream(path) << "text";
    EXPECT_EQ(ZCLString_ReadFile(vm.State(), path.c_str(), &string), 4);
    EXPECT_EQ(string.text, "text");
}

}  // namespace
