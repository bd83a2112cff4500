/*
 * Drives a terminal control through a simulated desktop and compares its cells, pixels, selection
 * and submitted lines. OpenTerminal opens a small terminal, gives it the focus and collects
 * submitted lines in entered; tests that need another outcome replace manager.on_line afterwards.
 * Print delivers output, in which ESC starts a command, while Type, Press and Paste act as the
 * user. Printed output and the line being typed share one buffer, which Shown turns into a short
 * string together with the cursor.
 */
#include <filesystem>
#include <random>

#include "../document_fixture.h"
#include "gui/views/text_services.h"
#include "platform/clipboard.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace ZTools::test {
namespace {

using platform::Key;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr platform::Pixel kWhite = 0xFFFFFF;
constexpr platform::Pixel kHighlightedWhite = 0x9F9FCF;

class TerminalTest : public DocumentTest {
protected:
    // The terminal stands at 20,10; its cells are 7 x 14.
    void OpenTerminal(const std::string& attributes = "cols='10' rows='4' maxrows='4'") {
        OpenViews(
            "<colorbox><terminalcontrol name='t' pos='20,10' flags='wantall,candoall' "
            "parameter='parameters.input,parameters.switch' " +
                attributes + "/></colorbox>",
            "<string name='input'/><float name='switch'/>");
        manager.SetFocus(&Terminal());
        manager.on_line = [this](const std::string& line) {
            entered.push_back(line);
            return kEventHandled;
        };
    }

    ZTerminalControl& Terminal() { return Find<ZTerminalControl>("t"); }
    const TerminalScreen& Screen() { return Terminal().GetScreen(); }
    // A pixel in the top line of a cell, past the 1-pixel border: column 2, row 1 is 38,25.
    // Letters such as k leave this line free, so PixelOfCell reads the background there.
    static platform::Point Cell(int column, int row) { return {21 + 7 * column + 3, 11 + 14 * row}; }
    platform::Pixel PixelOfCell(int column, int row) { return PixelAt(Cell(column, row).x, Cell(column, row).y); }

    // '^' stands for ESC.
    void Print(std::string text) {
        std::replace(text.begin(), text.end(), '^', kEscape);
        Deliver<PaneSetText>(Terminal(), text);
    }
    void Type(std::u32string_view text) {
        desktop.Type(Window(), text);
        desktop.Tick();
    }
    void Press(Key key, platform::InputState modifiers = 0) {
        desktop.PressKey(Window(), key, modifiers);
        desktop.Tick();
    }
    void Paste(const std::string& text) {
        platform::SetClipboardText(text);
        Press(Key{'V'}, platform::kLeftControlKey);
    }

    std::string Cells() {
        std::string cells;
        for (int row = 0; row < Screen().BufferRows(); ++row) {
            for (const TerminalCell& cell : Screen().GetRow(row)) cells += static_cast<char>(cell.character);
        }
        return cells;
    }

    // The buffer's rows between slashes, with '|' before the cursor's cell and without the blanks at any end.
    std::string Shown() {
        std::string shown;
        for (int row = 0; row < Screen().BufferRows(); ++row) {
            // The bar goes in before blanks are cut, so blanks in front of the cursor survive. On
            // an all-blank row without the cursor, find_last_not_of gives npos, and npos + 1 is 0,
            // which erases the whole row.
            std::string text = Cells().substr(static_cast<size_t>(row) * Screen().Columns(), Screen().Columns());
            if (row == Screen().Cursor().row) text.insert(Screen().Cursor().column, "|");
            shown += text.erase(text.find_last_not_of(' ') + 1) + "/";
        }
        return shown.erase(shown.find_last_not_of('/') + 1);
    }

