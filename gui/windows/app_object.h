// The application's main window object: it knows the command line and the executable's path, and ends the message loop
// when its window goes. A process has one at a time.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/path.h"
#include "foundation/string_list.h"
#include "gui/windows/window_object.h"

namespace ZTools {

class ZAppObject : public ZWindowObject {
public:
    // Null, and no window, while there is none.
    static ZAppObject* GetApplication();
    static platform::Window GetMainWindow();
    // Filled by Initialize.
    static const ZPath& GetExecutablePath();

    ZAppObject();
    ~ZAppObject() override;

    void OnActivate(bool active, bool minimized) override { active_ = active && !minimized; }
    int HandleMessage(const platform::Message& message) override;
    void Attach(platform::Window window) override;

    // Splits the command line into arguments and records the executable's path. Both answer 0 or an error code.
    virtual int Initialize(std::string_view command_line, platform::ShowCommand show);
    virtual int Terminate() { return 0; }
    // Sleeps until a message is waiting.
    virtual void OnIdle();
    // Takes over memory from operator new and releases it, without running a destructor, when the application goes.
    virtual void AdoptObject(void* memory);

    bool IsActive() const { return active_; }
    const ZStringList& GetArguments() const { return arguments_; }

private:
    bool active_ = true;
    ZStringList arguments_;
    std::vector<void*> adopted_;
};

}  // namespace ZTools
