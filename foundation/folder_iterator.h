// Lists one folder in the order of its names, filtered by kind and extension.
//
// Left out are entries that no path can name (those with a backslash) and links back to a folder on the way here, so
// a walk that descends into every folder it is shown comes to an end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/path.h"
#include "foundation/string_list.h"
#include "platform/files.h"

namespace ZTools {

// Extensions without their dot, compared without regard to case.
class ZFileTypeList {
public:
    ZFileTypeList() = default;
    ZFileTypeList(std::initializer_list<std::string_view> extensions);
    ZFileTypeList(const ZFileTypeList&) = default;
    ZFileTypeList& operator=(const ZFileTypeList&) = default;
    virtual ~ZFileTypeList() = default;

    // Answers the extension's index.
    int Add(std::string_view extension);
    // The index of the file's extension; -1 when it has none or an unlisted one.
    int MatchExtension(std::string_view file_name) const;

private:
    ZStringList extensions_;
};

class ZFolderIterator {
public:
    // An entry is accepted when ALL of its kinds are in the mask.
    enum Kind { kFolders = 1, kFiles = 2, kReadOnly = 4, kHidden = 8, kSystem = 16, kAllKinds = 31 };
    enum Attribute { kAttributeReadOnly = 1, kAttributeHidden = 2, kAttributeSystem = 4, kAttributeFolder = 16 };

    // Stands on the first accepted entry of the path's folder part; an empty one is the current directory. `types`
    // applies to files only, and must outlive the iterator.
    ZFolderIterator(const ZPath& folder, int kind_mask, const ZFileTypeList* types = nullptr);

    ZFolderIterator(const ZFolderIterator&) = default;
    ZFolderIterator(ZFolderIterator&&) = default;
    ZFolderIterator& operator=(const ZFolderIterator&) = default;
    ZFolderIterator& operator=(ZFolderIterator&&) = default;

    // Virtual, in the fixed order in which a derived class finds them. Everything that answers a code answers
    // kErrNotFound when the iterator stands on no entry.
    virtual ~ZFolderIterator() = default;
    virtual int Rewind();
    virtual int Next();
    virtual bool IsValid() const { return index_ < entries_.size(); }
    virtual bool HasAttributes(int attributes) const;
    // A folder path for a folder, a file path for a file.
    virtual int GetPath(ZPath& out) const;
    virtual int GetName(ZString& out) const;
    virtual int GetShortName(ZString& out) const { return GetName(out); }
    // All 64 bits of it.
    virtual int64_t GetSize() const;
    // kErrNotAvailable when the file system does not record that time.
    virtual int GetCreationTime(ZDateTime& out) const { return GetTime(&platform::FileInfo::created, out); }
    virtual int GetLastWriteTime(ZDateTime& out) const { return GetTime(&platform::FileInfo::modified, out); }
    virtual int GetLastAccessTime(ZDateTime& out) const { return GetTime(&platform::FileInfo::accessed, out); }

    bool IsFolder() const { return HasAttributes(kAttributeFolder); }

private:
    using TimeField = std::optional<platform::Timestamp> platform::FileInfo::*;

    bool Accepts(const platform::FolderEntry& entry) const;
    int FindAccepted();
    int GetTime(TimeField field, ZDateTime& out) const;

    ZPath folder_;
    int kind_mask_;
    const ZFileTypeList* types_;
    std::vector<platform::FolderEntry> entries_;
    size_t index_ = 0;
};

}  // namespace ZTools
