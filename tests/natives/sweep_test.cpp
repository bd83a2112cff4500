// Calls every member of the built-in and the harmless native classes with null, empty, negative, huge and ill-typed
// arguments, on objects with and without a constructor run. Whatever the call, its answer is a result or an error code.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <map>
#include <optional>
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

// Arguments are drawn at random, and the test demands at least one success for each member. A
// smaller number makes it likelier that a member with several arguments never gets a fitting set.
constexpr int kCallsPerMember = 300;
constexpr size_t kObjectsPerClass = 12;
// Half of a pair as a wide character, and not a length that is slow to fill.
constexpr int kSurrogate = 0xd800 - 0x10000;

// Answer serves as the delegate. Arrays gives an empty array, a mixed and nested one, and arrays
// of strings, floats and ints, which are passed for array types of whatever element type.
constexpr const char* kScript = R"(
    import all;
    function var Answer() { return 1; }
    function array Arrays() {
        array mixed = {null, 1, 2.5, "a", {"a", {}}, new list(), new wstring("a")};
        return {{}, mixed, {"a", ""}, {1.0, -1.0}, {0, 255}};
    }
)";

// The declaration is the whole matched text, so overloads of one name stay apart in the counts and
// in the messages. The argument types are kept without const and without the argument's name.
struct Member {
    std::string declaration;
    std::string name;
    bool is_static;
    std::vector<std::string> argument_types;
};

// A type's procedure either hands back a finished text or appends to the buffer. The first wins if
// it is there. Either way the text is copied before the buffer goes.
std::string DeclarationOf(ZILState* state, NTLTypeProc proc) {
    ZCLString appended;
    NTLDeclBuffer buffer = {&appended, state};
    void* returned = nullptr;
    proc(nullptr, NTL_GetDeclString, 0, &buffer, &returned);
    return returned ? static_cast<const char*>(returned) : ZCLString_CStr(&appended);
}

// The groups are the kind, the name and the arguments. In "method int Find(const string s)" they
// are "method", "Find" and "const string s". Neither a semicolon nor an opening parenthesis may
// come before the name, which keeps a match within one declaration.
const std::regex kFunction(R"(\b(function|method|accessor|explicit)\b[^;(]*?(\w+)\s*\(([^)]*)\))");

// The methods of the script interface that a class implements, which take its first function indexes.
std::vector<std::string> InterfaceMethodsOf(const ZILTypeInfo& type) {
    // Answers the names in the order of the interface's declaration, which MembersOf relies on. A
    // class without a base, or with one that neither interface text declares, gets an empty list.
    void* base = nullptr;
    if (type.type_proc(nullptr, NTL_GetBaseName, 0, nullptr, &base) != 0 || !base) return {};
    const std::string interfaces = std::string(natives::kNoiseGeneratorInterface) + natives::kInputEventInterface;
    // The brace belongs to the search text, so an interface whose name merely begins with the
    // base's name is not taken for it.
    const std::string head = std::string("interface ") + static_cast<const char*>(base) + "{";
    const size_t start = interfaces.find(head);
    if (start == std::string::npos) return {};
    const std::string body = interfaces.substr(start, interfaces.find('}', start) - start);
    std::vector<std::string> names;
    for (std::sregex_iterator match(body.begin(), body.end(), kFunction), end; match != end; ++match) {
        names.push_back(match->str(2));
    }
    return names;
}

// By function index.
std::vector<Member> MembersOf(ZILState* state, const ZILTypeInfo& type) {
    // Takes the type of an argument and skips the rest up to the comma: "const string s" gives
    // "string" and "int[] values" gives "int[]".
    static const std::regex kArgument(R"((?:const\s+)?(\w+(?:\[\])?)[^,]*)");
    const std::string text = DeclarationOf(state, type.type_proc);
    std::vector<Member> members;
    for (std::sregex_iterator match(text.begin(), text.end(), kFunction), end; match != end; ++match) {
        const std::string arguments = match->str(3);
        // The place in the vector becomes the function index, so accessors and constructors must
        // be listed too. Only the word "function" marks a static member.
        members.push_back({match->str(),
                           match->str(2),
                           match->str(1) == "function",
                           {std::sregex_token_iterator(arguments.begin(), arguments.end(), kArgument, 1), {}}});
    }
    // Moves the interface's methods to the front and leaves the others in their order. With
    // members A, B, C, D and an interface of C and A, the first step gives C, A, B, D, and the
    // second finds A already in its place. A method that the class does not declare is passed over
    // without using up an index.
    auto front = members.begin();
    for (const std::string& name : InterfaceMethodsOf(type)) {
        const auto member = std::find_if(front, members.end(), [&](auto& m) { return m.name == name; });
        if (member != members.end()) std::rotate(front++, member, member + 1);
    }
    return members;
}

