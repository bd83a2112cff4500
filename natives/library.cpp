#include "natives/library.h"

namespace natives {

ZILError RegisterLibrary(ZILState* state) {
    static constexpr NTLTypeProc kProcs[] = {
        NativeProc<kWideStringClass>,    //
        NativeProc<kColorClass>,         //
        NativeProc<kPointClass>,         //
        NativeProc<kSizeClass>,          //
        NativeProc<kRectClass>,          //
        NativeProc<kRandomClass>,        //
        NativeProc<kTimerClass>,         //
        NativeProc<kMathClass>,          //
        NativeProc<kDateTimeClass>,      //
        NativeProc<kWindowsClass>,       //
        NativeProc<kXmlDocumentClass>,   //
        NativeProc<kPathClass>,          //
        NativeProc<kFileClass>,          //
        NativeProc<kBinaryFileClass>,    //
        NativeProc<kFileIteratorClass>,  //
    };
    return zarvel::RegisterNativeTypes(state, kProcs);
}

}  // namespace natives
