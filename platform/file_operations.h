// Copying, moving and deleting whole groups of files and folders, as a file manager does.
//
// The last name of a source may hold the wildcards * and ?. A link is itself copied, moved or deleted; what it
// leads to is never touched. An operation stops at its first failure, and what it has done by then stays done.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class FileOutcome { kDone, kNotFound, kInvalid, kRefused, kFailed };

struct FileOperationOptions {
    // Without recursion, wildcards match no folders, and a folder that is named gives only its own files.
    bool recursive = true;
    // Asked before a source is deleted or a file is replaced. Without it, nothing is asked.
    std::function<bool(const std::string& path)> confirm;
};

// `to` is the new name of a single source. It is the folder to put the sources in, made if need be, when it is a
// folder already or ends with a separator, and when `from` has wildcards. Folders of the same name are merged.
FileOutcome CopyFiles(std::string_view from, std::string_view to, const FileOperationOptions& options);
FileOutcome MoveFiles(std::string_view from, std::string_view to, const FileOperationOptions& options);
FileOutcome DeleteFiles(std::string_view path, const FileOperationOptions& options);

// One folder, whose parent must exist, and one that is empty.
bool CreateFolder(std::string_view path);
bool RemoveFolder(std::string_view path);

}  // namespace platform
