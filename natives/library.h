// The native class library: the classes that a host registers, each of which brings its family along.
#pragma once

#include "natives/conventions.h"

namespace natives {

extern const NativeClass kWideStringClass;  // Objects: ZTools::ZWideString.
extern const NativeClass kColorClass;       // Objects: ZTools::ZColor.
extern const NativeClass kPointClass;       // Objects: ZTools::ZPoint.
extern const NativeClass kSizeClass;
extern const NativeClass kRectClass;  // Objects: ZTools::ZRect.
extern const NativeClass kRandomClass;
extern const NativeClass kTimerClass;
extern const NativeClass kMathClass;
extern const NativeClass kDateTimeClass;  // Objects: ZTools::ZDateTime.
extern const NativeClass kWindowsClass;
extern const NativeClass kXmlDocumentClass;
extern const NativeClass kPathClass;  // Objects: ZTools::ZPath.
extern const NativeClass kFileClass;
extern const NativeClass kBinaryFileClass;
extern const NativeClass kFileIteratorClass;

// Registers all of them, up to the first that fails.
ZILError RegisterLibrary(ZILState* state);

// The interfaces that the library's classes implement. A host compiles these before a script imports any of them.
inline constexpr const char* kNoiseGeneratorInterface =
    "native interface NoiseGenerator{method float Random(const float x);}";
inline constexpr const char* kInputEventInterface = "native interface InputEvent{accessor int EventType();}";

}  // namespace natives
