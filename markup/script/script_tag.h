// The markup type "script": builds a script runtime when its branch is created and owns it until
// the branch is destroyed. Compiler errors and unhandled exceptions of the virtual machine are
// shown in message boxes; after such an exception the runtime stays blocked.
#pragma once

#include "markup/object.h"
#include "platform/files.h"
#include "runtime/types.h"

namespace ZTools {

class RuntimeInitializer;

inline constexpr char kScriptTagInterface[] = "interface_scripttag";

class ScriptTag : public ZMLObject {
public:
    ~ScriptTag() override;

    int SetProperty(const char* name, const char* value, ZMLParser* host) override;
    // Compiles the initializer's scripts, the file and the text, links and runs the
    // initialisation code. A failure leaves no runtime.
    int Run();
    int FreeRuntime();
    ZILState* GetRuntime() const { return runtime_; }

private:
    const char* GetDeclaration() const override;
    bool AcceptsChildren() const override { return true; }
    int OnFinish() override;
    int OnDestroy(ZMLEventDestroy& event) override;

    int StartRuntime(const ZString& file_text);
    ZILError PrepareRuntime();
    ZILError CompileAndLink(const ZString& file_text);
    void ShowCompilerErrors();
    // The log takes one session at the end of scriptdebug.log, in the current directory, or nothing if that fails.
    void OpenLog();
    void WriteLog(const char* text) const;
    void CloseLog();

    static void LogProc(ZILState* state, const char* text);
    static void ExceptionProc(ZILState* state);

    ZILState* runtime_ = nullptr;
    RuntimeInitializer* initializer_ = nullptr;
    platform::FilePtr log_;
    ZString file_;
    ZString text_;
    bool wants_log_ = false;
};

}  // namespace ZTools
