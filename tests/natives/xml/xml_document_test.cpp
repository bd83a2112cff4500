#include <gtest/gtest.h>

#include "natives/library.h"
#include "natives/xml/document.h"
#include "tests/runner/script_host.h"

namespace ZTools {
namespace {

std::string Written(const ZMLDocument& document) {
    ZString text;
    document.Write(text);
    return text.Str();
}

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

TEST(XmlDocument, ReadsAndWritesAndKeepsWhatWasCompleteBeforeAnError) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {" \r\n", 0, ""},
        {"<a x='1' y = \"\"><b>hi</b><c/></A>", 0, "<a x=\"1\" y=\"\">\n  <b>hi</b>\n  <c/>\n</a>\n"},
        {"<?xml v='&lt;'?>< a/ ><b><!-- c --></b > ", 0, "<?xml v='&lt;'?>\n<a/>\n<b>\n  <!-- c -->\n</b>\n"},
        {"<a>  x  <b/> y <c/><d/></a>", 0, "<a>x<b/>y<c/>\n  <d/>\n</a>\n"},
        {"<a><b><c/>t</b></a>", 0, "<a>\n  <b>\n    <c/>t  </b>\n</a>\n"},
        {"<a x-y='\"' x-y=\"'\">&lt;&amp;gt;&nbsp;</a>", 0,
         "<a x-y=\"&quot;\" x-y=\"&apos;\">&lt;&amp;gt;&amp;nbsp;</a>\n"},
        {"<a></a><b/>", -1030, "<a/>\n"},
        {"<a/>text", -1030, "<a/>\n"},
        {"<!-- a > b -->", -1030, "<!-- a >\n"},
        {"<a><!-- a > b --></a>", -1030, ""},
        {"<my-tag/>", -1030, ""},
        {"<a></ a>", -1030, ""},
        {"<a x=1/>", -1030, ""},
        {"<a x='1/>", -1030, ""},
        {"<a><b></a>", -1031, ""},
        {"</document>", -1031, ""},
        {"<z/><a><b></b>", -1032, "<z/>\n"},
    };
    ZMLDocument document;
    for (const auto& [text, code, written] : cases) {
        EXPECT_EQ(document.Parse(text), code) << text;
        EXPECT_EQ(Written(document), written) << text;
    }
}

TEST(XmlDocument, RefusesEveryTruncationOfAnElement) {
    const std::string text = "<a x = '1'><!c>t<b y=\"2\"/></a >";
    for (size_t length = 1; length < text.size(); ++length) {
        EXPECT_NE(ZMLDocument().Parse(text.substr(0, length)), 0) << length;
    }
}

TEST(XmlDocument, LimitsItsDepth) {
    ZMLDocument document;
    EXPECT_EQ(document.Parse(Nested(100000)), -1030);
    EXPECT_THROW(document.FindNode(std::string(100000, '/'), true), ZError);
    ASSERT_EQ(document.Parse(Nested(kXmlMaxDepth)), 0);
    EXPECT_EQ(document.Parse(Written(document)), 0);
}

TEST(XmlDocument, FindsElementsByPath) {
    ZMLDocument document;
    document.Parse("<A>b<b n='1'/><B n='2'/></A>");
    for (const char* path : {"a/b", "/A/B", "a/b/"}) EXPECT_EQ(document.GetAttribute(path, "N"), "1") << path;
    for (const char* path : {"", "/", "b", "a//b", "document"})
        EXPECT_EQ(document.FindNode(path, false), nullptr) << path;
    EXPECT_THROW(document.GetAttribute("a", "n"), ZError);
    EXPECT_EQ(document.SetNodeText("/", "text"), -1);
}

TEST(XmlDocument, HandlesKeepTheirTreeAndReportWhatIsMissing) {
    ZMLDocument document;
    document.Parse("<a><b>old</b></a>");
    ZMLNodeHandle handle = document.GetHandle("a");
    document.Parse("<a>new</a>");
    EXPECT_EQ(handle.GetInnerText(), "<b>old</b>");

    EXPECT_EQ(CatchError([&] { document.GetHandle("x").Node(); }), -2);
    EXPECT_EQ(CatchError([&] { handle.HandleAtChild(); }), -2);
    EXPECT_EQ(handle.OpenAttributeCursor(), 0);
    EXPECT_EQ(CatchError([&] { handle.Attributes().Current(); }), -13);
    handle.AddAttribute("n", "1");
    EXPECT_EQ(handle.Attributes().Current().value, "1");
}

TEST(XmlDocument, EnumerateStopsAndFailsWithTheCodeThatItsCallbackThrows) {
    test::ScriptHost host("", natives::RegisterLibrary);
    host.ImportHost();
    const char* const script = R"(
        import XmlDocument;
        class Refusal : exception {
            method Refusal() {}
            method int getError() { return 5; }
            method string getMessage() { return "refused"; }
        }
        function Refuse(XmlNode node, var args) { Print(node.Name); throw new Refusal(); }
        function main() {
            XmlDocument doc = new XmlDocument("<a><b/><c/></a>");
            doc.Enumerate("a", Refuse, null);
        })";
    ASSERT_EQ(host.Load(script), 0);
    const ZILHandleRef function(host.state(), ZILGetFunction(host.state(), "main"));
    EXPECT_EQ(NTLHandleToError(host.state(), ZILCall(host.state(), function.Get()).Get()), 5);
    EXPECT_EQ(host.TakeOutput(), "b\n");
}

}  // namespace
}  // namespace ZTools
