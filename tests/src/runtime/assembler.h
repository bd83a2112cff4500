// Builds programs for the virtual machine from text, without the compiler.
//
// Instructions are separated by semicolons and written as in a listing, but for these operands: #5, #2.5, #'text' and
// #null are constants, %Name is a type, &name a function's index, *name its address and @name the label `name:`.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ziltools.h"

namespace test {

class Assembler {
public:
    // With the steps on, every function is translated before it first runs; with them off, none ever is.
    explicit Assembler(bool use_steps = false);

    ZILState* State() const { return state_.get(); }

    int AddType(const char* name, ZILTypeFamily family);
    // The methods are functions that have been added, in the order of their member indexes.
    int AddClass(const char* name, int member_count, const std::vector<const char*>& methods = {});
    int AddNativeClass(NTLTypeProc proc, const char* name);

    // Adds a global function, or gives one new code. "__init" comes first in the code segment.
    int Define(const char* name, std::string code);
    void Link();

    // Links and runs the initialisation code first if need be.
    ZILHandleRef Call(const char* name, std::initializer_list<ZILArgument> arguments = {});

    // Runs the code as a function and describes its r1. Afterwards no exception is pending.
    std::string Run(const std::string& code);

    // 5, 2.5f, 'text', [1,2], null or <Type>; for a runtime_exception, ! and its code.
    std::string Describe(ZILHandle* value);

    // What the state has logged. It outlives the state.
    std::string log;

    // Ends the state's life early, and answers how many handles besides the null handle were left.
    int Terminate();

private:
    struct Function {
        std::string name;
        std::string text;
        int index;
        int address = 0;
        bool is_new = true;
    };

    Function& Find(std::string_view name);
    void Assemble(const Function& function, std::vector<int32_t>& code);
    int Constant(const std::string& text);

    ZILStatePtr state_;
    std::vector<Function> functions_;
    bool is_linked_ = false;
};

// Runs every test twice: by the interpreter alone, and with steps.
class BothWays : public testing::TestWithParam<bool> {
protected:
    void TearDown() override { EXPECT_EQ(vm.Terminate(), 0) << vm.log; }

    Assembler vm{GetParam()};
};

#define TEST_BOTH_WAYS(suite)                                 \
    using suite = test::BothWays;                             \
    INSTANTIATE_TEST_SUITE_P(Runtime, suite, testing::Bool(), \
                             [](const auto& test_case) { return test_case.param ? "Steps" : "Interpreter"; })

}  // namespace test