    Lines entered;
};

TEST_F(TerminalTest, PrintsTextAndObeysCommands) {
    // Column bytes count from 1, so ^Mx\2 goes to column 1. CR and LF each start a new row. Tab
    // stops are 4 cells apart. After ^s0 nothing wraps or scrolls, and the last column or row is
    // overwritten. A move right by 63 gets no further than the start of the next row. '=' lies ten
    // past '3' and restores what '3' saved. ^T does not move back.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"a\r\nb\7", "a//b|"},
        {"a\tb\tc\t\t", "a   b   c|"},
        {"0123456789x", "0123456789/x|"},
        {"^s00123456789x", "012345678|x"},
        {"1\n2\n3\n4\n5", "2/3/4/5|"},
        {"^s01\n2\n3\n4\n5", "1/2/3/5|"},
        {"ab\ncd^C", "/  |"},
        {"abc^Mx\2^Dc", "a|c"},
        {"abc^Mx\2^Ec", "a| c"},
        {"012345678^Mx\2^Ic^Ic", "0|  1234567"},
        {"a\nb\nc^My\2^Dl", "a/c|"},
        {"a\nb\nc^My\2^El", "a/ |/c"},
        {"a\nb\nc\nd^My\2^Il", "a/ |/b/c"},
        {"^Md\3^Mr\2^Mu\1^Ml\1", "// |"},
        {"a\n^Ml\5", "a        |"},
        {"^Mr\77", "/|"},
        {"^P\14\6", "/ |"},
        {"ab^S3\ncd^R=", "ab|/cd"},
        {"ab^S!^H^R!", "ab|"},
        {"abc^T\2x^T\7y^T\177", "abcx  y  |"},
        {"^Kma\1^Km\1\20", "a|"},
        {"^Km^\1Hx", "x|"},
        {"^Dxa^cxb^Mzzc", "abc|"},
        {"^123456789ab", "ab|"},
        {"^XTOPa^XTOOOOOOOb", "ab|"},
    };
    OpenTerminal();
    for (const auto& c : cases) {
        // Undoes what the case before left behind. ^H is needed besides ^C, which clears the cells
        // but leaves the cursor where it was.
        Print(std::string("^s1^C^H") + c.text);
        EXPECT_EQ(Shown(), c.shown) << c.text;
        EXPECT_EQ(CountStalePixels(), 0) << c.text;
    }
}

TEST_F(TerminalTest, CommandsReachParametersAndTheWindow) {
    OpenTerminal();
    Print("^Bi0");
    EXPECT_EQ(manager.FindParameter("switch")->GetFloatValue(), 1);
    // A command may be split between two deliveries; the part received is kept until the rest
    // comes.
    Print("^B");
    Print("i1");
    EXPECT_EQ(manager.FindParameter("switch")->GetFloatValue(), 0);

    manager.SetFocus(nullptr);
    Print("^XTOP^XCLOSEa");
    EXPECT_TRUE(Terminal().HasFocus());
    EXPECT_THAT(TakeWindowEvents(), Contains(SysWindowClose::kCode));
    EXPECT_EQ(Shown(), "a|");
}

TEST_F(TerminalTest, PaintsColoursAndTheCursor) {
    OpenTerminal();
    // 10 cells of 7 and 4 cells of 14, plus the border on both sides, make 72 by 58.
    EXPECT_EQ(Terminal().GetRect(), (ZRect{20, 10, 92, 68}));
    const auto ink = [this](int column) {
        platform::Pixel darkest = kWhite;
        const platform::Canvas& pixels = Pixels();
        for (int i = 0; i < 7 * 14; ++i)
            darkest = std::min(darkest, pixels.At(21 + 7 * column + i % 7, 11 + i / 7) & kWhite);
        return darkest;
    };
    // Colour bytes are sent one higher than their value, as the check for 254,0,0 shows. So \1
    // stands for 0, a byte that would end a C string.
    Print("^F\xFF\1\1H ^F\1\1\xFFH");
    EXPECT_GT(platform::Red(ink(0)), platform::Blue(ink(0)) + 100);
    EXPECT_EQ(ink(1), kWhite);
    EXPECT_GT(platform::Blue(ink(2)), platform::Red(ink(2)) + 100);
    EXPECT_EQ(Screen().GetRow(0)[0].color.ToColor(), ZColor(254, 0, 0));

    manager.SetFocus(nullptr);  // no blinking
    EXPECT_EQ(PixelOfCell(3, 0), kHighlightedWhite);
    Print("^c0");
    EXPECT_EQ(PixelOfCell(3, 0), kWhite);
    Print("^Bc\x11\x21\x31");
    EXPECT_EQ(PixelAt(20, 10), 0x102030U);
}

