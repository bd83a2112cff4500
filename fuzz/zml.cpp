// ZML documents, parsed, built into objects and shown in a window, then closed. Scripts in them run under the fuzzing
// build's bound on instructions.
#include <cstdint>
#include <string>

#include "fuzz/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (64 << 10)) return -1;
    ZTools::fuzz::Document document;
    if (document.Open(std::string(reinterpret_cast<const char*>(data), size))) document.desktop.Tick();
    return 0;
}
