// The classes through which a script reaches its window. Scripts cannot make their objects: Application is what the
// pane manager passes to every handler, and its methods answer View and Parameter objects.
#pragma once

#include "ziltools.h"

namespace ZTools {

class ZParameter;
class ZSSPaneManagerBase;
class ZView;

// Registering Application registers the other two.
extern const NTLTypeProc ApplicationProc;
extern const NTLTypeProc ViewProc;
extern const NTLTypeProc ParameterProc;

// Each answers no handle while no script has imported the class.
ZILHandleRef NewApplicationObject(ZILState* runtime, ZSSPaneManagerBase& manager);
// The methods of the object do nothing when the view is null or gone.
ZILHandleRef NewViewObject(ZILState* runtime, ZSSPaneManagerBase& manager, ZView* view);
// The methods of the object raise a null reference when the parameter is gone.
ZILHandleRef NewParameterObject(ZILState* runtime, ZParameter& parameter);

}  // namespace ZTools
