/*
 * Takes a listing of one folder and steps an index through it, skipping entries the filters
 * refuse. Rewind and Next both finish in FindAccepted, so the index rests on an accepted entry or
 * at the end of the list. The getters read from that stored listing, and later changes in the
 * folder show up only after Rewind.
 */
#include "foundation/folder_iterator.h"

namespace ZTools {
namespace {

int KindsOf(const platform::FolderEntry& entry) {
    // Either the folder or the file bit is set, plus any others that apply: a hidden folder gives
    // 1 + 8 = 9.
    return (entry.info.is_folder ? ZFolderIterator::kFolders : ZFolderIterator::kFiles) |
           (entry.info.is_read_only ? ZFolderIterator::kReadOnly : 0) |
           (entry.IsHidden() ? ZFolderIterator::kHidden : 0) | (entry.info.is_special ? ZFolderIterator::kSystem : 0);
}

int AttributesOf(const platform::FolderEntry& entry) {
    // These bits are numbered differently from the kinds, so the two masks cannot be exchanged. A
    // hidden folder is 16 + 2 = 18 here.
    return (entry.info.is_folder ? ZFolderIterator::kAttributeFolder : 0) |
           (entry.info.is_read_only ? ZFolderIterator::kAttributeReadOnly : 0) |
           (entry.IsHidden() ? ZFolderIterator::kAttributeHidden : 0) |
           (entry.info.is_special ? ZFolderIterator::kAttributeSystem : 0);
}

}  // namespace

ZFileTypeList::ZFileTypeList(std::initializer_list<std::string_view> extensions) {
    for (std::string_view extension : extensions) Add(extension);
}

int ZFileTypeList::Add(std::string_view extension) { return extensions_.Add(UpperCased(extension)); }

int ZFileTypeList::MatchExtension(std::string_view file_name) const {
    // Searching for separators as well keeps a dot in a folder name from counting: "a.b/c" stops
    // at the slash and has no extension, while "x.tar.gz" yields "gz".
    const size_t last = file_name.find_last_of("./\\");
    if (last == std::string_view::npos || file_name[last] != '.') return -1;
    return extensions_.IndexOf(UpperCased(file_name.substr(last + 1)));
}

ZFolderIterator::ZFolderIterator(const ZPath& folder, int kind_mask, const ZFileTypeList* types)
    : folder_(folder), kind_mask_(kind_mask), types_(types) {
    // Drops a file name from the given path, so that GetPath can build on the folder alone.
    folder_.SetEntryName("");
    Rewind();
}

int ZFolderIterator::Rewind() {
    // A folder that cannot be listed is treated like an empty one.
    entries_ = platform::ListFolder(folder_.GetFolder()).value_or(std::vector<platform::FolderEntry>());
    index_ = 0;
    return FindAccepted();
}

int ZFolderIterator::Next() {
    // The guard keeps the index at the end however often Next is called.
    if (IsValid()) ++index_;
    return FindAccepted();
}

bool ZFolderIterator::HasAttributes(int attributes) const {
    return IsValid() && (AttributesOf(entries_[index_]) & attributes) == attributes;
}

int ZFolderIterator::GetPath(ZPath& out) const {
    if (!IsValid()) return kErrNotFound;
    out = folder_;
    if (IsFolder()) {
        out.AppendDirectory(entries_[index_].name);
    } else {
        out.SetEntryName(entries_[index_].name);
    }
    return kOk;
}

int ZFolderIterator::GetName(ZString& out) const {
    if (!IsValid()) return kErrNotFound;
    out = entries_[index_].name;
    return kOk;
}

int64_t ZFolderIterator::GetSize() const { return IsValid() ? entries_[index_].info.size : 0; }

bool ZFolderIterator::Accepts(const platform::FolderEntry& entry) const {
    if (entry.leads_back || entry.name.find('\\') != std::string::npos) return false;
    // Any kind outside the mask refuses the entry: a hidden file is 2 + 8 = 10, and with a mask of
    // 2 the 8 is left over.
    if ((KindsOf(entry) & ~kind_mask_) != 0) return false;
    return !types_ || entry.info.is_folder || types_->MatchExtension(entry.name) >= 0;
}

int ZFolderIterator::FindAccepted() {
    while (IsValid() && !Accepts(entries_[index_])) ++index_;
    return IsValid() ? kOk : kErrNotFound;
}

int ZFolderIterator::GetTime(TimeField field, ZDateTime& out) const {
    if (!IsValid()) return kErrNotFound;
    // The getters pass a pointer to the member they want, so one function serves all three times.
    const std::optional<platform::Timestamp>& time = entries_[index_].info.*field;
    if (!time) return kErrNotAvailable;
    out = ZDateTime::FromTimestamp(*time);
    return kOk;
}

}  // namespace ZTools
