/*
 * Gives scripts functions that print into the terminal, move and size the main window, and sleep.
 * kMembers pairs each script declaration with the C++ function behind it, and TovixProc answers
 * the runtime's messages from that table through kTovixClass. The functions keep no state of their
 * own: each finds the pane manager or the window through the runtime it is called with, and
 * without a manager does nothing or answers an empty optional.
 */
#include "app/tovix_class.h"

#include <optional>

#include "app/my_pane_manager.h"
#include "foundation/color.h"
#include "gui/windows/app_object.h"
#include "natives/conventions.h"

namespace tovix {
namespace {

using namespace natives;
using ZTools::ZColor;
using ZTools::ZPoint;

// The main window, while the pane manager has the runtime; before, a script's call does nothing.
std::optional<platform::Window> MainWindow(ZILState* runtime) {
    if (!MyPaneManager::Of(runtime)) return std::nullopt;
    return ZTools::ZAppObject::GetMainWindow();
}

// Empty for null.
std::string ScriptValueToString(ZILState* runtime, ZILHandle* value) {
    // The text is copied out while the reference still holds the converted handle.
    const ZILHandleRef text(runtime, NTLConvertToString(runtime, value));
    return text ? NTLHandleToString(text.Get()) : "";
}

// Evaluate wraps a typed line in a call to this: `1 + 2` becomes `ResultOut(1 + 2);`. A line that
// starts with a brace runs as it is and prints only what it asks for.
void ResultOut(ZILState* runtime, ZILHandle* value) {
    if (MyPaneManager* manager = MyPaneManager::Of(runtime)) manager->PrintResult(ScriptValueToString(runtime, value));
}

// Adds no line break and leaves the pen as it is, unlike ResultOut.
void Write(ZILState* runtime, ZILHandle* value) {
    if (MyPaneManager* manager = MyPaneManager::Of(runtime)) manager->PrintText(ScriptValueToString(runtime, value));
}

void SetColor(ZILState* runtime, ZILHandle* value) {
    MyPaneManager* manager = MyPaneManager::Of(runtime);
    const ZColor* color = ObjectOf<ZColor>(runtime, value);
    // Lasts until PrintResult or FlushLog sets the pen back to kInputPen.
    if (manager && color) manager->SetPenColor(color->Red(), color->Green(), color->Blue());
}

void SetWindowPos(ZILState* runtime, ZILHandle* value) {
    const std::optional<platform::Window> window = MainWindow(runtime);
    if (const ZPoint* position = ObjectOf<ZPoint>(runtime, value); window && position) {
        window->MoveTo({position->x, position->y});
    }
}

std::optional<ZPoint> GetWindowPos(ZILState* runtime) {
    const std::optional<platform::Window> window = MainWindow(runtime);
    if (!window) return std::nullopt;
    const platform::Rect outer = window->OuterRect();
    return ZPoint{outer.left, outer.top};
}

// Takes the outer size, frame included, as GetWindowSize answers it; the sizes in WindowRules are
// those of the client area.
void SetWindowSize(ZILState* runtime, ZILHandle* value) {
    const std::optional<platform::Window> window = MainWindow(runtime);
    if (const ZPoint* size = ObjectOf<ZPoint>(runtime, value); window && size) window->SetOuterSize({size->x, size->y});
}

std::optional<ZPoint> GetWindowSize(ZILState* runtime) {
    const std::optional<platform::Window> window = MainWindow(runtime);
    if (!window) return std::nullopt;
    const platform::Rect outer = window->OuterRect();
    return ZPoint{outer.Width(), outer.Height()};
}

void Sleep(ZILState* runtime, int milliseconds) {
    if (MyPaneManager* manager = MyPaneManager::Of(runtime)) manager->Sleep(milliseconds);
}

// Each text is the declaration that scripts see and must match its function: `const int` arrives
// as int, other parameters as a ZILHandle pointer, and a Point goes back as an optional ZPoint.
// The first entry only carries documentation.
const NativeMember kMembers[] = {
    {TAG("@define application {TOVIX} Global functions provided by the TOVIX application.") " "},
    {"function ResultOut(const var); " TAG("Prints the specified value as a result (green color).") " ", ResultOut},
    {"function Write(const var); " TAG("Prints the specified value using the current pen color.") " ", Write},
    {"function SetColor(const Color); " TAG("Sets the current pen color.") " ", SetColor},
    {"function SetWindowPos(const Point); " TAG("Moves the main window to the given position.") " ", SetWindowPos},
    {"function Point GetWindowPos(); " TAG("Returns the current main window position.") " ", GetWindowPos},
    {"function SetWindowSize(const Point); " TAG("Sets the size of the main window.") " ", SetWindowSize},
    {"function Point GetWindowSize(); " TAG("Gets the size of the main window.") " ", GetWindowSize},
    {"function Sleep(const int millisec); " TAG(
         "Puts the application to sleep for the given milliseconds. Call this to dedicate CPU time to other "
         "applications when your script performs CPU intensive tasks for a long period."),
     Sleep},
};

const NativeClass kTovixClass({
    .name = "Tovix",
    .version = "1.1.3.57",
    .time_stamp = "2014/05/07",
    .refuses = kRefusesObjects | kRefusesPackage,
    .returns_declaration = true,
    .members = kMembers,
});

}  // namespace

ZILError TovixProc(NTLInstance* instance, ZILLong message, ZILLong parameter, ZILUnknown* in, ZILUnknown** out) {
    return kTovixClass.Answer(instance, message, parameter, in, out);
}

}  // namespace tovix
