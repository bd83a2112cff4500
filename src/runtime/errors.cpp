#include "runtime/errors.h"

const char* ZILGetExceptionString(ZILError code) {
    switch (code) {
#define ZIL_ERROR_CASE(name, number, text) \
    case name: return text;
        ZIL_ERROR_LIST(ZIL_ERROR_CASE)
#undef ZIL_ERROR_CASE
        default: return "ZIL UNKNOWN EXCEPTION";
    }
}

void zarvel::Raise(ZILError code) { throw NativeError{code}; }
