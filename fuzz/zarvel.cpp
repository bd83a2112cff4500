// Zarvel source, compiled, linked and run. The input holds texts between NUL bytes: the first is loaded as a script
// is, the others run in the same runtime one after the other, as typed lines do. Only classes that reach neither files,
// processes, windows nor the network are registered, and the fuzzing build stops a runtime after a bounded number of
// instructions, so that what the input does is all there is to see.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "compiler/zilcompiler.h"
#include "fuzz/scratch_folder.h"
#include "natives/library.h"
#include "natives/network/network_classes.h"
#include "natives/text/text_classes.h"
#include "platform/files.h"
#include "tests/runner/script_host.h"

namespace {

using zarvel::NativeProc;

// Texts beyond these lengths teach nothing new and cost time.
constexpr size_t kMaxTexts = 8;
constexpr size_t kMaxInput = 16 << 10;

ZILError RegisterHarmlessClasses(ZILState* state) {
    static constexpr NTLTypeProc kProcs[] = {
        NativeProc<natives::kWideStringClass>, NativeProc<natives::kColorClass>,
        NativeProc<natives::kPointClass>,      NativeProc<natives::kSizeClass>,
        NativeProc<natives::kRectClass>,       NativeProc<natives::kRandomClass>,
        NativeProc<natives::kTimerClass>,      NativeProc<natives::kMathClass>,
        NativeProc<natives::kDateTimeClass>,   NativeProc<natives::kXmlDocumentClass>,
        NativeProc<natives::kRegexClass>,      NativeProc<natives::kMatchClass>,
        NativeProc<natives::kMd5Class>,        NativeProc<natives::kUrlGeneratorClass>,
    };
    if (const ZILError error = zarvel::RegisterNativeTypes(state, kProcs)) return error;
    return ZCLCompile(state, "interfaces", natives::kNoiseGeneratorInterface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Whatever a script writes, such as bindings or listings, lands in a folder of its own. Paths of inputs and corpus
    // folders are therefore absolute.
    const ZTools::fuzz::ScratchFolder folder("zarvel");
    if (!platform::SetCurrentDirectory(folder.Path())) std::abort();
    test::ScriptHost host("", RegisterHarmlessClasses);
    host.ImportHost();
    for (size_t index = 0; index < kMaxTexts && !input.empty(); ++index) {
        const size_t end = std::min(input.find('\0'), input.size());
        const std::string text(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
        if (index == 0) {
            if (host.Load(text) == ZIL_No_Exception && host.HasFunction("main")) host.Call();
        } else {
            host.Run(text);
        }
        // A collection after every step finds the handles that the step left unmarked.
        ZILCollectGarbage(host.state());
        host.TakeOutput();
        host.TakeLog();
    }
    return 0;
}
