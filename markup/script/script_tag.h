// The markup type "script": builds a script runtime when its branch is created and owns it until
// the branch is destroyed. Compiler errors and unhandled exceptions of the virtual machine are
// shown in message boxes; after such an exception the runtime stays blocked.
#pragma once

#include <memory>

#include "markup/object.h"

struct ZILState;

namespace ZTools {

class RuntimeInitializer;
class ScriptLog;

inline constexpr char kScriptTagInterface[] = "interface_scripttag";

class ScriptTag : public ZMLObject {
public:
    ScriptTag();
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

    ZILState* runtime_ = nullptr;
    RuntimeInitializer* initializer_ = nullptr;
    std::unique_ptr<ScriptLog> log_;
    ZString file_;
    ZString text_;
    bool wants_log_ = false;
};

}  // namespace ZTools
