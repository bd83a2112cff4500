// Adding types, functions and variables to the program, and the rules for their names.
//
// Every addition is entered in the undo log. Errors are answered, not reported; warnings are reported at once.
#pragma once

#include <string>

#include "compiler/state.h"

// Makes the type in the class table and in the runtime's type table.
ZILError ZCLCreateType(ZCLState& state, const std::string& name, int parent_id, int family, bool is_native,
                       ZCLClass*& type);

namespace zarvel {

enum class NameUse {
    Global,  // a global variable, a type or an alias
    GlobalFunction,
    Member,
    MemberFunction,
    Local,
};

// Whether a name may be declared in the class. Warns when it hides another.
ZILError CheckNameCollision(ZCLState& state, NameUse use, const ZCLClass& owner, const std::string& name);

ZILError AddAlias(ZCLState& state, const std::string& name, const TypeName& meaning);

// The type that all delegates, or all cofunctions, of the signature share. It takes the signature's argument names.
ZILError MakeDelegateType(ZCLState& state, const ZCLSignature& signature, ZCLClass*& type);
ZILError MakeCofunctionType(ZCLState& state, const ZCLSignature& signature, ZCLClass*& type);

// A hidden member needs no name of its own.
ZILError MakeMemberVar(ZCLState& state, ZCLClass& owner, const ZCLVar& declaration);
ZILError MakeGlobalVar(ZCLState& state, const ZCLVar& declaration, ZCLVar*& variable);

// Appends a copy of the declaration to the class and, unless that is an interface, to the runtime's function table.
ZILError AddFunction(ZCLState& state, ZCLClass& owner, const ZCLFunc& declaration, ZCLFunc*& func);

// Makes the function unknown by its name. Code that calls it stays valid.
void WithdrawFunction(ZCLState& state, ZCLFunc& func);

// Empties the function's code for a new body.
void BeginBody(ZCLState& state, ZCLFunc& func);

}  // namespace zarvel
