/*
 * Imports one file, or the zml files of a folder and its subfolders down to a chosen depth.
 * SetAttribute records the source, and Attach passes the surrounding element's handler on to each
 * import, so that the contents are parsed as belonging to that element.
 */
#include "markup/tags/import_tag.h"

#include <algorithm>

#include "foundation/folder_iterator.h"
#include "markup/limits.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

// Files with relative paths would be looked for in the module package, not where they were listed.
int MakeAbsolute(ZPath& folder) {
    if (folder.IsAbsolute()) return kOk;
    ZPath absolute;
    ZML_TRY(absolute.SetToCurrentDirectory());
    absolute.AppendDirectory(folder.GetPath());
    folder = absolute;
    return kOk;
}

}  // namespace

int ZMLImportTag::SetAttribute(const char* name, const char* value, ZMLTagParser*) {
    const std::string_view attribute = name;
    if (attribute == "file") {
        file_ = value;
        // If both file and path are given, the later attribute decides.
        mode_ = Mode::kFile;
    } else if (attribute == "path") {
        folder_ = ZPath(value, /*is_folder=*/true);
        mode_ = Mode::kFolder;
    } else if (attribute == "depth") {
        const int depth = ParseIntValue(value);
        // A depth below 1 is stored as 1 but still answered as an error.
        depth_ = std::max(depth, 1);
        if (depth < 1) return kZMLIllegalValue;
    } else {
        return kZMLUnknownProperty;
    }
    return kOk;
}

int ZMLImportTag::Attach(ZMLTagHandler* parent, ZMLTagParser* parser) {
    if (mode_ == Mode::kNothing) return kZMLRequiredPropertyMissing;
    if (mode_ == Mode::kFile) return parser->ImportFile(file_.CStr(), parent);
    if (!folder_.IsDirectory()) return kErrNotFound;
    ZML_TRY(MakeAbsolute(folder_));
    return ImportFolder(folder_, 1, parent, parser);
}

int ZMLImportTag::ImportFolder(const ZPath& folder, int level, ZMLTagHandler* parent, ZMLTagParser* parser) const {
    // This limit holds whatever depth_ says: going deeper is an error, whereas reaching depth_
    // merely skips the subfolders.
    if (level > kZMLMaxImportDepth) return kZMLImportRecursion;
    const ZFileTypeList types{"zml"};
    constexpr int kKinds = ZFolderIterator::kFolders | ZFolderIterator::kFiles | ZFolderIterator::kReadOnly;
    for (ZFolderIterator entry(folder, kKinds, &types); entry.IsValid(); entry.Next()) {
        ZPath path;
        ZML_TRY(entry.GetPath(path));
        if (!entry.IsFolder()) {
            ZML_TRY(parser->ImportFile(path.GetPath().CStr(), parent));
        } else if (level < depth_) {
            ZML_TRY(ImportFolder(path, level + 1, parent, parser));
        }
    }
    return kOk;
}

}  // namespace ZTools
