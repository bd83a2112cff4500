/*
 * Checks two descriptions that the compiler can give of its classes: C++ binding skeletons and
 * XML. The Bindings tests build kNativeClasses, generate skeletons into a temporary folder, then
 * run a real C++ compiler over them or look for expected fragments. The XML tests build small
 * classes and pass them to ZCLClass_ToXml together with the compiler state that holds them.
 */
#include <gmock/gmock.h>

#include "compiler/describe/xml.h"
#include "compiler/model/lookup.h"
#include "compiler/state.h"
#include "compiler/zilcompiler.h"
#include "tests/runner/script_host.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Several declarations here have an expectation further down. Forward has no body and gets no
// skeleton, the alias Tick is resolved to AllTools::Tick, repeated names such as Tools and Make
// need numbered constants, and the quotes and backslashes in the tags must be escaped once more in
// the generated C++.
constexpr const char* kNativeClasses = R"(
    native interface Named { method string Name(); }
    native class Forward;
    native class AllTools { ["Static \"tools\". Nothing else."] delegate Tick(); }
    alias AllTools::Tick Tick;
    native class Tools : Named {
        delegate int Visit(const string key, int); ["Says \"C:\\\""]
        const int kLimit;
        const AllTools kIgnored;
        method Tools();
        method Tools(const Tools other);
        method Tools(int a, float b);
        method float convertor();
        method var Each(Visit visit, Tick tick, int[] items);
        accessor int Size();
        function Tools Make(AllTools tools, list items);
        function AllTools Make(const string name);
        function Make();
    })";

// Declares what the generated code calls, with script types in their C++ form: float becomes
// double, and objects become pointers. Tools(const Tools other) needs no line here, because the
// skeleton calls new CTools(*arg_0) and the implicit copy constructor serves. A change to
// kNativeClasses usually needs a matching change here.
constexpr const char* kImplementation = R"(
    struct CAllTools {};
    struct CTools {
        static constexpr int kLimit = 3;
        CTools();
        CTools(int, double);
        const char* Name();
        double float_convertor();
        ZILHandle* Each(ZILHandle*, ZILHandle*, ZILArray*);
        int Size();
        static CTools* Make(CAllTools*, ZILList*);
        static CAllTools* Make(const char*);
        static void Make();
    };)";

class Bindings : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.Build(kNativeClasses), 0) << host.TakeLog(); }

    test::TempFolder folder;
    test::ScriptHost host;
};

TEST_F(Bindings, SkeletonsCompile) {
    ASSERT_EQ(ZCLGenerateBindings(host.state(), folder.Path().c_str()), 0);
    for (const std::string name : {"AllTools", "Tools"}) {
        folder.Write("C" + name + ".h", kImplementation);
        // The members of CTools are declared but not defined, so the skeletons can be checked for
        // syntax and types but not linked. The stub is written beside the source under the name of
        // each class's own header, with the same text both times.
        const test::Outcome outcome =
            test::RunProgram({TOVIX_CXX_COMPILER, "-std=c++20", "-fsyntax-only", "-I" TOVIX_SOURCE_DIR "/src",
                              folder.Path("bind_" + name + ".cpp")});
        EXPECT_EQ(outcome.exit_code, 0) << outcome.output;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("bind_Forward.cpp")));
}

