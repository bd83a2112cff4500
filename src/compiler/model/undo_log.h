// The changes that the text being compiled has made to the program, so that a failure can take them back.
//
// Whatever changes a record that outlives the text, or adds one, says here how to undo it. Steps are undone newest
// first, so each finds the program exactly as it left it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zarvel {

class UndoLog {
public:
    using Savepoint = size_t;

    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }

    // Has the field's present value put back. The field must not move.
    template <class Field>
    void Remember(Field& field) {
        Add([&field, old = field]() mutable { field = std::move(old); });
    }

    template <class Field, class Value>
    void Assign(Field& field, Value&& value) {
        Remember(field);
        field = std::forward<Value>(value);
    }

    Savepoint Save() const { return steps_.size(); }

    void RollBack(Savepoint savepoint) {
        for (; steps_.size() > savepoint; steps_.pop_back()) steps_.back()();
    }

    // Makes every change final.
    void Commit() { steps_.clear(); }

private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace zarvel
