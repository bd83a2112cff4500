/*
 * Models at compile time which registers and stack slots are taken, and builds the operands that
 * describe those places. A register is taken either by a variable, through the register table, or
 * by an expression, through a bit that its operand holds until it dies; a search for a free one
 * looks at both. The stack is a vector whose length is the depth, so a change of the model needs
 * matching emitted code, which some functions here emit and others leave to the caller. Scopes
 * place their variables through LocalVars, and a code context undoes generation back to a saved
 * point.
 */
#include "compiler/codegen/machine.h"

#include <optional>

#include "compiler/codegen/emit.h"
#include "compiler/model/declare.h"

namespace zarvel {
namespace {

bool IsFree(const SimulatedMachine& machine, int number) {
    return !machine.registers[number] && !(machine.temporaries & (1U << number));
}

std::optional<int> FindFreeRegister(const SimulatedMachine& machine) {
    for (int number = kFirstWorkRegister; number < kRegisterCount; ++number) {
        if (IsFree(machine, number)) return number;
    }
    return std::nullopt;
}

// The lowest free register, when enough others stay free for temporaries.
std::optional<int> FindRegisterForLocal(const SimulatedMachine& machine) {
    int free = 0;
    for (int number = kFirstWorkRegister; number < kRegisterCount; ++number) free += IsFree(machine, number);
    // The comparison is strict: with nine registers free a local takes one and leaves eight; with
    // eight free it goes to the stack.
    return free > kRegistersForTemporaries ? FindFreeRegister(machine) : std::nullopt;
}

Operand Literal(int type_id) {
    Operand operand;
    operand.type = ZCLType::Of(type_id);
    operand.type.is_const = true;
    operand.type.is_reference = false;
    operand.mode = kModeLiteral;
    operand.initialized = true;
    operand.literal.type = type_id;
    return operand;
}

}  // namespace

// The operand is a copy of the record as it is now. The pointer back lets an assignment mark the
// variable itself as initialised, so the variable must outlive the operand.
Operand VariableOperand(ZCLVar& variable) {
    Operand operand(variable);
    operand.assignable = true;
    operand.variable = &variable;
    return operand;
}

// Leaves the base empty, so nothing reserves the register; a caller that needs it held adds a
// Temporary, as MakeTempVar does.
Operand RegisterOperand(int number, const ZCLType& type) {
    Operand operand;
    operand.type = type;
    operand.mode = kModeRegister;
    operand.index = number;
    operand.initialized = true;
    return operand;
}

Operand ResultOperand(const ZCLType& type) {
    if (type.IsVoid()) return {};
    Operand operand = RegisterOperand(kResultRegister, type);
    // Returning a number copies it, unless it is a constant.
    operand.own_value = type.IsNumber() && !type.is_const;
    return operand;
}

Operand NullLiteral() {
    // The literal keeps the null type, by which IsNull knows it, while the type of the operand
    // itself becomes var.
    Operand operand = Literal(type_null);
    operand.type = ZCLType::Of(type_var);
    return operand;
}

Operand IntLiteral(ZILLong value) {
    Operand operand = Literal(type_int);
    operand.literal.int_value = value;
    operand.literal.float_value = value;
    return operand;
}

Operand FloatLiteral(ZILFloat value) {
    Operand operand = Literal(type_float);
    operand.literal.float_value = value;
    return operand;
}

Operand StringLiteral(const std::string& value) {
    Operand operand = Literal(type_string);
    operand.literal.string_value = value;
    return operand;
}

// Reserves the register but emits nothing: the operand already counts as initialised, so the
// caller must emit the instruction that fills it.
ZILError MakeTempVar(ZCLState& state, const ZCLType& type, Operand& temporary) {
    const std::optional<int> number = FindFreeRegister(state.machine);
    if (!number) return ZCL_FATAL(state, "No free temporary register found");
    temporary = RegisterOperand(*number, type);
    temporary.base = Temporary(state.machine, *number);
    temporary.own_value = true;
    return 0;
}

// A null variable makes an unnamed slot. The index is read before the push, so the first slot is 0
// and the last one allowed is 1023.
ZILError SimStackPush(ZCLState& state, ZCLVar* variable) {
    if (SimStackSize(state) == kMaxStackSlots) return ZCL_FATAL(state, "Stack overflow");
    if (variable) {
        if (variable->mode != kModeNone) return ZCL_FATAL(state, "Variable already in use");
        variable->mode = kModeStack;
        variable->index = SimStackSize(state);
    }
    state.machine.stack.push_back(variable);
    return 0;
}

ZILError SimStackReserve(ZCLState& state, int count) {
    for (int i = 0; i < count; ++i) ZCL_TRY(SimStackPush(state, nullptr));
    return 0;
}

// Stops at an empty stack, and does nothing for a count of zero or less.
void SimStackPop(ZCLState& state, int count) {
    for (; count > 0 && !state.machine.stack.empty(); --count) state.machine.stack.pop_back();
}

ZILError SimRegisterSet(ZCLState& state, ZCLVar& variable, int number) {
    if (number < 0 || number >= kRegisterCount) return ZCL_FATAL(state, "Invalid register number");
    if (variable.mode != kModeNone || state.machine.registers[number]) {
        return ZCL_FATAL(state, "Variable already in use");
    }
    variable.mode = kModeRegister;
    variable.index = number;
    state.machine.registers[number] = &variable;
    return 0;
}

void SimRegisterUnset(ZCLState& state, int number) { state.machine.registers[number] = nullptr; }

// Takes over just the type and the name, so the new record has no place yet, as the placing
// functions require. The model then points at this record.
ZCLVar& LocalVars::Add(const ZCLVar& declaration) {
    ZCLVar& variable = variables_.New();
    variable.type = declaration.type;
    variable.name = declaration.name;
    return variable;
}

ZILError LocalVars::MakeLocalVar(const ZCLVar& declaration, ZCLVar*& variable) {
    ZCL_TRY(CheckNameCollision(state_, NameUse::Local, ScopeClass(state_), declaration.name));
    variable = &Add(declaration);
    if (!state_.CurrentOptions().stack_locals) {
        if (const std::optional<int> number = FindRegisterForLocal(state_.machine)) {
            // Forget leaves this bit set, so the mask also covers registers of scopes that have
            // already ended.
            CodeFunc(state_).local_registers |= 1U << *number;
            return SimRegisterSet(state_, *variable, *number);
        }
    }
    // Code and model grow by one slot together; one without the other would shift the stack
    // distances in later instructions.
    cg_push_n(state_, 1);
    return SimStackPush(state_, variable);
}

// Emits no push, as the value is already there. The order of the calls decides the slots, so
// arguments are bound from the bottom of the stack upwards.
ZILError LocalVars::BindArgument(const ZCLVar& declaration) {
    ZCLVar& argument = Add(declaration);
    argument.initialized = true;
    return SimStackPush(state_, &argument);
}

ZILError LocalVars::BindThis(int class_id) {
    ZCLVar& object = variables_.New();
    object.type = ZCLType::Of(class_id);
    object.name = "this";
    object.initialized = true;
    return SimRegisterSet(state_, object, kThisRegister);
}

void LocalVars::FreeLocalVars() {
    // A path that has returned never reaches the pop. The count needs the depth before Forget
    // shrinks it: a scope opened at depth 3 and now at 5 pops 2.
    if (!state_.statement.returned) cg_pop_n(state_, SimStackSize(state_) - stack_size_);
    Forget();
}

// Runs again in the destructor after FreeLocalVars; the depth is then back at its start and the
// array empty, so nothing more happens.
void LocalVars::Forget() {
    SimStackPop(state_, SimStackSize(state_) - stack_size_);
    for (const ZCLVar& variable : variables_) {
        if (variable.mode == kModeRegister) SimRegisterUnset(state_, variable.index);
    }
    variables_.Trunc(0);
}

// Stores sizes, not contents, so the context is good only while nothing has shrunk below them.
// Registers are not included: scopes and temporaries opened since must give theirs back
// themselves.
CodeContext SaveCodeContext(ZCLState& state) {
    ZCLFunc& func = CodeFunc(state);
    return {&func,
            func.code.size(),
            func.literals.size(),
            func.function_literals.size(),
            state.machine.stack.size(),
            state.messages.GetMark()};
}

void RestoreCodeContext(ZCLState& state, const CodeContext& context) {
    context.func->code.resize(context.code_size);
    context.func->literals.resize(context.literal_count);
    context.func->function_literals.resize(context.function_literal_count);
    state.machine.stack.resize(context.stack_size);
    state.messages.Restore(context.messages);
}

}  // namespace zarvel
