// What the calculator's runtime and window are built from.

#include <iostream>

#include "app/my_pane_manager.h"
#include "app/startup_texts.h"
#include "app/tovix_class.h"
#include "foundation/file.h"
#include "foundation/folder_iterator.h"
#include "gui/script/script_classes.h"
#include "gui/terminal/terminal_control.h"
#include "gui/views/color_box.h"
#include "gui/views/scroll_view.h"

namespace tovix {

using namespace ZTools;

namespace {

using namespace natives;

// The view elements that kWindowDocument uses; they must be registered before LoadDocument parses
// it.
constexpr ZMLFactory kViewTypes[] = {NewInstance<ScrollView>, NewInstance<ColorBox>, NewInstance<ZTerminalControl>};

}  // namespace

int MyPaneManager::RegisterTypes() {
    const NTLTypeProc native_types[] = {
        NativeProc<kWideStringClass>,
        NativeProc<kColorClass>,
        NativeProc<kPointClass>,
        NativeProc<kSizeClass>,
        NativeProc<kRectClass>,
        NativeProc<kRandomClass>,
        NativeProc<kTimerClass>,
        NativeProc<kMathClass>,
        NativeProc<kDateTimeClass>,
        ApplicationProc,
        NativeProc<kWindowsClass>,
        NativeProc<kXmlDocumentClass>,
        NativeProc<kPathClass>,
        NativeProc<kFileClass>,
        NativeProc<kBinaryFileClass>,
        NativeProc<kFileIteratorClass>,
        TovixProc,
    };
    return CatchError([&] {
        ThrowIfFailed(ZSSPaneManagerBase::RegisterTypes());
        for (const ZMLFactory factory : kViewTypes) ThrowIfFailed(GetScriptHost().RegisterType(factory));
        for (const NTLTypeProc proc : native_types) AddNativeType(proc);
        // Ahead of the modules, which can then use the imports and handler declarations that these
        // texts make.
        for (const char* text : kStartupScripts) AddInitScript(text);
        SetLibraryPath(Subfolder("library").GetPath().CStr());
        LoadModules(Subfolder("modules"));
    });
}

// The document is built in, so the argument is ignored and nothing is read from disk.
int MyPaneManager::LoadDocument(const char* /*source*/) { return GetScriptHost().ParseText(kWindowDocument); }

void MyPaneManager::AttachRuntime(ZILState* runtime) {
    // Set before the base class attaches the runtime, so that OnRuntimeLog, or a script function
    // called during the attaching, would already find this manager through Of.
    runtime->application_data = this;
    runtime->log_proc = OnRuntimeLog;
    ZSSPaneManagerBase::AttachRuntime(runtime);
}

ZPath MyPaneManager::Subfolder(std::string_view name) const {
    // A copy is extended, so home_ stays as it is: with home_ at `app`, "library" gives
    // `app/library`.
    ZPath folder = home_;
    folder.AppendDirectory(name);
    return folder;
}

// Walks the folder depth first, calling itself for each subfolder. The first error ends the whole
// walk; modules added before it stay added and counted.
int MyPaneManager::LoadModules(const ZPath& folder) {
    constexpr int kKinds = ZFolderIterator::kFolders | ZFolderIterator::kFiles | ZFolderIterator::kReadOnly;
    const ZFileTypeList types{"tovix"};
    for (ZFolderIterator entry(folder, kKinds, &types); entry.IsValid(); entry.Next()) {
        ZPath path;
        entry.GetPath(path);
        if (const int error = entry.IsFolder() ? LoadModules(path) : LoadModule(path)) return error;
    }
    return kOk;
}

int MyPaneManager::LoadModule(const ZPath& path) {
    ZFile file;
    ZString text;
    // A failed open skips the read, so that one message covers both failures.
    int error = file.Open(path, ZFile::kRead, true);
    if (error == kOk) error = file.ReadString(text, false);
    if (error != kOk) {
        std::cerr << "Cannot read the module " << platform::ToSystemPath(path.GetPath()) << '\n';
        return error;
    }
    AddInitScript(text.CStr());
    // Counts only modules that were read; Open prints the total in its greeting.
    ++module_count_;
    return kOk;
}

}  // namespace tovix
