// The file scriptdebug.log, to which a script tag appends one session. A log that is not open takes nothing.
#pragma once

#include <cstdio>

#include "platform/files.h"

namespace ZTools {

class ScriptLog {
public:
    // In the current directory; the log stays closed when that fails.
    void Open();
    // Flushes at once, so that the log survives a crash.
    void Write(const char* text);
    void Close();

    // Null while the log is closed.
    std::FILE* GetStream() const { return file_.get(); }

private:
    platform::FilePtr file_;
};

}  // namespace ZTools
