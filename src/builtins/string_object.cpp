#include "builtins/string_object.h"

#include <cstring>
#include <functional>
#include <string>

#include "builtins/elements.h"
#include "builtins/format.h"
#include "native_values.h"

namespace {

using Formatter = zarvel::Formatter<char>;

constexpr int32_t kGrowthStep = 32;
// A buffer is given up when its text needs less than this part of it.
constexpr int32_t kSparseFactor = 4;

int32_t CapacityFor(int32_t length) { return kGrowthStep * ((length + 1) / kGrowthStep + 1); }

int32_t CheckedLength(size_t length) {
    if (length > static_cast<size_t>(kMaxStringLength)) throw std::bad_alloc();
    return static_cast<int32_t>(length);
}

bool LiesInside(const ZILString* string, std::string_view text) {
    return std::greater_equal<>()(text.data(), string->data) &&
           std::less<>()(text.data(), string->data + string->reserved);
}

// Gives the string a buffer that fits the capacity, and starts with `kept` of its own characters and then `added`.
[[gnu::noinline]] void Rebuffer(ZILString* string, int32_t capacity, int32_t kept, std::string_view added) {
    const std::string own_characters(LiesInside(string, added) ? added : std::string_view());
    if (!own_characters.empty()) added = own_characters;
    const bool appends = kept > 0 && capacity > string->reserved;
    const int32_t size = std::max(capacity, appends ? std::min(string->reserved, kMaxStringLength / 2) * 2 : 0);
    string->data = static_cast<char*>(zarvel::Reallocate(string->owner, string->data, kept, size));
    string->reserved = size;
    added.copy(string->data + kept, added.size());
}

// Gives the string a length. It starts with `kept` of its own characters and then `added`, which may lie inside it.
void Rewrite(ZILString* string, int32_t length, int32_t kept, std::string_view added) {
    const int32_t capacity = CapacityFor(length);
    if (!string->data) {
        string->data = static_cast<char*>(zarvel::Allocate(string->owner, capacity));
        string->reserved = capacity;
    }
    if (capacity > string->reserved || capacity < string->reserved / kSparseFactor) {
        Rebuffer(string, capacity, kept, added);
    } else if (!added.empty()) {
        std::memmove(string->data + kept, added.data(), added.size());
    }
    string->data[length] = '\0';
    string->length = length;
    string->capacity = capacity;
}

void AssignOrClear(ZILString* string, std::string_view text) {
    if (text.empty()) return ZILString_Clear(string);
    ZILString_AssignText(string, text);
}

std::string Formatted(ZILState* state, std::string_view spec, ZILHandle* value) {
    if (value->type == type_int) return Formatter::One(spec, value->int_value);
    if (value->type == type_float) return Formatter::One(spec, value->float_value);
    const int type_id = value->type;
    const ZILHandleRef text = zarvel::AsString(state, value);
    if (!text) return ZILGetTypeName(state, type_id);
    return Formatter::One(spec, std::string_view(text->string->CStr()));
}

}  // namespace

ZILString* ZILString_New(ZILState* state) {
    auto* string = zarvel::NewRecord<ZILString>(state);
    string->owner = state;
    return string;
}

ZILString* ZILString_NewText(ZILState* state, std::string_view text) {
    ZILStringPtr string(ZILString_New(state));
    ZILString_AppendText(string.get(), text);
    return string.release();
}

ZILString* ZILString_NewLength(ZILState* state, int32_t length) {
    ZILStringPtr string(ZILString_New(state));
    ZILString_Resize(string.get(), length, false);
    return string.release();
}

ZILString* ZILString_Clone(const ZILString* string) { return ZILString_NewText(string->owner, string->View()); }

void ZILString_Delete(ZILString* string) {
    if (!string) return;
    ZILString_Clear(string);
    zarvel::Free(string->owner, string);
}

void ZILString_Assign(ZILString* string, const char* text) {
    if (!text) return ZILString_Clear(string);
    ZILString_AssignText(string, text);
}

void ZILString_AssignText(ZILString* string, std::string_view text) {
    Rewrite(string, CheckedLength(text.size()), 0, text);
}

void ZILString_Set(ZILString* string, const ZILString* other) { AssignOrClear(string, other->View()); }

void ZILString_Append(const ZILString* source, ZILString* destination) {
    ZILString_AppendText(destination, source->View());
}

void ZILString_AppendCStr(ZILString* string, const char* text) {
    if (text) ZILString_AppendText(string, text);
}

void ZILString_AppendText(ZILString* string, std::string_view text) {
    if (!text.empty()) Rewrite(string, CheckedLength(string->length + text.size()), string->length, text);
}

void ZILString_SubStringInto(ZILString* destination, const ZILString* source, int32_t index, int32_t length) {
    const zarvel::Range range(source->length, index, length);
    AssignOrClear(destination, source->View().substr(range.start, range.count));
}

void ZILString_Fill(ZILString* string, int character, int32_t count) {
    if (count < 1) return ZILString_Clear(string);
    ZILString_Resize(string, count, false);
    std::memset(string->data, character, count);
}

void ZILString_Resize(ZILString* string, int32_t length, bool keep) {
    length = CheckedLength(std::max(length, 0));
    Rewrite(string, length, keep ? std::min(length, string->length) : 0, {});
}

void ZILString_SetLength(ZILString* string, int32_t length) { ZILString_Resize(string, length, true); }

void ZILString_Clear(ZILString* string) {
    if (string->data) zarvel::Free(string->owner, string->data);
    *string = {.owner = string->owner};
}

bool ZILString_Equal(const ZILString* a, const ZILString* b) { return std::strcmp(a->CStr(), b->CStr()) == 0; }

int ZILString_Compare(const ZILString* a, const ZILString* b) {
    if (!a || !b) return (a == nullptr) - (b == nullptr);
    const int order = std::strcmp(a->CStr(), b->CStr());
    return (order > 0) - (order < 0);
}

// Both work on a copy of the format, because a value's convertor is script code that can change the string.

void ZILString_FormatValue(ZILState* state, ZILString* destination, const char* spec, ZILHandle* value) {
    ZILString_AssignText(destination, Formatted(state, std::string(spec), value));
}

ZILString* ZILString_FormatValues(const ZILArray* values, const ZILString* format) {
    ZILState* const state = values->owner;
    size_t total_length = 0;
    const auto convert = [&](std::string_view spec, size_t index) {
        std::string text = Formatted(state, spec, ZILArray_Get(values, static_cast<int32_t>(index)));
        CheckedLength(total_length += text.size());
        return text;
    };
    return ZILString_NewText(state, Formatter::Each(std::string(format->CStr()), values->length, convert));
}

ZILString* ZILString_Join(const ZILArray* values, const ZILString* separator) {
    ZILStringPtr result(ZILString_New(values->owner));
    for (int32_t i = 0; i < values->length; ++i) {
        if (values->items[i]->type != type_string) continue;
        ZILString_Append(values->items[i]->string, result.get());
        if (i + 1 < values->length) ZILString_Append(separator, result.get());
    }
    return result.release();
}

ZILArray* ZILString_Split(const ZILString* string, const ZILString* separators, bool discard_empty) {
    ZILState* const state = string->owner;
    ZILArrayPtr parts(ZILArray_New(state));
    for (size_t position = 0; position < string->View().size();) {
        const char* start = string->data + position;
        const std::string_view part(start, std::strcspn(start, separators->CStr()));
        if (!part.empty() || !discard_empty) zarvel::Append(*parts, part);
        position += part.size() + 1;
    }
    return parts.release();
}
