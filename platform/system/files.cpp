#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/system/descriptor.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

std::optional<Timestamp> TimeOf(const struct statx& status, unsigned field, const statx_timestamp& time) {
    if (!(status.stx_mask & field)) return std::nullopt;
    return Timestamp{time.tv_sec, static_cast<int32_t>(time.tv_nsec)};
}

std::optional<FileInfo> Describe(const char* system_path) {
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx status {};
    if (statx(AT_FDCWD, system_path, AT_SYMLINK_NOFOLLOW, kWanted, &status) != 0) return std::nullopt;

    FileInfo info;
    info.is_link = S_ISLNK(status.stx_mode);
    if (struct statx target{}; info.is_link && statx(AT_FDCWD, system_path, 0, kWanted, &target) == 0) status = target;
    info.is_folder = S_ISDIR(status.stx_mode);
    info.is_special = !info.is_folder && !S_ISREG(status.stx_mode);
    info.is_read_only = !(status.stx_mode & S_IWUSR);
    info.size = S_ISREG(status.stx_mode) ? static_cast<int64_t>(status.stx_size) : 0;
    info.created = TimeOf(status, STATX_BTIME, status.stx_btime);
    info.modified = TimeOf(status, STATX_MTIME, status.stx_mtime);
    info.accessed = TimeOf(status, STATX_ATIME, status.stx_atime);
    return info;
}

bool LeadsBack(const fs::path& link, const fs::path& listed_folder) {
    std::error_code error;
    fs::path passed;
    for (const fs::path& name : fs::absolute(listed_folder, error)) {
        passed /= name;
        if (fs::equivalent(link, passed, error)) return true;
    }
    return false;
}

// For the file systems that cannot be asked not to replace.
bool RenameIfAbsent(const std::string& from, const std::string& to) {
    return !Describe(to.c_str()) && rename(from.c_str(), to.c_str()) == 0;
}

bool CopyLink(std::string_view from, std::string_view to) {
    std::error_code error;
    fs::copy_symlink(ToSystemPath(from), ToSystemPath(to), error);
    return !error;
}

// As with a rename, a link stays a link.
bool MoveAcrossFileSystems(std::string_view from, std::string_view to) {
    const std::optional<FileInfo> info = GetFileInfo(from);
    const bool copied = info && info->is_link ? CopyLink(from, to) : CopyFile(from, to);
    if (!copied) return false;
    if (RemoveFile(from)) return true;
    RemoveFile(to);
    return false;
}

// The flags that fopen gives its access letters.
std::optional<int> OpenFlags(std::string_view access) {
    if (access.empty()) return std::nullopt;
    const bool both = access.find('+') != std::string_view::npos;
    int flags = both ? O_RDWR : O_WRONLY;
    switch (access[0]) {
        case 'r': flags = both ? O_RDWR : O_RDONLY; break;
        case 'w': flags |= O_CREAT | O_TRUNC; break;
        case 'a': flags |= O_CREAT | O_APPEND; break;
        default: return std::nullopt;
    }
    return access.find('x') == std::string_view::npos ? flags : flags | O_EXCL;
}

std::optional<std::string> TextOf(const fs::path& path, const std::error_code& error) {
    if (error) return std::nullopt;
    return path.string();
}

}  // namespace

std::string ToSystemPath(std::string_view path) {
    if (StartsWithDrive(path) || path.starts_with("\\\\") || path.find('\0') != std::string_view::npos) return {};
    std::string system_path(path);
    std::replace(system_path.begin(), system_path.end(), '\\', '/');
    return system_path;
}

std::optional<std::string> AbsolutePath(std::string_view path) {
    std::error_code error;
    return TextOf(fs::absolute(ToSystemPath(path), error).lexically_normal(), error);
}

FilePtr OpenFile(std::string_view path, std::string_view access) {
    const std::optional<int> flags = OpenFlags(access);
    if (!flags) return nullptr;
    // Without waiting: a pipe without a writer, or a device, would hold the open up for ever.
    Descriptor opened(open(ToSystemPath(path).c_str(), *flags | O_CLOEXEC | O_NONBLOCK, 0666));
    struct stat status {};
    if (!opened || fstat(opened.Get(), &status) != 0 || S_ISDIR(status.st_mode)) return nullptr;
    if (!S_ISREG(status.st_mode) && (*flags & O_ACCMODE) != O_WRONLY) return nullptr;
    if (fcntl(opened.Get(), F_SETFL, fcntl(opened.Get(), F_GETFL) & ~O_NONBLOCK) != 0) return nullptr;
    FilePtr file(fdopen(opened.Get(), std::string(access).c_str()));
    if (file) opened.Release();
    return file;
}

std::optional<FileInfo> GetFileInfo(std::string_view path) { return Describe(ToSystemPath(path).c_str()); }

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view path) {
    const fs::path folder = path.empty() ? "." : ToSystemPath(path);
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator walk(folder, error); !error && walk != fs::directory_iterator();
         walk.increment(error)) {
        const std::optional<FileInfo> info = Describe(walk->path().c_str());
        if (!info) continue;  // Removed since it was listed.
        const bool leads_back = info->is_link && info->is_folder && LeadsBack(walk->path(), folder);
        entries.push_back({walk->path().filename().string(), *info, leads_back});
    }
    if (error) return std::nullopt;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

bool RemoveFile(std::string_view path) { return unlink(ToSystemPath(path).c_str()) == 0; }

bool RenameFile(std::string_view from, std::string_view to) {
    const std::string source = ToSystemPath(from);
    const std::string target = ToSystemPath(to);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL) return RenameIfAbsent(source, target);
    return errno == EXDEV && MoveAcrossFileSystems(from, to);
}

bool CopyFile(std::string_view from, std::string_view to) {
    // Without waiting, in case it is a pipe.
    const Descriptor source(open(ToSystemPath(from).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!source || fstat(source.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;

    const mode_t permissions = status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    Descriptor target(open(ToSystemPath(to).c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL, permissions));
    if (!target) return false;

    const bool copied = source.ReadAll([&](std::string_view piece) { return target.WriteAll(piece); });
    const timespec times[] = {status.st_atim, status.st_mtim};
    futimens(target.Get(), times);
    if (target.Close() && copied) return true;
    RemoveFile(to);
    return false;
}

std::optional<std::string> CurrentDirectory() {
    std::error_code error;
    return TextOf(fs::current_path(error), error);
}

bool SetCurrentDirectory(std::string_view path) { return chdir(ToSystemPath(path).c_str()) == 0; }

std::optional<std::string> ExecutablePath() {
    std::error_code error;
    return TextOf(fs::read_symlink("/proc/self/exe", error), error);
}

}  // namespace platform