// Calls each member many times with random arguments and keeps some of the objects that come out,
// so the classes of a group supply each other. The counts of successes run on over both rounds.
class Sweep : public testing::TestWithParam<std::vector<std::string>> {
protected:
    void SetUp() override { ASSERT_EQ(host_.Load(kScript), ZIL_No_Exception) << host_.TakeLog(); }

    void SweepClass(const std::string& name) {
        ZILTypeInfo* type = nullptr;
        ZILFindTypeInfo(state_, name.c_str(), &type);
        // ASSERT leaves just this function. The test goes on with the next class.
        ASSERT_NE(type, nullptr) << name;
        const std::vector<Member> members = MembersOf(state_, *type);
        ASSERT_FALSE(members.empty()) << name;
        for (size_t index = 0; index < members.size(); ++index) {
            if (members[index].name != "generateBindings") SweepMember(*type, members[index], static_cast<int>(index));
        }
    }

    // The members that no call has brought to a good end.
    std::set<std::string> Untested() const {
        // A member that could not be called for want of an object has an entry with 0 successes as
        // well, so it is reported here.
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
        // Beside the limits, these are small counts and indexes, a letter, and kSurrogate, which
        // is -10240 and has 0xd800 in its lower 16 bits.
        if (type == "int") return ValuesOf(0, 1, 2, -1, 'a', kSurrogate, Int::max(), Int::min());
        if (type == "float")
            return ValuesOf(0.0, 0.5, -1.0, 1e10, Float::lowest(), Float::infinity(), Float::quiet_NaN());
        // The texts suit the parsers among the classes: a regular expression, formats with missing
        // arguments and a huge width, XML, and a range. Others hold a byte that is not valid UTF-8
        // and a zero in the middle, for which the length 3 must be given, since the literal would
        // end at the zero.
        if (type == "string") {
            return ValuesOf("", "a", "(a)|b*", "%s%n%*d%99999999999d%", "<a a='1'><a/>a</a>", "a[1-3]", "\\\xff[",
                            std::string("a\0a", 3), std::string(300, 'a'));
        }
        if (type == "array" || type.ends_with("[]")) {
            // The script builds them anew on each request, so changes to one member's arrays do
            // not reach the next member.
            const ZILHandleRef arrays = ZILCall(state_, Function("Arrays").Get());
            Values values;
            for (ZILHandle* array : arrays->array->Elements()) values.push_back(ToScript(state_, array));
            return values;
        }
        // An argument that takes many kinds gets the samples of six types. None of these leads
        // back here, so the recursion ends after one step.
        if (type == "var" || type == "NoiseGenerator") {
            Values values;
            for (const char* other : {"int", "float", "string", "array", "list", "PerlinNoise"}) {
                for (const ZILHandleRef& value : Samples(other)) values.push_back(value);
            }
            return values;
        }
        const int type_id = NTLTypeNameToTypeID(state_, type.c_str());
        // What is not a class is taken for a delegate type, and the script function stands in for
        // it.
        if (state_->program.Type(type_id).family != kFamilyClass) return {Function("Answer")};
        // This copies the list, so the additional object, whose constructor has not run, does not
        // enter the kept ones. It also means that a class has something to be called on before any
        // constructor has succeeded.
        Values values = objects_[type_id];
        if (ZILHandleRef raw(state_, ZILNewObjectOfType(state_, type_id)); raw) values.push_back(raw);
        return values;
    }

    // The list must not be empty, as the remainder by 0 is undefined. Both callers check this
    // beforehand.
    ZILHandleRef Pick(const Values& values) { return values[random_() % values.size()]; }

