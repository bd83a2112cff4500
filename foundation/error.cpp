/*
 * Maps the toolkit's error codes to fixed English texts with a single switch. The texts are string
 * literals, so the pointer stays valid for the whole run and is not the caller's to free.
 */
#include "foundation/error.h"

namespace ZTools {

const char* GenericErrorText(int code) {
    // The codes are plain int constants, not an enum, so the compiler cannot point out a missing
    // case when a code is added.
    switch (code) {
        case kErrUnspecified: return "Unspecified error";
        case kErrNullPointer: return "Null-pointer";
        case kErrOutOfMemory: return "Out of memory";
        case kErrIllegalParameter: return "Illegal function parameter";
        case kErrCreationFailed: return "Object creation failed";
        case kErrNotFound: return "File or object not found";
        case kErrAlreadyOpen: return "File already open";
        case kErrNotOpen: return "File not open";
        case kErrReadFailed: return "File read failed";
        case kErrWriteFailed: return "File write failed";
        case kErrOpenFailed: return "File open failed";
        case kErrCloseFailed: return "File close failed";
        case kErrNotAvailable: return "Object not available";
        case kErrIllegalType: return "Illegal object type";
        case kErrAttachFailed: return "Object attach failed";
        case kErrDetachFailed: return "Object detach failed";
        case kErrRegistry: return "Registry access failed";
        case kErrNotSupported: return "Feature not supported";
        case kErrAlreadyExists: return "File or Object already exists";
        // kOk ends up here too, so check for null before printing.
        default: return nullptr;
    }
}

}  // namespace ZTools
