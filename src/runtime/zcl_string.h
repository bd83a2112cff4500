// The engine's growable 8-bit text, with a read position for scanning.
//
// The locator always lies between 0 and the length: what shortens the text moves it back. Wherever two strings meet,
// they may be the same one.
#pragma once

#include <memory>
#include <string>

#include "runtime/types.h"

struct ZCLString {
    std::string text;
    int locator = 0;
    // Whether an empty text has storage all the same. Clearing a text, or cutting it down to nothing, gives that up.
    bool has_buffer = false;

    int Length() const { return static_cast<int>(text.size()); }
    // What callers are told the buffer holds: a multiple of 32 bytes with room for the terminator, or 0 for none.
    // The storage behind it may be larger.
    int Capacity() const {
        constexpr int kStep = 32;
        return has_buffer || !text.empty() ? ((Length() + 1) / kStep + 1) * kStep : 0;
    }
};

inline const char* ZCLString_CStr(const ZCLString* string) { return string->text.c_str(); }

void ZCLString_Copy(ZCLString* string, const ZCLString* other);
std::unique_ptr<ZCLString> ZCLString_Clone(const ZCLString* other);
bool ZCLString_Equal(const ZCLString* a, const ZCLString* b);

// Changing the text. A null text counts as an empty one.
void ZCLString_SetString(ZCLString* string, const char* text);
void ZCLString_Clear(ZCLString* string);
void ZCLString_Append(ZCLString* string, const char* text);
void ZCLString_AppendChar(ZCLString* string, int character);
void ZCLString_Insert(ZCLString* string, const ZCLString* other, int position);
int ZCLString_ReplaceAll(ZCLString* string, const char* pattern, const char* replacement);
void ZCLString_SubString(const ZCLString* source, ZCLString* target, int start, int count);
void ZCLString_Fill(ZCLString* string, int character, int count);
void ZCLString_Trim(ZCLString* string);
void ZCLString_Resize(ZCLString* string, int length, bool keep);

// A letter, then letters and digits.
void ZCLString_RandomIdentifier(ZCLString* string, int length);

// Both answer the length, which is at most kMaxFormattedLength. The time is in seconds since 1970 and is shown as UTC.
inline constexpr int kMaxFormattedLength = 16384;
[[gnu::format(printf, 2, 3)]] int ZCLString_Format(ZCLString* string, const char* format, ...);
int ZCLString_FormatTime(ZCLString* string, int64_t time);

// Reads a whole file through the state's file-input proc. Answers its length, or -1 and leaves the string empty.
int ZCLString_ReadFile(ZILState* state, const char* name, ZCLString* string);

// Scanning. Each moves the locator past what it consumed and answers the number of characters.
int ZCLString_SpanIncluding(ZCLString* source, const char* set, ZCLString* target);
int ZCLString_SpanExcluding(ZCLString* source, const char* set, ZCLString* target);
// The target gets a float as it is written, and an int in decimal, saturated. `value` gets the unsaturated number.
int ZCLString_ScanNumber(ZCLString* source, ZCLString* target, bool* is_float, double* value = nullptr);
void ZCLString_Seek(ZCLString* string, int delta);
int ZCLString_PeekChar(const ZCLString* string);
