// The host's own life, and its way from text to objects: parsing, creating and destroying.
#include <algorithm>

#include "markup/parser/parse_context.h"
#include "markup/script_host.h"
#include "markup/tags/alias_tag.h"
#include "markup/tags/default_tag.h"
#include "markup/tags/group_tag.h"
#include "markup/tags/import_tag.h"
#include "markup/tags/var_tag.h"

namespace ZTools {
namespace {

// Runs steps with folder as the current directory, unless folder is empty.
template <typename Steps>
int InDirectory(const ZPath& folder, Steps&& steps) {
    if (folder.IsEmpty()) return ZMLGuarded(steps);
    ZPath saved;
    ZML_TRY(saved.SetToCurrentDirectory());
    ZML_TRY(folder.MakeCurrentDirectory());
    const int result = ZMLGuarded(steps);
    saved.MakeCurrentDirectory();
    return result;
}

bool HoldsAnyObject(const ZMLObjectNode& node) {
    return node.object || std::any_of(node.children.begin(), node.children.end(),
                                      [](const auto& child) { return HoldsAnyObject(*child); });
}

}  // namespace

ZMLScriptHost::~ZMLScriptHost() { Uninitialize(); }

int ZMLScriptHost::Initialize() {
    if (root_) return kOk;
    ZML_TRY(RegisterTagHandler(NewInstance<ZMLVarTag, ZMLTagHandler>));
    ZML_TRY(RegisterTagHandler(NewInstance<ZMLConstTag, ZMLTagHandler>));
    ZML_TRY(RegisterTagHandler(NewInstance<ZMLAliasTag, ZMLTagHandler>));
    ZML_TRY(RegisterTagHandler(NewInstance<ZMLImportTag, ZMLTagHandler>));
    ZML_TRY(RegisterTagHandler(NewInstance<ZMLGroupTag, ZMLTagHandler>));
    ZML_TRY(RegisterType(NewInstance<ZMLRoot>));
    ZML_TRY(RegisterType(NewInstance<ZMLGroup>));

    const ZMLType* root_type = nullptr;
    ZML_TRY(FindType("zmlroot", &root_type));
    return ZMLGuarded([&] {
        root_ = std::make_unique<ZMLObjectNode>();
        return root_type->Instantiate(root_.get());
    });
}

int ZMLScriptHost::Uninitialize() {
    if (!root_) return kOk;
    const int result = ZMLGuarded([&] { return builder_.DestroyNode(*root_); });
    root_.reset();
    types_.clear();
    tags_.clear();
    external_objects_.clear();
    builder_.ClearDependencies();
    variables_.Clear();
    return result;
}

int ZMLScriptHost::ParseText(const char* text) {
    return InDirectory(script_directory_, [&] {
        ZMLParseContext context;
        ZML_TRY(context.LoadText(text));
        return ParseAtRoot(context);
    });
}

int ZMLScriptHost::ParseFile(const char* path) {
    return InDirectory(script_directory_, [&] {
        return imports_.WithFile(path, [&] {
            ZMLParseContext context;
            ZML_TRY(context.LoadFile(path));
            return ParseAtRoot(context);
        });
    });
}

int ZMLScriptHost::ParseAtRoot(ZMLParseContext& context) {
    if (!root_) return kZMLRootNotDefined;
    ZMLDefaultTag root_handler(root_.get());
    return context.Parse(this, &root_handler);
}

int ZMLScriptHost::ImportFile(const char* path, ZMLTagHandler* handler) {
    return imports_.WithFile(path, [&] {
        ZMLParseContext context;
        ZML_TRY(context.LoadFile(path));
        return context.Parse(this, handler) == kOk ? kOk : kZMLImportFailed;
    });
}

int ZMLScriptHost::CreateBranch(const char* path) {
    return InDirectory(script_directory_, [&] {
        ZMLObjectNode* node = nullptr;
        ZML_TRY(FindObject(path, &node));
        // A part of the branch that was created on its own would be replaced without being destroyed.
        if (HoldsAnyObject(*node)) return kZMLBranchAlreadyCreated;
        return builder_.CreateNode(*node, nullptr);
    });
}

int ZMLScriptHost::DestroyBranch(const char* path) {
    ZMLObjectNode* node = nullptr;
    ZML_TRY(FindObject(path, &node));
    if (!node->object) return kZMLBranchNotCreated;
    return ZMLGuarded([&] { return builder_.DestroyNode(*node); });
}

void ZMLScriptHost::SetScriptDirectory(const char* folder) {
    script_directory_ = *folder ? ZPath(folder, /*is_folder=*/true) : ZPath();
    if (script_directory_.IsEmpty()) return;
    // A folder that cannot be entered stays as it was given, and the next parse fails on it.
    InDirectory(script_directory_, [this] { return script_directory_.SetToCurrentDirectory(); });
}

const char* ZMLScriptHost::GetScriptDirectory() const { return script_directory_.GetFolder().CStr(); }

const char* ZMLScriptHost::GetErrorString(const ZError& error) { return ZMLErrorText(error.GetCode()); }

}  // namespace ZTools
