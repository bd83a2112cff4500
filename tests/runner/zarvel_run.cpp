// zarvel_run [--no-steps] [-o OPTIONS] FILE...
//
// Runs scripts without a display, for tests and benchmarks: compiles, links and initialises each file in turn, and
// then calls main(). With --no-steps the interpreter executes every instruction itself, never translating what runs
// often into steps, so that anyone can compare the two.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "runtime/state.h"
#include "runtime/steps/step_cache.h"
#include "runtime/zcl_string.h"
#include "tests/runner/native_library.h"
#include "tests/runner/script_host.h"

namespace {

enum ExitCode { kSuccess = 0, kCompileError = 1, kException = 2 };

ExitCode Refuse(const std::string& reason) {
    std::fprintf(stderr, "zarvel_run: %s\n", reason.c_str());
    return kCompileError;
}

ExitCode ReportException(const ZILState& state, ZILError code) {
    std::fflush(stdout);
    std::fprintf(stderr, "VIRTUAL MACHINE EXCEPTION AT %d: %d %s\n", state.fault_address, code,
                 ZILGetExceptionString(code));
    return kException;
}

ExitCode Run(test::ScriptHost& host, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        ZCLString source;
        if (ZCLString_ReadFile(host.state(), file.c_str(), &source) < 0) return Refuse("cannot read " + file);
        if (host.Build(source.text, file)) return kCompileError;
        if (const ZILError code = ZILRun(host.state())) return ReportException(*host.state(), code);
    }
    if (!host.HasFunction("main")) return Refuse("there is no function main");
    const ZILError code = host.Call();
    return code ? ReportException(*host.state(), code) : kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files(argv + 1, argv + argc);
    std::string options;
    bool uses_steps = true;
    while (!files.empty()) {
        if (files[0] == "--no-steps") {
            uses_steps = false;
            files.erase(files.begin());
        } else if (files.size() >= 2 && files[0] == "-o") {
            options = files[1];
            files.erase(files.begin(), files.begin() + 2);
        } else {
            break;
        }
    }
    if (files.empty() || files[0].starts_with("-"))
        return Refuse("usage: zarvel_run [--no-steps] [-o OPTIONS] FILE...");
    try {
        test::ScriptHost host(options, test::RegisterNativeLibrary);
        if (!uses_steps) host.state()->steps->SetPatience(zarvel::vm::StepCache::kNever);
        host.Redirect(stdout, stderr);
        const ExitCode exit_code = Run(host, files);
        // Every teardown reports the null handle as garbage, which is of interest only to those who asked.
        if (host.state()->log_garbage == ZILGarbageLog::None) host.state()->log_proc = nullptr;
        return exit_code;
    } catch (const std::exception& failure) {
        return Refuse(failure.what());
    }
}
