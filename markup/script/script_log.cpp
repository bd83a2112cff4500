/*
 * Appends a session to scriptdebug.log between an opening and a closing line; while file_ is null,
 * as after a failed Open, Write does nothing.
 */
#include "markup/script/script_log.h"

namespace ZTools {

void ScriptLog::Open() {
    if (file_) return;
    file_ = platform::OpenFile("scriptdebug.log", "ab");
    Write("------------------ Logging session started ------------------\n");
}

void ScriptLog::Write(const char* text) {
    if (!file_) return;
    std::fputs(text, file_.get());
    std::fflush(file_.get());
}

void ScriptLog::Close() {
    Write("-------------------- End logging session --------------------\n\n\n");
    file_.reset();
}

}  // namespace ZTools
