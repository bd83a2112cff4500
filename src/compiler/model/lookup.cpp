/*
 * Resolves names through the hash maps of the state and its classes, without adding to them. Class
 * constants are members of the global class under "Class::name", so one map serves them and the
 * global variables. Searches run from the inside out: locals, then the scope class and its
 * enclosing classes, then global names and the using list. ZCL_ERR_Undefined_Identifier tells a
 * search to go on, while any other error ends it.
 */
#include "compiler/model/lookup.h"

#include "compiler/model/compatibility.h"

namespace zarvel {
namespace {

// Uses find because operator[] would insert an entry for each unknown name.
template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

bool SameKind(const ZCLFunc& a, const ZCLFunc& b) {
    return a.is_method == b.is_method && a.is_constructor == b.is_constructor && a.is_convertor == b.is_convertor &&
           a.is_accessor == b.is_accessor && a.is_cofunction == b.is_cofunction && a.is_explicit == b.is_explicit;
}

ZILError CompareModifiers(const ZCLVar& a, const ZCLVar& b) {
    if (a.type.is_const != b.type.is_const) return ZCL_ERR_Function_Const_Conflict;
    return a.type.is_weak != b.type.is_weak ? ZCL_ERR_Function_Weak_Conflict : 0;
}

// For the global class the qualified name is the bare one, so this finds plain global variables
// too.
ZCLVar* FindClassConstant(ZCLState& state, const ZCLClass& owner, const std::string& name) {
    return FindMember(GlobalClass(state), QualifiedName(owner, name));
}

// Describes one type within a signature's name. A const reference to type 7 gives "_CR7"; an array
// whose own id is 5, with reference elements of type 7, gives "_R5@R7". The leading underscore
// keeps ids apart: without it, types 1 and 23 would read like 12 and 3.
std::string SignatureGroup(const ZCLType& type) {
    std::string group = "_";
    if (type.is_const) group += 'C';
    if (type.is_weak) group += 'W';
    if (type.is_reference) group += 'R';
    group += std::to_string(type.id);
    if (type.IsArray()) group.append(type.element_is_reference ? "@R" : "@").append(std::to_string(type.element));
    return group;
}

}  // namespace

std::string QualifiedName(const ZCLClass& owner, const std::string& name) {
    return owner.type_id == type_global ? name : owner.name + "::" + name;
}

// Null also stands for the global class, so loops over the enclosing classes stop before it and
// their callers search it separately.
const ZCLClass* EnclosingClass(const ZCLState& state, const ZCLClass& type) {
    return type.parent_id == 0 || type.parent_id == type_global ? nullptr : &state.classes[type.parent_id];
}

ZCLClass* FindClass(const ZCLState& state, const std::string& name) {
    const TypeName* found = Lookup(state.type_names, name);
    return found ? &state.classes[found->type_id] : nullptr;
}

// With Foo as the scope class, the name Bar is tried as "Foo::Bar" before plain "Bar". In the
// global scope both would be the same, so the loop is skipped.
const TypeName* FindVisibleType(ZCLState& state, const std::string& name) {
    if (state.miScopeClass != type_global) {
        for (const ZCLClass* scope = &ScopeClass(state); scope; scope = EnclosingClass(state, *scope)) {
            if (const TypeName* found = Lookup(state.type_names, QualifiedName(*scope, name))) return found;
        }
    }
    return Lookup(state.type_names, name);
}

// The span points into the class's own list, so it must not be kept across adding or withdrawing a
// function of that name.
std::span<ZCLFunc* const> FunctionsNamed(const ZCLClass& owner, const std::string& name) {
    const std::vector<ZCLFunc*>* functions = Lookup(owner.functions_by_name, name);
    if (!functions) return {};
    return *functions;
}

ZCLFunc* FindFuncExact(const ZCLClass& owner, const ZCLFunc& model) {
    return FindFunc(owner, model.LookupName(), [&](const ZCLFunc& func) { return SignaturesEqual(func, model); });
}

// Type equality ignores const and weak, so a declaration that differs only in these finds the
// prototype and gets a conflict error instead of becoming an overload. The prototype is set even
// when a conflict is answered.
ZILError FindPrototype(const ZCLClass& owner, const ZCLFunc& declaration, ZCLFunc*& prototype) {
    prototype = FindFuncExact(owner, declaration);
    if (!prototype) return ZCL_ERR_Undefined_Identifier;
    if (!SameKind(*prototype, declaration)) return ZCL_ERR_Function_Kind_Conflict;
    ZCL_TRY(CompareModifiers(prototype->result, declaration.result));
    for (size_t i = 0; i < declaration.arguments.size(); ++i) {
        // Equal signatures have equally many arguments, so one index serves both lists.
        ZCL_TRY(CompareModifiers(prototype->arguments[i], declaration.arguments[i]));
    }
    return 0;
}

// Constructors are filed under the name of their class.
const ZCLFunc* FindDefaultCtor(const ZCLClass& type) {
    return FindFunc(type, type.name, [](const ZCLFunc& func) { return func.is_constructor && func.arguments.empty(); });
}

const ZCLFunc* FindGetter(const ZCLClass& owner, const std::string& name) {
    return FindFunc(owner, name, [](const ZCLFunc& func) { return func.is_accessor && func.arguments.empty(); });
}

// Getters and setters share a name and differ only in whether they take arguments.
const ZCLFunc* FindSetter(const ZCLClass& owner, const std::string& name) {
    return FindFunc(owner, name, [](const ZCLFunc& func) { return func.is_accessor && !func.arguments.empty(); });
}

// The global class comes first and is skipped in the using list. Listed twice, it would make
// ResolveFunctionReference count one function as two matches.
std::vector<int> GlobalSearchList(const ZCLState& state) {
    std::vector<int> classes = {type_global};
    for (const int type_id : state.CurrentOptions().using_list) {
        if (type_id != type_global) classes.push_back(type_id);
    }
    return classes;
}

bool IsGlobalFunctionName(ZCLState& state, const std::string& name) {
    for (const int type_id : GlobalSearchList(state)) {
        // What is left of a failed declaration does not occupy the name.
        if (FindFunc(state.classes[type_id], name, [](const ZCLFunc& func) { return !func.is_provisional; })) {
            return true;
        }
    }
    return false;
}

ZCLVar* FindMember(const ZCLClass& owner, const std::string& name) {
    ZCLVar* const* member = Lookup(owner.members_by_name, name);
    return member ? *member : nullptr;
}

// Inside a cofunction written in Foo, the constants of its thread type come first, then
// "Foo::name", then the bare global name.
ZCLVar* FindGlobalVar(ZCLState& state, const ZCLClass& scope, const std::string& name) {
    for (const ZCLClass* owner = &scope; owner; owner = EnclosingClass(state, *owner)) {
        if (ZCLVar* constant = FindClassConstant(state, *owner, name)) return constant;
    }
    return FindMember(GlobalClass(state), name);
}

// Registers are searched before the stack, and the stack from its top down, so the latest entry
// wins there. Registers and slots may be null.
ZCLVar* SimStackGet(const ZCLState& state, const std::string& name) {
    const auto matches = [&](const ZCLVar* var) { return var && !var->hidden && var->name == name; };
    for (ZCLVar* var : state.machine.registers) {
        if (matches(var)) return var;
    }
    for (auto slot = state.machine.stack.rbegin(); slot != state.machine.stack.rend(); ++slot) {
        if (matches(*slot)) return *slot;
    }
    return nullptr;
}

ZCLVar* FindVariable(ZCLState& state, const std::string& name) {
    if (ZCLVar* local = SimStackGet(state, name)) return local;
    // Plain functions have no object, so members are passed over and the search goes on to
    // globals.
    if (ScopeFunc(state).is_method) {
        if (ZCLVar* member = FindMember(ScopeClass(state), name)) return member;
    }
    if (ZCLVar* global = FindGlobalVar(state, ScopeClass(state), name)) return global;
    for (const int type_id : {state.constant_class, state.miQualClass}) {
        // Zero means that no such class is set.
        if (type_id == 0) continue;
        if (ZCLVar* constant = FindClassConstant(state, state.classes[type_id], name)) return constant;
    }
    // The first class that has the constant wins; unlike function references, a second one is not
    // reported as ambiguous.
    for (const int type_id : state.CurrentOptions().using_list) {
        if (ZCLVar* constant = FindClassConstant(state, state.classes[type_id], name)) return constant;
    }
    return nullptr;
}

// The result comes first and is part of the name, so functions that differ only in their result
// have different types. With prefix 'D', a result of type 1 and one reference argument of type 7
// give "D_1_R7". Argument names play no part.
std::string MakeSignatureName(char prefix, const ZCLSignature& signature) {
    std::string name = prefix + SignatureGroup(signature.result.type);
    for (const ZCLVar& argument : signature.arguments) name += SignatureGroup(argument.type);
    return name;
}

ZILError GetFunctionReference(const ZCLState& state, const ZCLClass& owner, const std::string& name, int allowed_kinds,
                              FunctionReference& reference) {
    const std::span<ZCLFunc* const> functions = FunctionsNamed(owner, name);
    if (functions.empty()) return ZCL_ERR_Undefined_Identifier;
    // A reference carries no arguments to choose by, so any overloaded name is refused.
    if (functions.size() > 1) return ZCL_ERR_Ambiguous_Function_Reference;
    const ZCLFunc& func = *functions.front();
    const bool is_special = func.is_constructor || func.is_convertor || func.is_accessor || func.is_cofunction;
    if (is_special || !(allowed_kinds & (func.is_method ? kReferToMethod : kReferToFunction))) {
        return ZCL_ERR_Invalid_Function_Reference;
    }
    if (owner.modifiers & kModifierNative) return ZCL_ERR_Unimplemented_Native_Type;
    // The delegate type is only looked up here; it must already have been made for this signature,
    // as MakeDelegateType does. The reference is written only on success.
    const ZCLClass* type = FindClass(state, MakeSignatureName(kDelegatePrefix, func));
    if (!type || type->family != kFamilyDelegate) return ZCL_ERR_No_Matching_Delegate;
    reference = {&func, type->type_id};
    return 0;
}

ZILError ResolveFunctionReference(ZCLState& state, const std::string& name, FunctionReference& reference) {
    if (state.miScopeClass != type_global) {
        for (const ZCLClass* scope = &ScopeClass(state); scope; scope = EnclosingClass(state, *scope)) {
            const ZILError error =
                GetFunctionReference(state, *scope, name, kReferToFunction | kReferToMethod, reference);
            // The innermost class that knows the name decides, even if its answer is an error;
            // outer classes and global functions are then not tried.
            if (error != ZCL_ERR_Undefined_Identifier) return error;
        }
    }
    int matches = 0;
    for (const int type_id : GlobalSearchList(state)) {
        // Methods are not allowed here, since these classes are searched for plain functions. Each
        // match overwrites the reference, which is therefore meaningful only when the count ends
        // at one.
        const ZILError error = GetFunctionReference(state, state.classes[type_id], name, kReferToFunction, reference);
        if (error == ZCL_ERR_Undefined_Identifier) continue;
        ZCL_TRY(error);
        ++matches;
    }
    if (matches == 0) return ZCL_ERR_Undefined_Identifier;
    return matches > 1 ? ZCL_ERR_Ambiguous_Function_Reference : 0;
}

}  // namespace zarvel
