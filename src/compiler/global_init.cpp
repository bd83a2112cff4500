#include "compiler/global_init.h"

#include "compiler/codegen/emit.h"
#include "compiler/model/declare.h"

ZILError ZCLInitGlobalClass(ZCLState& state) {
    ZCLClass& global = GlobalClass(state);
    global.has_body = true;
    global.tag = "This class is maintained by the runtime and represents the global space.";

    ZCLFunc declaration;
    declaration.name = "__init";
    declaration.tag = "The runtime automatically creates and calls this function to intialize all global variables.";
    declaration.no_register_save = true;
    ZCLFunc* init = nullptr;
    ZCL_TRY(zarvel::AddFunction(state, global, declaration, init));
    // A script that called it would lose all its global variables.
    zarvel::WithdrawFunction(state, *init);
    init->code = {kOpAlloc, type_global, kGlobalRegister};
    return 0;
}

ZILError ZCLCloseInit(ZCLState& state) {
    ZCL_TRY(ZILSetGlobalObjectSize(state.runtime, GlobalClass(state).members.Count()));
    ZCLFunc& init = InitFunc(state);
    if (!state.init_closed) init.code.push_back(kOpRet);
    state.init_closed = true;
    init.optimize = state.CurrentOptions().optimize;
    return 0;
}

void ZCLReopenInit(ZCLState& state) {
    if (!state.init_closed) return;
    state.init_closed = false;
    InitFunc(state).code.pop_back();
    InitFunc(state).linked = false;
}
