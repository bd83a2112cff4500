#include "natives/library.h"

namespace natives {

ZILError RegisterLibrary(ZILState* state) {
    static constexpr NTLTypeProc kProcs[] = {
        NativeProc<kColorClass>,   //
        NativeProc<kPointClass>,   //
        NativeProc<kSizeClass>,    //
        NativeProc<kRectClass>,    //
        NativeProc<kRandomClass>,  //
        NativeProc<kMathClass>,    //
    };
    return zarvel::RegisterNativeTypes(state, kProcs);
}

}  // namespace natives
