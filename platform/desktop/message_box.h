// The window that shows a message box.
#pragma once

#include "platform/dialog.h"

namespace platform {

// Shows the box and dispatches messages until it is answered by mouse or key. Esc, the close box, a Quit message and a
// window that cannot be shown all give the answer that does least: No, or OK when that is the only one.
DialogAnswer RunMessageBox(const Dialog& dialog);

}  // namespace platform
