// The stack on which parsers keep their open elements. `Pointer` is a plain or an owning pointer type.
#pragma once

#include <utility>
#include <vector>

#include "foundation/error.h"

namespace ZTools {

template <typename Pointer>
class PointerStack {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    void Push(Pointer item) { items_.push_back(std::move(item)); }

    // Throws kErrNotAvailable when the stack is empty.
    Pointer Pop() {
        if (IsEmpty()) throw ZError(kErrNotAvailable);
        Pointer top = std::move(items_.back());
        items_.pop_back();
        return top;
    }

private:
    std::vector<Pointer> items_;
};

}  // namespace ZTools