TEST_F(Bindings, SkeletonsDescribeTheirClass) {
    ASSERT_EQ(ZCLGenerateBindings(host.state(), folder.Path().c_str()), 0);
    const std::string full = folder.Read("bind_Tools.cpp");
    // The constants start with fn_Name, which comes from the base interface, and overloads are
    // numbered from the second on. The return directly after kLimit shows that kIgnored, a
    // constant of a class type, is left out. The long fragment fixes the order of cleaning up: the
    // result handle is returned before it is freed, and the argument handles go last, after the
    // call that uses their objects.
    for (const char* part : {
             "enum {\n\tfn_Name,\n\tfn_Tools,\n\tfn_Tools2,\n\tfn_Tools3,\n",
             "\tfn_Make3\n};\n",
             R"x("delegate int Visit (const string key, int);" TAG("Says \\\"C:\\\\\\\""))x",
             "\t\"method var Each (Visit visit, AllTools::Tick tick, int[] items);\" TAG(\"\")\n",
             "kBaseName\t\t=\t\"Named\";",
             "kPackageList\t=\t\"AllTools\";",
             "\"A native Tools class for Zarvel.\"",
             "type_int, \"kLimit\", CTools::kLimit);\n\treturn ZIL_No_Exception;",
             "new (_this) CTools(*arg_0);",
             "\t\tcase fn_Make: // function Tools Make (AllTools tools, list items)\n\t\t{\n"
             "\t\t\tZILHandle* h_arg_0 = NTLGetArgHandle(ps, 0);\n"
             "\t\t\tZILHandle* h_arg_1 = NTLGetArgHandle(ps, 1);\n"
             "\t\t\tCAllTools* arg_0 = (CAllTools*)NTLHandleToObject(ps, NTLTypeNameToTypeID(ps, \"AllTools\"), "
             "h_arg_0);\n"
             "\t\t\tZILList* arg_1 = (ZILList*)NTLHandleToObject(ps, NTLTypeNameToTypeID(ps, \"list\"), h_arg_1);\n"
             "\t\t\tCTools* result = CTools::Make(arg_0, arg_1);\n"
             "\t\t\tZILHandle* hResult = NTLNewHandleForObject(ps, thisID, result);\n"
             "\t\t\tNTLReturnHandle(ps, hResult);\n\t\t\tNTLFreeHandle(ps, hResult);\n"
             "\t\t\tNTLFreeHandle(ps, h_arg_0);\n\t\t\tNTLFreeHandle(ps, h_arg_1);\n\t\t\tbreak;\n",
         }) {
        EXPECT_THAT(full, HasSubstr(part));
    }

    const std::string bare = folder.Read("bind_AllTools.cpp");
    // Only the first sentence of the tag becomes the description; "Nothing else." is dropped.
    EXPECT_THAT(bare, HasSubstr(R"("Static \"tools\".";)"));
    EXPECT_THAT(bare, HasSubstr("this class is pure static"));
    EXPECT_THAT(bare, Not(HasSubstr("BaseName")));
    // AllTools declares only a delegate, so there is no function to dispatch on.
    EXPECT_THAT(bare, Not(HasSubstr("switch( funcID )")));
}

TEST_F(Bindings, MissingFolderIsAnError) {
    EXPECT_EQ(ZCLGenerateBindings(host.state(), folder.Path("missing").c_str()), ZCL_ERR_Binding_Generator_Failed);
    // A single line is expected: the generator gives up at the first file it cannot write instead
    // of repeating the error for each class.
    EXPECT_EQ(host.TakeLog(), "Error 1258: 'bind_AllTools.cpp' - Error while running native binding code generator\n");
}

TEST(TypeXml, DescribesClassesAndDelegates) {
    test::ScriptHost host;
    ASSERT_EQ(host.Build(R"(
        strict class Box { ["<a> & \"b\" 'c'"]
            explicit Box(const int[] sizes) { owner = null; }
            weak Box owner;
        }
        alias Box Crate;
        delegate float Scale(int);)"),
              0)
        << host.TakeLog();
    // The compiler state belongs to the host, so this reference is valid only while host lives.
    ZCLState& state = *host.state()->compiler;

    std::string xml;
    // Box is the first class after the built-in types and so has index 20; the alias Crate takes
    // no index, which leaves 21 for Scale. The comparison covers the whole text, down to the space
    // after each mode word, the strict mode that the constructor takes over from its class, and
    // the five characters that XML needs escaped.
    EXPECT_EQ(
        ZCLClass_ToXml(state.classes[20], state, xml),
        R"(<type family="class" name="Box" typeid="20" parentid="3" baseid="0" hybridid="0" mode="strict " isnative="false">
<functions>
<function type="constructor" name="Box" mode="strict explicit " index="0">
<result>
</result>
<args>
<var type="int[]" name="sizes" mode="const " />
</args>
<tag></tag>
</function>
</functions>
<variables>
<var type="Box" name="owner" mode="weak " />
</variables>
<aliases>
<alias name="Crate" />
</aliases>
<signature>
<result>
</result>
<args>
</args>
</signature>
<tag>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</tag>
</type>
)");
    // For a delegate the signature is filled in, whereas that of Box stayed empty. Unnamed
    // arguments keep an empty name attribute.
    EXPECT_THAT(ZCLClass_ToXml(state.classes[21], state, xml), HasSubstr(R"(<signature>
<result>
<var type="float" name="" mode="" />
</result>
<args>
<var type="int" name="" mode="" />
</args>
</signature>)"));
}

TEST(TypeXml, NamesACofunctionOfAClassByItsOwnName) {
    test::ScriptHost host;
    ASSERT_EQ(host.Build("class Box { method Box() {} cofunction int Items(int n) { yield n; } }"), 0)
        << host.TakeLog();
    ZCLState& state = *host.state()->compiler;
    // A cofunction has a class of its own, registered under the qualified name. The XML must give
    // the function its short name and list the qualified one as an alias.
    const ZCLClass* thread = zarvel::FindClass(state, "Box::Items");
    ASSERT_NE(thread, nullptr);
    std::string xml;
    ZCLClass_ToXml(*thread, state, xml);
    EXPECT_THAT(xml, HasSubstr(R"(<function type="cofunction" name="Items" mode="" index="0">)"));
    EXPECT_THAT(xml, HasSubstr(R"(<alias name="Box::Items" />)"));
}

}  // namespace