TEST_F(TerminalTest, WritesOverACentredPicture) {
    OpenDocument(Document(Surface("<terminalcontrol name='t' autosize='no' bitmap='bitmaps.picture'/>"), "",
                          "<bitmaps><bitmap name='picture' size='100,80' fill='#00ff00'/></bitmaps>"));
    // Row 1 covers y 15 to 28, so pixel 50,20 lies under a printed blank and must still show the
    // picture. The picture fills x 50 to 149 and y 10 to 89, and the checks stand on both sides of
    // its edges.
    Print("\n.                  .");
    EXPECT_EQ(PixelAt(49, 20), kWhite);
    EXPECT_EQ(PixelAt(50, 20), 0x00FF00U);
    EXPECT_EQ(PixelAt(149, 89), 0x00FF00U);
    EXPECT_EQ(PixelAt(149, 90), kWhite);
}

TEST_F(TerminalTest, EveryCharacterIsOneCellWide) {
    OpenTerminal();
    const auto second_cell = [this](char first) {
        Print("^C^H");
        // Delivered directly because Print would turn the code of '^' into ESC. A character wider
        // or narrower than its cell would shift the '#', whose cell starts at x 35.
        Deliver<PaneSetText>(Terminal(), std::string{first, ' ', '#', '\n'});
        std::vector<platform::Pixel> cell;
        const platform::Canvas& pixels = Pixels();
        for (int i = 0; i < 7 * 14; ++i) cell.push_back(pixels.At(35 + i % 7, 11 + i / 7));
        return cell;
    };
    const std::vector<platform::Pixel> expected = second_cell('a');
    for (int code = ' '; code <= 255; ++code) EXPECT_TRUE(second_cell(static_cast<char>(code)) == expected) << code;
}

TEST_F(TerminalTest, AKeyRepaintsOnlyItsRow) {
    OpenTerminal();
    // Puts the cursor on row 1, which covers y 25 to 39. The tick and the first TakePresented
    // clear away earlier repaints, so that only those of the key are left.
    Print("\n");
    desktop.Tick();
    desktop.TakePresented();
    Type(U"x");
    const std::vector<platform::Rect> presented = desktop.TakePresented();
    EXPECT_FALSE(presented.empty());
    for (const platform::Rect& rect : presented) EXPECT_TRUE(rect.top >= 25 && rect.bottom <= 39);
}

TEST_F(TerminalTest, EditsAWrappedLineAfterAPrompt) {
    OpenTerminal();
    Print("> ");
    Type(U"abcdefghijk");
    EXPECT_EQ(Shown(), "> abcdefgh/ijk|");
    Press(Key::kHome);
    // Home stops behind the prompt. A tab typed at column 2 fills two cells, up to the stop at 4,
    // yet is one character of the line.
    Type(U"\tX");
    EXPECT_EQ(Shown(), ">   X|abcde/fghijk");
    Press(Key::kDelete);
    Press(Key::kRight);
    EXPECT_EQ(Shown(), ">   Xb|cdef/ghijk");
    // Escape removes only what stands before the cursor, here the tab, X and b.
    Press(Key::kEscape);
    EXPECT_EQ(Shown(), "> |cdefghij/k");
    Press(Key::kEnter);
    EXPECT_EQ(Shown(), "> cdefghij/k/|");
    EXPECT_THAT(entered, ElementsAre("cdefghijk\n"));
}

