#include "natives/console/console.h"

#include <optional>

#include "natives/console/line_editor.h"
#include "platform/code_page.h"

namespace natives {
namespace {

using platform::Console;
using platform::ConsoleBuffer;
using platform::InputRecord;

constexpr size_t kMaxTitleLength = 4095;

struct ShowChange {
    ~ShowChange() {
        if (const auto window = Console::Get()) window->Changed();
    }
};

}  // namespace

template <typename Change>
auto CConsole::Edit(Change change) {
    using Result = decltype(change(*buffer_));
    if (!buffer_) return Result();
    const ShowChange afterwards;
    // The window's painter may be reading the buffer meanwhile. The lock goes before the window hears of the change.
    const auto lock = Console::BufferLock();
    return change(*buffer_);
}

CConsole::CConsole(std::string_view title, const SmallSize* size) {
    if (const auto window = Console::Get()) buffer_ = std::make_shared<ConsoleBuffer>(window->WindowSize());
    SetTitle(title);
    if (size) SetBufferSize(*size);
    Clear();
}

CConsole::~CConsole() {
    Edit([this](ConsoleBuffer&) { buffer_.reset(); });
}

void CConsole::SetActive(const CConsole* console) {
    if (const auto window = Console::Get()) window->SetActive(console ? console->buffer_ : nullptr);
}

int CConsole::StdOut(std::string_view text) {
    const auto window = Console::Get();
    if (!window) return 0;
    {
        const auto lock = Console::BufferLock();
        window->StandardOutput().Write(text);
        window->StandardOutput().Write("\n");
    }
    window->Changed();
    return static_cast<int>(text.size()) + 1;
}

void CConsole::SetWindowSize(const SmallSize& size) {
    if (const auto window = Console::Get()) window->SetWindowSize(size);
}

SmallSize CConsole::GetWindowSize() {
    const auto window = Console::Get();
    return window ? SmallSize::Of(window->WindowSize()) : SmallSize();
}

std::string CConsole::GetTitle() {
    const auto window = Console::Get();
    return window ? platform::Utf8ToWestern(window->Title()).substr(0, kMaxTitleLength) : "";
}

void CConsole::SetTitle(std::string_view title) {
    if (const auto window = Console::Get()) window->SetTitle(platform::WesternToUtf8(title));
}

void CConsole::Clear() {
    Edit([&](ConsoleBuffer& buffer) {
        buffer.colors = color_.Attribute();
        buffer.cells.Fill(buffer.cells.Bounds(), buffer.Blank());
        buffer.MoveCursor({});
    });
}

void CConsole::SetBufferSize(const SmallSize& size) {
    Edit([&](ConsoleBuffer& buffer) { buffer.Resize(size); });
}

SmallSize CConsole::GetBufferSize() const { return buffer_ ? SmallSize::Of(buffer_->cells.Extent()) : SmallSize(); }

void CConsole::SetCursorPosition(const Location& position) {
    Edit([&](ConsoleBuffer& buffer) { buffer.MoveCursor(position); });
}

Location CConsole::GetCursorPosition() const { return buffer_ ? Location::Of(buffer_->Cursor()) : Location(); }

void CConsole::SetCurrentColor(const CharColor& color) {
    color_ = color;
    const auto lock = Console::BufferLock();
    if (buffer_) buffer_->colors = color.Attribute();
}

int CConsole::Print(std::string_view text) {
    return Edit([&](ConsoleBuffer& buffer) {
        buffer.Write(text);
        return static_cast<int>(text.size());
    });
}

int CConsole::PrintAt(const Location& position, std::string_view text) {
    return Edit([&](ConsoleBuffer& buffer) { return buffer.WriteAt(position, text); });
}

int CConsole::FillArea(const SmallRect& rect, const CharColor& color, int fill) {
    return Edit([&](ConsoleBuffer& buffer) {
        return buffer.cells.Fill(rect, {static_cast<char>(fill), color.Attribute()});
    });
}

void CConsole::ScrollArea(const SmallRect* clip, const SmallRect& source, const Location& destination, int fill) {
    Edit([&](ConsoleBuffer& buffer) {
        const platform::Rect limits = clip ? platform::Rect(*clip) : buffer.cells.Bounds();
        buffer.cells.Scroll(source, destination, limits, {static_cast<char>(fill), color_.Attribute()});
    });
}

void CConsole::ReadArea(CharArea& area, const Location& position) const {
    if (buffer_) area.cells.Paste(buffer_->cells, platform::Point{} - position);
}

void CConsole::PutArea(const CharArea& area, const Location& position) {
    Edit([&](ConsoleBuffer& buffer) { buffer.cells.Paste(area.cells, position); });
}

std::vector<InputRecord> CConsole::PeekInput(int count) const {
    return Input() ? Input()->PeekInput(count) : std::vector<InputRecord>();
}

std::vector<InputRecord> CConsole::ReadInput(int count) const {
    return Input() ? Input()->ReadInput(count) : std::vector<InputRecord>();
}

std::string CConsole::ReadString(int count) const { return Input() ? Input()->ReadLine(count) : ""; }

void CConsole::ReadString(ReadStringOptions& options) {
    options.end_key = 0;
    const auto window = Input();
    if (!window || !ConsoleLineEditor::IsUsable(options)) return;
    // The buffer is locked for each change, never while the editor waits for input.
    std::optional<ConsoleLineEditor> editor;
    Edit([&](ConsoleBuffer& buffer) { editor.emplace(buffer, options); });
    std::vector<InputRecord> next;
    do {
        window->Changed();
        next = window->ReadInput(1);
    } while (!next.empty() && Edit([&](ConsoleBuffer&) { return editor->Handle(next.front()); }));
    window->FlushInput();
    Edit([&](ConsoleBuffer&) { editor.reset(); });
}

void CConsole::FlushInput() const {
    if (Input()) Input()->FlushInput();
}

int CConsole::InputEventCount() const { return Input() ? Input()->InputCount() : 0; }

}  // namespace natives
