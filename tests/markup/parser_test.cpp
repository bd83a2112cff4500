/*
 * Feeds short texts to the parser and checks the returned code, the place shown in the message
 * box, and what stays declared. The later tests cover the limits that make hostile or endless
 * input end with an error: the depth of tags, and the number of references that expansion adds.
 * The host lives through a whole test, so earlier texts leave their declarations behind.
 */
#include "markup/limits.h"
#include "tests/markup/host_fixture.h"

namespace ZTools {
namespace {

using testing::HasSubstr;
using MarkupParser = HostFixture;

TEST_F(MarkupParser, AnswersTheCodeOfWhatIsWrongAndShowsOneBox) {
    // Parsing ends with the root's end tag, so the malformed rest in the second case does no harm.
    // A wrong end tag for the root counts as a missing root, unlike a mismatch further inside.
    const std::pair<const char*, int> cases[] = {
        {"<ZML></Zml>", 0},
        {"<?xml version='1.0'?> <!-- <a> --> < zml > <!----> </ zml > <malformed", 0},
        {"<zml>< BOX size = \"1\" / ><dot></DOT ></zml>", 0},
        {"", -1041},
        {"no tags", -1041},
        {"<xml></xml>", -1041},
        {"<zml></box>", -1041},
        {"<zml>", -1032},
        {"<zml><box>", -1032},
        {"<zml><box></dot></zml>", -1031},
        {"<zml><ball/></zml>", -1025},
        {"<zml><size>1</size></zml>", -1025},
        {"<zml><box colour='red'/></zml>", -1029},
        {"<zml a='1'></zml>", -1030},
        {"<zml></zml", -1030},
        {"<zml>words</zml>", -1030},
        {"<zml><!--></zml>", -1030},
        {"<zml><box size=''/></zml>", -1030},
        {"<zml><box size=1/></zml>", -1030},
        {"<zml><box size='1/></zml>", -1030},
        {"<zml><box size/></zml>", -1030},
        {"<zml><box></ box></zml>", -1030},
        {"<zml><box><size a='1'>1</size></box></zml>", -1030},
        {"<zml><box><size>1</text></box></zml>", -1030},
        {"<zml><box><size><dot/></size></box></zml>", -1030},
        {"<zml><box><size><!-- 1</size></box></zml>", -1030},
    };
    for (const auto& [text, code] : cases) {
        boxes_.clear();
        EXPECT_EQ(host_.ParseText(text), code) << text;
        EXPECT_EQ(boxes_.size(), code == 0 ? 0u : 1u) << text;
    }
}

TEST_F(MarkupParser, RefusesEveryTruncationOfADocument) {
    const std::string text =
        "<?xml?><zml><var name='v' value=\"1\"/><!-- c --><box size='$(v)'><text>a <!--b--> c</text><dot/></box></zml>";
    // Longer prefixes already leave v and box declared, so the complete text at the end also
    // relies on declaring them again being accepted.
    for (size_t length = 0; length < text.size(); ++length) {
        EXPECT_NE(host_.ParseText(text.substr(0, length).c_str()), 0) << length;
    }
    EXPECT_EQ(host_.ParseText(text.c_str()), 0);
}

TEST_F(MarkupParser, ReportsFileLineAndColumn) {
    host_.ParseText("x");
    EXPECT_EQ(boxes_.at(0).title, "ZMLScriptHost Script Parsing Error");
    EXPECT_EQ(
        boxes_.at(0).text,
        "An error was detected while parsing the script:\n\nFile:\t(anonymous text stream)\nLine:\t1\nColumn:\t1\n"
        "Error:\tZML Script must start / end with ZML tag");

    const std::pair<const char*, const char*> cases[] = {
        {"<zml>\nx", "Line:\t2\nColumn:\t1\n"},
        {"<zml>\r\n\n\r\r\r  x", "Line:\t5\nColumn:\t3\n"},
        {"<zml>\n<box>\n</dot>", "Line:\t3\nColumn:\t7\n"},
    };
    for (const auto& [text, place] : cases) {
        host_.ParseText(text);
        EXPECT_THAT(boxes_.back().text, HasSubstr(place));
    }
}

TEST_F(MarkupParser, JoinsTheWordsOfAPropertyElementAndKeepsItsComments) {
    // Words are joined by single blanks, but a comment is added as it stands, line break included.
    // The text is therefore if, the comment with its leading blank, then a blank and the decoded
    // rest.
    ASSERT_EQ(Parse("<box size='1'><SIZE>\n one\n  two\tthree\n</size ><text>if<!-- (a < b)\n-->&lt;x</text></box>"),
              0);
    EXPECT_EQ(Property("box", "size"), "one two three");
    EXPECT_EQ(Property("box", "text"), "if (a < b)\n <x");
}

TEST_F(MarkupParser, KeepsWhatWasDeclaredBeforeAFailure) {
    // The fault lies inside b, so b is dropped along with its valid dot, while a was complete.
    EXPECT_EQ(Parse("<box name='a'/><box name='b'><dot/><ball/></box>"), -1025);
    EXPECT_TRUE(host_.IsDefined("a"));
    EXPECT_FALSE(host_.IsDefined("b"));
}

TEST_F(MarkupParser, LimitsTheNestingOfTagsAlsoAcrossImports) {
    const auto nested = [](int depth, const std::string& core = "") {
        return Repeated("<box>", depth) + core + Repeated("</box>", depth);
    };
    // Such a depth has to end with an error code and not with an exhausted stack.
    EXPECT_EQ(Parse(nested(100000)), -1037);
    ASSERT_EQ(Parse(nested(kZMLMaxTagDepth)), 0);
    EXPECT_EQ(host_.CreateBranch("box"), 0);

    // The file alone is exactly as deep as allowed. The one box around the import makes it too
    // deep, so the count has to carry over into the imported file.
    const std::string file = folder_.Write("deep.zml", "<zml>" + nested(kZMLMaxTagDepth) + "</zml>");
    boxes_.clear();
    EXPECT_EQ(Parse(nested(1, "<import file='" + file + "'/>")), -1056);
    EXPECT_THAT(boxes_.at(0).text, HasSubstr("Too many nested tags"));
}

TEST_F(MarkupParser, ExpandsVariablesAndThenEntities) {
    ASSERT_EQ(Parse("<var name='W' value='10'/><var name='a10' value='inner'/><var name='a1010' value='twice'/>"), 0);
    // Inner references go first: a$(w)$(w) becomes a1010, whose value is twice. An unclosed
    // reference stays as text, and entities are decoded once, so an escaped ampersand does not
    // start a new entity.
    const std::pair<const char*, const char*> cases[] = {
        {"$(W)px", "10px"},
        {"$(w),$(w)", "10,10"},
        {"$(a$(w))", "inner"},
        {"$(a$(w)$(w))", "twice"},
        {"$(w) $(w &amp;", "10 $(w &"},
        {"&lt;&gt;&quot;&apos;&amp;lt;&nbsp;", "<>\"'&lt;&nbsp;"},
    };
    for (const auto& [text, expanded] : cases) {
        ZString value = text;
        EXPECT_EQ(host_.ExpandValue(value), 0) << text;
        EXPECT_EQ(value, expanded);
    }
    EXPECT_EQ(Parse("<box size='$(missing)'/>"), -1043);

    // References written in the text itself do not count towards the limit, so twice that number
    // passes.
    ZString many = Repeated("$(w)", 2 * kZMLMaxAddedReferences);
    EXPECT_EQ(host_.ExpandValue(many), 0);
}

TEST_F(MarkupParser, EndsExpansionsThatWouldNeverEnd) {
    // Only a variable that is set again keeps its references.
    const auto define = [this](const char* name, const char* value) {
        host_.SetVariable(name, "", false);
        host_.SetVariable(name, value, false);
    };
    // a and b lead to each other in a circle, double grows in width with each round, and deeper
    // grows in depth.
    define("a", "$(b)");
    define("b", "$(a)");
    define("double", "$(double)$(double)");
    define("deeper", "$($(deeper))");
    for (const std::string& text : {std::string("$(a)"), std::string("$(double)"), std::string("$(deeper)"),
                                    std::string("$($(a))"), Repeated("$(", 100000) + ")"}) {
        ZString value = text;
        EXPECT_EQ(host_.ExpandValue(value), -1042) << text.substr(0, 20);
    }
    // Doubling one character 64 times would need 2 to the power of 64 of them, so the parse has to
    // give up here as well.
    EXPECT_EQ(Parse("<var name='v' value='x'/>" + Repeated("<var name='v' value='$(v)$(v)'/>", 64)), -1042);
}

}  // namespace
}  // namespace ZTools
