#include "natives/console/console.h"
#include "natives/console/console_classes.h"
#include "platform/foreign_window.h"

namespace natives {
namespace {

using std::string_view;

CharArea NewArea(int width, int height) {
    if (width < 0 || height < 0) Raise(ZIL_VM_Invalid_Operand);
    if (std::max(width, height) > INT16_MAX || !platform::CellGrid::IsPossible({width, height})) {
        Raise(ZIL_VM_Allocation_Failed);
    }
    return {platform::CellGrid({width, height})};
}

int GetCharAt(CharArea& self, const Location& position) {
    return self.cells.Bounds().Contains(position) ? static_cast<int8_t>(self.cells.At(position).character) : 0;
}

void SetCharAt(CharArea& self, const Location& position, char character) {
    if (self.cells.Bounds().Contains(position)) self.cells.At(position).character = character;
}

const NativeMember kAreaMembers[] = {
    {"method CharArea (const int width, const int height);",
     [](CharArea& self, int width, int height) { self = NewArea(width, height); }},
    {"method CharArea (const CharArea src);", CopyOf<CharArea>},
    {"method int GetCharAt (const Location pos);", GetCharAt},
    {"method SetCharAt (const Location pos, const int chr);", SetCharAt},
    {"method ReadArea (const Console con, const Location pos);",
     [](CharArea& self, const CConsole& console, const Location& position) { console.ReadArea(self, position); }},
    {"method WriteArea (const Console con, const Location pos);",
     [](CharArea& self, CConsole& console, const Location& position) { console.PutArea(self, position); }},
    {"accessor SmallSize Size ();", [](CharArea& self) { return SmallSize::Of(self.cells.Extent()); }},
};

int PrintPartAt(CConsole& self, const Location& position, int length, string_view text) {
    return self.PrintAt(position, text.substr(0, std::max(length, 0)));
}

int ScrollArea(CConsole& self, const SmallRect& source, const Location& destination) {
    self.ScrollArea(nullptr, source, destination, ' ');
    return 0;
}

int ScrollClipped(CConsole& self, const SmallRect& clip, const SmallRect& source, const Location& destination,
                  int fill) {
    self.ScrollArea(&clip, source, destination, fill);
    return 0;
}

CharArea GetArea(CConsole& self, const SmallRect& rect) {
    CharArea area = NewArea(rect.Width(), rect.Height());
    self.ReadArea(area, rect.Corner());
    return area;
}

template <auto kRead>
std::optional<std::vector<ZILHandleRef>> Events(CConsole& self, ZILState* state, int count) {
    if (count < 0) return std::nullopt;
    std::vector<ZILHandleRef> events;
    for (const platform::InputRecord& record : (self.*kRead)(count)) {
        events.push_back(std::visit([state](const auto& event) { return ToScript(state, event); }, record));
    }
    return events;
}

std::string EditString(CConsole& self, ReadStringOptions& options) {
    self.ReadString(options);
    return options.text;
}

platform::ForeignWindow GetWindow() {
    const auto console = platform::Console::Get();
    return console ? platform::ForeignWindow::OwnWithTitle(console->Title()) : platform::ForeignWindow();
}

const NativeMember kConsoleMembers[] = {
    {"method Console (const string title);", [](CConsole& self, string_view title) { self = CConsole(title); }},
    {"method Console (const string title, const SmallSize s);",
     [](CConsole& self, string_view title, const SmallSize& size) { self = CConsole(title, &size); }},
    {"method Clear ();", Method<&CConsole::Clear>},
    {"method SetBufferSize (const SmallSize s);", Method<&CConsole::SetBufferSize>},
    {"method SmallSize GetBufferSize ();", Method<&CConsole::GetBufferSize>},
    {"method SetCursorPosition (const Location c);", Method<&CConsole::SetCursorPosition>},
    {"method Location GetCursorPosition ();", Method<&CConsole::GetCursorPosition>},
    {"method int Print (const string s);", Method<&CConsole::Print>},
    {"method int PrintLine (const string s);", Method<&CConsole::PrintLine>},
    {"method int PrintAt (const Location c, const int length, const string s);", PrintPartAt},
    {"method int PrintAt (const Location c, const string s);", Method<&CConsole::PrintAt>},
    {"method int FillArea (const SmallRect rect, const int fillChar);",
     [](CConsole& self, const SmallRect& rect, int fill) { return self.FillArea(rect, self.CurrentColor(), fill); }},
    {"method int FillArea (const SmallRect rect, const CharColor color, const int fillChar);",
     Method<&CConsole::FillArea>},
    {"method int ScrollArea (const SmallRect source, const Location dest);", ScrollArea},
    {"method int ScrollArea (const SmallRect clip, const SmallRect source, const Location dest, const int fillChar);",
     ScrollClipped},
    {"method CharArea GetArea (const SmallRect rect);", GetArea},
    {"method PutArea (const CharArea area, const Location pos);", Method<&CConsole::PutArea>},
    {"method InputEvent[] PeekInput (const int length);", Events<&CConsole::PeekInput>},
    {"method InputEvent[] ReadInput (const int length);", Events<&CConsole::ReadInput>},
    {"method string ReadString (const int length);", [](CConsole& self, int count) { return self.ReadString(count); }},
    {"method string ReadString (ReadStringOptions options);", EditString},
    {"method FlushInput ();", Method<&CConsole::FlushInput>},
    {"accessor CharColor CurrentColor ();", Method<&CConsole::CurrentColor>},
    {"accessor CurrentColor (const CharColor color);", Method<&CConsole::SetCurrentColor>},
    {"accessor int InputEventCount ();", Method<&CConsole::InputEventCount>},
    {"function SetActive(const Console c);", CConsole::SetActive},
    {"function int CreateWindow();", platform::Console::Open},
    {"function int StdOut (const string s);", CConsole::StdOut},
    {"function SetWindowSize (const SmallSize s);", CConsole::SetWindowSize},
    {"function SmallSize GetWindowSize ();", CConsole::GetWindowSize},
    {"function string GetTitle ();", CConsole::GetTitle},
    {"function SetTitle (const string);", CConsole::SetTitle},
    {"function WindowPtr GetWindow ();", GetWindow},
    {"const int KeyEventType", kKeyEventType},
    {"const int MouseEventType", kMouseEventType},
    {"const int WindowBufferSizeEventType", kWindowBufferSizeEventType},
    {"const int MenuEventType", kMenuEventType},
    {"const int FocusEventType", kFocusEventType},
};

}  // namespace

const NativeClass kCharAreaClass({
    .name = "CharArea",
    .package = "Console",
    .time_stamp = "01/25/14 00:32:58",
    .description = "Holds a two-dimensional block of character and color information.",
    .objects = Owned<CharArea>(),
    .members = kAreaMembers,
});

const NativeClass kConsoleClass({
    .name = "Console",
    .package = "Location, SmallSize, SmallRect, CharColor, FocusEvent, KeyEvent, MenuEvent, MouseEvent, "
               "WindowBufferSizeEvent, ReadStringOptions, CharArea, WindowPtr",
    .time_stamp = kConsoleTimeStamp,
    .description = "Provides advanced console input / output functionality for Windows based systems.",
    .family = {NativeProc<kCharColorClass>, NativeProc<kFocusEventClass>, NativeProc<kKeyEventClass>,
               NativeProc<kLocationClass>, NativeProc<kMenuEventClass>, NativeProc<kMouseEventClass>,
               NativeProc<kSmallSizeClass>, NativeProc<kSmallRectClass>, NativeProc<kWindowBufferSizeEventClass>,
               NativeProc<kReadStringOptionsClass>, NativeProc<kCharAreaClass>},
    .objects = Owned<CConsole>(),
    .members = kConsoleMembers,
});

}  // namespace natives
