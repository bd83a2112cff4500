// The instructions that make objects, call, switch threads and check types, named as in value_instructions.h.
#pragma once

#include "runtime/interpreter/machine.h"

namespace zarvel::vm::instructions {

// Objects and arrays.
void Alloc(Machine& m, TypeOperand type, RegisterOperand destination);
void Allocn(Machine& m, TypeOperand type, RegisterOperand destination);
void Alloca(Machine& m, TypeOperand element_type, NumberOperand dimensions, RegisterOperand destination);
void Alloci(Machine& m, TypeOperand interface_type, RegisterOperand destination);

// Calls.
void Calls(Machine& m, NumberOperand function);
void Callm(Machine& m, TypeOperand declared_type, NumberOperand member);
void Calln(Machine& m, TypeOperand type, NumberOperand function);
void Calli(Machine& m, TypeOperand declared_type, NumberOperand member);
inline void Jsr(Machine& m, NumberOperand address) { m.CallScript(address.first); }
void JsrIndirect(Machine& m, auto address) { m.CallScript(NumberIn<ZILLong>(m.Value(address))); }
void Ret(Machine& m);

// Delegates.
void Newdg(Machine& m, TypeOperand type, NumberOperand function, RegisterOperand destination);
void Newdgm(Machine& m, TypeOperand type, NumberOperand member, RegisterOperand object, RegisterOperand destination);
void CallDelegate(Machine& m, ZILHandle* delegate);
void Calldg(Machine& m, auto delegate) { CallDelegate(m, m.Value(delegate)); }

// Threads.
void Newctx(Machine& m, TypeOperand type, NumberOperand function, NumberOperand arg_count, RegisterOperand destination);
void ResumeThread(Machine& m, ZILHandle* thread);
void Resume(Machine& m, auto thread) { ResumeThread(m, m.Value(thread)); }
void Yield(Machine& m);
// Makes the resumer of the current thread current again.
void LeaveThread(ZILState* state);

// Exceptions and checks.
void Throw(Machine& m);
void CheckType(Machine& m, TypeOperand type, const ZILHandle* value);
void Rtchk(Machine& m, TypeOperand type, auto value) { CheckType(m, type, m.Value(value)); }
void Dcvt(Machine& m, TypeOperand type, RegisterOperand source, RegisterOperand destination);

}  // namespace zarvel::vm::instructions