    // One in eight is null or of a wrong type.
    ZILHandleRef PickArgument(const Values& samples) {
        // Without samples, a misfit is passed in all calls.
        if (!samples.empty() && random_() % 8 != 0) return Pick(samples);
        return Pick({ToScript(state_, state_->null_handle), ToScript(state_, 7), Function("Answer")});
    }

    // Later calls work on the objects that earlier ones have made. The first object of a class is always kept.
    void Keep(ZILHandle* value, bool always) {
        // Of an array, the first element stands for the rest, and an array within an array is not
        // followed.
        if (value->type == type_array) {
            if (value->array->length > 0 && value->array->items[0]->type != type_array) {
                Keep(value->array->items[0], always);
            }
        } else if (state_->program.Type(value->type).is_native) {
            // A full list loses a random object to the new one, so its size stays bounded and old
            // and new objects mix.
            Values& objects = objects_[value->type];
            if (!always && !objects.empty()) return;
            if (objects.size() == kObjectsPerClass) objects.erase(objects.begin() + random_() % objects.size());
            objects.push_back(ToScript(state_, value));
        }
    }

    void SweepMember(ZILTypeInfo& type, const Member& member, int index) {
        const std::string type_name = ZILGetTypeName(state_, type.type_id);
        const bool constructs = member.name == type_name;
        // A static member needs no object, so it does not count as lacking one below.
        const Values selves = member.is_static ? Values() : Samples(type_name);
        // Made once for the member and shared by its calls, so later calls also see arguments that
        // earlier ones have changed.
        std::vector<Values> samples;
        for (const std::string& argument_type : member.argument_types) samples.push_back(Samples(argument_type));
        // The entry is created before the return below, which is how a member that is never called
        // still turns up in Untested.
        int& successes = successes_[type_name + ": " + member.declaration];
        if (!member.is_static && selves.empty()) return;

        for (int call = 0; call < kCallsPerMember; ++call) {
            const zarvel::SavedContext saved(state_);
            // The last argument is pushed first, which leaves the first on top. The decrement sits
            // in the condition because the index is unsigned and cannot go below 0.
            for (size_t i = samples.size(); i-- > 0;) zarvel::Push(state_, PickArgument(samples[i]).Get());
            ZILHandleRef self;
            // A constructor gets a new object for each call, so it does not run on one that others
            // already use. Other methods work on the shared samples.
            if (!member.is_static)
                self = constructs ? ZILHandleRef(state_, ZILNewObjectOfType(state_, type.type_id)) : Pick(selves);
            // self is empty for a static member, which has no object to go through and is called
            // by way of its type's procedure. Both ways use the same index.
            const ZILError error = self ? ZILCallMember(state_, self.Get(), index)
                                        : type.type_proc(&type.instance, NTL_CallStatic, index, nullptr, nullptr);
            // This error would mean that MembersOf counts the functions otherwise than the class
            // does, and then the calls reach the wrong members. Any other error is an acceptable
            // answer.
            ASSERT_NE(error, ZIL_ERR_Invalid_Function_Index) << type_name << ": " << member.declaration;
            if (error) continue;
            ++successes;
            // A constructor's outcome is the object itself, and that of other members is in the
            // result slot. Constructed objects are always kept, as are the results of a member's
            // first two successes.
            Keep(constructs ? self.Get() : NTLResultSlot(state_), constructs || successes <= 2);
        }
    }

    // The order of these members matters. The host starts inside the folder and ends before the
    // folder is removed, and the kept objects, declared after the host, are released while its
    // state still exists.
    test::TempFolder folder_;
    test::ScopedCurrentDirectory inside_{folder_.Path()};
    test::ScriptHost host_{"", test::RegisterNativeLibrary};
    ZILState* state_ = host_.state();
    // Not seeded, so the standard's fixed default applies and a failing sequence of calls comes
    // again in the next run.
    std::mt19937 random_;
    std::map<int, Values> objects_;
    std::map<std::string, int> successes_;
};

