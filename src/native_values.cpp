#include "native_values.h"

namespace zarvel {

int TypeIdOf(ZILState* state, ObjectKind& kind) {
    const Program& program = state->program;
    const auto fits = [&](int type_id) { return program.Type(type_id).instance.user_data == &kind; };
    const int last = kind.last_type_id.load(std::memory_order_relaxed);
    if (program.HasType(last) && fits(last)) return last;
    for (int type_id = 0; type_id < program.TypeCount(); ++type_id) {
        if (!fits(type_id)) continue;
        kind.last_type_id.store(type_id, std::memory_order_relaxed);
        return type_id;
    }
    Raise(ZIL_ERR_Undefined_Type);
}

Delegate::Delegate(ZILState* state, ZILHandle* value) : state_(state), handle_(ZILHandleRef::Share(state, value)) {
    if (state->program.Type(value->type).family != kFamilyDelegate) RaiseUnfit(value);
}

ZILHandleRef Delegate::Checked(ZILHandleRef result) const {
    if (!result) Raise(ZIL_ERR_Runtime_Blocked);
    if (result->HasPayload()) RaiseIfError(NTLHandleToError(state_, result.Get()));
    return result;
}

}  // namespace zarvel
