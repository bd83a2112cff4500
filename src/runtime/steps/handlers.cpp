// The handlers of every step, compiled as one unit.

#include "runtime/steps/control_steps.inc"
#include "runtime/steps/number_steps.inc"
#include "runtime/steps/slot_steps.inc"
