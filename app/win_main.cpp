/*
 * Runs the calculator from the registering of its window class to the exit code. WinMain starts a
 * TovixApp, passes messages on until a quit message arrives, and then ends the app and unregisters
 * the class. An exception from any step becomes the exit code.
 */
#include "app/win_main.h"

#include "app/tovix_app.h"

namespace tovix {
namespace {

int RunMessageLoop(TovixApp& app) {
    for (;;) {
        const std::optional<platform::Message> message = platform::queue::Take();
        if (!message) {
            // An empty queue is the cue for idle work.
            app.OnIdle();
        } else if (message->kind == platform::MessageKind::kQuit) {
            return message->exit_code;
        } else {
            platform::queue::Dispatch(*message);
        }
    }
}

}  // namespace

int WinMain(std::string_view command_line, platform::ShowCommand show) {
    using namespace ZTools;
    try {
        ThrowIfFailed(ZWindowObject::RegisterWindowClass());
        TovixApp app;
        ThrowIfFailed(app.Initialize(command_line, show));
        const int exit_code = RunMessageLoop(app);
        ThrowIfFailed(app.Terminate());
        ThrowIfFailed(ZWindowObject::UnregisterWindowClass());
        return exit_code;
    } catch (const ZError& error) {
        return error.GetCode();
    } catch (...) {
        return kErrUnspecified;
    }
}

}  // namespace tovix
