/*
 * Looks through /proc to see what a started process inherits and what it leaves behind.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/descriptor.h"
#include "tests/support/child_process.h"

namespace platform {
namespace {

TEST(Process, InheritsNoStrayDescriptor) {
    // Duplicates to the first free number from 50 up, without close-on-exec, so a plain exec would
    // pass it on.
    const Descriptor stray(fcntl(STDERR_FILENO, F_DUPFD, 50));
    const auto child = Process::Start("test -e /proc/self/fd/" + std::to_string(stray.Get()));
    ASSERT_TRUE(child->Wait(-1));
    EXPECT_EQ(child->ExitCode(), 1);
}

TEST(Process, LeavesNoZombieWhenNobodyWaits) {
    // The Process object is gone after this statement, so nobody waits for the child.
    const std::string entry = "/proc/" + std::to_string(Process::Start("true")->Id());
    EXPECT_TRUE(test::Eventually([&] { return !std::filesystem::exists(entry); }));
}

}  // namespace
}  // namespace platform