TEST_P(Sweep, NoArgumentsCrashAMember) {
    // In the second round all classes have objects that have been through something.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& name : GetParam()) SweepClass(name);
    }
    // Comparing with an empty set, rather than asking whether it is empty, prints the declarations
    // that are left.
    EXPECT_EQ(Untested(), std::set<std::string>());
}

// The first class of a group names its test, so no two groups may begin with the same class.
INSTANTIATE_TEST_SUITE_P(Classes, Sweep, testing::ValuesIn(kGroups),
                         [](const auto& info) { return info.param.front(); });

// The second sweep puts null and values of other kinds into each argument of each member in turn, the others fitting.
// A number then reads as 0 and a text as the empty text, so the call answers as it does with those. An array, an object
// or a delegate that does not fit ends the call with ZIL_VM_Null_Reference or ZIL_VM_Type_Mismatch, unless its class
// gives an answer, which kAnswers holds.

enum class Unfit { kNull, kOther, kEither };

// Without a result here, the error alone is compared.
struct Answer {
    const char* member;  // the class and the function's name
    const char* type;    // of the argument
    Unfit unfit;
    ZILError error;
    const char* result = nullptr;  // as the sweep describes it, where it matters
};

// An entry covers the stated kind of misfit and no other. Random.Random accepts null for its
// generator, but the number 7 there still has to give ZIL_VM_Type_Mismatch.
const Answer kAnswers[] = {
    {"MD5.Update", "string", Unfit::kEither, ZIL_VM_Unsupported_Type},
    {"Path.SetFolderNames", "string[]", Unfit::kEither, ZIL_No_Exception},
    {"Random.Random", "NoiseGenerator", Unfit::kNull, ZIL_No_Exception},
    {"list.sort", "comparator", Unfit::kNull, ZIL_No_Exception},
    {"Console.SetActive", "Console", Unfit::kNull, ZIL_No_Exception},
    {"Windows.Utf8ToAnsi", "string", Unfit::kNull, ZIL_No_Exception, "null"},
    {"Windows.Utf8ToAscii", "string", Unfit::kNull, ZIL_No_Exception, "null"},
};

// The classes of the first sweep, and those that start programs and reach their windows, less what writes bindings. No
// fitting text names a program that exists. The console's input events take no arguments.
const std::set<std::string> kUnswept = {"runtime.generateBindings"};

// The fitting values that the class of an argument cannot make by itself.
constexpr const char* kFittingScript = R"(
    import all;
    function var Answer() { return 1; }
    function XmlNode Element() { XmlDocument doc = new XmlDocument("<a x='1' y=''><b>t</b><!c>u</a>"); return doc.GetNode("a"); }
    function var Fitting(const string type) {
        if (type == "string[]") return {"a", "b"};
        if (type == "int[]") return {1, 2};
        if (type == "float[]") return {1.5, 2.5};
        if (type == "wstring[]") return {new wstring("a"), new wstring("b")};
        if (type == "array" || type == "var[]") return {1, "a"};
        if (type == "list") { list l = new list(); l.add(1, "a"); l.add("b", 2); return l; }
        if (type == "iterator") { list l = new list(); l.add(1, "a"); l.add("b", 2); return new iterator(l); }
        if (type == "table") { table t = new table(); t.set("a", 1); return t; }
        if (type == "string") return "a|b";
        if (type == "wstring") return new wstring("a|b");
        if (type == "stringMatch") { stringMatch[] found = "abc".matchString({"b"}); return found[0]; }
        if (type == "XmlDocument") return new XmlDocument("<a x='1' y=''><b>t</b><!c>u</a>");
        if (type == "XmlNode") return Element();
        if (type == "XmlNodeIterator") return Element().GetNodeIterator();
        if (type == "XmlAttrIterator") return Element().GetAttrIterator();
        if (type == "Regex") return new Regex("(a)(b)?");
        if (type == "Match") { Match found = new Regex("(a)(b)?").Search("xab"); return found; }
        if (type == "Path") return new Path("sub/a.txt");
        if (type == "File") { File f = new File(); f.Open(new Path("f.txt"), File::kReadWriteEmpty); f.WriteText("a\nb"); f.Locator = 0; return f; }
        if (type == "BinaryFile") { BinaryFile f = new BinaryFile(); f.Open(new Path("f.bin"), BinaryFile::kReadWriteEmpty); f.WriteInt(258); f.Locator = 0; return f; }
        if (type == "FileIterator") return new FileIterator(new Path("./"), FileIterator::kAll, "");
        if (type == "NoiseGenerator") return new LinearNoise();
        if (type == "Random") return new Random(0.5);
        if (type == "DateTime") return new DateTime(1.0e9);
        if (type == "UrlGenerator") return new UrlGenerator("http://a/[1-2]");
        if (type == "Process") return Process::Create("true", 0);
        if (type == "WindowPtr") return Process::Create("true", 0).MainWindow;
        return null;
    }
)";