TEST_F(TerminalTest, OutputGoesBeforeTheLineBeingTyped) {
    OpenTerminal();
    Type(U"1+2");
    Press(Key::kLeft);
    // The line is drawn again behind the output with its cursor kept, and clearing the screen does
    // not clear it either.
    Print("Error\n");
    EXPECT_EQ(Shown(), "Error/1+|2");
    Print("^C^H");
    EXPECT_EQ(Shown(), "1+|2");
    Print("^");  // an unfinished command takes no keys
    Type(U"C");
    EXPECT_EQ(Shown(), "1+C|2");
}

TEST_F(TerminalTest, TypingPushesOldTextAside) {
    OpenTerminal();
    Print("old\nnext^H");
    Type(U"ab");
    EXPECT_EQ(Shown(), "ab|old/next");
    Press(Key::kEscape);
    EXPECT_EQ(Shown(), "|old/next");
}

// Random edits, checked against a plain string. Lines grow well beyond the buffer's 40 cells.
TEST_F(TerminalTest, TheScreenAlwaysShowsTheLine) {
    OpenTerminal();
    // The fixed seed gives the same steps on every run, so a reported step can be reached again.
    std::mt19937 random(1);
    std::string line;
    size_t position = 0;
    for (int step = 0; step < 3000; ++step) {
        const auto choice = random() % 100;
        if (choice < 60) {
            const char letter = static_cast<char>('a' + random() % 26);
            manager.KeyDown(letter);
            line.insert(position++, 1, letter);
        } else if (choice < 68) {
            manager.KeyDown('\b');
            if (position > 0) line.erase(--position, 1);
        } else if (choice < 74) {
            manager.KeyDown(kKeyDelete);
            // At the end of the line, position equals size, which erase allows and which removes
            // nothing.
            line.erase(position, 1);
        } else if (choice < 90) {
            manager.KeyDown(choice < 84 ? kKeyLeft : kKeyRight);
            position = choice < 84 ? position - (position > 0) : position + (position < line.size());
        } else if (choice < 95) {
            manager.KeyDown(choice < 92 ? kKeyHome : kKeyEnd);
            position = choice < 92 ? 0 : line.size();
        } else if (choice < 98) {
            Print(choice == 95 ? "#\n" : "#");
        } else if (choice == 98) {
            manager.KeyDown(kEscape);
            line.erase(0, std::exchange(position, 0));
        } else {
            manager.KeyDown('\r');
            ASSERT_EQ(entered.back(), std::exchange(line, {}) + "\n");
            position = 0;
        }

        const std::string cells = Cells();
        const size_t cursor = Screen().Cursor().row * 10 + Screen().Cursor().column;
        // The start of a long line may have scrolled out, so the comparison begins at the first
        // cell that can still hold it. With position 45 and cursor cell 35, cell 0 must show
        // line[10]; with position 10 and cell 12, cell 2 must show line[0]. The rest is cut or
        // filled with blanks to the buffer's end.
        const size_t before = std::min(cursor, position);
        std::string expected = line.substr(position - before);
        expected.resize(cells.size() - (cursor - before), ' ');
        ASSERT_EQ(cells.substr(cursor - before), expected) << "step " << step;
        if (line.size() <= 30) {
            ASSERT_NE(cells.find(line), std::string::npos) << "step " << step;
        }
        if (step % 50 == 0) {
            ASSERT_EQ(CountStalePixels(), 0) << "step " << step;
        }
    }
}

TEST_F(TerminalTest, RecallsHistory) {
    OpenTerminal("cols='10' rows='9' maxrows='9'");
    // The second b repeats the line before it and the last line is empty; neither is kept, so two
    // entries remain.
    Type(U"a long first line\rb\rb\r\r");
    Print("^C^H>");
    Type(U"c");
    Lines shown;
    for (const Key key : {Key::kUp, Key::kUp, Key::kUp, Key::kDown, Key::kDown, Key::kDown}) {
        Press(key);
        shown.push_back(Shown());
    }
    // Recall stops at the oldest entry, and going down past the newest brings back the unfinished
    // c.
    EXPECT_THAT(shown, ElementsAre(">b|", ">a long fi/rst line|", ">a long fi/rst line|", ">b|", ">c|", ">c|"));
}

