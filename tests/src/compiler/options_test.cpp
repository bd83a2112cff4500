/*
 * Feeds option text to ZCLOptions and checks the fields, the returned codes and what reaches the
 * fallback. ParseList splits a list and trims its parts, Parse takes a single item, and names that
 * are no option go to the callback, whose result is returned.
 */
#include "compiler/options.h"

#include <gtest/gtest.h>

#include "compiler/diagnostic_codes.h"

namespace {

int Unknown(const std::string&, const std::string&) { return ZCL_WARN_Unknown_Option; }

TEST(Options, ReadsEveryOption) {
    ZCLOptions options;
    // Empty items between separators are skipped, and 2x reads as 2. The value onto_no1 must not
    // be taken for on or no.
    ASSERT_EQ(options.ParseList(" verbose = on ;, warning-level=0x4, stack-locals=no, optimize=2x; use-rtchk=false,"
                                "file-ext=onto_no1, file-import=off, error-format=ms, default-float=yes",
                                Unknown),
              0);
    EXPECT_TRUE(options.verbose && options.default_float);
    EXPECT_FALSE(options.stack_locals || options.use_rtchk || options.file_import);
    EXPECT_EQ(options.warning_level, 4);
    EXPECT_EQ(options.optimize, 2);
    EXPECT_EQ(options.file_extension, "onto_no1");
    EXPECT_EQ(options.error_format, ZCLErrorFormat::Ms);

    // Level 3 turns stack_locals back on, which level 2 in the list above did not.
    ASSERT_EQ(options.Parse("optimize=3", Unknown), 0);
    EXPECT_TRUE(options.stack_locals);
}

TEST(Options, RefusesInvalidValues) {
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits.
    for (const char* item : {"verbose", "verbose=", "warning-level=5", "warning-level=-1", "stack-locals=2",
                             "optimize=4294967296", "optimize=x", "error-format=MS", "file-ext=a.b"}) {
        ZCLOptions options;
        EXPECT_EQ(options.Parse(item, Unknown), ZCL_WARN_Invalid_Option_Value) << item;
        EXPECT_EQ(options.warning_level, 3);
        EXPECT_EQ(options.optimize, 3);
    }
}

TEST(Options, HandsOtherNamesToTheFallback) {
    std::string seen;
    const auto fallback = [&](const std::string& name, const std::string& value) {
        seen += name + "=" + value + " ";
        return name == "Verbose" ? ZCL_WARN_Unknown_Option : 0;
    };
    // The value yes arrives as 1. The warning for Verbose ends the list, so b is not handed over.
    EXPECT_EQ(ZCLOptions().ParseList("log-garbage = none, a=yes, Verbose=1, b=2", fallback), ZCL_WARN_Unknown_Option);
    EXPECT_EQ(seen, "log-garbage=none a=1 Verbose=1 ");
}

}  // namespace
