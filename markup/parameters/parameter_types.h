// Makes the whole family of parameters known to a host.
#pragma once

namespace ZTools {

class ZMLScriptHost;

// Parameters report to the external object of this name unless they name another listener.
inline constexpr char kDefaultParameterListener[] = "defaultparameterlistener";

// Registers parameters, vstparameters, stringlist, string, float, vstparam, ghostparam, expscaler,
// logscaler and stringmap, in this order. The external objects they need are left to the caller.
int RegisterParameterTypes(ZMLScriptHost& host);

}  // namespace ZTools
