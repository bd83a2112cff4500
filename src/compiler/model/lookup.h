// Finding types, functions and variables by name. No look-up takes longer as the program grows.
//
// What is absent is null. Errors are answered, not reported.
#pragma once

#include <span>
#include <string>

#include "compiler/state.h"

namespace zarvel {

// "Class::name": how the constants, aliases and cofunctions declared in a class are known. Global names stay bare.
std::string QualifiedName(const ZCLClass& owner, const std::string& name);

// The class in which a cofunction was declared, when that is not the global class.
const ZCLClass* EnclosingClass(const ZCLState& state, const ZCLClass& type);

// Types.

// By its name or an alias.
ZCLClass* FindClass(const ZCLState& state, const std::string& name);

// The same, but the names declared in the scope class come first.
const TypeName* FindVisibleType(ZCLState& state, const std::string& name);

// Functions, in the order of their declaration.

std::span<ZCLFunc* const> FunctionsNamed(const ZCLClass& owner, const std::string& name);

template <class Predicate>
ZCLFunc* FindFunc(const ZCLClass& owner, const std::string& name, Predicate accepts) {
    for (ZCLFunc* func : FunctionsNamed(owner, name)) {
        if (accepts(*func)) return func;
    }
    return nullptr;
}

// Of the same name and types.
ZCLFunc* FindFuncExact(const ZCLClass& owner, const ZCLFunc& model);

// The same, for a declaration that must agree with what it finds in kind and modifiers too.
ZILError FindPrototype(const ZCLClass& owner, const ZCLFunc& declaration, ZCLFunc*& prototype);

const ZCLFunc* FindDefaultCtor(const ZCLClass& type);
const ZCLFunc* FindGetter(const ZCLClass& owner, const std::string& name);
const ZCLFunc* FindSetter(const ZCLClass& owner, const std::string& name);

// A function of the global class or of a class in the using list.
bool IsGlobalFunctionName(ZCLState& state, const std::string& name);

// Variables.

ZCLVar* FindMember(const ZCLClass& owner, const std::string& name);

// A constant of the class, or else a global variable.
ZCLVar* FindGlobalVar(ZCLState& state, const ZCLClass& scope, const std::string& name);

// A visible local variable or argument, or `this`.
ZCLVar* SimStackGet(const ZCLState& state, const std::string& name);

// What a plain name means in an expression: a local, a member, a constant of the class or a global, a constant of the
// class being called, or one of a class in the using list.
ZCLVar* FindVariable(ZCLState& state, const std::string& name);

// Functions taken as values.

struct FunctionReference {
    const ZCLFunc* func = nullptr;
    int delegate_type = type_null;
};

enum ReferenceKind : int { kReferToFunction = 1, kReferToMethod = 2 };

// The name of the delegate ('D') or thread ('C') type that all signatures of this shape share.
std::string MakeSignatureName(char prefix, const ZCLSignature& signature);
inline constexpr char kDelegatePrefix = 'D';
inline constexpr char kThreadPrefix = 'C';

ZILError GetFunctionReference(const ZCLState& state, const ZCLClass& owner, const std::string& name, int allowed_kinds,
                              FunctionReference& reference);

// Looks in the scope class, then among the global functions and the classes of the using list.
ZILError ResolveFunctionReference(ZCLState& state, const std::string& name, FunctionReference& reference);

// The global class and the classes of the using list.
std::vector<int> GlobalSearchList(const ZCLState& state);

}  // namespace zarvel
