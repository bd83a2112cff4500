/*
 * Wraps a C stream and adds line-end handling, a remembered end-of-file state and a record of lost
 * writes. Transfers first pass through TurnTo, which notes the direction; Flush acts on that
 * direction, and Close reports what status_ has gathered since Open. Text and line reads share
 * ReadChar, so CR LF is merged in one place.
 */
#include "foundation/file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "foundation/numbers.h"

namespace ZTools {
namespace {

// By ZFile::Mode.
constexpr const char* kAccessLetters[] = {"r", "w", "a", "r+", "w+", "a+"};

// A failed ftell answers -1, which becomes 0; offsets beyond the range of int are capped.
int ToOffset(long offset) { return SaturateToInt(std::max(offset, 0L)); }

}  // namespace

bool ZFile::Exists(const ZPath& path) { return platform::OpenFile(path.GetPath(), kAccessLetters[kRead]) != nullptr; }

int ZFile::Open(const ZPath& path, int mode, bool binary) {
    if (IsOpen()) {
        // The qualified call bypasses an override of Close in a derived class.
        ZFile::Close();
        return kErrAlreadyOpen;
    }
    binary_ = binary;
    if (mode < 0 || mode >= std::ssize(kAccessLetters)) return kErrIllegalParameter;
    file_ = platform::OpenFile(path.GetPath(), kAccessLetters[mode]);
    // Replacing the whole status also clears the end mark, lost-data flag and direction left by an
    // earlier file.
    status_ = {.may_write = mode != kRead};
    return IsOpen() ? kOk : kErrOpenFailed;
}

int ZFile::Close() {
    if (!IsOpen()) return kErrNotOpen;
    // Flushing first lets a failed write reach data_lost; release then gives up ownership, so the
    // stream is closed just once.
    Flush();
    const bool closed = std::fclose(file_.release()) == 0;
    return closed && !status_.data_lost ? kOk : kErrCloseFailed;
}

int ZFile::Flush() const {
    // The C standard leaves fflush undefined on a stream whose last operation was input.
    if (!IsOpen() || status_.direction != Direction::kWriting) return 0;
    const int result = std::fflush(file_.get());
    if (result != 0) status_.data_lost = true;
    return result;
}

bool ZFile::IsEOF() const { return !IsOpen() || status_.at_end; }

int ZFile::GetLength() const {
    if (!IsOpen()) return 0;
    Flush();
    const long position = std::ftell(file_.get());
    if (position < 0 || std::fseek(file_.get(), 0, SEEK_END) != 0) return 0;
    const long length = std::ftell(file_.get());
    std::fseek(file_.get(), position, SEEK_SET);
    return ToOffset(length);
}

int ZFile::GetPosition() const { return IsOpen() ? ToOffset(std::ftell(file_.get())) : 0; }

void ZFile::SetPosition(int position) {
    if (!IsOpen()) return;
    Flush();
    if (std::fseek(file_.get(), std::max(position, 0), SEEK_SET) == 0) status_.at_end = false;
}

int ZFile::Write(const void* data, int count) {
    if (!data || count < 1 || !TurnTo(Direction::kWriting)) return 0;
    const int written = static_cast<int>(std::fwrite(data, 1, count, file_.get()));
    // On a file opened for reading a refused write loses no data, so Close need not report it.
    if (written < count && status_.may_write) status_.data_lost = true;
    return written;
}

int ZFile::Read(void* buffer, int count) {
    if (!buffer || count < 1 || !TurnTo(Direction::kReading)) return 0;
    char* bytes = static_cast<char*>(buffer);
    int read = 0;
    if (binary_) {
        read = static_cast<int>(std::fread(bytes, 1, count, file_.get()));
    } else {
        for (int ch = 0; read < count && (ch = ReadChar()) != EOF;) bytes[read++] = static_cast<char>(ch);
    }
    // Reading exactly the remaining bytes does not count as the end: after 10 of 10 bytes this is
    // false, and the next read gets 0 and sets it.
    status_.at_end = read < count;
    return read;
}

int ZFile::ReadString(ZString& out, bool line) {
    out.Clear();
    return line ? ReadLine(out) : ReadRest(out);
}

int ZFile::WriteString(std::string_view text, bool newline) {
    const int length = SaturateToInt(std::ssize(text));
    // Comparing with the full size makes a text too long for an int count as a failure, though its
    // first part is written.
    const bool written = Write(text.data(), length) == std::ssize(text) && (!newline || Write("\n", 1) == 1);
    return written ? kOk : kErrWriteFailed;
}

// Readies the file for one transfer. The C library wants a seek between reading and writing.
bool ZFile::TurnTo(Direction direction) {
    if (!IsOpen()) return false;
    if (status_.direction != direction) {
        Flush();
        std::fseek(file_.get(), 0, SEEK_CUR);
        status_.direction = direction;
    }
    // Drops error and end marks of earlier transfers, so ReadRest's ferror check speaks of its
    // last Read alone.
    std::clearerr(file_.get());
    return true;
}

bool ZFile::SkipLineFeed() {
    const int next = std::getc(file_.get());
    // Pushing back EOF is harmless: ungetc then does nothing.
    if (next != '\n') std::ungetc(next, file_.get());
    return next == '\n';
}

// The next character, with CR LF as one LF.
int ZFile::ReadChar() {
    const int ch = std::getc(file_.get());
    return ch == '\r' && SkipLineFeed() ? '\n' : ch;
}

int ZFile::ReadLine(ZString& out) {
    if (!TurnTo(Direction::kReading)) return kErrReadFailed;
    while (true) {
        const int ch = ReadChar();
        status_.at_end = ch == EOF;
        if (status_.at_end) return kErrReadFailed;
        // ReadChar has already merged CR LF, so a CR seen here stands alone. In text mode it
        // becomes part of the line.
        if (ch == '\n' || (ch == '\r' && binary_)) return kOk;
        if (const int code = out.AppendChar(ch); code != kOk) return code;
    }
}

int ZFile::ReadRest(ZString& out) {
    constexpr int kChunkSize = 16 * 1024;
    char chunk[kChunkSize];
    // A full chunk means more may follow: 40,000 bytes arrive as 16,384, 16,384 and 7,232, and the
    // short one ends the loop.
    for (int read = kChunkSize; read == kChunkSize;) {
        read = Read(chunk, kChunkSize);
        if (const int code = out.Append({chunk, static_cast<size_t>(read)}); code != kOk) return code;
    }
    return IsOpen() && std::ferror(file_.get()) ? kErrReadFailed : kOk;
}

}  // namespace ZTools
