// A list of strings, with splitting, joining and case-sensitive searches. It may be changed while it is walked, by
// the rules of ZList.
#pragma once

#include <string_view>

#include "foundation/list.h"
#include "foundation/string.h"

namespace ZTools {

class ZStringList {
public:
    int Count() const { return strings_.Count(); }
    bool IsEmpty() const { return strings_.IsEmpty(); }
    void Clear() { strings_.RemoveAll(); }

    // Answers the new string's index.
    int Add(std::string_view text);
    // Removes every string equal to `text`. Answers the number of walks running over the list.
    int Remove(std::string_view text);

    // For an index outside the list these answer false, the empty text and kErrNotFound.
    bool SetAt(int index, std::string_view text);
    const char* CStrAt(int index) const;
    int GetAt(ZString& out, int index) const;

    // Appends the pieces of `text` between runs of separator characters; no piece is empty.
    int Split(const ZString& text, std::string_view separators);
    // Appends the strings to `out`, with `separator` between neighbours.
    ZString& Join(ZString& out, std::string_view separator) const;

    // The first string that contains `text`; kErrNotFound when none does.
    int FindContaining(ZString& out, std::string_view text) const;
    // -1 when no string equals `text`.
    int IndexOf(std::string_view text) const;
    bool Contains(std::string_view text) const { return IndexOf(text) >= 0; }
    bool AnyContains(std::string_view text) const;
    bool AnyContainedIn(const ZString& text) const;

    ZListIterator<ZString> CreateIterator() { return strings_.begin(); }
    auto begin() const { return strings_.begin(); }
    auto end() const { return strings_.end(); }

private:
    ZList<ZString> strings_;
};

}  // namespace ZTools
