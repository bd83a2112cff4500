/*
 * Follows dialogs along their two routes, the standard error stream and the presenter in force.
 * Presenters nest by scope: when the inner one ends, the null one counts again, and a question
 * that nobody can answer is taken as a no.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Dialog, GoesToStandardErrorAndToThePresenter) {
    const ScopedDialogPresenter nobody(nullptr);
    std::vector<Dialog> shown;
    testing::internal::CaptureStderr();
    {
        const ScopedDialogPresenter agreeing([&](const Dialog& dialog) {
            shown.push_back(dialog);
            return DialogAnswer::kYes;
        });
        // The text must come through as plain data, with "%s" untouched and its own line end not
        // doubled.
        ShowMessage("Note", "100%s\n");
        EXPECT_TRUE(AskYesNo("Busy", "Close?"));
    }
    EXPECT_FALSE(AskYesNo("Alone", "Delete?"));

    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Note: 100%s\nBusy: Close?\nAlone: Delete?\n");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].buttons, DialogButtons::kOk);
    EXPECT_EQ(shown[1].buttons, DialogButtons::kYesNo);
    EXPECT_EQ(shown[1].text, "Close?");
}

}  // namespace
}  // namespace platform
