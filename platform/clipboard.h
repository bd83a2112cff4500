// The desktop's clipboard, as UTF-8 text. Other programs can paste what was put there while this one takes messages.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Empty when the clipboard holds no text or there is no display.
std::string ClipboardText();

// The markup of what was copied from a page or a document, in UTF-8, as a whole document after a header of byte
// offsets into the text: "Version:0.9", then "StartHTML:", "EndHTML:", "StartFragment:" and "EndFragment:", each with
// ten digits, on lines of their own ending in CR LF. The fragment is what was copied; comments mark it too. Empty when
// there is none, or no X display.
std::string ClipboardHtml();

// False when there is no display or it refuses.
bool SetClipboardText(std::string_view text);

}  // namespace platform
