#include "platform/file_operations.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Thrown to end an operation, like the library's own errors.
struct Stop {
    FileOutcome outcome;
};

template <typename Steps>
FileOutcome OutcomeOf(Steps steps) {
    try {
        steps();
        return FileOutcome::kDone;
    } catch (const Stop& stop) {
        return stop.outcome;
    } catch (const fs::filesystem_error& error) {
        return error.code() == std::errc::no_such_file_or_directory ? FileOutcome::kNotFound : FileOutcome::kFailed;
    }
}

bool IsRealFolder(const fs::path& path) { return fs::is_directory(fs::symlink_status(path)); }
bool IsPresent(const fs::path& path) { return fs::exists(fs::symlink_status(path)); }
bool HasWildcards(const fs::path& path) { return path.filename().native().find_first_of("*?") != std::string::npos; }

// Separators at the end would make the system look behind a link.
fs::path SourcePath(std::string_view text) {
    const std::string path = ToSystemPath(text);
    fs::path source = path.substr(0, path.find_last_not_of('/') + 1);
    if (source.empty() || source.filename() == "." || source.filename() == "..") throw Stop{FileOutcome::kInvalid};
    return source;
}

bool Matches(const std::string& name, const std::string& wildcards) {
    if (wildcards == "*.*") return true;  // by old custom, also the names without a dot
    std::string pattern;
    for (const char c : wildcards) pattern += c == '[' ? "[[]" : std::string(1, c);
    return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

class Operation {
public:
    explicit Operation(const FileOperationOptions& options) : options_(options) {}

    void DeleteAll(std::string_view path) {
        for (const fs::path& source : Sources(SourcePath(path))) {
            Confirm(source);
            Delete(source);
        }
    }

    void TransferAll(std::string_view from, std::string_view to, bool move) {
        const fs::path pattern = SourcePath(from);
        const fs::path target = ToSystemPath(to);
        if (target.empty() || HasWildcards(target)) throw Stop{FileOutcome::kInvalid};
        const bool into_folder = HasWildcards(pattern) || !target.has_filename() || fs::is_directory(target);

        for (const fs::path& source : Sources(pattern)) {
            const fs::path destination = fs::absolute(into_folder ? target / source.filename() : target);
            if (LiesWithin(destination, source)) throw Stop{FileOutcome::kInvalid};
            fs::create_directories(destination.parent_path());
            Transfer(source, destination, move);
        }
    }

private:
    std::vector<fs::path> Sources(const fs::path& pattern) const {
        std::vector<fs::path> sources;
        if (HasWildcards(pattern)) {
            sources = Entries(pattern.has_parent_path() ? pattern.parent_path() : ".");
            std::erase_if(sources,
                          [&](const fs::path& entry) { return !Matches(entry.filename(), pattern.filename()); });
        } else if (IsPresent(pattern)) {
            sources.push_back(pattern);
        }
        if (sources.empty()) throw Stop{FileOutcome::kNotFound};
        return sources;
    }

    std::vector<fs::path> Entries(const fs::path& folder) const {
        std::vector<fs::path> entries;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (options_.recursive || !IsRealFolder(entry)) entries.push_back(entry);
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    static bool LiesWithin(const fs::path& inner, const fs::path& outer) {
        const auto place = [](const fs::path& path) {
            return (fs::weakly_canonical(fs::absolute(path).parent_path()) / path.filename()).native() + '/';
        };
        return place(inner).starts_with(place(outer));
    }

    void Confirm(const fs::path& path) const {
        if (options_.confirm && !options_.confirm(path)) throw Stop{FileOutcome::kRefused};
    }

    void Delete(const fs::path& path) {
        if (IsRealFolder(path)) {
            for (const fs::path& entry : Entries(path)) Delete(entry);
            if (!options_.recursive && !fs::is_empty(path)) return;
        }
        fs::remove(path);
    }

    void Transfer(const fs::path& source, const fs::path& destination, bool move) {
        const bool is_folder = IsRealFolder(source);
        const bool present = IsPresent(destination);
        if (present && is_folder != IsRealFolder(destination)) throw Stop{FileOutcome::kFailed};
        if (present && !is_folder) Confirm(destination);

        const bool whole = !is_folder || (!present && options_.recursive);
        if (move && whole && rename(source.c_str(), destination.c_str()) == 0) return;
        if (is_folder) {
            fs::create_directory(destination);
            for (const fs::path& entry : Entries(source)) Transfer(entry, destination / entry.filename(), move);
        } else {
            CopyOver(source, destination);
        }
        if (move && (!is_folder || fs::is_empty(source))) fs::remove(source);
    }

    // The copy takes its name only once it is whole, so a failure loses nothing and no link is written through.
    static void CopyOver(const fs::path& source, const fs::path& destination) {
        const fs::path partial = destination.parent_path() / (".partial-copy-" + std::to_string(getpid()));
        std::error_code error;
        fs::copy(source, partial, fs::copy_options::copy_symlinks, error);
        if (!error) fs::rename(partial, destination, error);
        if (!error) return;
        fs::remove(partial, error);
        throw Stop{FileOutcome::kFailed};
    }

    const FileOperationOptions& options_;
};

}  // namespace

FileOutcome CopyFiles(std::string_view from, std::string_view to, const FileOperationOptions& options) {
    return OutcomeOf([&] { Operation(options).TransferAll(from, to, false); });
}

FileOutcome MoveFiles(std::string_view from, std::string_view to, const FileOperationOptions& options) {
    return OutcomeOf([&] { Operation(options).TransferAll(from, to, true); });
}

FileOutcome DeleteFiles(std::string_view path, const FileOperationOptions& options) {
    return OutcomeOf([&] { Operation(options).DeleteAll(path); });
}

bool CreateFolder(std::string_view path) { return mkdir(ToSystemPath(path).c_str(), ACCESSPERMS) == 0; }

bool RemoveFolder(std::string_view path) { return rmdir(ToSystemPath(path).c_str()) == 0; }

}  // namespace platform
