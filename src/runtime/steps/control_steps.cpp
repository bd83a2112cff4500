// The steps that branch, call and return.

#include "runtime/steps/cursor.h"

namespace zarvel::vm {
namespace {

template <auto kType, auto kRelation, auto kWhen, auto kLeft, auto kRight>
struct Branch {
    static void Run(Cursor c) {
        NumberOfType<kType> left, right;
        if (!c.Read<kLeft>(c.step->first, left) || !c.Read<kRight>(c.step->second, right)) return c.Leave();
        return Holds<kRelation>(left, right) == kWhen ? c.Jump() : c.Done();
    }
};

struct Jump {
    static void Run(Cursor c) { c.Jump(); }
};

void CallAt(Cursor c, int32_t address) {
    ZILContext* context = c.state->context;
    if (context->call_top == context->call_stack) return c.Leave();
    *--context->call_top = c.step->second.index;
    c.GoTo(address);
}

struct Call {
    static void Run(Cursor c) { CallAt(c, c.step->immediate.int_value); }
};

struct CallMethod {
    static void Run(Cursor c) {
        const ZILHandle* object = c.registers[kThisRegister];
        if (!object->Is(kHandleScriptObject)) return c.Leave();
        const Program& program = c.state->program;
        const int entry = program.EntryOf(program.MethodOf(program.Type(object->type), c.step->immediate.int_value));
        return entry < 0 ? c.Leave() : CallAt(c, entry);
    }
};

struct Return {
    static void Run(Cursor c) {
        ZILContext* context = c.state->context;
        if (context->call_top == context->call_stack_end || *context->call_top == kNativeEntry) return c.Leave();
        c.GoTo(*context->call_top++);
    }
};

struct Leave {
    static void Run(Cursor c) { c.Leave(); }
};

// Only among ints, since a NaN stands in no order.
Relation Opposite(Relation relation) {
    using enum Relation;
    constexpr Relation kOpposites[] = {NotEqual, Equal, GreaterEqual, Greater, LessEqual, Less};
    return kOpposites[static_cast<int>(relation)];
}

}  // namespace

StepHandler BranchStep(int type, Relation relation, bool when, Via left, Via right) {
    if (type == type_float) {
        return Select<Branch, type_float>::By(AnyRelation{relation}, OneOf<false, true>{when}, AnyLeft{left},
                                              AnySource{right});
    }
    return Select<Branch, type_int>::By(AnyRelation{when ? relation : Opposite(relation)}, OneOf<true>{true},
                                        AnyLeft{left}, AnySource{right});
}

StepHandler JumpStep() { return Handler<Jump>; }
StepHandler CallStep() { return Handler<Call>; }
StepHandler CallMethodStep() { return Handler<CallMethod>; }
StepHandler ReturnStep() { return Handler<Return>; }
StepHandler LeaveStep() { return Handler<Leave>; }

}  // namespace zarvel::vm
