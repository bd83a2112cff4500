// The statements of a function. Each routine starts behind its keyword, unless it says otherwise.
#pragma once

#include <map>
#include <string>

#include "compiler/codegen/emit.h"
#include "compiler/codegen/init_tracking.h"
#include "compiler/parser/guards.h"

namespace zarvel {

// Jumps to one place that is not known yet.
struct Jumps {
    explicit Jumps(ZCLState& state) : paths(state) {}

    // That place is here.
    void Arrive(ZCLState& state) {
        PatchBranchList(state, branches);
        paths.Merge();
    }

    ZCLIntArray branches;
    ZCLInitTrack paths;
};

// A loop or a switch, the innermost one for as long as this lives.
struct Loop {
    Loop(ZCLState& state, bool can_continue)
        : can_continue(can_continue),
          stack_size(SimStackSize(state)),
          breaks(state),
          continues(state),
          innermost(state.statement.loop, this) {}

    bool can_continue;
    int stack_size;  // what a jump pops down to
    Jumps breaks;
    Jumps continues;
    ScopedChange<Loop*> innermost;
};

// The same for a group of blocks that share a variable, and between which goto jumps.
struct Clause {
    struct Label {
        int position = 0;
        ZCLIntArray gotos;
    };

    Clause(ZCLState& state, ZCLVar& variable)
        : variable(variable),
          stack_size(SimStackSize(state)),
          enclosing(state.statement.clause),
          innermost(state.statement.clause, this) {}

    ZCLVar& variable;
    int stack_size;
    std::map<std::string, Label> labels;
    Clause* enclosing;
    ScopedChange<Clause*> innermost;
};

// statements.cpp

// Statements in braces, or a single one, in a scope of their own.
ZILError p_block(ZCLState& state);

// One statement, from its first token to its ";".
ZILError p_statement(ZCLState& state, LocalVars& locals);

// Whether the next statement is one that ends without a ";".
bool IsCompoundStatement(const ZCLState& state);

// Any other statement, up to its ";".
ZILError p_simple_statement(ZCLState& state, LocalVars& locals);

// The names and initialisers behind a type.
ZILError p_local_decl(ZCLState& state, LocalVars& locals, const ZCLType& type);

// An expression, and a branch that is taken when it is true or when it is false.
ZILError p_condition(ZCLState& state, bool when_true, ZCLIntArray& branches);

// Reports a member that the constructor being compiled, if it is one, has not initialised on every path.
ZILError CheckMembersInitialized(ZCLState& state);

// loops.cpp

ZILError p_for(ZCLState& state);
ZILError p_while(ZCLState& state);
ZILError p_do(ZCLState& state);
ZILError p_break_continue(ZCLState& state, bool is_continue);

// switch.cpp

ZILError p_switch(ZCLState& state);

// clauses.cpp

ZILError p_clause(ZCLState& state);
ZILError p_goto(ZCLState& state);

}  // namespace zarvel
