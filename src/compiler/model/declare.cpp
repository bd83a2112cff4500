/*
 * Enters declarations in the compiler's tables and, for types and for functions outside
 * interfaces, in the runtime's tables as well. Changes are paired with a step in state.undo that
 * reverses them, and several of those steps simply drop the last entry of a list, so they must run
 * newest first. The type, alias and variable makers call CheckNameCollision before they add a
 * name, whereas AddFunction leaves that check to its caller. Type ids double as indexes into
 * state.classes, which ties the order of both type tables together.
 */
#include "compiler/model/declare.h"

#include "compiler/model/lookup.h"
#include "runtime/state.h"

namespace zarvel {
namespace {

// The name must be new: emplace would keep an older entry, yet the undo step erases whatever
// stands under the name.
void AddTypeName(ZCLState& state, const std::string& name, const TypeName& meaning) {
    state.type_names.emplace(name, meaning);
    state.undo.Add([&state, name] { state.type_names.erase(name); });
}

void NoteChange(ZCLState& state, ZCLFunc& func) {
    state.changed_functions.push_back(&func);
    state.undo.Add([&state] { state.changed_functions.pop_back(); });
}

ZILError Refuse(bool collides) { return collides ? ZCL_ERR_Identifier_Already_Defined : 0; }

void WarnOfHiddenGlobals(ZCLState& state, const ZCLClass& owner, const std::string& name, int warning) {
    if (FindGlobalVar(state, owner, name)) EmitWarning(state, name, warning);
    if (IsGlobalFunctionName(state, name)) EmitWarning(state, name, warning);
}

// The name is built from the types alone, so a signature of the same shape finds the type made
// earlier and reuses it. A type of that name but of another family counts as a collision.
ZILError MakeSignatureType(ZCLState& state, char prefix, int family, const ZCLSignature& signature, ZCLClass*& type) {
    const std::string name = MakeSignatureName(prefix, signature);
    type = FindClass(state, name);
    if (type) {
        ZCL_TRY(Refuse(type->family != family));
    } else {
        ZCL_TRY(CheckNameCollision(state, NameUse::Global, ScopeClass(state), name));
        ZCL_TRY(ZCLCreateType(state, name, state.miScopeClass, family, false, type));
    }
    // Done for a reused type too, whose argument names then change to those of the latest
    // declaration until undone.
    state.undo.Assign(type->signature, signature);
    return 0;
}

// Global variables pass through here as well, as members of the global class. The slot is the
// position in the list: the third member gets 2. The undo step may hold references because
// ZCLArray never moves its records.
ZCLVar& AppendMember(ZCLState& state, ZCLClass& owner, const ZCLVar& declaration, int object_register) {
    ZCLVar& member = owner.members.New();
    member = declaration;
    member.mode = kModeMember;
    member.index = object_register;
    member.member = owner.members.Count() - 1;
    if (!member.hidden) owner.members_by_name.emplace(member.name, &member);
    state.undo.Add([&owner, &member] {
        // The name is read from the record, so the map entry has to go before Trunc deletes the
        // member.
        if (!member.hidden) owner.members_by_name.erase(member.name);
        owner.members.Trunc(member.member);
    });
    return member;
}

}  // namespace

// The two function cases return at once: functions may share a name with each other, as overloads,
// and with a type, as constructors do. The other cases break out of the switch to the test against
// type names at the end.
ZILError CheckNameCollision(ZCLState& state, NameUse use, const ZCLClass& owner, const std::string& name) {
    switch (use) {
        case NameUse::GlobalFunction: return Refuse(FindGlobalVar(state, owner, name));
        case NameUse::MemberFunction: return Refuse(FindMember(owner, name));
        case NameUse::Global:
            ZCL_TRY(Refuse(FindGlobalVar(state, owner, name) || IsGlobalFunctionName(state, name)));
            break;
        case NameUse::Member:
            ZCL_TRY(Refuse(FindMember(owner, name)));
            WarnOfHiddenGlobals(state, owner, name, ZCL_WARN_Member_Hides_Global);
            // Accessors do not count, so a member may bear the name of an existing getter or
            // setter. Any other function of that name refuses it, even after the warnings above
            // were emitted.
            ZCL_TRY(Refuse(FindFunc(owner, name, [](const ZCLFunc& func) { return !func.is_accessor; })));
            break;
        case NameUse::Local:
            ZCL_TRY(Refuse(SimStackGet(state, name)));
            WarnOfHiddenGlobals(state, owner, name, ZCL_WARN_Local_Hides_Global);
            if (ScopeFunc(state).is_method) {
                if (FindMember(owner, name)) EmitWarning(state, name, ZCL_WARN_Local_Hides_Member);
                if (!FunctionsNamed(owner, name).empty()) EmitWarning(state, name, ZCL_WARN_Local_Hides_Member);
            }
            break;
    }
    // Matches aliases as well as the types' own names.
    return Refuse(FindClass(state, name));
}

ZILError AddAlias(ZCLState& state, const std::string& name, const TypeName& meaning) {
    ZCL_TRY(CheckNameCollision(state, NameUse::Global, GlobalClass(state), name));
    AddTypeName(state, name, meaning);
    std::vector<std::string>& aliases = state.classes[meaning.type_id].aliases;
    aliases.push_back(name);
    state.undo.Add([&aliases] { aliases.pop_back(); });
    return 0;
}

ZILError MakeDelegateType(ZCLState& state, const ZCLSignature& signature, ZCLClass*& type) {
    return MakeSignatureType(state, kDelegatePrefix, kFamilyDelegate, signature, type);
}

ZILError MakeCofunctionType(ZCLState& state, const ZCLSignature& signature, ZCLClass*& type) {
    // Threads of one signature share the type, so its parent becomes the class of the latest
    // cofunction. EnclosingClass follows this parent when names are looked up.
    ZCL_TRY(MakeSignatureType(state, kThreadPrefix, kFamilyThread, signature, type));
    // The body that follows sees the names of the class it is written in.
    state.undo.Assign(type->parent_id, state.miScopeClass);
    type->has_body = true;
    return 0;
}

ZILError MakeMemberVar(ZCLState& state, ZCLClass& owner, const ZCLVar& declaration) {
    if (!declaration.hidden) ZCL_TRY(CheckNameCollision(state, NameUse::Member, owner, declaration.name));
    if (IsNativeClass(owner) && !declaration.type.is_const) return ZCL_ERR_Variable_In_Native_Type;
    // Unlike a global variable, which keeps the flag of its declaration, a member counts as
    // initialized from the start.
    AppendMember(state, owner, declaration, kThisRegister).initialized = true;
    return 0;
}

ZILError MakeGlobalVar(ZCLState& state, const ZCLVar& declaration, ZCLVar*& variable) {
    ZCL_TRY(CheckNameCollision(state, NameUse::Global, GlobalClass(state), declaration.name));
    variable = &AppendMember(state, GlobalClass(state), declaration, kGlobalRegister);
    return 0;
}

// The copy is filed under LookupName, so a cofunction written in a class is found as
// "Class::name". No collision or duplicate is looked for here.
ZILError AddFunction(ZCLState& state, ZCLClass& owner, const ZCLFunc& declaration, ZCLFunc*& func) {
    const int index = owner.functions.Count();
    func = &owner.functions.New();
    *func = declaration;
    func->class_id = owner.type_id;
    func->index = index;
    owner.functions_by_name[func->LookupName()].push_back(func);
    state.undo.Add([&owner, index] {
        // The list is found through the record's own name, hence before Trunc. Its last entry is
        // this function only if later additions and withdrawals were undone first.
        const auto overloads = owner.functions_by_name.find(owner.functions[index].LookupName());
        overloads->second.pop_back();
        if (overloads->second.empty()) owner.functions_by_name.erase(overloads);
        owner.functions.Trunc(index);
    });
    // Interface methods end here, without a runtime handle and without an entry in
    // changed_functions.
    if (owner.family == kFamilyInterface) return 0;

    ZILState* runtime = state.runtime;
    ZCL_TRY(
        ZILAddFunction(runtime, owner.type_id, index, func->PackedFlags(), func->LookupName().c_str(), &func->handle));
    // Passes the present class count with this handle, while ZCLCreateType passes its type id with
    // the present function count; each thus names only its own addition.
    state.undo.Add(
        [&state, handle = func->handle] { ZILDiscardDeclarations(state.runtime, state.classes.Count(), handle); });
    NoteChange(state, *func);
    return 0;
}

// The record stays in owner.functions and in the runtime's table, so its index and handle still
// hold. Of the overloads f, g and h, withdrawing g leaves f and h.
void WithdrawFunction(ZCLState& state, ZCLFunc& func) {
    auto& functions_by_name = state.classes[func.class_id].functions_by_name;
    std::vector<ZCLFunc*>& overloads = functions_by_name[func.LookupName()];
    // Captures a copy of the whole list, taken before the erase, so that undoing restores the
    // function at its old place among the overloads.
    state.undo.Add([&functions_by_name, &func, overloads] { functions_by_name[func.LookupName()] = overloads; });
    std::erase(overloads, &func);
}

void BeginBody(ZCLState& state, ZCLFunc& func) {
    // The cast limits the reset to the ZCLBody part: code, literals, register mask and stub flag
    // go, while signature, name and handle stay.
    state.undo.Assign(static_cast<ZCLBody&>(func), ZCLBody());
    state.undo.Assign(func.linked, false);
    NoteChange(state, func);
}

}  // namespace zarvel

ZILError ZCLCreateType(ZCLState& state, const std::string& name, int parent_id, int family, bool is_native,
                       ZCLClass*& type) {
    int type_id = 0;
    ZCL_TRY(ZILCreateTypeInfo(state.runtime, name.c_str(), family, is_native, &type_id));
    // Look-ups use the type id as an index into state.classes, so the new record must land at
    // exactly the id the runtime gave out.
    if (type_id != state.classes.Count()) return ZCL_FATAL(state, "ClassIndex and TypeID are out of sync!");

    type = &state.classes.New();
    type->name = name;
    type->type_id = type_id;
    type->parent_id = parent_id;
    type->family = family;
    type->is_native = is_native;
    state.undo.Add([&state, type_id] {
        state.classes.Trunc(type_id);
        ZILDiscardDeclarations(state.runtime, type_id, static_cast<int>(state.runtime->program.functions.size()));
    });
    zarvel::AddTypeName(state, name, {type_id, {}});
    return 0;
}
