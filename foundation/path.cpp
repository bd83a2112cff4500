/*
 * Takes a path apart into drive, directory and file name, and puts it together again. The
 * constructor runs Split, which fills the parts from the text. The setters change single parts and
 * then call Compose, which rebuilds folder_ and path_ from them; a new setter must do the same, or
 * the whole path no longer agrees with its parts. Only the queries and the calls for the current
 * and special folders reach the platform.
 */
#include "foundation/path.h"

#include <optional>

#include "foundation/string_list.h"
#include "platform/files.h"

namespace ZTools {
namespace {

constexpr std::string_view kRoot = "\\";
constexpr std::string_view kHostPrefix = "\\\\";
constexpr int kHostPrefixLength = kHostPrefix.size();

void DropLastChar(ZString& text) { text.Remove(text.GetLength() - 1, 1); }

std::optional<platform::UserFolder> UserFolderOf(int folder) {
    using platform::UserFolder;
    switch (folder) {
        case ZPath::kDesktop:
        case ZPath::kDesktopDirectory: return UserFolder::kDesktop;
        case ZPath::kDocuments: return UserFolder::kDocuments;
        case ZPath::kMusic: return UserFolder::kMusic;
        case ZPath::kVideos: return UserFolder::kVideos;
        case ZPath::kTemplates: return UserFolder::kTemplates;
        case ZPath::kAppData: return UserFolder::kConfig;
        case ZPath::kLocalAppData: return UserFolder::kData;
        case ZPath::kCache: return UserFolder::kCache;
        case ZPath::kPictures: return UserFolder::kPictures;
        case ZPath::kProfile: return UserFolder::kHome;
        // SetToSpecialFolder turns this into kErrUnspecified.
        default: return std::nullopt;
    }
}

int SetToFolder(ZPath& path, const std::optional<std::string>& folder) {
    // Returns before the assignment, so a failure leaves the path as it was.
    if (!folder) return kErrUnspecified;
    // Passing true makes the last name part of the directory; otherwise it would be taken for a
    // file name.
    path = ZPath(*folder, true);
    return kOk;
}

}  // namespace

ZString WithBackslashes(std::string_view path) {
    ZString text(path);
    text.MapChars([](int ch) { return static_cast<char>(ch == '/' ? '\\' : ch); });
    return text;
}

ZString JoinPath(std::string_view folder, std::string_view name) {
    ZString path(folder);
    // With an empty name the result is the folder with a backslash at its end: "a" and "" give
    // "a\".
    if (!path.IsEmpty() && path.LastChar() != '\\') path += '\\';
    return path += name;
}

ZPath::ZPath(std::string_view text, bool is_folder) : path_(WithBackslashes(text)) { Split(is_folder); }

void ZPath::SetDrive(std::string_view text) {
    if (text.ends_with(':')) {
        text.remove_suffix(1);
        unc_ = false;
    } else if (text.starts_with(kHostPrefix)) {
        text.remove_prefix(kHostPrefixLength);
        unc_ = true;
    }
    drive_ = text;
    Compose();
}

void ZPath::SetDirectory(std::string_view text) {
    directory_ = WithBackslashes(text);
    if (!directory_.IsEmpty() && directory_[0] != kSeparator) directory_.Insert(kRoot, 0);
    // The root is spared, since without its only backslash it would become an empty, relative
    // directory.
    if (directory_ != kRoot && directory_.LastChar() == kSeparator) DropLastChar(directory_);
    Compose();
}

void ZPath::SetFolder(std::string_view text) {
    // Parsed as a path of its own, from which only drive, directory and kind are taken, so the
    // file name here survives.
    const ZPath folder(text, true);
    drive_ = folder.drive_;
    directory_ = folder.directory_;
    unc_ = folder.unc_;
    Compose();
}

// The detour through ZPath strips any folders in front. SetEntryName skips it, so a slash or
// backslash in an entry's name does not split it.
void ZPath::SetFileName(std::string_view text) { SetEntryName(ZPath(text).file_name_); }

void ZPath::SetEntryName(std::string_view file_name) {
    SplitFileName(file_name);
    Compose();
}

void ZPath::SetName(std::string_view text) {
    name_ = text;
    // An empty name empties the file name too, but extension_ is kept: after "a.txt", setting ""
    // and then "b" gives "b.txt".
    file_name_ = name_.IsEmpty() || extension_.IsEmpty() ? name_ : name_ + "." + extension_;
    Compose();
}

void ZPath::SetExtension(std::string_view text) {
    extension_ = text;
    // Without a file name the extension is only stored, and shows once SetName supplies a name.
    if (!file_name_.IsEmpty()) file_name_ = extension_.IsEmpty() ? name_ : name_ + "." + extension_;
    Compose();
}

void ZPath::AppendDirectory(std::string_view text) {
    ZString added = WithBackslashes(text);
    // Two backslashes at the start would make it a network path.
    if (directory_ == kRoot) added.Remove(0, added.SpanIncluding(kRoot));
    directory_ = JoinPath(directory_, added);
    Compose();
}

void ZPath::GoToParent() {
    const int last = directory_.ReverseFindChar(kSeparator);
    // A separator at 0 is the root itself, so the parent of "\dir" is "\", and the root is its own
    // parent.
    directory_ = last == 0 ? ZString(kRoot) : directory_.SubString(0, last);
    Compose();
}

int ZPath::GetDirectoryLevel(ZString& out, int level) const {
    ZStringList names;
    names.Split(directory_, kRoot);
    // The drive is not counted: in "C:\dir\sub" level 0 is "dir", level 1 is "sub" and level 2
    // fails.
    return level >= 0 && level < names.Count() ? names.GetAt(out, level) : kErrUnspecified;
}

bool ZPath::Exists() const { return platform::GetFileInfo(path_).has_value(); }

bool ZPath::IsDirectory() const {
    const std::optional<platform::FileInfo> info = platform::GetFileInfo(path_);
    return info && info->is_folder;
}

int ZPath::MakeCurrentDirectory() const { return platform::SetCurrentDirectory(path_) ? kOk : kErrNotFound; }

int ZPath::SetToCurrentDirectory() { return SetToFolder(*this, platform::CurrentDirectory()); }

int ZPath::SetToSpecialFolder(int folder) {
    const std::optional<platform::UserFolder> user_folder = UserFolderOf(folder);
    return SetToFolder(*this, user_folder ? platform::UserFolderPath(*user_folder) : std::nullopt);
}

void ZPath::Split(bool is_folder) {
    if (path_.LastChar() == kSeparator) {
        is_folder = true;
        // The separator must go before the split, or it would end up in directory_ and folder_.
        if (path_ != kRoot) DropLastChar(path_);
    }
    const int directory_start = SplitDrive();
    if (is_folder) {
        directory_ = path_.SubString(directory_start);
        folder_ = path_;
        return;
    }
    const int last = path_.ReverseFindChar(kSeparator);
    // In "C:\dir\sub\file.gz" the directory starts at 3 and the last separator is at 10, so the
    // folder is "C:\dir\sub", the directory "dir\sub" and the file name starts at 11.
    if (last >= directory_start) {
        folder_ = last == 0 ? ZString(kRoot) : path_.SubString(0, last);
        directory_ = folder_.SubString(directory_start);
        SplitFileName(path_.SubString(last + 1));
    } else {
        // No separator follows the drive part: in "C:\a.txt" the start is 3 and the last separator
        // is at 2, which gives the folder "C:" and an empty directory.
        folder_ = path_.SubString(0, directory_start - 1);
        SplitFileName(path_.SubString(directory_start));
    }
}

// Answers where the rest of the path starts.
int ZPath::SplitDrive() {
    if (path_.StartsWith(kHostPrefix)) {
        const int host_end = path_.FindChar(kSeparator, kHostPrefixLength);
        // A host counts only when a separator follows it. "\\host\dir" has that separator at 6, so
        // the drive is "host" and the rest starts at 7.
        unc_ = host_end > 0;
        if (unc_) drive_ = path_.SubString(kHostPrefixLength, host_end - kHostPrefixLength);
        return host_end + 1;
    }
    // A colon after the first separator is part of a name.
    const int colon = path_.SpanExcluding(":\\");
    // The span ended at a separator or at the end of the text, or there is nothing before the
    // colon; either way there is no drive.
    if (colon == 0 || path_[colon] != ':') return 0;
    drive_ = path_.SubString(0, colon);
    // "C:\dir" answers 3 and "C:dir" answers 2.
    return path_[colon + 1] == kSeparator ? colon + 2 : colon + 1;
}

void ZPath::SplitFileName(std::string_view file_name) {
    file_name_ = file_name;
    // The last dot decides, even at the start: ".conf" has an empty name and the extension "conf".
    const int dot = file_name_.ReverseFindChar('.');
    name_ = dot < 0 ? file_name_ : file_name_.SubString(0, dot);
    extension_ = dot < 0 ? ZString() : file_name_.SubString(dot + 1);
}

void ZPath::Compose() {
    folder_.Clear();
    if (HasDrive()) {
        // The drive part below already ends with a backslash, so one at the start of the directory
        // would double it.
        if (directory_[0] == kSeparator) directory_.Remove(0, 1);
        folder_ = (unc_ ? kHostPrefix + drive_ : drive_ + ":") + kRoot;
    }
    folder_ += directory_;
    path_ = file_name_.IsEmpty() ? folder_ : JoinPath(folder_, file_name_);
}

}  // namespace ZTools