// Unlike Sweep, this draws nothing at random. Each call gets its own object and arguments, so two
// outcomes differ through the value under test or through a member that is not steady.
class ArgumentSweep : public testing::TestWithParam<std::vector<std::string>> {
protected:
    void SetUp() override {
        // The fitting Path names this file, so members that read or look for it find something.
        folder_.Write("sub/a.txt", "abc");
        ASSERT_EQ(host_.Load(kFittingScript), ZIL_No_Exception) << host_.TakeLog();
    }

    // Answers the number of calls made.
    int SweepClass(const std::string& name) {
        ZILTypeInfo* type = nullptr;
        ZILFindTypeInfo(state_, name.c_str(), &type);
        if (!type) {
            // The ASSERT macros cannot be used in a function that returns a value, so the failure
            // is added by hand and the group goes on with its next class.
            ADD_FAILURE() << name;
            return 0;
        }
        int calls = 0;
        const std::vector<Member> members = MembersOf(state_, *type);
        for (size_t index = 0; index < members.size(); ++index) {
            const Member& member = members[index];
            // The index still advances over a member that is left out, since it has to match the
            // class's own numbering.
            if (kUnswept.contains(name + "." + member.name)) continue;
            for (size_t argument = 0; argument < member.argument_types.size(); ++argument) {
                calls += SweepArgument(*type, member, static_cast<int>(index), argument);
            }
        }
        return calls;
    }

private:
    struct Outcome {
        ZILError error = 0;
        std::string shape;   // the error, or the type of the result
        std::string result;  // the error, or the result
        std::string full;    // with the object called
    };

    ZILHandleRef Function(const char* name) { return {state_, ZILGetFunction(state_, name)}; }
    ZILHandleRef Value(ZILHandle* handle) { return ToScript(state_, handle); }
    template <class T>
    ZILHandleRef Value(T value) {
        return ToScript(state_, value);
    }

    // The comparison with type_array keeps the basic kinds out before the family is looked at.
    bool IsObjectType(const std::string& type) {
        const int type_id = NTLTypeNameToTypeID(state_, type.c_str());
        const int family = state_->program.Type(type_id).family;
        return type_id > type_array && (family == kFamilyClass || family == kFamilyInterface);
    }

    // A new one for every call, because calls change them.
    ZILHandleRef Fitting(const std::string& type) {
        if (type == "int" || type == "var") return Value(1);
        if (type == "float") return Value(0.5);
        // The script answers null for a type it has no line for. Such a type gets an object whose
        // constructor has not run if it is a class or an interface, and otherwise the function
        // Answer.
        const ZILHandleRef made = ZILCall(state_, Function("Fitting").Get(), {type.c_str()});
        if (made && !made->IsNull()) return made;
        // A delegate type that a class declares is known by its class.
        const int type_id = NTLTypeNameToTypeID(state_, type.c_str());
        if (IsObjectType(type)) return {state_, ZILNewObjectOfType(state_, type_id)};
        // Catches an argument type that is neither an object nor a delegate and for which the
        // script has no value. Without this check it would silently be tested with a function.
        EXPECT_TRUE(type_id == 0 || state_->program.Type(type_id).family == kFamilyDelegate) << type;
        return Function("Answer");
    }

