// The script class FileIterator. Where it stands on no entry, every accessor answers an empty value.
#include <optional>

#include "foundation/folder_iterator.h"
#include "foundation/numbers.h"
#include "natives/library.h"

namespace natives {
namespace {

using ZTools::ZDateTime;
using ZTools::ZFolderIterator;
using ZTools::ZPath;
using ZTools::ZString;

struct FileIterator {
    ZTools::ZFileTypeList types;
    std::optional<ZFolderIterator> entries;  // Nothing until the constructor has run.
};

void Construct(FileIterator& self, const ZPath& path, int kind_mask, std::string_view type_list) {
    ZTools::ZStringList extensions;
    extensions.Split(type_list, ",");
    for (const ZString& extension : extensions) self.types.Add(extension);
    self.entries.emplace(path, kind_mask, extensions.IsEmpty() ? nullptr : &self.types);
}

bool HasAttribute(const FileIterator& self, int attributes) {
    return self.entries && self.entries->HasAttributes(attributes);
}

template <ZFolderIterator::Attribute kAttribute>
bool Is(const FileIterator& self) {
    return HasAttribute(self, kAttribute);
}

template <class Value, int (ZFolderIterator::*kGet)(Value&) const>
Value Get(const FileIterator& self) {
    Value value;
    if (self.entries) (*self.entries.*kGet)(value);
    return value;
}

const NativeMember kMembers[] = {
    {"method\tFileIterator(const Path path, const int mode, const string typeList);", Construct},
    {"method\tint\tRewind();", [](FileIterator& self) { return self.entries ? self.entries->Rewind() : 0; }},
    {"method\tint\tContinue();", [](FileIterator& self) { return self.entries ? self.entries->Next() : 0; }},
    {"method\tint\tHasAttribute(const int attribute);", HasAttribute},
    {"accessor\tint\tValid();", [](const FileIterator& self) { return self.entries && self.entries->IsValid(); }},
    {"accessor\tPath\tPath();", Get<ZPath, &ZFolderIterator::GetPath>},
    {"accessor\tstring\tName();", Get<ZString, &ZFolderIterator::GetName>},
    {"accessor\tstring\tShortName();", Get<ZString, &ZFolderIterator::GetShortName>},
    {"accessor\tint\tLength();",
     [](const FileIterator& self) { return self.entries ? ZTools::SaturateToInt(self.entries->GetSize()) : 0; }},
    {"accessor\tDateTime\tCreationTime();", Get<ZDateTime, &ZFolderIterator::GetCreationTime>},
    {"accessor\tDateTime\tModificationTime();", Get<ZDateTime, &ZFolderIterator::GetLastWriteTime>},
    {"accessor\tDateTime\tLastAccessTime();", Get<ZDateTime, &ZFolderIterator::GetLastAccessTime>},
    {"accessor\tint\tIsFolder();", Is<ZFolderIterator::kAttributeFolder>},
    {"accessor\tint\tIsReadOnly();", Is<ZFolderIterator::kAttributeReadOnly>},
    {"accessor\tint\tIsHidden();", Is<ZFolderIterator::kAttributeHidden>},
    {"accessor\tint\tIsSystem();", Is<ZFolderIterator::kAttributeSystem>},
    {"const int kFindFolders", ZFolderIterator::kFolders},
    {"const int kFindFiles", ZFolderIterator::kFiles},
    {"const int kFindReadOnly", ZFolderIterator::kReadOnly},
    {"const int kFindHidden", ZFolderIterator::kHidden},
    {"const int kFindSystem", ZFolderIterator::kSystem},
    {"const int kDefault", ZFolderIterator::kFolders | ZFolderIterator::kFiles},
    {"const int kAll", ZFolderIterator::kAllKinds},
    {"const int kAttFolder", ZFolderIterator::kAttributeFolder},
    {"const int kAttReadOnly", ZFolderIterator::kAttributeReadOnly},
    {"const int kAttHidden", ZFolderIterator::kAttributeHidden},
    {"const int kAttSystem", ZFolderIterator::kAttributeSystem},
};

}  // namespace

const NativeClass kFileIteratorClass({
    .name = "FileIterator",
    .package = "DateTime, Path",
    .time_stamp = "27.09.2007",
    .description = "This class allows to iterate over files and folders in the local file system.",
    .objects = Owned<FileIterator>(),
    .refuses = kRefusesStatics,
    .members = kMembers,
});

}  // namespace natives