TEST_F(TerminalTest, PastedControlCharactersStayInTheLineAndDoNothing) {
    OpenTerminal();
    Paste("a\r\n\33Hb");
    // CR, LF and ESC take one blank cell each, but the submitted line keeps the bytes themselves.
    EXPECT_EQ(Shown(), "a   Hb|");
    EXPECT_THAT(entered, IsEmpty());
    Press(Key::kEnter);
    EXPECT_THAT(entered, ElementsAre("a\r\n\33Hb\n"));
}

TEST_F(TerminalTest, ACellIsOneByteOfTheWesternCodePage) {
    OpenTerminal();
    // Backspace removes one whole character. The euro sign becomes byte 0x80, and a character
    // outside the code page becomes '?'. Copying turns the bytes back into UTF-8.
    Type(U"\u00E9\u00E9\b");
    Paste("\u20AC\u4E2D");
    EXPECT_EQ(Shown(), "\xE9\x80?|");
    Drag(Cell(0, 0), Cell(1, 0));
    Press(Key{'C'}, platform::kLeftControlKey);
    EXPECT_EQ(platform::ClipboardText(), "\u00E9\u20AC");
}

TEST_F(TerminalTest, SelectsABlockOfCells) {
    OpenTerminal();
    Print("abcd\nefgh\nijkl");
    platform::SetClipboardText("kept");
    // Without a selection, neither Ctrl+C nor the right button may overwrite the clipboard.
    Press(Key{'C'}, platform::kLeftControlKey);
    desktop.Click(Window(), Cell(0, 0), platform::kRightButton);
    desktop.Tick();
    EXPECT_EQ(platform::ClipboardText(), "kept");

    Drag(Cell(1, 1), Cell(2, 2));
    EXPECT_EQ(PixelOfCell(2, 2), kHighlightedWhite);
    EXPECT_EQ(PixelOfCell(3, 2), kWhite);
    desktop.Click(Window(), Cell(0, 0), platform::kRightButton);
    EXPECT_EQ(PixelOfCell(2, 2), kWhite);
    EXPECT_EQ(platform::ClipboardText(), "fg\njk");

    Drag(Cell(3, 2), {5000, 5000});
    // Right and bottom are one past the last cell. Dragging up and left of the starting cell
    // selects that cell alone.
    EXPECT_EQ(Screen().Selection(), (CellBlock{3, 2, 10, 4}));
    Drag(Cell(3, 2), {-5000, -5000});
    EXPECT_EQ(Screen().SelectedText(), "l");
    Print("\n\n");
    EXPECT_EQ(Screen().SelectedText(), "");
}

TEST_F(TerminalTest, PagesThroughALongerBuffer) {
    OpenTerminal("cols='255' rows='3' maxrows='20'");
    EXPECT_EQ(Screen().Columns(), 80);
    Print("0\n1\n2\n3\n4\n5\n6\n7");
    std::vector<int> tops;
    for (const int key : {kKeyUp | kKeyControl, kKeyPageUp, kKeyPageUp, kKeyDown | kKeyControl, kKeyPageDown,
                          kKeyPageDown, kKeyDown | kKeyControl, kKeyPageUp, int{'x'}}) {
        manager.KeyDown(key);
        tops.push_back(Screen().Top());
        EXPECT_EQ(CountStalePixels(), 0);
    }
    // Eight lines in a page of three give 5 as the last top. Ctrl with an arrow moves by one row
    // and a page key by three, both held within 0 to 5; typing x jumps back to 5.
    EXPECT_THAT(tops, ElementsAre(4, 1, 0, 1, 4, 5, 5, 2, 5));
    Drag(Cell(0, 0), Cell(0, 1));
    EXPECT_EQ(Screen().SelectedText(), "5\n6");
}

