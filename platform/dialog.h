// Message boxes. Each writes its title and text to standard error and is then shown by the presenter, if one is
// installed: the desktop's window, or a test's recorder. So they work before there is a window, and without a display.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class DialogButtons { kOk, kYesNo };
enum class DialogIcon { kNone, kWarning, kError };
enum class DialogAnswer { kOk, kYes, kNo };

struct Dialog {
    std::string title;
    std::string text;
    DialogButtons buttons = DialogButtons::kOk;
    DialogIcon icon = DialogIcon::kNone;
};

// Shows the box and returns when it has been answered.
using DialogPresenter = std::function<DialogAnswer(const Dialog&)>;

// Installs a presenter, or none, and answers the one before.
DialogPresenter SetDialogPresenter(DialogPresenter presenter);

void ShowMessage(std::string_view title, std::string_view text, DialogIcon icon = DialogIcon::kNone);

// True for Yes. With no presenter there is nobody to ask, and the answer is No.
bool AskYesNo(std::string_view title, std::string_view text, DialogIcon icon = DialogIcon::kWarning);

// Installs a presenter for as long as it lives.
class ScopedDialogPresenter {
public:
    explicit ScopedDialogPresenter(DialogPresenter presenter) : previous_(SetDialogPresenter(std::move(presenter))) {}
    ScopedDialogPresenter(const ScopedDialogPresenter&) = delete;
    ScopedDialogPresenter& operator=(const ScopedDialogPresenter&) = delete;
    ~ScopedDialogPresenter() { SetDialogPresenter(std::move(previous_)); }

private:
    DialogPresenter previous_;
};

}  // namespace platform
