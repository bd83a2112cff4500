// One screen buffer of the console window, with a current colour.
//
// An object made before the window was opened has no buffer: it does nothing, and answers zeros and empty results.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "natives/console/values.h"
#include "platform/console.h"

namespace natives {

class CConsole {
public:
    CConsole() = default;
    // The buffer is as large as the window unless a size is given. It is shown only after SetActive.
    explicit CConsole(std::string_view title, const SmallSize* size = nullptr);
    CConsole(CConsole&&) = default;
    CConsole& operator=(CConsole&&) = default;
    ~CConsole();

    // What concerns the window itself. Null makes the standard output the buffer that is shown.
    static void SetActive(const CConsole* console);
    static int StdOut(std::string_view text);
    static void SetWindowSize(const SmallSize& size);
    static SmallSize GetWindowSize();
    static std::string GetTitle();
    static void SetTitle(std::string_view title);

    void Clear();
    void SetBufferSize(const SmallSize& size);
    SmallSize GetBufferSize() const;
    void SetCursorPosition(const Location& position);
    Location GetCursorPosition() const;
    CharColor CurrentColor() const { return color_; }
    void SetCurrentColor(const CharColor& color);

    // These answer the number of characters written.
    int Print(std::string_view text);
    int PrintLine(std::string_view text) { return Print(std::string(text) + '\n'); }
    int PrintAt(const Location& position, std::string_view text);
    int FillArea(const SmallRect& rect, const CharColor& color, int fill);

    void ScrollArea(const SmallRect* clip, const SmallRect& source, const Location& destination, int fill);
    // Cells of the area that lie outside the buffer stay as they are.
    void ReadArea(CharArea& area, const Location& position) const;
    void PutArea(const CharArea& area, const Location& position);

    std::vector<platform::InputRecord> PeekInput(int count) const;
    std::vector<platform::InputRecord> ReadInput(int count) const;
    std::string ReadString(int count) const;
    // Runs the line editor until a key ends it or the window is closed.
    void ReadString(ReadStringOptions& options);
    void FlushInput() const;
    int InputEventCount() const;

private:
    // Makes a change to the buffer, if there is one, and lets the window show it.
    template <typename Change>
    auto Edit(Change change);
    // Null without a buffer, and once the window is closed.
    std::shared_ptr<platform::Console> Input() const { return buffer_ ? platform::Console::Get() : nullptr; }

    CharColor color_;
    std::shared_ptr<platform::ConsoleBuffer> buffer_;
};

}  // namespace natives
