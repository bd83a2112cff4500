// What the parser changes for the length of a construct, put back however the construct is left.
#pragma once

#include <utility>

#include "compiler/state.h"

namespace zarvel {

template <class Value>
class ScopedChange {
public:
    ScopedChange(Value& variable, std::type_identity_t<Value> value)
        : variable_(variable), old_(std::exchange(variable, std::move(value))) {}
    ScopedChange(const ScopedChange&) = delete;
    ~ScopedChange() { variable_ = std::move(old_); }

private:
    Value& variable_;
    Value old_;
};

// The parser calls itself on the machine's own stack, which this many levels cannot fill. A block takes one, a pair of
// brackets two.
inline constexpr int kMaxSyntaxNesting = 400;

// One level of the parser's recursion.
class Nesting {
public:
    explicit Nesting(ZCLState& state) : state_(state), level_(state.nesting, state.nesting + 1) {}

    ZILError Check() const {
        if (state_.nesting <= kMaxSyntaxNesting) return 0;
        return EmitError(state_, "Nested too deeply", ZCL_ERR_General_Parser_Error);
    }

private:
    ZCLState& state_;
    ScopedChange<int> level_;
};

// Makes a function the one that is compiled.
class FunctionScope {
public:
    FunctionScope(ZCLState& state, const ZCLFunc& func)
        : scope_class_(state.miScopeClass, func.class_id),
          scope_func_(state.miScopeFunc, func.index),
          code_class_(state.miCodeClass, func.class_id),
          code_func_(state.miCodeFunc, func.index),
          statement_(state.statement, {}) {}

private:
    ScopedChange<int> scope_class_;
    ScopedChange<int> scope_func_;
    ScopedChange<int> code_class_;
    ScopedChange<int> code_func_;
    ScopedChange<StatementContext> statement_;
};

}  // namespace zarvel
