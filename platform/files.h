// Files and folders.
//
// A path is a run of bytes of any length, with slashes or backslashes between its names. One that starts with a drive
// (C:\) or a network host (\\host), or that holds a zero byte, names nothing. Paths are answered with slashes. Links
// are followed unless a function says otherwise. Failure is an empty result or false; nothing throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace platform {

// The path as the system and other programs take it; empty for one that names nothing.
std::string ToSystemPath(std::string_view path);

// The path from the root, without "." and "..". It need not exist, and links stay as they are.
std::optional<std::string> AbsolutePath(std::string_view path);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens with fopen's access letters, never waiting for another program. Only a file opens for reading; a device or
// a pipe that has a reader opens for writing alone. A folder does not open, and child processes do not inherit the
// file.
FilePtr OpenFile(std::string_view path, std::string_view access);

struct FileInfo {
    bool is_folder = false;
    bool is_special = false;    // Neither file nor folder: a device, a pipe, a socket, a link to nothing.
    bool is_read_only = false;  // Its owner may not write to it.
    bool is_link = false;
    int64_t size = 0;  // 0 for a folder.
    std::optional<Timestamp> created;
    std::optional<Timestamp> modified;
    std::optional<Timestamp> accessed;
};

std::optional<FileInfo> GetFileInfo(std::string_view path);

struct FolderEntry {
    std::string name;
    FileInfo info;
    bool leads_back = false;  // A link to the listed folder, or to one that its path passes through.

    bool IsHidden() const { return name.starts_with('.'); }
};

// The entries without "." and "..", sorted by the bytes of their names. The empty path is the current directory.
std::optional<std::vector<FolderEntry>> ListFolder(std::string_view path);

// Removes a file or a link, never a folder.
bool RemoveFile(std::string_view path);
// Neither replaces what is at `to`. Renaming takes folders too, and moves a file across file systems.
bool RenameFile(std::string_view from, std::string_view to);
bool CopyFile(std::string_view from, std::string_view to);

std::optional<std::string> CurrentDirectory();
bool SetCurrentDirectory(std::string_view path);

std::optional<std::string> ExecutablePath();

enum class UserFolder { kHome, kConfig, kData, kCache, kDesktop, kDocuments, kMusic, kPictures, kVideos, kTemplates };

// Where the XDG rules put the folder, whether or not it exists.
std::optional<std::string> UserFolderPath(UserFolder folder);

}  // namespace platform
