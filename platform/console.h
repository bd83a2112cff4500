// The process's text console: a window of its own that shows one screen buffer and records what the user does in it.
//
// It takes input under any message loop, and also while one of the reads below waits. Meanwhile other windows are
// repainted, but their input stays queued. Characters are bytes of code page 437.
//
// On an X display the window keeps its pixels up to date from a thread of its own, whatever the thread that opened it
// does: it paints what is uncovered, and what has changed, within a frame. That thread calls no code but the console's
// own, and shares two things, which the lock of BufferLock() guards:
// - every buffer that the console may show, and which one it shows: the thread only reads them, and only while it
//   holds the lock. They are changed only on the thread that opened the console, which holds the lock while it
//   changes them and may read them without it;
// - its connection to the display, which it uses only while it holds the lock.
// The lock is held for no call of a Console, and nobody calls out while holding it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/console_buffer.h"
#include "platform/input.h"

namespace platform {

struct KeyRecord {
    bool down = false;
    Key key = Key::kNone;
    int scan_code = 0;
    char character = 0;
    InputState state = 0;
    bool enhanced = false;  // see Message::enhanced
};

struct MouseRecord {
    enum class Action { kButton, kDoubleClick, kMove, kWheelForward, kWheelBack };

    Action action = Action::kButton;
    Point cell;
    InputState state = 0;
};

// The user has changed the size of the buffer that is shown.
struct SizeRecord {
    Size size;
};

struct FocusRecord {
    bool focused = false;
};

using InputRecord = std::variant<KeyRecord, MouseRecord, SizeRecord, FocusRecord>;

class Console {
public:
    // False when there is no display, or the console is open already.
    static bool Open();
    // Null unless the console is open.
    static std::shared_ptr<Console> Get();
    // See above.
    static std::unique_lock<std::mutex> BufferLock();

    virtual ~Console() = default;

    // False once the user has closed the window. No read waits after that.
    virtual bool IsOpen() const = 0;

    virtual ConsoleBuffer& StandardOutput() = 0;
    // Shows the buffer for as long as it lives. Before, after and for null, the standard output is shown.
    virtual void SetActive(const std::shared_ptr<ConsoleBuffer>& buffer) = 0;
    // Says that a buffer has changed. The window follows even while nobody takes messages, but not for every call.
    virtual void Changed() = 0;
    // Paints what has changed, and takes the input that has arrived.
    virtual void Poll() = 0;

    // UTF-8.
    virtual std::string Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // In cells. The window shows the part of the buffer where the cursor is; the wheel moves it.
    virtual Size WindowSize() const = 0;
    virtual void SetWindowSize(Size size) = 0;

    // The oldest records, at most `count`. Reading removes them, and waits until there is one.
    virtual std::vector<InputRecord> PeekInput(int count) = 0;
    virtual std::vector<InputRecord> ReadInput(int count) = 0;
    virtual int InputCount() = 0;
    virtual void FlushInput() = 0;

    // Lets the user type a line, with echo, and answers at most `count` characters of it and its CR LF. The rest is
    // kept for the next call.
    virtual std::string ReadLine(int count) = 0;
};

}  // namespace platform
