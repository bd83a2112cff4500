// A file-system path, kept together with its parts:
//
//     C:\dir\sub\file.tar.gz     drive "C", directory "dir\sub", folder "C:\dir\sub",
//                                file name "file.tar.gz", name "file.tar", extension "gz"
//
// Either slash is accepted and backslashes are kept. A text that ends with a separator names a folder and has no file
// name. After a drive the directory has no leading backslash; without a drive a leading backslash is the root, which
// is "\" on its own. Drive and network paths can be taken apart and put together, but are never found.
#pragma once

#include <string_view>

#include "foundation/string.h"

namespace ZTools {

ZString WithBackslashes(std::string_view path);
// The two with a backslash between them, unless the folder is empty or ends with one.
ZString JoinPath(std::string_view folder, std::string_view name);

class ZPath {
public:
    // For SetToSpecialFolder.
    enum SpecialFolder {
        kDesktop = 0x00,
        kDocuments = 0x05,
        kMusic = 0x0D,
        kVideos = 0x0E,
        kDesktopDirectory = 0x10,
        kTemplates = 0x15,
        kAppData = 0x1A,
        kLocalAppData = 0x1C,
        kCache = 0x20,
        kPictures = 0x27,
        kProfile = 0x28,
    };

    ZPath() = default;
    explicit ZPath(std::string_view text, bool is_folder = false);
    ZPath(const ZPath&) = default;
    ZPath(ZPath&&) noexcept = default;
    ZPath& operator=(const ZPath&) = default;
    ZPath& operator=(ZPath&&) noexcept = default;

    // Virtual, in the fixed order in which a derived class finds them.
    virtual ~ZPath() = default;
    virtual const ZString& GetPath() const { return path_; }
    virtual void SetPath(std::string_view text) { *this = ZPath(text); }
    virtual const ZString& GetDrive() const { return drive_; }
    // "C:" sets a drive and "\\host" a network host; a bare name keeps the kind.
    virtual void SetDrive(std::string_view text);
    virtual const ZString& GetDirectory() const { return directory_; }
    // The directory starts at the root unless it is empty.
    virtual void SetDirectory(std::string_view text);
    virtual const ZString& GetFolder() const { return folder_; }
    virtual void SetFolder(std::string_view text);
    virtual const ZString& GetFileName() const { return file_name_; }
    // Takes only the file name of `text`.
    virtual void SetFileName(std::string_view text);
    virtual const ZString& GetName() const { return name_; }
    virtual void SetName(std::string_view text);
    virtual const ZString& GetExtension() const { return extension_; }
    virtual void SetExtension(std::string_view text);
    virtual bool IsEmpty() const { return path_.IsEmpty(); }
    virtual bool HasDrive() const { return !drive_.IsEmpty(); }
    virtual bool IsUNC() const { return unc_; }
    virtual void AppendDirectory(std::string_view text);
    virtual void GoToParent();
    // The name of the directory at `level`, the outermost being 0; kErrUnspecified when there is none.
    virtual int GetDirectoryLevel(ZString& out, int level) const;
    virtual bool Exists() const;
    virtual bool IsDirectory() const;
    // kErrNotFound on failure.
    virtual int MakeCurrentDirectory() const;
    // Both make this a folder path; kErrUnspecified on failure.
    virtual int SetToCurrentDirectory();
    virtual int SetToSpecialFolder(int folder);

    // Takes the name of a folder entry as it is, whatever characters it holds.
    void SetEntryName(std::string_view file_name);
    // Starts at a drive, a host or the root.
    bool IsAbsolute() const { return HasDrive() || directory_[0] == kSeparator; }

private:
    static constexpr char kSeparator = '\\';

    void Split(bool is_folder);
    int SplitDrive();
    void SplitFileName(std::string_view file_name);
    void Compose();

    ZString path_;
    ZString drive_;
    ZString directory_;
    ZString folder_;
    ZString file_name_;
    ZString name_;
    ZString extension_;
    bool unc_ = false;
};

}  // namespace ZTools