    // Turns a value into text, so that the outcomes of two calls can be compared and shown.
    std::string Describe(ZILHandle* value, int depth = 0) {
        switch (value->type) {
            case type_null: return "null";
            case type_int: return std::to_string(value->int_value);
            case type_float: {
                char text[40];
                // Seventeen digits tell any two different doubles apart. As text, two NaN results
                // also compare equal, which they would not as numbers.
                std::snprintf(text, sizeof text, "%.17g", value->float_value);
                return text;
            }
            case type_string: return "'" + std::string(value->string->View()) + "'";
            case type_array: {
                std::string text = "{";
                for (ZILHandle* element : value->array->Elements()) {
                    // Elements are described down to a depth of 2. In an array nested four deep
                    // the innermost one appears as the name of its type, and an array that
                    // contains itself comes to an end.
                    text += (depth < 2 ? Describe(element, depth + 1) : ZILGetTypeName(state_, element->type)) + ",";
                }
                return text + "}";
            }
            default: {
                std::string text = ZILGetTypeName(state_, value->type);
                // For classes written in script the name must do, while native ones add what their
                // conversion to a string gives.
                if (!state_->program.Type(value->type).is_native) return text;
                if (const ZILHandleRef converted(state_, NTLConvertToString(state_, value)); converted) {
                    text += " " + Describe(converted.Get(), depth);
                }
                return text;
            }
        }
    }

    // Makes one call in which the value stands at the place under test and fitting values at the
    // others.
    Outcome Call(ZILTypeInfo& type, const Member& member, int index, size_t argument, const ZILHandleRef& value) {
        Values arguments;
        for (size_t i = 0; i < member.argument_types.size(); ++i) {
            arguments.push_back(i == argument ? value : Fitting(member.argument_types[i]));
        }
        const std::string type_name = ZILGetTypeName(state_, type.type_id);
        ZILHandleRef self;
        if (!member.is_static) {
            // A constructor is called on an object that has not been constructed yet, other
            // methods on a finished one.
            self = member.name == type_name ? ZILHandleRef(state_, ZILNewObjectOfType(state_, type.type_id))
                                            : Fitting(type_name);
            if (!self || self->IsNull()) return {ZIL_VM_Null_Reference, "no object", "no object", "no object"};
        }
        const zarvel::SavedContext saved(state_);
        // All arguments and the object are ready before the first push, because Fitting calls
        // script functions itself and must not do so between the pushes.
        for (size_t i = arguments.size(); i-- > 0;) zarvel::Push(state_, arguments[i].Get());
        // A call that answers nothing leaves this.
        zarvel::Replace(state_, NTLResultSlot(state_), zarvel::NewNull(state_));
        Outcome outcome;
        outcome.error = self ? ZILCallMember(state_, self.Get(), index)
                             : type.type_proc(&type.instance, NTL_CallStatic, index, nullptr, nullptr);
        if (outcome.error) {
            // An error fills all three texts alike, so the comparison notices it whether it looks
            // at the shape or at the full text.
            outcome.shape = outcome.result = outcome.full = "error " + std::to_string(outcome.error);
            return outcome;
        }
        ZILHandle* result = NTLResultSlot(state_);
        outcome.shape = ZILGetTypeName(state_, result->type);
        outcome.result = Describe(result);
        // The object is described after the call. A method that returns nothing but changes its
        // object can thus still be told from one that read its argument differently.
        outcome.full = outcome.result + (self ? " on " + Describe(self.Get()) : "");
        return outcome;
    }

    // The kinds that a value of the type is not, and what each reads as.
    std::vector<ZILHandleRef> OtherKinds(const std::string& type) {
        // These are close misfits on purpose: 2.5 for an int must read as 0, not as 2, and the
        // text "7" must read as 0, not as 7.
        if (type == "int") return {Value(2.5), Value("7")};
        if (type == "float") return {Value(7), Value("7")};
        if (type == "string") return {Value(7), Value(2.5)};
        return {Value(7)};
    }

    ZILHandleRef ReadAs(const std::string& type) {
        if (type == "int") return Value(0);
        if (type == "float") return Value(0.0);
        return Value("");
    }

