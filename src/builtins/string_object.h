// The runtime's string object and its primitives.
//
// A string is a run of bytes that is always terminated and may hold zero bytes in its middle. Record and buffer come
// from the owning state's allocator. Appending takes amortised constant time. Whatever allocates throws std::bad_alloc
// when memory or kMaxStringLength runs out, and then leaves the string as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct ZILArray;
struct ZILHandle;
struct ZILState;

// Keeps every length, and the sum of any two, inside a script int.
inline constexpr int32_t kMaxStringLength = (1 << 30) - 64;

struct ZILString {
    int32_t length = 0;
    int32_t capacity = 0;  // the length rounded up to the growth step; 0 without a buffer
    char* data = nullptr;
    ZILState* owner = nullptr;
    int32_t reserved = 0;  // the true size of the buffer, which appends let run ahead of the capacity

    // The text up to its first zero byte; never null.
    const char* CStr() const { return length > 0 ? data : ""; }
    // The whole text, zero bytes included.
    std::string_view View() const { return {CStr(), static_cast<size_t>(length)}; }
};

ZILString* ZILString_New(ZILState* state);
ZILString* ZILString_NewText(ZILState* state, std::string_view text);
// The caller fills in the characters.
ZILString* ZILString_NewLength(ZILState* state, int32_t length);
ZILString* ZILString_Clone(const ZILString* string);
// Ignores null.
void ZILString_Delete(ZILString* string);

// A null text releases the buffer. In all of these the source may lie inside the string itself.
void ZILString_Assign(ZILString* string, const char* text);
void ZILString_AssignText(ZILString* string, std::string_view text);
void ZILString_Set(ZILString* string, const ZILString* other);
void ZILString_Append(const ZILString* source, ZILString* destination);
void ZILString_AppendCStr(ZILString* string, const char* text);
void ZILString_AppendText(ZILString* string, std::string_view text);
void ZILString_SubStringInto(ZILString* destination, const ZILString* source, int32_t index, int32_t length);

void ZILString_Fill(ZILString* string, int character, int32_t count);
// The caller fills in the characters that are new or not kept.
void ZILString_Resize(ZILString* string, int32_t length, bool keep);
void ZILString_SetLength(ZILString* string, int32_t length);
void ZILString_Clear(ZILString* string);

// Both read the texts up to their first zero byte. In comparing, which answers -1, 0 or 1, null sorts last.
bool ZILString_Equal(const ZILString* a, const ZILString* b);
int ZILString_Compare(const ZILString* a, const ZILString* b);

// Applies a printf-style specification to one value, or a format to one value per conversion. No format is unsafe.
void ZILString_FormatValue(ZILState* state, ZILString* destination, const char* spec, ZILHandle* value);
ZILString* ZILString_FormatValues(const ZILArray* values, const ZILString* format);

ZILString* ZILString_Join(const ZILArray* values, const ZILString* separator);
ZILArray* ZILString_Split(const ZILString* string, const ZILString* separators, bool discard_empty);

// Owns a string until a handle takes it over.
struct ZILStringDeleter {
    void operator()(ZILString* string) const { ZILString_Delete(string); }
};
using ZILStringPtr = std::unique_ptr<ZILString, ZILStringDeleter>;
