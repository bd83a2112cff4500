// The stack on which parsers keep their open elements. `Pointer` is a plain or an owning pointer type.
#pragma once

#include <utility>
#include <vector>

#include "foundation/error.h"

namespace ZTools {

template <typename Pointer>
class PointerStack {
public:
    static constexpr int kDefaultGrowthStep = 32;

    // The room grows by this many items whenever it is full; a step below 1 counts as 1.
    explicit PointerStack(int growth_step = kDefaultGrowthStep) : growth_step_(growth_step > 0 ? growth_step : 1) {}

    int Count() const { return static_cast<int>(items_.size()); }
    int GetCapacity() const { return static_cast<int>(items_.capacity()); }
    bool IsEmpty() const { return items_.empty(); }

    void Push(Pointer item) {
        if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + growth_step_);
        items_.push_back(std::move(item));
    }

    // Throws kErrNotAvailable when the stack is empty.
    Pointer Pop() {
        if (IsEmpty()) throw ZError(kErrNotAvailable);
        Pointer top = std::move(items_.back());
        items_.pop_back();
        return top;
    }

private:
    std::vector<Pointer> items_;
    size_t growth_step_;
};

}  // namespace ZTools
