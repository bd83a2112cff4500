/*
 * Hands a host one factory for each markup type of the parameter family, so that the host can
 * create these objects by tag.
 */
#include "markup/parameters/parameter_types.h"

#include "markup/parameters/ghost_parameter.h"
#include "markup/parameters/parameter_list.h"
#include "markup/parameters/string_list_parameter.h"
#include "markup/parameters/string_map_scaler.h"
#include "markup/parameters/string_parameter.h"
#include "markup/parameters/vst_parameter.h"
#include "markup/script_host.h"

namespace ZTools {

int RegisterParameterTypes(ZMLScriptHost& host) {
    static constexpr ZMLFactory kFactories[] = {
        NewInstance<ZParameterList>,   NewInstance<ZVstParamList>,   NewInstance<ZStringListParameter>,
        NewInstance<ZStringParameter>, NewInstance<ZFloatParameter>, NewInstance<ZVstParameter>,
        NewInstance<ZGhostParameter>,  NewInstance<ZStdExpScaler>,   NewInstance<ZStdLogScaler>,
        NewInstance<ZStringMapScaler>,
    };
    // The first type the host refuses ends the loop and its error is returned; the types
    // registered before it are not withdrawn here.
    for (const ZMLFactory factory : kFactories) ZML_TRY(host.RegisterType(factory));
    return kOk;
}

}  // namespace ZTools
