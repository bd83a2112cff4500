// The terminal of the calculator's window: printed text with its escape commands, and the user's keys, typing, clicks,
// drags, pastes and resizes. The input is text to print; a NUL byte introduces an action, given by the bytes after it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/document.h"
#include "gui/events/pane_events.h"
#include "platform/clipboard.h"

namespace {

using namespace ZTools;
using platform::Key;

// A cursor over the fuzz input: what is read is cut from the front of the view, so no byte serves
// twice.
class Input {
public:
    explicit Input(std::string_view bytes) : bytes_(bytes) {}

    bool Empty() const { return bytes_.empty(); }
    uint8_t Byte() {
        // Past the end every read gives 0, so an action cut short still runs, with zeros for its
        // missing operands.
        if (bytes_.empty()) return 0;
        const auto byte = static_cast<uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return byte;
    }
    // Up to the next NUL, which is left for the next action.
    std::string_view Text() {
        // Without a NUL, find answers npos and the text is all that remains.
        const std::string_view text = bytes_.substr(0, bytes_.find('\0'));
        bytes_.remove_prefix(text.size());
        return text;
    }

private:
    std::string_view bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With -1 libFuzzer leaves the input out of its corpus.
    if (size > (16 << 10)) return -1;
    fuzz::Document document;
    if (!document.Open("<zml><parameters><string name='input'/><float name='switch'/></parameters><surfaces>"
                       "<surface name='0'><views><colorbox><terminalcontrol name='t' pos='20,10' "
                       "flags='wantall,candoall' parameter='parameters.input,parameters.switch' cols='10' rows='4' "
                       "maxrows='6'/></colorbox></views></surface></surfaces></zml>")) {
        // The document is fixed, so a failure here cannot come from the input.
        __builtin_trap();
    }
    auto* terminal = dynamic_cast<ZTerminalControl*>(document.manager.FindView("t"));
    if (!terminal) __builtin_trap();
    document.manager.SetFocus(terminal);
    const platform::Window window = document.Window();
    platform::HeadlessDesktop& desktop = document.desktop;

    Input input(std::string_view(reinterpret_cast<const char*>(data), size));
    while (!input.Empty()) {
        // The loop has checked that bytes remain, so an empty text means that the next byte is a
        // NUL. The read below therefore takes exactly that byte.
        if (const std::string_view text = input.Text(); !text.empty()) {
            Deliver<PaneSetText>(*terminal, std::string(text));
            desktop.Tick();
            continue;
        }
        input.Byte();  // the NUL
        // Braces evaluate from left to right: x comes first, from 0 to 119, then y, from 0 to 89.
        const auto point = [&] { return platform::Point{input.Byte() % 120, input.Byte() % 90}; };
        switch (input.Byte() % 6) {
            case 0: {
                const Key key{input.Byte()};
                desktop.PressKey(window, key, input.Byte() << 3);
                break;
            }
            case 1: {
                const char32_t typed = input.Byte() | input.Byte() << 8;
                desktop.Type(window, std::u32string(1, typed));
                break;
            }
            // The remainder is taken before the shift, so the last argument is 1, 2 or 4.
            case 2: desktop.Click(window, point(), 1u << input.Byte() % 3); break;
            case 3: {
                const platform::Point from = point(), to = point();
                desktop.PressButton(window, from);
                desktop.MovePointer(window, to);
                desktop.ReleaseButton(window, to);
                break;
            }
            case 4:
                // One byte is dropped, whatever it is, and the text after it is pasted: the bytes
                // 0, 4, 0, 'a', 'b' paste "ab". The clipboard has to be set before the key is
                // pressed.
                input.Byte();
                platform::SetClipboardText(std::string(input.Text()));
                desktop.PressKey(window, Key{'V'}, platform::kLeftControlKey);
                break;
            // Both sides range from 0 to 255, so empty sizes occur too.
            case 5: desktop.Resize(window, {input.Byte(), input.Byte()}); break;
        }
        desktop.Tick();
    }
    return 0;
}
