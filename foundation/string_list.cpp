/*
 * Keeps strings in a ZList, edits them by index or by value, and moves text in and out of it by
 * splitting and joining. Access by index goes through a node pointer that is null outside the
 * list, and the searches test the strings one by one with Equals or Holds.
 */
#include "foundation/string_list.h"

#include <new>

namespace ZTools {
namespace {

// An empty part counts as held by any text, even an empty one, without asking FindString.
bool Holds(const ZString& text, std::string_view part) { return part.empty() || text.FindString(part) >= 0; }

}  // namespace

int ZStringList::Add(std::string_view text) {
    try {
        strings_.Append(text);
    } catch (const std::bad_alloc&) {
        return -1;
    } catch (const ZError&) {
        return -1;
    }
    return Count() - 1;
}

int ZStringList::Remove(std::string_view text) {
    strings_.RemoveIf([&](const ZString& item) { return item.Equals(text); });
    return strings_.LockDepth();
}

bool ZStringList::SetAt(int index, std::string_view text) {
    auto* node = strings_.NodeAt(index);
    if (node) node->item = text;
    return node != nullptr;
}

const char* ZStringList::CStrAt(int index) const {
    const auto* node = strings_.NodeAt(index);
    return node ? node->item.CStr() : "";
}

int ZStringList::GetAt(ZString& out, int index) const {
    const auto* node = strings_.NodeAt(index);
    // A failed lookup overwrites `out` too, so no earlier text stays in it.
    out = node ? node->item : ZString();
    return node ? kOk : kErrNotFound;
}

int ZStringList::Split(const ZString& text, std::string_view separators) {
    // A zero byte ends a piece as a separator does.
    for (int start = 0; start < text.GetLength();) {
        // The extra 1 steps over the separator. With "a,,b" and ",", start goes 0, 2, 3, 5: the
        // empty run at 2 adds nothing, and "a" and "b" are appended.
        const int length = text.SpanExcluding(separators, start);
        if (length > 0) strings_.Append(text.SubString(start, length));
        start += length + 1;
    }
    return kOk;
}

ZString& ZStringList::Join(ZString& out, std::string_view separator) const {
    // Gathered apart from `out`, so that the walk reads unchanged strings even if `out` is one of
    // this list's own.
    ZString joined;
    for (const auto* node = strings_.Head(); node; node = node->Next()) {
        joined += node->item;
        if (node->Next()) joined += separator;
    }
    return out += joined;
}

int ZStringList::FindContaining(ZString& out, std::string_view text) const {
    const auto* node = strings_.FindIf([&](const ZString& item) { return Holds(item, text); });
    out = node ? node->item : ZString();
    return node ? kOk : kErrNotFound;
}

int ZStringList::IndexOf(std::string_view text) const {
    int index = 0;
    for (const ZString& item : strings_) {
        if (item.Equals(text)) return index;
        ++index;
    }
    return -1;
}

bool ZStringList::AnyContains(std::string_view text) const {
    return strings_.FindIf([&](const ZString& item) { return Holds(item, text); }) != nullptr;
}

// Here each item is sought in `text`, so an empty item matches whatever the text is.
bool ZStringList::AnyContainedIn(const ZString& text) const {
    return strings_.FindIf([&](const ZString& item) { return Holds(text, item); }) != nullptr;
}

}  // namespace ZTools
