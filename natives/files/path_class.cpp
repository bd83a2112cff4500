// The script class Path.
#include "foundation/folder_iterator.h"
#include "foundation/path.h"
#include "foundation/string_list.h"
#include "natives/library.h"

namespace natives {
namespace {

using ZTools::ZFolderIterator;
using ZTools::ZPath;

ZILArrayPtr GetFolderNames(ZILState* state, const ZPath& self) {
    ZTools::ZStringList names;
    names.Split(self.GetDirectory(), "/\\");
    return ToScriptArray(state, names);
}

void SetFolderNames(ZILState* state, ZPath& self, const ZILHandle* value) {
    const ZILArray* names = ObjectOf<ZILArray>(state, value);
    if (!names) return;
    const ZILHandleRef separator = ToScript(state, "\\");
    const ZILStringPtr directory(ZILString_Join(names, separator->string));
    self.SetDirectory(directory->View());
}

ZPath GetCurrentDirectory() {
    ZPath path;
    path.SetToCurrentDirectory();
    return path;
}

// Leaves out what is read-only, hidden or special.
template <ZFolderIterator::Kind kKind>
std::vector<ZPath> List(const ZPath& folder) {
    std::vector<ZPath> paths;
    for (ZFolderIterator entries(folder, kKind); entries.IsValid(); entries.Next()) {
        entries.GetPath(paths.emplace_back());
    }
    return paths;
}

const NativeMember kMembers[] = {
    {"method Path ();", Nothing<ZPath>},
    {"method Path (const string filePath);", Method<&ZPath::SetPath>},
    {"method Path (const string path, const int isFolder);",
     [](ZPath& self, std::string_view text, uint8_t is_folder) { self = ZPath(text, is_folder != 0); }},
    {"method Path (const Path source);", CopyOf<ZPath>},
    {"method Path (const Path source, const string fileName);",
     [](ZPath& self, const ZPath& source, std::string_view file_name) {
         self = source;
         self.SetFileName(file_name);
     }},
    {"method string convertor ();", Method<&ZPath::GetPath>},
    {"accessor string FullPath ();", Method<&ZPath::GetPath>},
    {"accessor FullPath (const string);", Method<&ZPath::SetPath>},
    {"accessor string Drive ();", Method<&ZPath::GetDrive>},
    {"accessor Drive (const string);", Method<&ZPath::SetDrive>},
    {"accessor string Folders ();", Method<&ZPath::GetDirectory>},
    {"accessor Folders (const string);", Method<&ZPath::SetDirectory>},
    {"accessor string DriveAndFolders ();", Method<&ZPath::GetFolder>},
    {"accessor DriveAndFolders (const string);", Method<&ZPath::SetFolder>},
    {"accessor string CompleteName ();", Method<&ZPath::GetFileName>},
    {"accessor CompleteName (const string);", Method<&ZPath::SetFileName>},
    {"accessor string FileName ();", Method<&ZPath::GetName>},
    {"accessor FileName (const string);", Method<&ZPath::SetName>},
    {"accessor string FileType ();", Method<&ZPath::GetExtension>},
    {"accessor FileType (const string);", Method<&ZPath::SetExtension>},
    {"accessor int IsEmpty ();", Method<&ZPath::IsEmpty>},
    {"accessor int IsAbsolute ();", Method<&ZPath::IsAbsolute>},
    {"accessor int IsShare ();", Method<&ZPath::IsUNC>},
    {"method AddFolder (const string folder);", Method<&ZPath::AppendDirectory>},
    {"method RemoveFolder ();", Method<&ZPath::GoToParent>},
    {"method string[] GetFolderNames ();", GetFolderNames},
    {"method SetFolderNames (const string[] folders);", SetFolderNames},
    {"function int Exists (const Path path);", Method<&ZPath::Exists>},
    {"function int IsFolder (const Path path);", Method<&ZPath::IsDirectory>},
    {"function int SetCurrentDirectory (const Path path);", Method<&ZPath::MakeCurrentDirectory>},
    {"function Path GetCurrentDirectory ();", GetCurrentDirectory},
    {"function Path[] GetDirectories (const Path path);", List<ZFolderIterator::kFolders>},
    {"function Path[] GetFiles (const Path path);", List<ZFolderIterator::kFiles>},
};

}  // namespace

const NativeClass kPathClass({
    .name = "Path",
    .time_stamp = "04/05/12 14:37:12",
    .description =
        "Provides functions dealing with pathes to files and directories on the local filesystem and network shares.",
    .objects = Owned<ZPath>(),
    .members = kMembers,
});

}  // namespace natives
