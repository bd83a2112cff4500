// How the compiler's records are made, counted and kept in lists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The records made and deleted since a compiler was last created on this thread, for the verbose report.
struct ZCLRecordCounts {
    int allocs = 0;
    int frees = 0;
};
inline thread_local ZCLRecordCounts zcl_record_counts;

struct ZCLDelete {
    template <class Record>
    void operator()(Record* record) const {
        ++zcl_record_counts.frees;
        std::default_delete<Record>()(record);
    }
};

template <class Record>
using ZCLPtr = std::unique_ptr<Record, ZCLDelete>;

template <class Record>
ZCLPtr<Record> ZCLNew() {
    ++zcl_record_counts.allocs;
    return ZCLPtr<Record>(std::make_unique<Record>().release());
}

// A list whose records stay where they are while it grows.
template <class Record>
class ZCLArray {
    using Items = std::vector<ZCLPtr<Record>>;

public:
    struct Iterator {
        Record& operator*() const { return **position; }
        void operator++() { ++position; }
        bool operator==(const Iterator&) const = default;

        typename Items::const_iterator position;
    };

    Record& New() { return *items_.emplace_back(ZCLNew<Record>()); }

    // Null for an index outside the list.
    Record* Get(int index) const { return index >= 0 && index < Count() ? &(*this)[index] : nullptr; }
    Record& operator[](int index) const { return *items_[static_cast<size_t>(index)]; }

    // Deletes the records from an index on.
    void Trunc(int count) {
        if (count < Count()) items_.resize(static_cast<size_t>(count));
    }

    int Count() const { return static_cast<int>(items_.size()); }
    Iterator begin() const { return {items_.begin()}; }
    Iterator end() const { return {items_.end()}; }

private:
    Items items_;
};

// Code, and lists of positions in it.
using ZCLIntArray = std::vector<int32_t>;
