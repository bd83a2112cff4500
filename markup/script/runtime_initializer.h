// What every script tag of a document puts into its runtime before its own sources.
#pragma once

#include <vector>

#include "foundation/event.h"
#include "foundation/string.h"
#include "runtime/types.h"

namespace ZTools {

// The external object, of kListenerInterface, that a script tag uses unless it names another.
inline constexpr char kDefaultRuntimeInitializer[] = "defaultruntimeinitializer";

class RuntimeInitializer : public IEventListener {
public:
    int HandleEvent(ZEvent* /*event*/) override { return kOk; }
    void AddInitScript(const char* text) { init_scripts.emplace_back(text); }

    std::vector<ZString> init_scripts;
    std::vector<NTLTypeProc> type_procs;
    ZString library_folder;  // Scripts import from it under the alias "Library".
};

}  // namespace ZTools
