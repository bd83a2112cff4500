/*
 * Tests the console from its cells up to a real window. The buffer, the line editor and the
 * painter are driven directly in memory; the rest run a script through RunWithConsole. In the
 * tests with a real window the script runs on the test's thread while a second thread plays the
 * user, and the two keep in step by window titles: the script sets a title when it is ready and
 * the user waits for that title before acting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "natives/console/line_editor.h"
#include "platform/desktop/console/console_painter.h"
#include "platform/headless_desktop.h"
#include "tests/runner/native_library.h"
#include "tests/runner/script_host.h"
#include "tests/support/virtual_desktop.h"

namespace natives {
namespace {

using platform::Key;

// Each row ends with a bar, so blanks at the end of a row stay visible in the comparison.
std::string Rows(const platform::ConsoleBuffer& buffer) {
    std::string text;
    for (int y = 0; y < buffer.cells.Extent().height; ++y) {
        for (int x = 0; x < buffer.cells.Extent().width; ++x) text += buffer.cells.At({x, y}).character;
        text += '|';
    }
    return text;
}

// Closes the window the way a user does. A chord that comes while the window manager is still busy with the window can
// be lost, so it is pressed again for as long as the window is there.
void CloseWindow(const test::VirtualDesktop& desktop, const std::string& title) {
    // Bounds the waiting to about five seconds plus the time of the desktop calls. A window that
    // is already gone ends the loop at once.
    constexpr int kAttempts = 10;
    constexpr auto kWait = std::chrono::milliseconds(500);
    for (int attempt = 0; attempt < kAttempts && !desktop.FindWindow(title).empty(); ++attempt) {
        desktop.Activate(title);
        desktop.Press("alt+F4");
        std::this_thread::sleep_for(kWait);
    }
}

TEST(ConsoleBuffer, WrapsScrollsAndMovesAreas) {
    platform::ConsoleBuffer buffer({4, 3});
    // "abcde" wraps after d, X is overwritten by f after the backspace, and the last line break
    // scrolls "gone" out of the three rows.
    buffer.Write("gone\nabcdeX\bf\ngh");
    EXPECT_EQ(Rows(buffer), "abcd|ef  |gh  |");
    // WriteAt stops at the last cell instead of scrolling: one character fits in row 1 and four in
    // row 2, so it returns 5.
    EXPECT_EQ(buffer.WriteAt({3, 1}, "1234567"), 5);
    EXPECT_EQ(Rows(buffer), "abcd|ef 1|2345|");
    // The source reaches one column outside the buffer and moves one cell right and one down.
    // Column 3 lies outside the clip and keeps d, 1 and 5; the cells left behind become dots. The
    // 2 stays, because its source cell would be the one outside.
    buffer.cells.Scroll({-1, 0, 3, 2}, {0, 1}, {0, 0, 3, 3}, {'.'});
    EXPECT_EQ(Rows(buffer), "...d|.ab1|2ef5|");
    // Clipped to the buffer, just the two cells at the end of the last row are left to fill and to
    // count.
    EXPECT_EQ(buffer.cells.Fill({2, 2, 99, 99}, {'#'}), 2);
    // Resizing keeps the top left part: the fourth column goes and a blank row is added.
    buffer.Resize({3, 4});
    EXPECT_EQ(Rows(buffer), "...|.ab|2e#|   |");
}

// In `keys`, < > ^ v are the arrows, [ and ] Home and End, # Backspace and ~ Delete.
std::string Edited(ReadStringOptions& options, std::string_view keys) {
    const std::map<char, Key> special = {{'<', Key::kLeft},   {'>', Key::kRight},     {'^', Key::kUp},
                                         {'v', Key::kDown},   {'[', Key::kHome},      {']', Key::kEnd},
                                         {'~', Key::kDelete}, {'#', Key::kBackspace}, {'\n', Key::kEnter}};
    platform::ConsoleBuffer buffer({4, 2});
    ConsoleLineEditor editor(buffer, options);
    for (const char c : keys) {
        // A special key carries its symbol as character as well, so the editor has to go by the
        // key first, or an arrow would be typed as text.
        editor.Handle(
            platform::KeyRecord{.down = true, .key = special.contains(c) ? special.at(c) : Key{}, .character = c});
    }
    return Rows(buffer);
}

TEST(ConsoleLineEditor, EditsInsideItsRectangle) {
    // In "abc<<X>#" X goes in before b, the cursor steps over b and Backspace removes it, leaving
    // aXc. In "ab\ncd[#" Backspace at the start of the second row joins the two lines.
    const std::pair<const char*, const char*> cases[] = {
        {"abcdefghijk", "abcd|efgh|"}, {"abc<<X>#", "aXc |    |"}, {"abcde^X[~", "Xbcd|e   |"},
        {"ab\ncd\n^]X", "abX |cd  |"}, {"ab\ncd[#", "abcd|    |"}, {"abcde^vvX", "abcd|eX  |"},
    };
    for (const auto& [keys, rows] : cases) {
        ReadStringOptions options;
        // The right and bottom edges are included: 4 by 2 cells, hence the maximum length of 8
        // that the editor writes back and the loss of i, j and k.
        options.rect = {0, 0, 3, 1};
        // Lets Enter break the line inside the rectangle instead of ending the input.
        options.allow_key_return = 0;
        EXPECT_EQ(Edited(options, keys), rows) << keys;
        EXPECT_EQ(options.max_length, 8);
    }

    ReadStringOptions options;
    options.rect = {1, 1, 3, 1};
    options.allow_only_digits = 1;
    // Both filters apply: a is in the set but is no digit, 2 is a digit but not in the set, so 1
    // and 7 remain.
    options.allowed_char_set = "a17";
    EXPECT_EQ(Edited(options, "a127"), "    | 17 |");
}

// Puts the body into a main that has already opened the window and made `console` active, so a
// body can use `console` at once. The window starts with the title "Under test".
test::ScriptResult RunWithConsole(const std::string& body) {
    return test::RunScript(R"(import Console; import Windows; import Process;
        function main() {
            Console::CreateWindow();
            Console console = new Console("Under test");
            Console::SetActive(console);)" +
                               body + "}",
                           {}, test::RegisterNativeLibrary);
}

// The code page's pictures for the control bytes, and the house; the last byte is a blank.
std::string PictureBytes() {
    std::string bytes;
    // Starts at 1; with 0x7F and the blank this makes 33 bytes.
    for (int byte = 1; byte < ' '; ++byte) bytes += static_cast<char>(byte);
    return bytes + "\x7F ";
}

// Returned as a vector, row by row, so that pictures can be compared and collected in a set.
std::vector<platform::Pixel> PixelsIn(const platform::Canvas& canvas, const platform::Rect& area) {
    std::vector<platform::Pixel> pixels;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) pixels.push_back(canvas.At(x, y));
    }
    return pixels;
}

bool IsBlank(const std::vector<platform::Pixel>& pixels) {
    return std::ranges::all_of(pixels, [](platform::Pixel pixel) { return pixel == 0; });
}

TEST(ConsolePainter, ShowsEachControlByteAsAPictureOfItsOwn) {
    const platform::ConsolePainter painter;
    const platform::Size cell = painter.CellSize();
    const std::string bytes = PictureBytes();
    // The second row is there to park the cursor. The canvas is one row high, so the cursor cannot
    // spoil a picture.
    platform::ConsoleBuffer buffer({static_cast<int>(bytes.size()), 2});
    buffer.cells.Fill(buffer.cells.Bounds(), {' ', 0x0F});
    buffer.WriteAt({0, 0}, bytes);
    buffer.MoveCursor({0, 1});
    platform::Canvas canvas = *platform::Canvas::Create({cell.width * buffer.cells.Extent().width, cell.height});
    painter.Paint(canvas, buffer, {});

    std::set<std::vector<platform::Pixel>> pictures;
    for (int x = 0; x < std::ssize(bytes); ++x) {
        const std::vector<platform::Pixel> picture = PixelsIn(canvas, platform::Rect::At({x * cell.width, 0}, cell));
        EXPECT_EQ(IsBlank(picture), bytes[x] == ' ') << "byte " << int{bytes[x]};
        pictures.insert(picture);
        // The picture is a matter of painting; the cell still holds the byte that was written.
        EXPECT_EQ(buffer.cells.At({x, 0}).character, bytes[x]);
    }
    // A set drops equal pictures, so the sizes agree only if no two bytes look alike.
    EXPECT_EQ(pictures.size(), bytes.size());
}

TEST(ConsolePainter, DrawsThePicturesThatAFontLacks) {
    std::set<std::vector<platform::Pixel>> pictures;
    // A is an ordinary letter, for which DrawOwnGlyph draws nothing. Its empty picture equals that
    // of the blank, so the set has as many entries as PictureBytes has bytes.
    for (const char byte : PictureBytes() + "A") {
        platform::Canvas cell = *platform::Canvas::Create({8, 16});
        platform::DrawOwnGlyph(cell, static_cast<unsigned char>(byte));
        const std::vector<platform::Pixel> picture = PixelsIn(cell, cell.Bounds());
        EXPECT_EQ(IsBlank(picture), byte == ' ' || byte == 'A') << "byte " << int{byte};
        pictures.insert(picture);
    }
    EXPECT_EQ(pictures.size(), PictureBytes().size());
}

TEST(Console, KeepsColoursAndAreas) {
    platform::HeadlessDesktop desktop;
    const test::ScriptResult result = RunWithConsole(R"(
        Print(Console::CreateWindow());
        Console::SetWindowSize(new SmallSize(10, 4));
        Print(console.PrintLine("hello"));
        console.PutArea(console.GetArea(new SmallRect(1, 0, 2, 1)), new Location(0, 2));
        Print(console.GetArea(new SmallRect(0, 2, 2, 1)).GetCharAt(new Location(1, 0)));
        Print(console.GetCursorPosition().Y);
        Console::StdOut("shown once the buffer has gone");
        Print(Console::GetTitle());)");
    // The 0 is for a window that RunWithConsole had already created, 6 counts "hello" and its line
    // break, and 108 is the l of the copied "el". The text for StdOut is not part of the script's
    // output.
    EXPECT_EQ(result.output, "0\n6\n108\n1\nUnder test\n") << result.log;
}

TEST(Console, TakesKeysAndMouseInARealWindowUntilThatIsClosed) {
    test::VirtualDesktop desktop;
    // Declared after `desktop`, so it is joined before the desktop goes away, even if the test
    // leaves early.
    std::jthread user([&] {
        desktop.Activate("^Under test$");
        desktop.Type("abx\bc\n");
        desktop.Activate("^Editor$");
        desktop.Type("12a3\t");
        const std::string window = desktop.Activate("^Events$");
        // The script masks the key state with 14, so ctrl shows as 8 and alt as 2, while shift
        // shows in the character alone: 66 for B. The mask 256 tells the arrow key from the same
        // key on the number pad, which gives 0.
        desktop.Press("ctrl+q");
        desktop.Press("alt+a");
        desktop.Press("alt+shift+b");
        desktop.Press("Left");
        desktop.Press("KP_Left");
        // The click is given in pixels of the window but reported in cells, here column 2 and row
        // 1.
        desktop.Xdotool({"mousemove", "--window", window, "20", "20", "click", "3"});
        // Closing the window must end the waiting ReadString with an empty string, the final 0 of
        // the output; otherwise the script would wait on.
        CloseWindow(desktop, "^Waiting$");
    });
    const test::ScriptResult result = RunWithConsole(R"(
        Print(console.ReadString(2) + console.ReadString(80) == "abc\r\n");

        ReadStringOptions options = new ReadStringOptions(new SmallRect(2, 2, 10, 1));
        options.AllowOnlyDigits = true;
        options.AllowKeyTab = true;
        Console::SetTitle("Editor");
        Print(console.ReadString(options));
        Print(options.EndKey);

        Console::SetTitle("Events");
        while (true) {
            var event = console.ReadInput(1)[0];
            InputEvent any = event;
            if (any.EventType == Console::KeyEventType) {
                KeyEvent key = event;
                if (key.KeyDown && key.Char) Print("" + key.VirtualKeyCode + " " + key.Char + " " + (key.ControlKeyState & 14));
                if (key.KeyDown && key.VirtualKeyCode == 37) Print("" + key.VirtualKeyCode + " " + (key.ControlKeyState & 256));
            } else if (any.EventType == Console::MouseEventType) {
                MouseEvent mouse = event;
                if (mouse.ButtonState == 0) continue;
                Print("" + mouse.ButtonState + " " + mouse.MousePosition.X + " " + mouse.MousePosition.Y);
                break;
            }
        }

        Console::SetTitle("Waiting");
        Print(console.ReadString(80).length);)");
    platform::CloseDesktop();
    EXPECT_EQ(result.output, "1\n123\n9\n81 17 8\n65 97 2\n66 66 2\n37 256\n37 0\n2 2 1\n0\n") << result.log;
}

// The colour of one pixel of a window, as ImageMagick names it: "#RRGGBB".
std::string PixelOf(const std::string& window, int x, int y) {
    const test::Outcome grab = test::RunProgram({"import", "-window", window, "-depth", "8", "-crop",
                                                 "1x1+" + std::to_string(x) + "+" + std::to_string(y), "txt:-"});
    // The search starts after the first line, because that header has a # of its own. If no colour
    // is found the whole output is returned, so a failed comparison shows what the program said.
    const size_t hash = grab.output.find('#', grab.output.find('\n'));
    return hash == std::string::npos ? grab.output : grab.output.substr(hash, 7);
}

TEST(Console, PaintsItsCellsWhileAScriptWaits) {
    test::VirtualDesktop desktop;
    std::vector<std::string> pixels;
    std::jthread user([&] {
        const std::string window = desktop.Activate("^Painted$");
        // The script sets the title before it fills any cell, so a window that has been found may
        // still be black.
        test::Eventually([&] { return PixelOf(window, 3, 3) != "#000000"; });
        // With cells of 8 by 16 pixels these are: inside the blue area, the first pixel to the
        // right of it, the red row below, and a cell nobody has written to. They are taken before
        // the window is closed, which is what lets the script end.
        for (const auto& [x, y] : {std::pair{3, 3}, {40, 3}, {3, 50}, {200, 100}})
            pixels.push_back(PixelOf(window, x, y));
        CloseWindow(desktop, "^Painted$");
    });
    const test::ScriptResult result = RunWithConsole(R"(
        Console::SetTitle("Painted");
        console.FillArea(new SmallRect(0, 0, 4, 2), new CharColor(CharColor::White, CharColor::Blue), 32);
        console.CurrentColor = new CharColor(CharColor::Black, CharColor::LightRed);
        console.FillArea(new SmallRect(0, 3, 4, 1), 32);
        Print(console.ReadString(80).length);)");
    platform::CloseDesktop();
    EXPECT_EQ(result.output, "0\n") << result.log;
    EXPECT_EQ(pixels, (std::vector<std::string>{"#000080", "#000000", "#FF0000", "#000000"}));
}

// How many pixels of an area of a window are not black.
int LitPixels(const std::string& window, const platform::Rect& area) {
    const test::Outcome grab = test::RunProgram({"import", "-window", window, "-depth", "8", "-crop",
                                                 std::to_string(area.Width()) + "x" + std::to_string(area.Height()) +
                                                     "+" + std::to_string(area.left) + "+" + std::to_string(area.top),
                                                 "txt:-"});
    // The output has one line for each pixel, so counting the lines without black counts the lit
    // pixels.
    std::istringstream lines(grab.output);
    int lit = 0;
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) lit += line.find("#000000") == std::string::npos;
    return lit;
}

TEST(Console, PaintsWhatIsUncoveredWhileTheScriptSleeps) {
    test::VirtualDesktop desktop;
    // Set by the test's thread while the user's thread may be reading it, hence atomic. The two
    // plain variables below are read after the join.
    std::atomic<bool> script_ended = false;
    bool shown_in_the_sleep = false;
    std::string background;
    // Fonts are for one thread.
    const int row = platform::ConsolePainter().CellSize().height;
    std::jthread user([&] {
        const std::string window = desktop.Activate("^Sleeping$");
        // Looks at rows 1 and 2, one for each printed line; row 0 is the blue bar and would be lit
        // without any text.
        const auto lines_lit = [&] {
            return LitPixels(window, {0, row, 60, 2 * row}) > 0 && LitPixels(window, {0, 2 * row, 60, 3 * row}) > 0;
        };
        test::Eventually(lines_lit);
        // Minimising and restoring makes the window need its contents again while the script is
        // inside Sleep and makes no console calls.
        desktop.Xdotool({"windowminimize", "--sync", window});
        desktop.Xdotool({"windowactivate", "--sync", window});
        // The flag is read after the lines have been seen, so true means they came back before the
        // script ended. The script's four seconds of sleep must be long enough for all of this.
        shown_in_the_sleep = test::Eventually(lines_lit) && !script_ended;
        background = PixelOf(window, 2, 2);
    });
    const test::ScriptResult result = RunWithConsole(R"(
        Console::SetTitle("Sleeping");
        console.FillArea(new SmallRect(0, 0, 80, 1), new CharColor(CharColor::White, CharColor::Blue), 32);
        console.SetCursorPosition(new Location(0, 1));
        console.PrintLine("The first line");
        console.PrintLine("and the second");
        Windows::Sleep(4000);
        Print("awake");)");
    script_ended = true;
    // Joined by hand, since the checks read what the thread has written and the desktop connection
    // is closed next.
    user.join();
    platform::CloseDesktop();
    EXPECT_EQ(result.output, "awake\n") << result.log;
    EXPECT_TRUE(shown_in_the_sleep);
    EXPECT_EQ(background, "#000080");
}

}  // namespace
}  // namespace natives
