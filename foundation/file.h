// A stream over a buffered file, closed at the latest when it is destroyed.
//
// Text mode reads CR LF as LF and writes what it is given. A closed file is empty and at its end.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/path.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "platform/files.h"

namespace ZTools {

class ZFile : public ZStream {
public:
    enum Mode { kRead, kWrite, kAppend, kReadWriteExisting, kReadWriteEmpty, kReadWriteAppend };

    // Whether the path opens for reading.
    static bool Exists(const ZPath& path);

    int GetLength() const override;
    int GetPosition() const override;
    void SetPosition(int position) override;
    int Write(const void* data, int count) override;
    int Read(void* buffer, int count) override;

    // kErrAlreadyOpen, kErrIllegalParameter for no Mode, or kErrOpenFailed. After any failure the file is closed.
    virtual int Open(const ZPath& path, int mode, bool binary);
    // kErrNotOpen, or kErrCloseFailed when any data could not be written. The file is closed either way.
    virtual int Close();
    // Reads the rest of the file, or one line without its end: LF, or in binary mode also CR and CR LF.
    // kErrReadFailed when the file ends before the line does; `out` then holds what there was.
    virtual int ReadString(ZString& out, bool line);
    // kErrWriteFailed unless everything was written.
    virtual int WriteString(std::string_view text, bool newline);
    // Whether a read has met the end. A file that cannot be read is at its end, too, once that was tried.
    virtual bool IsEOF() const;
    virtual bool IsBinary() const { return binary_; }
    // The C library's answer: 0, or EOF when buffered data could not be written.
    virtual int Flush() const;

    bool IsOpen() const { return file_ != nullptr; }

private:
    enum class Direction { kNone, kReading, kWriting };

    struct Status {
        bool may_write = false;
        bool at_end = false;
        bool data_lost = false;  // Remembered for Close, since buffered data may be written at any time.
        Direction direction = Direction::kNone;
    };

    bool TurnTo(Direction direction);
    bool SkipLineFeed();
    int ReadChar();
    int ReadLine(ZString& out);
    int ReadRest(ZString& out);

    platform::FilePtr file_;
    bool binary_ = false;
    mutable Status status_;
};

}  // namespace ZTools
