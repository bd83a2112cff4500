// Calls every member of the built-in and the harmless native classes with null, empty, negative, huge and ill-typed
// arguments, on objects with and without a constructor run. Whatever the call, its answer is a result or an error code.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "runtime/calls.h"
#include "runtime/zcl_string.h"
#include "tests/runner/native_library.h"
#include "tests/runner/script_host.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace {

using Values = std::vector<ZILHandleRef>;
using zarvel::ToScript;

// The members of a group make the objects that the others need. The calls run in a folder of their own, and without a
// console window. Classes that start processes, reach other windows or wait for input are left out.
const std::vector<std::string> kGroups[] = {
    {"string", "stringMatch"},
    {"array", "list", "iterator", "table"},
    {"runtime", "runtime_exception"},
    {"Math", "GaussianNoise", "LinearNoise", "QuadraticNoise", "InterpolatedNoise", "PerlinNoise", "Random"},
    {"Color", "Point", "Size", "Rect"},
    {"wstring"},
    {"DateTime", "Timer", "Delay", "StopWatch"},
    {"Path", "File", "BinaryFile", "FileIterator"},
    {"XmlDocument", "XmlNode", "XmlNodeIterator", "XmlAttrIterator"},
    {"Regex", "Match"},
    {"MD5", "UrlGenerator", "Download", "DownloadManager"},
    {"Location", "SmallSize", "SmallRect", "CharColor", "ReadStringOptions", "CharArea", "Console"},
};

constexpr int kCallsPerMember = 300;
constexpr size_t kObjectsPerClass = 12;
// Half of a pair as a wide character, and not a length that is slow to fill.
constexpr int kSurrogate = 0xd800 - 0x10000;

constexpr const char* kScript = R"(
    import all;
    function var Answer() { return 1; }
    function array Arrays() {
        array mixed = {null, 1, 2.5, "a", {"a", {}}, new list(), new wstring("a")};
        return {{}, mixed, {"a", ""}, {1.0, -1.0}, {0, 255}};
    }
)";

struct Member {
    std::string declaration;
    std::string name;
    bool is_static;
    std::vector<std::string> argument_types;
};

std::string DeclarationOf(ZILState* state, NTLTypeProc proc) {
    ZCLString appended;
    NTLDeclBuffer buffer = {&appended, state};
    void* returned = nullptr;
    proc(nullptr, NTL_GetDeclString, 0, &buffer, &returned);
    return returned ? static_cast<const char*>(returned) : ZCLString_CStr(&appended);
}

// By function index.
std::vector<Member> MembersOf(ZILState* state, const ZILTypeInfo& type) {
    static const std::regex kFunction(R"(\b(function|method|accessor|explicit)\b[^;(]*?(\w+)\s*\(([^)]*)\))");
    static const std::regex kArgument(R"((?:const\s+)?(\w+(?:\[\])?)[^,]*)");
    const std::string text = DeclarationOf(state, type.type_proc);
    std::vector<Member> members;
    for (std::sregex_iterator match(text.begin(), text.end(), kFunction), end; match != end; ++match) {
        const std::string arguments = match->str(3);
        members.push_back({match->str(),
                           match->str(2),
                           match->str(1) == "function",
                           {std::sregex_token_iterator(arguments.begin(), arguments.end(), kArgument, 1), {}}});
    }
    ZILFuncInfo* inherited = nullptr;
    for (int i = 0; type.base_type_id && ZILGetFunctionByMember(state, type.base_type_id, i, &inherited) >= 0; ++i) {
        const std::string name = state->program.strings.Text(inherited->name_offset);
        const auto member = std::find_if(members.begin() + i, members.end(), [&](auto& m) { return m.name == name; });
        std::rotate(members.begin() + i, member, member + 1);
    }
    return members;
}

class Sweep : public testing::TestWithParam<std::vector<std::string>> {
protected:
    void SetUp() override { ASSERT_EQ(host_.Load(kScript), ZIL_No_Exception) << host_.TakeLog(); }

    void SweepClass(const std::string& name) {
        ZILTypeInfo* type = nullptr;
        ZILFindTypeInfo(state_, name.c_str(), &type);
        ASSERT_NE(type, nullptr) << name;
        const std::vector<Member> members = MembersOf(state_, *type);
        ASSERT_FALSE(members.empty()) << name;
        for (size_t index = 0; index < members.size(); ++index) {
            if (members[index].name != "generateBindings") SweepMember(*type, members[index], static_cast<int>(index));
        }
    }

    // The members that no call has brought to a good end.
    std::set<std::string> Untested() const {
        std::set<std::string> untested;
        for (const auto& [declaration, successes] : successes_) {
            if (successes == 0) untested.insert(declaration);
        }
        return untested;
    }

private:
    template <class... Items>
    Values ValuesOf(Items... items) {
        return {ToScript(state_, items)...};
    }

