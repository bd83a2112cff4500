// A list of strings, with splitting, joining and case-sensitive searches. It may be changed while it is walked, by
// the rules of ZList.
#pragma once

#include <string_view>

#include "foundation/list.h"
#include "foundation/string.h"

namespace ZTools {

class ZStringList {
public:
    ZStringList() = default;
    ZStringList(const ZStringList&) = default;
    ZStringList& operator=(const ZStringList&) = default;

    // Virtual, in the fixed order in which a derived class finds them.
    virtual ~ZStringList() = default;
    virtual int Count() const { return strings_.Count(); }
    virtual void Clear() { strings_.RemoveAll(); }
    // Answers the new string's index, or -1 when there is no room for it.
    virtual int Add(std::string_view text);
    // Removes every string equal to `text`. Answers the number of walks running over the list.
    virtual int Remove(std::string_view text);
    // For an index outside the list these three answer false, the empty text and kErrNotFound.
    virtual bool SetAt(int index, std::string_view text);
    // Appends the pieces of `text` between runs of separator characters; no piece is empty.
    virtual int Split(const ZString& text, std::string_view separators);
    // Appends the strings to `out`, with `separator` between neighbours.
    virtual ZString& Join(ZString& out, std::string_view separator) const;
    virtual const char* CStrAt(int index) const;
    virtual int GetAt(ZString& out, int index) const;
    // The first string that contains `text`; kErrNotFound when none does.
    virtual int FindContaining(ZString& out, std::string_view text) const;
    // -1 when no string equals `text`.
    virtual int IndexOf(std::string_view text) const;
    virtual bool Contains(std::string_view text) const { return IndexOf(text) >= 0; }
    virtual bool AnyContains(std::string_view text) const;
    virtual bool AnyContainedIn(const ZString& text) const;

    bool IsEmpty() const { return strings_.IsEmpty(); }
    ZListIterator<ZString> CreateIterator() { return strings_.begin(); }
    auto begin() const { return strings_.begin(); }
    auto end() const { return strings_.end(); }

private:
    ZList<ZString> strings_;
};

}  // namespace ZTools
