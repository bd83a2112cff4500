/*
 * Builds parameters, lists, ghosts and scalers from markup and checks their values, texts, indices
 * and notifications. Build puts the elements into a fresh group and points the variable here at
 * it, so Find and the references inside the markup lead to the group built last. The fixture
 * registers a default listener and a default index provider, which the elements pick up without
 * naming them. A parameter holds a position from 0 to 1; its range, steps and scaler turn that
 * into a value, and its format or string map turns the value into text.
 */
#include <cmath>
#include <functional>

#include "markup/parameters/ghost_parameter.h"
#include "markup/parameters/parameter_list.h"
#include "markup/parameters/parameter_types.h"
#include "markup/parameters/string_list_parameter.h"
#include "markup/parameters/vst_parameter.h"
#include "tests/markup/host_fixture.h"

namespace ZTools {
namespace {

// Notes the name of the parameter before it runs the reaction, because the reaction may destroy
// that parameter. An event of another kind would throw from the cast.
struct Listener : ZMLObject {
    int HandleEvent(ZEvent* event) override {
        heard.push_back(dynamic_cast<EvtParameterChanged&>(*event).parameter->GetName());
        if (reaction) reaction();
        return 0;
    }

    std::vector<std::string> heard;
    std::function<void()> reaction;
};

class Parameters : public HostFixture {
protected:
    Parameters() {
        EXPECT_EQ(RegisterParameterTypes(host_), 0);
        host_.RegisterExternalObject(kListenerInterface, kDefaultParameterListener, &listener_);
        host_.RegisterExternalObject(kIndexProviderInterface, kDefaultIndexProvider, &provider_);
    }

    // Declares and creates the elements in a group of their own, which is $(here) to them.
    int Build(const std::string& elements) {
        // A new group for each call lets element names recur within a test: the first float is
        // g0.float, the next g1.float. The variable has to be set before the parse, as the
        // elements may refer to it.
        const std::string group = "g" + std::to_string(groups_++);
        host_.SetVariable("here", group.c_str(), false);
        ZML_TRY(Parse("<zmlgroup name='" + group + "'>" + elements + "</zmlgroup>"));
        return host_.CreateBranch(group.c_str());
    }
    template <typename Class = ZParameter>
    Class& Find(const std::string& name, const char* interface_name = kParameterInterface) {
        // The path must lead to an object with that interface in the latest group, since the
        // pointer is dereferenced at once.
        return *Get<Class>(interface_name, ("$(here)." + name).c_str());
    }
    ZParameterList& FindList(const std::string& name) { return Find<ZParameterList>(name, kParameterListInterface); }

    // A float parameter with those attributes behind the scaler.
    ZParameter& Scaled(const std::string& scaler, const std::string& attributes) {
        // The scaler text may carry attributes: expscaler curve='2' becomes a tag with that curve
        // and the name s. It stands before the float that refers to it.
        EXPECT_EQ(Build("<" + scaler + " name='s'/><float scaler='$(here).s' " + attributes + "/>"), 0);
        return Find("float");
    }

    static std::string Text(const ZParameter& parameter) {
        ZString text;
        parameter.GetStringValue(text);
        return text.Str();
    }