    ZILHandleRef Function(const char* name) { return {state_, ZILGetFunction(state_, name)}; }

    // Fresh ones, because the calls change them.
    Values Samples(const std::string& type) {
        using Int = std::numeric_limits<int>;
        using Float = std::numeric_limits<double>;
        if (type == "int") return ValuesOf(0, 1, 2, -1, 'a', kSurrogate, Int::max(), Int::min());
        if (type == "float")
            return ValuesOf(0.0, 0.5, -1.0, 1e10, Float::lowest(), Float::infinity(), Float::quiet_NaN());
        if (type == "string") {
            return ValuesOf("", "a", "(a)|b*", "%s%n%*d%99999999999d%", "<a a='1'><a/>a</a>", "a[1-3]", "\\\xff[",
                            std::string("a\0a", 3), std::string(300, 'a'));
        }
        if (type == "array" || type.ends_with("[]")) {
            const ZILHandleRef arrays = ZILCall(state_, Function("Arrays").Get());
            Values values;
            for (ZILHandle* array : arrays->array->Elements()) values.push_back(ToScript(state_, array));
            return values;
        }
        if (type == "var" || type == "NoiseGenerator") {
            Values values;
            for (const char* other : {"int", "float", "string", "array", "list", "PerlinNoise"}) {
                for (const ZILHandleRef& value : Samples(other)) values.push_back(value);
            }
            return values;
        }
        const int type_id = NTLTypeNameToTypeID(state_, type.c_str());
        if (state_->program.Type(type_id).family != kFamilyClass) return {Function("Answer")};
        Values values = objects_[type_id];
        if (ZILHandleRef raw(state_, ZILNewObjectOfType(state_, type_id)); raw) values.push_back(raw);
        return values;
    }

    ZILHandleRef Pick(const Values& values) { return values[random_() % values.size()]; }

    // One in eight is null or of a wrong type.
    ZILHandleRef PickArgument(const Values& samples) {
        if (!samples.empty() && random_() % 8 != 0) return Pick(samples);
        return Pick({ToScript(state_, state_->null_handle), ToScript(state_, 7), Function("Answer")});
    }

    // Later calls work on the objects that earlier ones have made.
    void Keep(ZILHandle* value) {
        if (value->type == type_array) {
            if (value->array->length > 0 && value->array->items[0]->type != type_array) Keep(value->array->items[0]);
        } else if (state_->program.Type(value->type).is_native) {
            Values& objects = objects_[value->type];
            if (objects.size() == kObjectsPerClass) objects.erase(objects.begin() + random_() % objects.size());
            objects.push_back(ToScript(state_, value));
        }
    }

    void SweepMember(ZILTypeInfo& type, const Member& member, int index) {
        const std::string type_name = ZILGetTypeName(state_, type.type_id);
        const bool constructs = member.name == type_name;
        const Values selves = member.is_static ? Values() : Samples(type_name);
        std::vector<Values> samples;
        for (const std::string& argument_type : member.argument_types) samples.push_back(Samples(argument_type));
        int& successes = successes_[type_name + ": " + member.declaration];
        if (!member.is_static && selves.empty()) return;

        for (int call = 0; call < kCallsPerMember; ++call) {
            const zarvel::SavedContext saved(state_);
            for (size_t i = samples.size(); i-- > 0;) zarvel::Push(state_, PickArgument(samples[i]).Get());
            ZILHandleRef self;
            if (!member.is_static)
                self = constructs ? ZILHandleRef(state_, ZILNewObjectOfType(state_, type.type_id)) : Pick(selves);
            const ZILError error = self ? ZILCallMember(state_, self.Get(), index)
                                        : type.type_proc(&type.instance, NTL_CallStatic, index, nullptr, nullptr);
            ASSERT_NE(error, ZIL_ERR_Invalid_Function_Index) << type_name << ": " << member.declaration;
            if (error) continue;
            ++successes;
            if (constructs || successes <= 2) Keep(constructs ? self.Get() : NTLResultSlot(state_));
        }
    }

    test::TempFolder folder_;
    test::ScopedCurrentDirectory inside_{folder_.Path()};
    test::ScriptHost host_{"", test::RegisterNativeLibrary};
    ZILState* state_ = host_.state();
    std::mt19937 random_;
    std::map<int, Values> objects_;
    std::map<std::string, int> successes_;
};

TEST_P(Sweep, NoArgumentsCrashAMember) {
    // In the second round all classes have objects that have been through something.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& name : GetParam()) SweepClass(name);
    }
    EXPECT_EQ(Untested(), std::set<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Classes, Sweep, testing::ValuesIn(kGroups),
                         [](const auto& info) { return info.param.front(); });

}  // namespace
