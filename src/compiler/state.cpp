#include "compiler/state.h"

ZCLClass* GetClass(ZCLState& state, int type_id) {
    ZCLClass* type = state.classes.Get(type_id);
    if (!type) ZCL_FATAL(state, "Access to invalid type id");
    return type;
}

ZCLFunc* GetFunc(ZCLState& state, int class_id, int index) {
    const ZCLClass* type = GetClass(state, class_id);
    if (!type) return nullptr;
    ZCLFunc* func = type->functions.Get(index);
    if (!func) ZCL_FATAL(state, "Access to invalid function index");
    return func;
}