TEST_F(TerminalTest, AnUnhandledLineAndPassiveKeysGoToTheParameter) {
    OpenTerminal("rows='25' maxrows='10'");
    EXPECT_EQ(Screen().PageRows(), 10);
    manager.on_line = [](const std::string&) { return kEventUnknown; };
    Type(U"abc\r");
    EXPECT_EQ(ValueOf("input"), "abc\n");

    Print("^K1");
    Type(U"x");
    EXPECT_EQ(ValueOf("input"), "\33Kmx\1");
    Press(Key::kUp);
    Press(Key::kF1);
    // F1 sends nothing, as the value is still the one that Up left.
    EXPECT_EQ(ValueOf("input"), "\33Km\1\20");

    Print("^K0");
    Deliver<PaneEnable>(Terminal(), false);
    Type(U"y");
    Deliver<PaneEnable>(Terminal(), true);
    Type(U"z");
    EXPECT_EQ(Shown(), "abc/z|");
}

TEST_F(TerminalTest, ALineMayThrowOrCloseTheSurface) {
    OpenTerminal();
    manager.on_line = [](const std::string&) -> int { throw ZError(-25); };
    Type(U"a");
    EXPECT_THROW(manager.KeyDown('\r'), ZError);
    Type(U"b");
    EXPECT_EQ(Shown(), "a/b|");

    manager.on_line = [this](const std::string&) { return manager.Close(); };
    // The line closes the surface while its own key is still being handled, and c arrives when the
    // terminal is gone.
    Type(U"\rc");
    EXPECT_EQ(manager.GetRootView(), nullptr);
}

// A desktop without a single font measures every text as 0 x 0; the terminal still needs cells to point at. The font
// configuration is read once for a process, so the test runs itself again in one that finds no fonts.
TEST_F(TerminalTest, ACellIsAtLeastOnePixelWithoutAnyFont) {
    constexpr char kFontless[] = "TOVIX_TEST_WITHOUT_FONTS";
    if (!std::getenv(kFontless)) {
        const ::test::TempFolder folder;
        const std::string configuration = folder.Write("fonts.conf", "<fontconfig></fontconfig>");
        // The variable marks the child run, which skips this branch and so does not start another.
        // The filter repeats this test's name; one that matches nothing could still exit with 0,
        // so the output must also report 1 passed test.
        const ::test::Outcome outcome =
            ::test::RunProgram({"env", "FONTCONFIG_FILE=" + configuration, std::string(kFontless) + "=1",
                                std::filesystem::read_symlink("/proc/self/exe").string(),
                                "--gtest_filter=TerminalTest.ACellIsAtLeastOnePixelWithoutAnyFont"});
        EXPECT_EQ(outcome.exit_code, 0) << outcome.output;
        EXPECT_THAT(outcome.output, ::testing::HasSubstr("[  PASSED  ] 1 test"));
        return;
    }
    ZPoint size;
    TextExtent("_", kFontSmallFixed, size);
    ASSERT_EQ(size, ZPoint());
    OpenTerminal();
    // Cells are 1 by 1: 10 and 4 of them plus the border give 12 by 6. The drag from 22,11 to
    // 24,12 then covers columns 1 to 3 of rows 0 and 1.
    EXPECT_EQ(Terminal().GetRect(), (ZRect{20, 10, 32, 16}));
    Print("abcd\nefgh");
    Type(U"xy");
    Drag({22, 11}, {24, 12});
    EXPECT_EQ(Screen().SelectedText(), "bcd\nfgh");
    manager.KeyDown(kKeyHome);
    EXPECT_EQ(CountStalePixels(), 0);
}

}  // namespace
}  // namespace ZTools::test
