#include <gtest/gtest.h>

#include <map>

#include "platform/clipboard.h"
#include "tests/support/virtual_desktop.h"

namespace platform {
namespace {

struct Framed {
    std::map<std::string, size_t> offsets;
    std::string html;      // from StartHTML to EndHTML
    std::string fragment;  // from StartFragment to EndFragment
};

// Reads the header as a program that takes the format would, checking its form on the way.
Framed Read(const std::string& text) {
    Framed framed;
    size_t line = 0;
    EXPECT_TRUE(text.starts_with("Version:0.9\r\n")) << text;
    for (const char* name : {"Version", "StartHTML", "EndHTML", "StartFragment", "EndFragment"}) {
        const size_t colon = text.find(':', line);
        const size_t end = text.find("\r\n", line);
        EXPECT_EQ(text.substr(line, colon - line), name);
        if (name != std::string("Version")) {
            EXPECT_EQ(end - colon - 1, 10u);
            framed.offsets[name] = std::stoul(text.substr(colon + 1, end - colon - 1));
        }
        line = end + 2;
    }
    EXPECT_EQ(framed.offsets["StartHTML"], line);
    EXPECT_EQ(framed.offsets["EndHTML"], text.size());
    framed.html = text.substr(line);
    const size_t start = framed.offsets["StartFragment"];
    framed.fragment = text.substr(start, framed.offsets["EndFragment"] - start);
    return framed;
}

TEST(ClipboardHtml, PutsTheHeaderOfTheFormatAroundWhatWasCopied) {
    test::VirtualDesktop desktop;
    EXPECT_EQ(ClipboardHtml(), "");
    const struct {
        std::string copied;
        std::string html;
        std::string fragment;
    } cases[] = {
        {"<b>caf\xC3\xA9</b>",
         "<html><body>\r\n<!--StartFragment--><b>caf\xC3\xA9</b><!--EndFragment-->\r\n</body>\r\n</html>",
         "<b>caf\xC3\xA9</b>"},
        {"<html><head><title>t</title></head><BODY class=\"x\"><p>one</p>\n</BODY></html>",
         "<html><head><title>t</title></head><BODY "
         "class=\"x\"><!--StartFragment--><p>one</p>\n<!--EndFragment--></BODY>"
         "</html>",
         "<p>one</p>\n"},
        {"<html><body><ul><!--StartFragment--><li>two</li><!--EndFragment--></ul></body></html>",
         "<html><body><ul><!--StartFragment--><li>two</li><!--EndFragment--></ul></body></html>", "<li>two</li>"},
    };
    for (const auto& row : cases) {
        desktop.SetClipboard(row.copied, "text/html");
        const Framed framed = Read(ClipboardHtml());
        EXPECT_EQ(framed.html, row.html);
        EXPECT_EQ(framed.fragment, row.fragment);
    }

    // Taken in pieces.
    desktop.SetClipboard(std::string(3'000'000, 'x'), "text/html");
    EXPECT_EQ(Read(ClipboardHtml()).fragment, std::string(3'000'000, 'x'));
}

}  // namespace
}  // namespace platform
