// The import statement, which brings in a native class or a script file, once for the whole program.
#include <algorithm>
#include <array>

#include "compiler/model/declare.h"
#include "compiler/model/lookup.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"
#include "runtime/zcl_string.h"
#include "ziltools.h"

namespace zarvel {
namespace {

// Carries out an import in each pass of the compiler. p_import reads the dotted name and hands it
// to p_import_name. In the precompile pass a name not yet in state.imported_files goes to
// p_first_import, which gets the source from a native class or from a script, records the file,
// imports its packages and parses it. In the compile pass the recorded file is parsed once more,
// unless it is native. Because a package is itself imported by p_import_name, the map entry and
// last_pass are what end a circle of imports.
constexpr int kMaxDirectoryLength = 4096;

// Filled before any file is recorded, so a source that cannot be read leaves nothing to undo. For
// a native class the path stays empty.
struct ImportSource {
    std::string text;
    std::string path;
    std::string packages;  // the classes to import first
    bool is_native = false;
};

ZILError p_import_name(ZCLState& state, const std::string& name);

// Empty when the proc has no answer.
std::string AskText(NTLTypeProc proc, NTLMessage message) {
    ZILUnknown* text = nullptr;
    return proc(nullptr, message, 0, nullptr, &text) == 0 && text ? static_cast<const char*>(text) : "";
}

// The proc may answer with a pointer to its declaration or append it to the buffer; the pointer
// wins when there is one.
ZILError ReadNativeClass(ZCLState& state, const std::string& name, NTLTypeProc proc, ImportSource& source) {
    source.is_native = true;
    source.packages = AskText(proc, NTL_GetPackageString);
    ZCLString appended;
    NTLDeclBuffer buffer = {&appended, state.runtime};
    ZILUnknown* answered = nullptr;
    if (proc(nullptr, NTL_GetDeclString, 0, &buffer, &answered) != 0) return ZCL_ERR_Import_Not_Supported;
    const std::string declaration = answered ? static_cast<const char*>(answered) : appended.text;
    const std::string base = AskText(proc, NTL_GetBaseName);
    // The parser sees an ordinary class: name "Foo", base "Bar" and declaration "int x;" give
    // "class Foo : Bar { int x; } ".
    source.text = "class " + name + (base.empty() ? "" : " : " + base) + " { " + declaration + " } ";
    return 0;
}

bool IsSeparator(char character) { return character == '/' || character == '\\'; }

// An empty folder adds no separator, since "/a" would start at the root: "" and "a" give "a",
// while "lib" and "lib/" both give "lib/a".
std::string JoinPath(const std::string& folder, const std::string& path) {
    return folder.empty() || IsSeparator(folder.back()) ? folder + path : folder + '/' + path;
}

std::string MakeAbsolutePath(ZCLState& state, const std::string& path) {
    const ZILFileInputProc proc = state.runtime->file_input_proc;
    if (!proc || IsSeparator(path[0]) || (path.size() > 1 && path[1] == ':')) return path;
    // One byte more than the proc is told of, and all zero, so the text is still terminated when
    // the proc fills the whole length.
    std::array<char, kMaxDirectoryLength + 1> directory = {};
    ZILFileHandle no_file = {nullptr, state.runtime};
    if (proc(state.runtime, ZIL_File_CurrentDir, directory.data(), kMaxDirectoryLength, &no_file) != 0) return path;
    return JoinPath(directory.data(), path);
}

// With the alias "lib" for "C:\scripts" and the extension "zs", "lib.util.text" becomes
// "C:/scripts/util/text.zs". Without an alias the first part is a folder like the others.
std::string PathOfScript(ZCLState& state, const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '.', '/');
    const size_t first_dot = name.find('.');
    if (first_dot != std::string::npos) {
        if (const ZCLImportPath* alias = ZCLFindImportPath(state, name.substr(0, first_dot))) {
            path = JoinPath(alias->path, path.substr(first_dot + 1));
        }
    }
    // A folder may be written with either separator; the files are opened with the one of this system.
    std::replace(path.begin(), path.end(), '\\', '/');
    return MakeAbsolutePath(state, path + "." + state.CurrentOptions().file_extension);
}

ZILError ReadScript(ZCLState& state, const std::string& name, ImportSource& source) {
    if (!state.CurrentOptions().file_import) return ZCL_ERR_Import_Not_Resolved;
    source.path = PathOfScript(state, name);
    ZCLString text;
    if (ZCLString_ReadFile(state.runtime, source.path.c_str(), &text) < 0) return ZCL_ERR_Import_Not_Resolved;
    source.text = std::move(text.text);
    return 0;
}

ZCLFile* FindImportedFile(const ZCLState& state, const std::string& name) {
    const auto found = state.imported_files.find(name);
    return found == state.imported_files.end() ? nullptr : found->second.get();
}

ZCLFile& AddImportedFile(ZCLState& state, const std::string& name) {
    // The name is captured by value because the undo can run long after the caller's string is
    // gone.
    state.undo.Add([&state, name] { state.imported_files.erase(name); });
    return *(state.imported_files[name] = ZCLNew<ZCLFile>());
}

// The file starts with the global options, and what it does to them ends with it.
ZILError p_imported_file(ZCLState& state, ZCLFile& file) {
    // Set before parsing: in the compile pass, a file that imports itself through others is then
    // no longer at kPassPrecompile and is not entered again.
    file.last_pass = state.miPass;
    file.SetLocator(0);
    const ScopedChange current_file(state.file, &file);
    state.options_stack.push_back(state.GlobalOptions());
    // The error is kept instead of returned at once, so that the options are popped on failure
    // too.
    const ZILError error = p_root(state);
    state.options_stack.pop_back();
    // A native class has no bodies for a second pass to compile.
    if (!error && (file.is_native || state.miPass == kPassCompile)) file.Close();
    return error;
}

// The class is made known first, because its packages may refer to it.
ZILError p_import_packages(ZCLState& state, const std::string& name, const std::string& packages) {
    ZCLClass* type = FindClass(state, name);
    if (!type) ZCL_TRY(Report(state, name, ZCLCreateType(state, name, state.miScopeClass, kFamilyClass, true, type)));
    // The importing class already has its entry in imported_files, so a package that imports it
    // back returns at once.
    for (const std::string_view package : SplitList(packages, ",")) ZCL_TRY(p_import_name(state, std::string(package)));
    return 0;
}

ZILError p_first_import(ZCLState& state, const std::string& name) {
    ImportSource source;
    // A native class takes precedence over a script of the same name.
    const ZILNativeTypeEntry* native = ZILFindNativeType(state.runtime, name.c_str());
    ZCL_TRY(Report(state, name,
                   native ? ReadNativeClass(state, name, native->proc, source) : ReadScript(state, name, source)));
    ZCLFile& file = AddImportedFile(state, name);
    file.is_native = source.is_native;
    ZCL_TRY(OpenSource(state, file, name, source.text, source.path, state.CurrentOptions()));
    if (!source.packages.empty()) ZCL_TRY(p_import_packages(state, name, source.packages));
    return p_imported_file(state, file);
}

ZILError p_import_name(ZCLState& state, const std::string& name) {
    const Nesting nesting(state);
    ZCL_TRY(nesting.Check());
    ZCLFile* file = FindImportedFile(state, name);
    if (state.miPass == kPassPrecompile) return file ? 0 : p_first_import(state, name);
    // Files that were never recorded, are native or have already been entered in this pass are
    // passed over without an error.
    return file && !file->is_native && file->last_pass == kPassPrecompile ? p_imported_file(state, *file) : 0;
}

ZILError p_import_all(ZCLState& state) {
    // Loops over a copy, which stays valid if an import changes the runtime's list.
    for (const ZILNativeTypeEntry& entry : std::vector(state.runtime->native_types)) {
        ZCL_TRY(p_import_name(state, entry.name));
    }
    return 0;
}

}  // namespace

ZILError p_import(ZCLState& state) {
    std::string name;
    ZCL_TRY(ExpectName(state, name));
    while (Accept(state, Token::Dot)) {
        std::string part;
        ZCL_TRY(ExpectIdentifier(state, part));
        name += "." + part;
    }
    // The semicolon is taken before the import starts, so the importing file resumes behind the
    // whole statement.
    ZCL_TRY(ExpectSemicolon(state));
    return name == "all" ? p_import_all(state) : p_import_name(state, name);
}

const ZCLImportPath* ZCLFindImportPath(const ZCLState& state, std::string_view alias) {
    for (const ZCLImportPath& entry : state.import_paths) {
        if (entry.alias == alias) return &entry;
    }
    return nullptr;
}

}  // namespace zarvel
