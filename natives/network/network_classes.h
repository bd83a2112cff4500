// The script classes for downloads and URL patterns. Windows registers them.
#pragma once

#include "natives/conventions.h"

namespace natives {

extern const NativeClass kDownloadClass;
extern const NativeClass kDownloadManagerClass;
extern const NativeClass kUrlGeneratorClass;

}  // namespace natives
