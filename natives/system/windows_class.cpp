#include <cstdlib>

#include "natives/console/console_classes.h"
#include "natives/library.h"
#include "natives/network/network_classes.h"
#include "natives/system/system_classes.h"
#include "natives/text/text_classes.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/dialog.h"
#include "platform/file_operations.h"
#include "platform/files.h"
#include "platform/foreign_window.h"
#include "platform/process.h"
#include "platform/window.h"

namespace natives {
namespace {

using platform::FileOutcome;
using std::string_view;

constexpr int kExecuteWait = 1;
constexpr int kExecuteShow = 2;
constexpr int kExecuteMinimized = 4;
constexpr int kExecuteHide = 8;
constexpr int kNoExitCode = -1;

constexpr int kNoConfirmation = 16;
constexpr int kSilent = 1556;  // includes kNoConfirmation
constexpr int kNoRecursion = 4096;

// The first of the bits that is set wins; without one the program decides.
std::optional<platform::ShowCommand> FirstShowOf(int mode) {
    if (mode & kExecuteShow) return platform::ShowCommand::kShow;
    if (mode & kExecuteMinimized) return platform::ShowCommand::kMinimize;
    if (mode & kExecuteHide) return platform::ShowCommand::kHide;
    return std::nullopt;
}

int Execute(string_view command_line, int mode) {
    const std::optional<platform::Process> child = platform::StartShowing(command_line, FirstShowOf(mode));
    if (!child || !(mode & kExecuteWait)) return kNoExitCode;
    while (!child->Wait(kProcessWaitStepMs)) platform::queue::DispatchPaints();
    return child->ExitCode().value_or(kNoExitCode);
}

void Sleep(int milliseconds) {
    if (const auto console = platform::Console::Get()) console->Poll();  // shows what was printed just before
    platform::SleepMilliseconds(milliseconds);
}

int CodeOf(FileOutcome outcome) {
    constexpr int kFileNotFound = 2;
    constexpr int kAccessDenied = 5;
    constexpr int kInvalidParameter = 87;
    constexpr int kCancelled = 1223;
    switch (outcome) {
        case FileOutcome::kDone: return 0;
        case FileOutcome::kNotFound: return kFileNotFound;
        case FileOutcome::kInvalid: return kInvalidParameter;
        case FileOutcome::kRefused: return kCancelled;
        default: return kAccessDenied;
    }
}

platform::FileOperationOptions OptionsOf(int flags, const std::string& verb) {
    platform::FileOperationOptions options{.recursive = !(flags & kNoRecursion), .confirm = nullptr};
    if (flags & kNoConfirmation) return options;
    options.confirm = [verb](const std::string& path) {
        return platform::AskYesNo("Confirm " + verb, verb + " \"" + path + "\"?");
    };
    return options;
}

// The paths are copies, since scripts run on while a question is open.
int CopyFiles(const std::string& from, const std::string& to, int flags) {
    return CodeOf(platform::CopyFiles(from, to, OptionsOf(flags, "Replace")));
}

int MoveFiles(const std::string& from, const std::string& to, int flags) {
    return CodeOf(platform::MoveFiles(from, to, OptionsOf(flags, "Replace")));
}

int DeleteFiles(const std::string& path, int flags) {
    return CodeOf(platform::DeleteFiles(path, OptionsOf(flags, "Delete")));
}

int GetFileSize(string_view path) {
    const std::optional<platform::FileInfo> info = platform::GetFileInfo(path);
    if (!info || info->is_special || info->size > INT32_MAX || !platform::OpenFile(path, "r")) return -1;
    return static_cast<int>(info->size);
}

std::optional<std::string> Utf8ToAnsi(int code_page, std::optional<string_view> utf8) {
    if (!utf8) return std::nullopt;
    if (utf8->empty()) return "";
    return platform::EncodeComposed(platform::DecodeText(*utf8, platform::kCodePageUtf8).value_or(u""), code_page);
}

const NativeMember kMembers[] = {
    {"function int Execute(const string cmd, const int mode);", Execute},
    {"function string GetFullPathName(const string path);",
     [](string_view path) { return platform::AbsolutePath(path).value_or(""); }},
    {"function string GetCurrentDirectory();", [] { return platform::CurrentDirectory().value_or(""); }},
    {"function SetCurrentDirectory(const string path);", [](string_view path) { platform::SetCurrentDirectory(path); }},
    {"function string GetEnvironmentVariable(const string name);",
     [](const char* name) -> const char* { return std::getenv(name); }},
    {"function int CopyFiles(const string from, const string to, const int flags);", CopyFiles},
    {"function int MoveFiles(const string from, const string to, const int flags);", MoveFiles},
    {"function int DeleteFiles(const string path, const int flags);", DeleteFiles},
    {"function Sleep(const int millisecs);", Sleep},
    {"function int RemoveDirectory(const string path);", platform::RemoveFolder},
    {"function int DeleteFile(const string path);", platform::RemoveFile},
    {"function int CreateDirectory(const string path);", platform::CreateFolder},
    {"function int GetFileSize(const string path);", GetFileSize},
    {"function string Utf8ToAnsi(const int codepage, const string utf8);", Utf8ToAnsi},
    {"function string Utf8ToAscii(const string utf8);",
     [](std::optional<string_view> utf8) { return Utf8ToAnsi(platform::kCodePageAscii, utf8); }},
    {"function string GetClipboardText();", [] { return platform::Utf8ToWestern(platform::ClipboardText()); }},
    {"function string GetClipboardHtml();", platform::ClipboardHtml},
    {"const int kExecuteWait", kExecuteWait},
    {"const int kExecuteShow", kExecuteShow},
    {"const int kExecuteMinimized", kExecuteMinimized},
    {"const int kExecuteHide", kExecuteHide},
    {"const int kSilent", kSilent},
    {"const int kNoRecursion", kNoRecursion},
};

}  // namespace

const NativeClass kWindowsClass({
    .name = "Windows",
    .time_stamp = "14.10.2005",
    .description = "Contains Windows API calls. Functions in this class pose a security risk, so adding this class to "
                   "the script runtime should be given careful consideration!",
    .family = {NativeProc<kWindowPtrClass>, NativeProc<kProcessClass>, NativeProc<kDownloadClass>,
               NativeProc<kDownloadManagerClass>, NativeProc<kConsoleClass>, NativeProc<kMatchClass>,
               NativeProc<kRegexClass>, NativeProc<kUrlGeneratorClass>, NativeProc<kMd5Class>},
    .refuses = kRefusesObjects,
    .members = kMembers,
});

}  // namespace natives
