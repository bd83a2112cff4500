// The simulated machine: where every variable and intermediate value is while code is generated.
//
// A variable on the stack knows its slot counted from the bottom; its distance from the top is worked out when an
// instruction names it. Registers r3 and up are handed out lowest first and come back when their holder dies.
#pragma once

#include <utility>

#include "compiler/state.h"

namespace zarvel {

// A function that needs more could not run on a stack of the default size.
inline constexpr int kMaxStackSlots = 1024;

// Locals kept in registers leave this many to the temporaries of expressions, so that a function with many locals
// still compiles; the locals beyond go to the stack.
inline constexpr int kRegistersForTemporaries = 8;

// The hold on a temporary register.
class Temporary {
public:
    Temporary() = default;
    Temporary(SimulatedMachine& machine, int number) : machine_(&machine), bit_(1U << number) {
        machine.temporaries |= bit_;
    }
    Temporary(Temporary&& other) noexcept { *this = std::move(other); }
    Temporary& operator=(Temporary&& other) noexcept {
        Release();
        machine_ = std::exchange(other.machine_, nullptr);
        bit_ = other.bit_;
        return *this;
    }
    ~Temporary() { Release(); }

    explicit operator bool() const { return machine_; }

private:
    void Release() {
        if (machine_) machine_->temporaries &= ~bit_;
    }

    SimulatedMachine* machine_ = nullptr;
    uint32_t bit_ = 0;
};

// The value of an expression. It stays where it was found, a literal even unloaded, until an instruction needs it
// elsewhere; so it must be used, or moved to safety, before any code runs that could change that place.
struct Operand : ZCLVar {
    Operand() = default;
    explicit Operand(const ZCLVar& var) : ZCLVar(var) {}

    // The temporaries among the registers that `index` and `member` name.
    Temporary base;
    Temporary subscript;
    // It designates a variable, member or element, not just a value.
    bool assignable = false;
    // The record that learns of its initialisation.
    ZCLVar* variable = nullptr;
    ZCLLiteral literal;
};

Operand VariableOperand(ZCLVar& variable);
Operand RegisterOperand(int number, const ZCLType& type);
// What a call has left in r1; no value for a function without a result.
Operand ResultOperand(const ZCLType& type);
Operand NullLiteral();
Operand IntLiteral(ZILLong value);
Operand FloatLiteral(ZILFloat value);
Operand StringLiteral(const std::string& value);

inline bool IsTempRegister(const Operand& operand) { return operand.mode == kModeRegister && operand.base; }
inline bool IsResult(const ZCLVar& var) { return var.mode == kModeRegister && var.index == kResultRegister; }
inline bool IsNull(const Operand& operand) { return operand.mode == kModeLiteral && operand.literal.type == type_null; }

// A value of its own is free to change, even when it was computed from constants.
inline bool IsConstVar(const ZCLVar& var) { return (var.type.is_const || var.const_container) && !var.own_value; }

// A constant itself, not merely one seen through a constant reference.
inline bool IsImmutable(const ZCLVar& var) { return var.type.is_const && !var.const_container; }

// A free register for a value of its own.
ZILError MakeTempVar(ZCLState& state, const ZCLType& type, Operand& temporary);

// These change the model only. A variable must stay where it is while it is placed.
ZILError SimStackPush(ZCLState& state, ZCLVar* variable);
ZILError SimStackReserve(ZCLState& state, int count);
void SimStackPop(ZCLState& state, int count);
ZILError SimRegisterSet(ZCLState& state, ZCLVar& variable, int number);
void SimRegisterUnset(ZCLState& state, int number);

inline int SimStackSize(const ZCLState& state) { return static_cast<int>(state.machine.stack.size()); }

// The local variables of one scope. However the scope is left, the model forgets them.
class LocalVars {
public:
    explicit LocalVars(ZCLState& state) : state_(state), stack_size_(SimStackSize(state)) {}
    ~LocalVars() { Forget(); }

    // Checks the name and places the variable: in a register when the options allow it and one is free.
    ZILError MakeLocalVar(const ZCLVar& declaration, ZCLVar*& variable);

    // For what is there when a function starts: an argument on the stack, and the object in r0.
    ZILError BindArgument(const ZCLVar& declaration);
    ZILError BindThis(int class_id);

    // Ends the variables' lives, with the code that pops them.
    void FreeLocalVars();

private:
    ZCLVar& Add(const ZCLVar& declaration);
    void Forget();

    ZCLState& state_;
    int stack_size_;
    ZCLArray<ZCLVar> variables_;
};

// A point to which compilation can return, dropping the code, literals and messages that came after it.
struct CodeContext {
    ZCLFunc* func = nullptr;
    size_t code_size = 0;
    size_t literal_count = 0;
    size_t function_literal_count = 0;
    size_t stack_size = 0;
    ZCLMessages::Mark messages;
};

CodeContext SaveCodeContext(ZCLState& state);
void RestoreCodeContext(ZCLState& state, const CodeContext& context);

}  // namespace zarvel
