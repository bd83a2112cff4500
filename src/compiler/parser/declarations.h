// The declarations of a file and of a class.
//
// Every text is read twice. The first pass declares what it finds and compiles the initialisers of global variables;
// the second compiles the bodies of functions. Each routine starts behind its keyword, unless it says otherwise.
#pragma once

#include <climits>
#include <vector>

#include "compiler/state.h"

namespace zarvel {

// What the keywords in front of a function say about it.
enum FunctionKind : int {
    kKindNone = 0,
    kKindFunction = 1 << 0,
    kKindMethod = 1 << 1,
    kKindAccessor = 1 << 2,
    kKindCofunction = 1 << 3,
    kKindExplicit = 1 << 4,
    kKindStrict = 1 << 5,
};

// root.cpp

// The declarations of the current file, or those that start before a locator. The list, if there is one, learns where
// each starts; after a failure its last entry is the faulty one.
ZILError p_root(ZCLState& state, int limit = INT_MAX, std::vector<int>* starts = nullptr);

// One of them, from its first token.
ZILError p_declaration(ZCLState& state);

// The head of a __selftest, up to the block; and the verdict on the block at that locator, which is skipped if it
// failed.
ZILError p_selftest_head(ZCLState& state, ZILError& expected);
ZILError p_selftest_verdict(ZCLState& state, int block, ZILError result, ZILError expected);

// classes.cpp

ZILError p_class(ZCLState& state, int modifiers);
ZILError p_interface(ZCLState& state, int modifiers);

// inheritance.cpp

ZILError p_class_interface(ZCLState& state, ZCLClass& type);
ZILError p_class_hybrid(ZCLState& state, ZCLClass& type);

// In a constructor of a hybrid class: "hybrid (object)", from the keyword on.
ZILError p_hybrid_init(ZCLState& state, const ZCLFunc& constructor);

// functions.cpp

// Reads the keywords of a function, if they come next, and answers its kind.
int AcceptFunctionKind(ZCLState& state);

ZILError p_function(ZCLState& state, int kind);

// "(", types with optional names, ")".
ZILError p_argument_list(ZCLState& state, ZCLSignature& signature);

// function_bodies.cpp

// Compiles the body that comes next, and the function literals in it.
ZILError p_function_body(ZCLState& state, ZCLFunc& func);

// Compiles the function literals of the global initialisers that the second pass has gone by.
ZILError p_anonymous_functions(ZCLState& state);

// Give code that returns null to a function that has none, and to the function literals of the global initialisers, up
// to a count, that have not been compiled.
void MakeStub(ZCLState& state, ZCLFunc& func);
ZILError StubFunctionLiterals(ZCLState& state, size_t count);

// types.cpp

// The type that a token names, else type_null.
int TypeIdFromToken(ZCLState& state, const ZCLToken& token);

// A type. The optional one leaves the type void, and the locator where it is, when what comes next is none.
ZILError p_type(ZCLState& state, ZCLType& type);
ZILError p_optional_type(ZCLState& state, ZCLType& type);

// variables.cpp: these start at the type.

ZILError p_global_decl(ZCLState& state);
ZILError p_member_decl(ZCLState& state, ZCLClass& owner);

// "= expression", or else the default value.
ZILError p_initializer(ZCLState& state, ZCLVar& variable);

// directives.cpp

ZILError p_using(ZCLState& state);
ZILError p_alias(ZCLState& state);
ZILError p_option(ZCLState& state);
ZILError p_delegate(ZCLState& state);

// Hands the options that the compiler does not know to the runtime.
ZCLOptions::Fallback RuntimeOptions(ZILState* runtime);

// A documentation tag, if one comes next.
ZILError p_tag(ZCLState& state, std::string& tag);

// imports.cpp

ZILError p_import(ZCLState& state);

const ZCLImportPath* ZCLFindImportPath(const ZCLState& state, std::string_view alias);

}  // namespace zarvel