    // Answers null when the general rule holds for this misfit.
    static const Answer* AnswerFor(const std::string& member, const std::string& type, bool is_null) {
        for (const Answer& answer : kAnswers) {
            // The comparison pairs kNull with a null value and kOther with the rest: for kOther
            // and a null value it reads false == true, so the entry is passed over.
            const bool unfit = answer.unfit == Unfit::kEither || (answer.unfit == Unfit::kNull) == is_null;
            if (member == answer.member && type == answer.type && unfit) return &answer;
        }
        return nullptr;
    }

    // Tries null and the other kinds for one argument and answers how many such calls it made. The
    // calls that find out the expected outcome are not counted.
    int SweepArgument(ZILTypeInfo& type, const Member& member, int index, size_t argument) {
        const std::string& argument_type = member.argument_types[argument];
        if (argument_type == "var") return 0;  // every value fits
        const std::string where = std::string(ZILGetTypeName(state_, type.type_id)) + "." + member.name;
        const std::string label = where + ", argument " + std::to_string(argument) + ": " + member.declaration;
        const bool reads = argument_type == "int" || argument_type == "float" || argument_type == "string";

        // An answer that changes from one call to the next, as a clock's or a random draw's does, counts by its kind.
        std::optional<Outcome> expected;
        bool steady = true;
        if (reads) {
            // Two equal calls are made with the value that a misfit should read as. If their full
            // texts differ, the member is not steady, and later only the kind of the result is
            // compared.
            expected = Call(type, member, index, argument, ReadAs(argument_type));
            const Outcome again = Call(type, member, index, argument, ReadAs(argument_type));
            steady = again.full == expected->full;
        }
        int calls = 0;
        std::vector<ZILHandleRef> unfit = OtherKinds(argument_type);
        unfit.insert(unfit.begin(), Value(state_->null_handle));
        for (const ZILHandleRef& value : unfit) {
            const bool is_null = value->IsNull();
            // Call builds the object and the other arguments anew, so a misfit cannot leave traces
            // for the next one.
            const Outcome outcome = Call(type, member, index, argument, value);
            ++calls;
            const std::string case_label = label + (is_null ? " with null" : " with " + Describe(value.Get()));
            EXPECT_NE(outcome.error, ZIL_ERR_Invalid_Function_Index) << case_label;
            // An entry in kAnswers goes before both general rules, also for types that otherwise
            // read as 0 or as the empty text.
            if (const Answer* answer = AnswerFor(where, argument_type, is_null)) {
                EXPECT_EQ(outcome.error, answer->error) << case_label;
                if (answer->result) {
                    EXPECT_EQ(outcome.result, answer->result) << case_label;
                }
            } else if (reads) {
                // For an int argument, the outcome with "7" must equal the one with 0, including
                // the state of the object.
                EXPECT_EQ(steady ? outcome.full : outcome.shape, steady ? expected->full : expected->shape)
                    << case_label;
            } else {
                // Null and a value of a wrong kind have to be told apart by their errors.
                EXPECT_EQ(outcome.error, is_null ? ZIL_VM_Null_Reference : ZIL_VM_Type_Mismatch) << case_label;
            }
        }
        return calls;
    }

    // As in Sweep, the folder has to exist before the host starts and outlast it.
    test::TempFolder folder_;
    test::ScopedCurrentDirectory inside_{folder_.Path()};
    test::ScriptHost host_{"", test::RegisterNativeLibrary};
    ZILState* state_ = host_.state();
};

TEST_P(ArgumentSweep, NullAndOtherKindsAnswerAsTheirClassesSay) {
    int calls = 0;
    for (const std::string& name : GetParam()) calls += SweepClass(name);
    // Members without arguments make no calls here, so a group in which no arguments were
    // recognised would otherwise pass without testing anything.
    EXPECT_GT(calls, 0);
}

// kGroups is defined above in the same file, so it is already filled when the instantiation below
// calls this during start-up.
std::vector<std::vector<std::string>> ArgumentGroups() {
    std::vector<std::vector<std::string>> groups(std::begin(kGroups), std::end(kGroups));
    groups.push_back({"Windows", "Process", "WindowPtr"});
    return groups;
}

INSTANTIATE_TEST_SUITE_P(Classes, ArgumentSweep, testing::ValuesIn(ArgumentGroups()),
                         [](const auto& info) { return info.param.front(); });

}  // namespace