    Listener listener_;
    ZUniqueIndexProvider provider_;
    int groups_ = 0;
};

TEST_F(Parameters, RefuseBadProperties) {
    EXPECT_EQ(Build("<vstparam chunkid='a'/>"), -1027);
    // The failure above comes from the missing default listener, which vstparam looks up under a
    // name of its own. With it registered, the cases below fail for their own reasons.
    host_.RegisterExternalObject(kListenerInterface, "defaultvstparameterlistener", &listener_);
    // Several cases sit just beyond a limit: nine characters of chunkid where eight pass, and 128
    // or -1 where midicontrol ends at 127 and 0. An index may not recur in the same list or in one
    // nested in it. In the last case the float takes the highest int, which leaves no following
    // index for the string.
    const std::pair<const char*, int> cases[] = {
        {"<float range='1'/>", -1038},
        {"<float scaler='nothing'/>", -1027},
        {"<dot/><float scaler='$(here).dot'/>", -1047},
        {"<vstparam/>", -1035},
        {"<vstparam chunkid='abcdefghi'/>", -1038},
        {"<vstparam chunkid='a' midicontrol='128'/>", -1038},
        {"<vstparam chunkid='a' midicontrol='-1'/>", -1038},
        {"<vstparam chunkid='a' flags='loud'/>", -1038},
        {"<float/><ghostparam linkto='$(here).float' mode='3'/>", -1038},
        {"<ghostparam linkto='$(here).ghostparam'/>", -1033},
        {"<expscaler curve='0'/>", -1038},
        {"<stringmap strings='=5'/>", -1030},
        {"<stringmap strings='a=>5'/>", -1030},
        {"<stringmap strings='a= x'/>", -1030},
        {"<parameters><float index='3'/><string index='3'/></parameters>", -1040},
        {"<parameters><parameters><float index='3'/></parameters><float index='3'/></parameters>", -1040},
        {"<vstparameters/>", -1057},
        {"<vstparameters><float/></vstparameters>", -1039},
        {"<parameters><float index='2147483647'/><string/></parameters>", -1040},
    };
    for (const auto& [elements, code] : cases) EXPECT_EQ(Build(elements), code) << elements;
}

TEST_F(Parameters, AFloatKeepsToItsRangeAndSteps) {
    // Five steps over 0 to 10 lie 2.5 apart, so 3 goes to 2.5 and the position 0.6 to 0.5. The
    // value takes effect within the range and steps although it is written before them.
    ASSERT_EQ(Build("<float value='3' steps='5' range='0,10' displayname='Gain' unit=' dB' format='%.1f'/>"
                    "<float name='flat' range='2,2' steps='1.5' value='7'/>"),
              0);
    ZParameter& gain = Find("float");
    EXPECT_EQ(Text(gain) + gain.GetUnitString(), "2.5 dB");
    EXPECT_STREQ(gain.GetDisplayName(), "Gain");
    gain.SetNormalized(0.6f);
    EXPECT_EQ(gain.GetNormalized(), 0.5f);
    gain.SetFloatValue(15);
    EXPECT_EQ(gain.GetFloatValue(), 10);
    // NAN compares false with both ends of a range, so a plain clamp could let it through; it has
    // to end at the low end instead.
    gain.SetFloatValue(NAN);
    EXPECT_EQ(gain.GetFloatValue(), 0);

    // A range without width must not lead to a division by zero: the position is 0, and the value
    // 7 is held at 2. The fractional step count is dropped to 0.
    EXPECT_EQ(Find("flat").GetDiscreteSteps(), 0);
    EXPECT_EQ(Find("flat").GetNormalized(), 0);
    EXPECT_EQ(Text(Find("flat")), "2.000000");
}

TEST_F(Parameters, AStringKeepsAnyTextAndClampsNumbers) {
    // The range runs downwards, so 3 lies at (3 - 4) / (0 - 4) = 0.25. Text that was set stays as
    // typed, whereas a number is clamped and written with the format: 7 becomes 4.0.
    ASSERT_EQ(Build("<string format='%.1f' range='4,0' value='3 apples'/>"), 0);
    ZParameter& text = Find("string");
    EXPECT_EQ(Text(text), "3 apples");
    EXPECT_EQ(text.GetNormalized(), 0.25f);
    text.SetFloatValue(7);
    EXPECT_EQ(Text(text), "4.0");
    text.SetNormalized(0.75f);
    EXPECT_EQ(Text(text), "1.0");
}

TEST_F(Parameters, ADisplayFormatIsCheckedBeforeUse) {
    ASSERT_EQ(Build("<expscaler/><stringmap/><float/><string/><float name='exp' scaler='$(here).expscaler'/>"
                    "<float name='map' scaler='$(here).stringmap'/><ghostparam linkto='$(here).float'/>"),
              0);
    // A format may use one floating-point conversion for the one number there is. The others fall
    // back to six decimals, because printf would read a pointer for %s, write through one for %n,
    // or fetch arguments that were not passed for %f%f, %*f and %2$f. A lone percent sign at the
    // end is shown as it stands.
    const std::pair<const char*, const char*> cases[] = {
        {"<%+6.2lf%%>", "< +0.50%>"}, {"%g%", "0.5%"},     {"plain 100%%", "plain 100%"}, {"", ""},
        {"%s", "0.500000"},           {"%n", "0.500000"},  {"%f%f", "0.500000"},          {"%d", "0.500000"},
        {"%*f", "0.500000"},          {"%Lf", "0.500000"}, {"%2$f", "0.500000"},          {"%.999999999f", "0.500000"},
    };
    // The ghost is linked to the float, whose format has been changed by the time its turn comes,
    // yet it shows its own.
    for (const char* name : {"float", "string", "exp", "map", "ghostparam"}) {
        for (const auto& [format, text] : cases) {
            Find(name).SetDisplayFormat(format);
            Find(name).SetFloatValue(0.5f);
            EXPECT_EQ(Text(Find(name)), text) << name << " with " << format;
        }
    }
}

TEST_F(Parameters, AStringListSelectsByNumberAndRenamesByText) {
    // The empty entry is dropped, which leaves three. Fractions are cut off, so 1.9 selects mid,
    // and a number beyond the range of int still has to end at the last entry.
    ASSERT_EQ(Build("<stringlist value='low;mid;;high'/>"), 0);
    auto& list = Find<ZStringListParameter>("stringlist");
    for (const auto& [value, text] : {std::pair(5.0f, "high"), {-2.0f, "low"}, {1.9f, "mid"}, {1e30f, "high"}}) {
        list.SetFloatValue(value);
        EXPECT_EQ(Text(list), text);
    }
    // Three entries have the positions 0, 0.5 and 1; 0.99 * 2 is cut to 1, which is 0.5.
    list.SetNormalized(0.99f);
    EXPECT_EQ(list.GetNormalized(), 0.5f);
    // Text renames the selected entry and does not search for one: entry 0 is called low already,
    // but the selection stays at 1.
    list.SetStringValue("low");
    EXPECT_EQ(list.GetFloatValue(), 1);
    EXPECT_STREQ(list.GetStringList().CStrAt(1), "low");

    // A position such as index / (count - 1) is rounded as a float and can fall just short of its
    // entry. Cutting it off would then select the entry before, so each index has to survive the
    // way there and back.
    for (int count = 4; count < 64; ++count) {
        list.AddString("more");
        for (int index = 0; index < count; ++index) {
            list.SetFloatValue(static_cast<float>(index));
            list.SetNormalized(list.GetNormalized());
            ASSERT_EQ(list.GetFloatValue(), index) << "of " << count;
        }
    }
}

TEST_F(Parameters, AVstParameterHasItsExtras) {
    host_.RegisterExternalObject(kListenerInterface, "defaultvstparameterlistener", &listener_);
    ASSERT_EQ(Build("<vstparameters><vstparam chunkid='abcdefgh' range='0,8' value='2' midicontrol='127' "
                    "flags='default,global'/><vstparam name='plain' chunkid='p'/>"
                    "<vstparam name='off' chunkid='o' flags=' default,automatable=false '/></vstparameters>"),
              0);
    EXPECT_EQ(FindList("vstparameters").GetParameterCount(), 3);
    const auto& parameter = Find<ZVstParameter>("vstparameters.vstparam");
    EXPECT_STREQ(parameter.GetChunkId(), "abcdefgh");
    EXPECT_EQ(parameter.GetDefaultValue(), 2);
    EXPECT_EQ(parameter.GetMidiControl(), 127);
    // Without flags the result is 4, and automatable=false takes that away. The flag global adds
    // 1, hence 5. Blanks around the list do no harm.
    EXPECT_EQ(parameter.GetFlags(), 5);
    EXPECT_EQ(Find<ZVstParameter>("vstparameters.plain").GetFlags(), 4);
    EXPECT_EQ(Find<ZVstParameter>("vstparameters.off").GetFlags(), 0);
}

TEST_F(Parameters, AGhostMirrorsAsMuchAsItsModeSays) {
    // The float stands at the position 0.5. Mode 0 reads it through the ghost's own range and
    // format as 50 and 50%, mode 1 keeps the own range but shows the text of the float, and mode 2
    // takes both from the float.
    ASSERT_EQ(Build("<float value='0.5' format='%g' index='7'/>"
                    "<alias name='ghost' type='ghostparam' linkto='$(here).float' range='0,100' format='%g%%'/>"
                    "<ghost name='0'/><ghost name='1' mode='1'/><ghost name='2' mode='2'/>"),
              0);
    for (const auto& [name, value, text] : {std::tuple("0", 50.0f, "50%"), {"1", 50.0f, "0.5"}, {"2", 0.5f, "0.5"}}) {
        EXPECT_EQ(Find(name).GetFloatValue(), value);
        EXPECT_EQ(Text(Find(name)), text);
    }
    ZParameter& ghost = Find("0");
    // 25 in the ghost's range of 0 to 100 is the position 0.25, which is stored in the float.
    ghost.SetStringValue("25");
    EXPECT_EQ(Find("float").GetNormalized(), 0.25f);
    // The argument true asks through the link and gives the float's index 7; false asks the ghost
    // alone, which has none.
    EXPECT_EQ(std::pair(ghost.GetUserIndex(true), ghost.GetUserIndex(false)), std::pair(7, -1));
    EXPECT_EQ(std::pair(ghost.GetStorageCaps(true), ghost.GetStorageCaps(false)), std::pair(1, 0));

    Listener control;
    ASSERT_EQ(ghost.AddListener(&control), 0);
    ghost.NotifyListeners();
    // The listener joined through the ghost but hears the name of the float, as the float keeps
    // the listeners.
    EXPECT_THAT(control.heard, testing::ElementsAre("float"));
}

TEST_F(Parameters, AGhostWithoutALinkHasNoListenersAndNoPosition) {
    ASSERT_EQ(Build("<float/><string/>"), 0);
    ZGhostParameter ghost;
    Listener control;
    EXPECT_EQ(ghost.AddListener(&control), -1033);
    EXPECT_EQ(ghost.RemoveListener(&control), -1053);
    ghost.SetDirty(nullptr);
    EXPECT_FALSE(ghost.IsDirty());
    ghost.SetFloatValue(1);
    EXPECT_EQ(ghost.GetNormalizedRaw(), 0);
    EXPECT_EQ(ghost.GetStorageCaps(true), 0);

    ZParameter& linked = Find("float");
    // A ghost holds one link at a time: a second parameter is refused until the first is unlinked,
    // and only the linked one can be unlinked.
    EXPECT_EQ(ghost.LinkTo(nullptr), -1033);
    EXPECT_EQ(ghost.LinkTo(&linked), 0);
    EXPECT_EQ(ghost.LinkTo(&Find("string")), -1033);
    EXPECT_EQ(ghost.Unlink(&Find("string")), -1053);
    ghost.SetDirty(nullptr);
    EXPECT_TRUE(linked.IsDirty());
    EXPECT_EQ(ghost.Unlink(&linked), 0);
    EXPECT_EQ(ghost.Unlink(&linked), -1053);
}

TEST_F(Parameters, NotifyEveryListenerButTheSourceWhenDirty) {
    ASSERT_EQ(Build("<float/>"), 0);
    ZParameter& parameter = Find("float");
    Listener control;
    EXPECT_EQ(parameter.RemoveListener(&control), -1053);
    EXPECT_EQ(parameter.AddListener(nullptr), -1033);
    parameter.AddListener(&control);
    // Adding a listener twice counts once, as the first notification below shows.
    parameter.AddListener(&control);
    // Emptying both lists in the same step makes each result count only its own notification.
    const auto notify = [&] {
        parameter.NotifyListeners();
        return std::pair<int, int>(std::exchange(listener_.heard, {}).size(), std::exchange(control.heard, {}).size());
    };
    // A new parameter starts out dirty. A notification uses that up, and setting a value does not
    // bring it back; SetDirty does, and leaves out the listener given as its source.
    EXPECT_EQ(notify(), std::pair(1, 1));
    parameter.SetFloatValue(1);
    EXPECT_EQ(notify(), std::pair(0, 0));
    parameter.SetDirty(&control);
    EXPECT_EQ(notify(), std::pair(1, 0));
    parameter.SetDirty(nullptr);
    EXPECT_EQ(notify(), std::pair(1, 1));
    parameter.SetDirty(&control);
    parameter.ClearDirty();
    EXPECT_EQ(notify(), std::pair(0, 0));
    // ClearDirty has to forget the source as well, or control would be passed over here.
    parameter.SetDirty(nullptr);
    EXPECT_EQ(notify(), std::pair(1, 1));
}

TEST_F(Parameters, ListenersMayLeaveWhileTheyAreNotified) {
    ASSERT_EQ(Build("<float/>"), 0);
    ZParameter& parameter = Find("float");
    Listener removed;
    auto deleted = std::make_unique<Listener>();
    Listener last;
    for (Listener* listener : {&removed, deleted.get(), &last}) parameter.AddListener(listener);
    // The default listener was added first, so this runs while the other three are still waiting.
    // The loop has to skip the two that go and still reach last.
    listener_.reaction = [&] {
        parameter.RemoveListener(&listener_);
        parameter.RemoveListener(&removed);
        deleted.reset();
    };
    parameter.NotifyListeners();
    EXPECT_TRUE(removed.heard.empty());
    EXPECT_EQ(last.heard.size(), 1u);
    EXPECT_FALSE(parameter.HasListener(&listener_));
}

TEST_F(Parameters, AListenerMayDestroyTheBranchThatNotifiesIt) {
    ASSERT_EQ(Build("<parameters><float/><string/><parameters><float/></parameters></parameters>"), 0);
    Listener second;
    Find("parameters.float").AddListener(&second);
    // Runs inside NotifyAll, at the first listener of the first parameter. After it the lists and
    // parameters are gone, so the loops in progress must stop without touching them.
    listener_.reaction = [this] { host_.DestroyBranch("$(here)"); };
    FindList("parameters").NotifyAll();
    EXPECT_EQ(listener_.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(Parameters, ListsGiveIndicesAndReachIntoNestedLists) {
    // Only a, c and d state an index. The provider continues after the highest so far: a has 5, b
    // gets 6, e gets 7, and 8 is next. The 2 may occur twice because the two nested lists lie side
    // by side.
    ASSERT_EQ(Build("<parameters><float name='a' index='5'/><parameters><float name='b'/><float name='c' index='2'/>"
                    "</parameters><parameters name='sibling'><float name='d' index='2'/></parameters><float "
                    "name='e'/></parameters>"),
              0);
    ZParameterList& list = FindList("parameters");
    EXPECT_EQ(provider_.next_index, 8);
    // FindParameter searches nested lists too and gives the first match, c before d, while
    // HasIndex looks at the list's own parameters only.
    EXPECT_STREQ(list.FindParameter(6, false)->GetName(), "b");
    EXPECT_STREQ(list.FindParameter(2, false)->GetName(), "c");
    EXPECT_FALSE(list.HasIndex(6));
    EXPECT_TRUE(list.HasIndex(7));
    EXPECT_EQ(list.GetParameter(-1), nullptr);
    EXPECT_EQ(list.GetParameter(list.GetParameterCount()), nullptr);
    EXPECT_EQ(list.GetList(1), &FindList("parameters.sibling"));

    // The first round uses up the dirt from creation, so the second one shows what SetAllDirty
    // does. A list notifies its own parameters before those of its nested lists.
    list.NotifyAll();
    listener_.heard.clear();
    list.SetAllDirty();
    list.NotifyAll();
    EXPECT_THAT(listener_.heard, testing::ElementsAre("a", "e", "b", "c", "d"));
}

TEST_F(Parameters, NothingPointsToADestroyedBranch) {
    ASSERT_EQ(Build("<logscaler/><parameters><float name='gone' value='1'/><parameters/>"
                    "<ghostparam linkto='$(here).parameters.gone'/><float scaler='$(here).logscaler'/></parameters>"),
              0);
    // The destroyed objects were a scaler, a linked parameter and a nested list, each still
    // referred to by something that stays. The float goes on without its scaler, and the ghost
    // behaves as if it had not been linked.
    for (const char* path : {"$(here).logscaler", "$(here).parameters.gone", "$(here).parameters.parameters"}) {
        ASSERT_EQ(host_.DestroyBranch(path), 0);
    }
    ZParameterList& list = FindList("parameters");
    EXPECT_EQ(list.GetParameterCount(), 2);
    EXPECT_EQ(list.GetListCount(), 0);
    EXPECT_EQ(Find("parameters.float").GetFloatValue(), 0);
    EXPECT_EQ(Find("parameters.ghostparam").GetFloatValue(), 0);
    EXPECT_EQ(Find("parameters.ghostparam").AddListener(&listener_), -1033);
    list.NotifyAll();
    EXPECT_THAT(listener_.heard, testing::ElementsAre("float"));
}

using Scalers = Parameters;

TEST_F(Scalers, BendTheStoredPositionButNotTheLinearOne) {
    // With curve 2 the stored position is the square of the linear one: 25 of 100 is 0.25, stored
    // as 0.0625. Curve -2 mirrors this: 1 - sqrt(1 - 0.5) = 0.292893. The logscaler gives 20 *
    // log10(0.5) = -6.0206, which is (96 - 6.0206) / 96 = 0.937285 of its range; position 0 gives
    // the low end, not minus infinity.
    const std::tuple<const char*, const char*, float, float, float> cases[] = {
        // The scaler, the range, a stored position, its value and its linear position.
        {"expscaler", "0,100", 0.5f, 50, 0.5f},
        {"expscaler curve='2'", "0,100", 0.0625f, 25, 0.25f},
        {"expscaler curve='-2'", "0,100", 0.5f, 29.2893f, 0.292893f},
        {"logscaler", "-96,0", 0.5f, -6.0206f, 0.937285f},
        {"logscaler", "-96,0", 0, -96, 0},
        {"logscaler", "-96,0", 1, 0, 1},
    };
    for (const auto& [scaler, range, stored, value, linear] : cases) {
        SCOPED_TRACE(scaler);
        ZParameter& parameter = Scaled(scaler, std::string("range='") + range + "'");
        parameter.SetFloatValue(value);
        EXPECT_NEAR(parameter.GetNormalizedRaw(), stored, 1e-4);
        EXPECT_NEAR(parameter.GetFloatValue(), value, 1e-3);
        EXPECT_NEAR(parameter.GetNormalized(), linear, 1e-4);
        // Moves the position to the top, so that the stored value found below comes from
        // SetNormalized and not from the earlier call.
        parameter.SetNormalizedRaw(1);
        parameter.SetNormalized(linear);
        EXPECT_NEAR(parameter.GetNormalizedRaw(), stored, 1e-4);
    }
    EXPECT_NEAR(Scaled("logscaler", "value='-20'").GetNormalizedRaw(), 0.1, 1e-6);
    // Steps apply to the linear position: 0.3 goes to 0.25, hence 25. Applied to the stored 0.09
    // they would give 0.
    EXPECT_NEAR(Scaled("expscaler curve='2'", "range='0,100' steps='5' value='30'").GetFloatValue(), 25, 1e-4);
}

TEST_F(Scalers, AStringMapTurnsValuesIntoWordsAndBack) {
    // An entry without a condition counts on from the one before: offbeat is 1 and nano 11. The dB
    // entry counts as 12 though it has a condition, so a~5 is 13. When a value is shown, the first
    // entry that fits wins.
    ZParameter& parameter = Scaled("stringmap strings='below&lt;-2,off=0,offbeat,info=10,nano,%x dB>= 20,a~5,odd!=3'",
                                   "range='-32,32' format='%.0f'");
    // Each row starts from the value the last one left, so maybe, which matches nothing, and odd,
    // which names no value to go to, stay at 11. Part of a word is enough, as beat shows. The
    // words info and nano begin like the inf and nan that C number parsing accepts, but must be
    // read as words.
    const std::tuple<const char*, float, const char*> cases[] = {
        // What is typed, the value it gives and the text shown then.
        {"OFF", 0, "off"},     {"beat", 1, "offbeat"}, {"info", 10, "info"},   {"nano", 11, "nano"},
        {"maybe", 11, "nano"}, {"odd", 11, "nano"},    {"below", -3, "below"}, {"db", 20, "20 dB"},
        {"3", 3, "3"},         {"+4", 4, "odd"},       {"A~5", 13, "a~5"},
    };
    for (const auto& [typed, value, shown] : cases) {
        parameter.SetStringValue(typed);
        EXPECT_EQ(parameter.GetFloatValue(), value) << typed;
        EXPECT_EQ(Text(parameter), shown) << typed;
    }
}

TEST_F(Scalers, AStringMapSeesThroughTheRoundingOfTheRange) {
    // Values pass through a rounded float position, so 0 or 2 may not come back exactly. A 2 that
    // returns slightly too high must not become plus, which is listed first. In the widest range a
    // tolerance in proportion to the range would be too coarse to tell 0 from 0.1.
    for (const char* attributes : {"range='-1,2'", "range='-1,2' steps='31'", "range='-700,3'", "range='0,10000000'"}) {
        ZParameter& parameter = Scaled("stringmap strings='plus>2,off=0,tenth=0.1,on=1,top=2'", attributes);
        for (const char* word : {"off", "tenth", "on", "top"}) {
            parameter.SetStringValue(word);
            EXPECT_EQ(Text(parameter), word) << attributes;
        }
    }
    // A value that is merely close to 0 is still a number, not off.
    EXPECT_EQ(Text(Scaled("stringmap strings='off=0'", "range='-1,2' value='0.001'")), "0.001000");
}

}  // namespace
}  // namespace ZTools
