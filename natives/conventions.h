// What every class of the native library is written with: the table of native_class.h, which has an example.
//
// The library's classes share these conventions, which are that table's defaults:
// - Objects live on the general heap, and their handles own them.
// - The version is 1.0.0.0, the author kAuthorName, and the declaration is appended to the compiler's buffer.
// - A number that is missing or of the other kind reads as 0, and a text that is missing or no string as the empty
//   text. A missing or wrong array, delegate or object raises an exception, unless the body takes it as a pointer, an
//   optional or a handle.
// - A class that scripts use along with others names them as its family, and is the only one a host registers.
#pragma once

#include "foundation/string.h"
#include "native_class.h"

// Bodies take and answer a ZString as they do a std::string.
template <>
inline constexpr bool zarvel::kIsText<ZTools::ZString> = true;

namespace natives {

using zarvel::Borrowed;
using zarvel::CopyOf;
using zarvel::Delegate;
using zarvel::ExpectObject;
using zarvel::Field;
using zarvel::MadeByBodies;
using zarvel::Method;
using zarvel::NativeClass;
using zarvel::NativeMember;
using zarvel::NativeProc;
using zarvel::Nothing;
using zarvel::ObjectOf;
using zarvel::Owned;
using zarvel::Raise;
using zarvel::RaiseIfError;
using zarvel::ToScript;
using zarvel::ToScriptArray;
using enum zarvel::NativeRefusal;

// The version word 1.
inline constexpr const char* kVersionOne = "0.0.0.1";

// Takes the answer of a toolkit operation that makes a text grow.
inline void RaiseIfNoRoom(int answer) {
    if (answer == ZTools::kErrNullPointer) Raise(ZIL_VM_Allocation_Failed);
}

}  // namespace natives
