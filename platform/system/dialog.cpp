#include "platform/dialog.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

DialogPresenter& InstalledPresenter() {
    static DialogPresenter presenter;
    return presenter;
}

DialogAnswer Present(const Dialog& dialog) {
    const std::string report = dialog.title + ": " + dialog.text + (dialog.text.ends_with('\n') ? "" : "\n");
    std::fwrite(report.data(), 1, report.size(), stderr);
    // A copy, since the presenter may be replaced while its box is up.
    const DialogPresenter presenter = InstalledPresenter();
    return presenter ? presenter(dialog) : DialogAnswer::kNo;
}

}  // namespace

DialogPresenter SetDialogPresenter(DialogPresenter presenter) {
    return std::exchange(InstalledPresenter(), std::move(presenter));
}

void ShowMessage(std::string_view title, std::string_view text, DialogIcon icon) {
    Present({std::string(title), std::string(text), DialogButtons::kOk, icon});
}

bool AskYesNo(std::string_view title, std::string_view text, DialogIcon icon) {
    return Present({std::string(title), std::string(text), DialogButtons::kYesNo, icon}) == DialogAnswer::kYes;
}

}  // namespace platform
