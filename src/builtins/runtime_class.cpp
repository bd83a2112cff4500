// The script class runtime, through which a script learns about the engine and its types.
#include "builtins/builtin_class.h"
#include "compiler/zilcompiler.h"

namespace zarvel {
namespace {

// Stands in for the text of a type that does not exist or gives no answer.
constexpr const char* kInvalid = "(invalid)";

// The flag is a template argument, so that each flag yields a plain function the member table can
// name.
template <ZILBuildFlag kFlag>
bool HasBuildFlag(ZILState* state) {
    return (state->build_flags & kFlag) != 0;
}

std::string VersionText(ZILLong version) {
    // The returned std::string is built before this local buffer goes away.
    char text[kRevisionTextSize];
    return ZILLongToRevision(version, text);
}

// Takes the field as a template argument; one body thus serves the library, runtime, compiler and
// type interface versions.
template <ZILLong ZILState::*kVersion>
std::string Version(ZILState* state) {
    return VersionText(state->*kVersion);
}

// An id that names no type reads as a blank entry.
const ZILTypeInfo& TypeOrBlank(ZILState* state, int type_id) {
    // Being static, the blank entry outlives the call, so a reference to it may be handed out.
    static const ZILTypeInfo kBlank;
    return state->program.HasType(type_id) ? state->program.Type(type_id) : kBlank;
}

// An unknown id raises nothing: the script gets the value that the field has in a blank entry.
template <auto kField>
int TypeField(ZILState* state, int type_id) {
    return TypeOrBlank(state, type_id).*kField;
}

// The id is checked here as well, because the name comes from ZILGetTypeName and not from the
// type's entry, so the blank entry cannot help.
const char* TypeName(ZILState* state, int type_id) {
    return state->program.HasType(type_id) ? ZILGetTypeName(state, type_id) : kInvalid;
}

std::string TypeVersion(ZILState* state, int type_id) {
    const ZILTypeInfo& type = TypeOrBlank(state, type_id);
    // A type that is not native reports version 0, in the same text form as a real one.
    return VersionText(type.is_native ? type.author_version : 0);
}

// Puts a question to the native type's own procedure and passes nothing but the question and the
// place for the answer.
template <NTLMessage kQuestion>
const char* AskTypeProc(ZILState* state, int type_id) {
    const ZILTypeInfo& type = TypeOrBlank(state, type_id);
    // Stays null when there is no procedure to ask or when it leaves the question unanswered; both
    // end as kInvalid.
    ZILUnknown* answer = nullptr;
    if (type.is_native && type.type_proc) type.type_proc(nullptr, kQuestion, 0, nullptr, &answer);
    // The procedure has to answer these questions with a zero-terminated text. The text is not
    // freed here.
    return answer ? static_cast<const char*>(answer) : kInvalid;
}

// getTypeID leads from a name to the id that the other type functions take. Functions that read
// the engine's state take it as their first parameter.
const NativeMember kRuntimeMembers[] = {
    {"function int traceException ();", HasBuildFlag<kBuildTraceExceptions>},
    {"function int runtimeChecks ();", HasBuildFlag<kBuildRuntimeChecks>},
    {"function int debugBuild ();", HasBuildFlag<kBuildDebug>},
    {"function int releaseBuild ();", HasBuildFlag<kBuildRelease>},
    {"function string libraryVersion ();", Version<&ZILState::library_version>},
    {"function string runtimeVersion ();", Version<&ZILState::runtime_version>},
    {"function string compilerVersion ();", Version<&ZILState::compiler_version>},
    {"function string typeInterfaceVersion ();", Version<&ZILState::type_interface_version>},
    {"function int stackSize ();", [](ZILState* state) { return state->data_stack_size; }},
    {"function int instructionCounter ();", [](ZILState* state) { return state->instruction_counter; }},
    {"function string getTypeName (int type);", TypeName},
    {"function int getTypeID (const string name);", NTLTypeNameToTypeID},
    {"function int getTypeFamily (int type);", TypeField<&ZILTypeInfo::family>},
    {"function int getBaseType (int type);", TypeField<&ZILTypeInfo::base_type_id>},
    {"function int isTypeNative (int type);", TypeField<&ZILTypeInfo::is_native>},
    {"function string getTypeVersion (int type);", TypeVersion},
    {"function string getTypeAuthor (int type);", AskTypeProc<NTL_GetAuthorName>},
    {"function string getTypeDescription (int type);", AskTypeProc<NTL_GetAuthorString>},
    {"function string getTypeTimeStamp (int type);", AskTypeProc<NTL_GetBuildTimeStamp>},
    {"function int getNumTypes ();", [](ZILState* state) { return state->program.TypeCount(); }},
    {"function int generateBindings (const string path);", ZCLGenerateBindings},
    // Scripts may call it, but the engine writes no documentation.
    {"function int generateDocs (const string path, const string args);", [](ZILHandle*, ZILHandle*) { return 0; }},
};

}  // namespace

// Refuses objects and therefore names no functions to create or delete one; all its members are
// declared as functions, not methods.
const NativeClass kRuntimeClass = BuiltInClass({
    .name = "runtime",
    .time_stamp = "16.02.2010",
    .description = "Provides access to the Zarvel compiler and runtime.",
    .refuses = kRefusesObjects,
    .members = kRuntimeMembers,
});

}  // namespace zarvel
