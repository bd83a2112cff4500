// The engine's few uses of the world outside: the log, files and the clock.

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "zilapi.h"

namespace {

constexpr int kLogMessageSize = 4096;

std::FILE* StreamOf(const ZILFileHandle* file) { return static_cast<std::FILE*>(file->stream); }

// Leaves the stream at its end, so a read needs a seek first. A failed seek gives the nonzero
// result of fseek, and a length beyond INT_MAX gives -1.
int FileLength(std::FILE* stream) {
    if (const int error = std::fseek(stream, 0, SEEK_END)) return error;
    const long length = std::ftell(stream);
    return length <= INT_MAX ? static_cast<int>(length) : -1;
}

// Opening a pipe or a device for reading may wait for another program, so only a regular file is opened.
std::FILE* OpenRegularFile(const char* path) {
    // With an error argument, a path that cannot be examined counts as not regular instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? std::fopen(path, "rb") : nullptr;
}

// When the directory cannot be found out, the buffer stays as it was. A path that is too long is
// cut.
void CopyCurrentDirectory(char* buffer, int size) {
    std::error_code error;
    const std::string directory = std::filesystem::current_path(error).string();
    if (!error) ZILStrncpy(buffer, size, directory.c_str(), static_cast<int>(directory.size()));
}

}  // namespace

void ZILMessageLog(ZILState* state, const char* format, ...) {
    if (!state->log_proc) return;
    char text[kLogMessageSize] = "";
    std::va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 4095 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    state->log_proc(state, text);
}

// The message decides what the rest means: text is a path or a buffer, and number a byte count, an
// offset or a buffer size. Read answers the bytes read, the others a length or a status where 0 is
// success.
int ZILDefaultFileInputProc(ZILState*, int message, char* text, int number, ZILFileHandle* file) {
    switch (message) {
        case ZIL_File_Open:
            file->stream = OpenRegularFile(text);
            return file->stream ? ZIL_No_Exception : ZIL_ERR_Unspecified;
        // A negative count would turn into a huge size_t, so it reads nothing.
        case ZIL_File_Read: return static_cast<int>(std::fread(text, 1, std::max(number, 0), StreamOf(file)));
        case ZIL_File_Seek: return std::fseek(StreamOf(file), number, SEEK_SET);
        case ZIL_File_Length: return FileLength(StreamOf(file));
        // The stream is cleared before fclose runs, so the handle never keeps a pointer to a
        // closed stream.
        case ZIL_File_Close: return std::fclose(static_cast<std::FILE*>(std::exchange(file->stream, nullptr)));
        case ZIL_File_CurrentDir: CopyCurrentDirectory(text, number); return ZIL_No_Exception;
        default: return ZIL_ERR_Unspecified;
    }
}

// The handle is freed only once the proc reports success, and the caller's pointer is dead from
// then on.
ZILError ZILCloseFileHandle(ZILFileHandle* file) {
    if (!file || !file->state || !file->stream) return ZIL_ERR_File_Generic;
    ZILState* state = file->state;
    if (state->file_input_proc(state, ZIL_File_Close, nullptr, 0, file) != 0) return ZIL_ERR_File_Generic;
    zarvel::Free(state, file);
    return ZIL_No_Exception;
}

// Processor time in milliseconds, not time of day. The product is taken in double, so it cannot
// overflow clock_t.
double ZILProcessorClock() { return static_cast<double>(std::clock()) * 1000 / CLOCKS_PER_SEC; }

// The highest byte comes first: 0x01020304 gives 1.2.3.4. The buffer must hold kRevisionTextSize
// characters.
char* ZILLongToRevision(ZILLong version, char* buffer) {
    const auto byte = [&](int index) { return static_cast<uint8_t>(version >> (index * CHAR_BIT)); };
    ZILSnprintf(buffer, kRevisionTextSize, "%d.%d.%d.%d", byte(3), byte(2), byte(1), byte(0));
    return buffer;
}

int ZILSnprintf(char* buffer, int size, const char* format, ...) {
    if (!buffer || size < 1) return -1;
    buffer[0] = '\0';
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    // vsnprintf answers the full length, so a length equal to size was cut too: "abcd" in 4 bytes
    // leaves "abc" and gives -1.
    return length < size ? length : -1;
}

void ZILStrncpy(char* destination, int size, const char* source, int length) {
    if (!destination || size < 1) return;
    // One byte is kept for the terminator: size 4 and length 6 copy at most 3 characters. A null
    // source or a negative length gives an empty string.
    const int limit = source ? std::min(length, size - 1) : 0;
    int count = 0;
    for (; count < limit && source[count] != '\0'; ++count) destination[count] = source[count];
    destination[count] = '\0';
}
