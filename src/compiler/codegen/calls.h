// Calls, and the making of objects, arrays, delegates and threads.
//
// The caller pushes the arguments, the last one deepest, and pops them again; the result comes back in r1. A function
// keeps r0 and the work registers as it found them, so a caller that puts an object into r0 first saves its own, below
// the arguments.
#pragma once

#include "compiler/codegen/machine.h"
#include "compiler/model/lookup.h"

namespace zarvel {

// Whether code can be generated that uses the class: it is one, has a body, and is not waiting for its C++ half.
ZILError CheckUsableClass(const ZCLClass& type);

ZILError cg_save_this(ZCLState& state);
void cg_restore_this(ZCLState& state);

// The object into r0.
ZILError cg_change_context(ZCLState& state, const Operand& object);

// Pops slots in the code and in the model.
void cg_drop(ZCLState& state, size_t count);

// With the arguments on the stack and, for a method, the object in r0: calls the function and pops the arguments.
ZILError cg_call(ZCLState& state, const ZCLFunc& func, Operand& result);

// With r0 saved and the arguments pushed: calls the method on the object, which the result replaces, and pops both.
ZILError cg_finish_method_call(ZCLState& state, const ZCLFunc& method, Operand& object);

// The whole call of a method without arguments, and of one that takes a value. The result replaces the object.
ZILError cg_call_method(ZCLState& state, const ZCLFunc& method, Operand& object);
ZILError cg_call_method(ZCLState& state, const ZCLFunc& method, Operand& object, Operand argument);

// With r0 saved and the arguments pushed: makes an object, and pops both. The constructor of an interface makes an
// array with an object of every class that implements it.
ZILError cg_construct(ZCLState& state, const ZCLFunc& constructor, Operand& object);

// With the same on the stack: calls through a delegate.
ZILError cg_call_delegate(ZCLState& state, Operand& delegate);

// With the arguments pushed: makes a thread that will run the cofunction.
ZILError cg_newctx(ZCLState& state, const ZCLFunc& cofunction, Operand& thread);

// The result replaces the thread.
ZILError cg_resume(ZCLState& state, Operand& thread);

// With the length of every dimension pushed, the outermost first.
ZILError cg_alloca_var(ZCLState& state, int element_type, int dimensions, Operand& array);

// Bound to the object when there is one, else to a plain function.
ZILError cg_new_delegate(ZCLState& state, const FunctionReference& reference, const Operand* object, Operand& delegate);

// A delegate for a function that is yet to be compiled; the literal's position is filled in here.
ZILError cg_function_literal(ZCLState& state, ZCLFunctionLiteral literal, Operand& delegate);

}  // namespace zarvel
