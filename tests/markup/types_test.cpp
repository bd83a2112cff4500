/*
 * Checks how a type is declared, registered and then enforced on elements. The declaration text
 * gives interface, type name, properties and permitted children; the first tests parse it alone,
 * the others register types or groups with the host and parse elements against them.
 */
#include "tests/markup/host_fixture.h"

namespace ZTools {
namespace {

using MarkupTypes = HostFixture;

TEST(TypeDeclaration, FollowsTheGrammar) {
    // A broken form gives -1030, a well-formed text with an unusable name -1046. The child list
    // may be left out after a property, but "i::t" with neither is incomplete.
    const std::pair<const char*, int> cases[] = {
        {" interface_a :: b () ", 0},
        {"i::t x", 0},
        {"i::t x?()", 0},
        {"i::t(a*b +c?d)", 0},
        {"", -1030},
        {"i::t", -1030},
        {"i:t ()", -1030},
        {"i:: ()", -1030},
        {"i::t x='' ()", -1030},
        {"i::t x='1", -1030},
        {"i::t x=?", -1030},
        {"i::t ( a", -1030},
        {"i::t () x", -1030},
        {"i::t ( * )", -1030},
        {"i-j::t ()", -1046},
        {"i::t name?", -1046},
        {"i::t (a, b)", -1046},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(ZMLType().ParseDeclaration(text, nullptr), code) << text;
}

TEST(TypeDeclaration, ListsPropertiesInOrderAndInLowerCase) {
    ZMLType type;
    ASSERT_EQ(type.ParseDeclaration("I::T Size? mode='A b'? fixed=1 needed ()", nullptr), 0);
    std::string list;
    // Writes the properties as name, =value and ? for optional. The list begins with a name
    // property that the declaration did not mention, which is why "i::t name?" is refused above.
    // Values are lowered as well: 'A b' becomes "a b".
    for (const ZMLProperty& property : type.properties) {
        list += property.name.Str() + (property.has_value ? "=" + property.value.Str() : "") +
                (property.optional ? "?;" : ";");
    }
    EXPECT_EQ(list, "name?;size?;mode=a b?;fixed=1;needed;");
}

// An element must supply id, while fixed already has its value and may not be given again.
constexpr char kStrict[] = "interface_strict::strict id fixed=1 ()";

TEST_F(MarkupTypes, RequiredPropertiesAreGivenExactlyOnce) {
    ASSERT_EQ(host_.RegisterType(NewRecorder<kStrict>), 0);
    EXPECT_EQ(Parse("<strict/>"), -1035);
    EXPECT_EQ(Parse("<strict id='1' id='2'/>"), -1049);
    EXPECT_EQ(Parse("<strict id='1' fixed='2'/>"), -1049);
    EXPECT_EQ(Parse("<strict id='1'/>"), 0);

    // An optional property takes the last of its values.
    EXPECT_EQ(Parse("<box size='1' size='2'/>"), 0);
    EXPECT_EQ(Property("box", "size"), "2");
}

TEST_F(MarkupTypes, ChildrenAreCheckedAgainstTheList) {
    const std::tuple<const char*, const char*, int> cases[] = {
        {"dot", "<dot/>", 0},
        {"dot", "", -1057},
        {"dot", "<dot/><dot/>", -1058},
        {"dot", "<box/>", -1039},
        {"dot?", "", 0},
        {"dot?", "<dot/><dot/>", -1058},
        {"dot+", "", -1057},
        {"dot+ box*", "<dot/><box/><dot/><box/>", 0},
        {"interface_shape", "<box/>", 0},
        {"interface_shape?", "<box/><dot/>", -1058},
        {"...", "<box/><dot/>", 0},
        {"... dot*", "<box/>", -1039},
    };
    int number = 0;
    for (const auto& [types, children, code] : cases) {
        // A new group for each case, since a type name cannot be defined twice.
        const std::string group = "g" + std::to_string(number++);
        // An interface name takes any type of that interface, and its limit counts them together:
        // one box and one dot are too many for "interface_shape?". "..." accepts everything when
        // alone, but not with another item after it.
        ASSERT_EQ(Parse("<definegroup name='" + group + "' types='" + types + "'/>"), 0);
        EXPECT_EQ(Parse("<" + group + ">" + children + "</" + group + ">"), code) << types << " with " << children;
    }
    EXPECT_EQ(Parse("<dot><dot/></dot>"), -1039);
}

// Interfaces and types share one set of names, because a child list may name either; so neither
// may take a name the other uses.
constexpr char kNamedLikeAnInterface[] = "i::interface_shape ()";
constexpr char kInterfaceLikeAType[] = "box::t ()";
constexpr char kMalformed[] = "i::t";

TEST_F(MarkupTypes, RegistrationReportsItsFailures) {
    EXPECT_EQ(host_.RegisterType(NewRecorder<kBox>), -1026);
    EXPECT_EQ(boxes_.at(0).title, "ZMLScriptHost Type Registration Error");
    EXPECT_EQ(boxes_.at(0).text, "\nZML Script Error 'Type identifier already registered' [-1026]\n\n");

    EXPECT_EQ(host_.RegisterType(NewRecorder<kNamedLikeAnInterface>), -1046);
    EXPECT_EQ(host_.RegisterType(NewRecorder<kInterfaceLikeAType>), -1046);
    EXPECT_EQ(host_.RegisterType(NewRecorder<kMalformed>), -1030);
    EXPECT_EQ(host_.RegisterType(NewRecorder<nullptr>), -2);
    EXPECT_EQ(host_.RegisterType(nullptr), -2);
    EXPECT_EQ(host_.RegisterTagHandler(nullptr), -2);
    // Six failed RegisterType calls make six boxes; RegisterTagHandler returns its code without
    // one.
    EXPECT_EQ(boxes_.size(), 6u);
    EXPECT_EQ(boxes_.back().text, "\nZML Script Error 'Null-pointer' [-2]\n\n");
    EXPECT_STREQ(host_.GetErrorString(ZError(-20)), "UNDEFINED ERROR CODE");
}

}  // namespace
}  // namespace ZTools
