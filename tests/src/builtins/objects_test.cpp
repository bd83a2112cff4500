// The primitives of strings, arrays and tables, where scripts cannot see what they do.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "builtins/table_object.h"
#include "native_values.h"
#include "tests/runner/script_host.h"

namespace {

class Objects : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.Load("int unused;"), ZIL_No_Exception); }

    test::ScriptHost host;
    // Initialised from host, so it must stay declared after it.
    ZILState* state = host.state();
};

TEST_F(Objects, CapacityFollowsTheLengthInSteps) {
    const ZILStringPtr string(ZILString_New(state));
    // The expected values fit ((length + 1) / 32 + 1) * 32, the extra one leaving room for the
    // terminator: 30 gives 32, but 31 gives 64. Going from 1000 to 63 also shows that the buffer
    // shrinks.
    for (const auto& [length, capacity] : {std::pair{0, 32}, {30, 32}, {31, 64}, {1000, 1024}, {63, 96}}) {
        ZILString_SetLength(string.get(), length);
        EXPECT_EQ(string->capacity, capacity) << length;
    }
    ZILString_Assign(string.get(), nullptr);
    EXPECT_EQ(string->data, nullptr);

    const ZILArrayPtr array(ZILArray_NewOfType(state, 3, type_int));
    EXPECT_EQ(array->capacity, 3);
    // Creation took exactly the 3 items asked for; resizing moves in steps of 32 without a
    // terminator, so 31 still fits 32. Length 0 is special and gives the buffer up.
    for (const auto& [length, capacity] : {std::pair{31, 32}, {32, 64}, {1000, 1024}, {1, 32}, {0, 0}}) {
        ZILArray_Resize(array.get(), length);
        EXPECT_EQ(array->capacity, capacity) << length;
    }
    EXPECT_EQ(array->items, nullptr);
}

TEST_F(Objects, AppendingSeldomMovesTheBuffer) {
    const ZILStringPtr string(ZILString_New(state));
    const ZILArrayPtr array(ZILArray_New(state));
    int moves = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::pair before(string->data, array->items);
        ZILString_AppendCStr(string.get(), "x");
        zarvel::Append(*array, i);
        moves += before != std::pair(string->data, array->items);
    }
    // Growing by 32 at a time would move the buffers about 3125 times for 100000 items, so
    // appending has to grow them in proportion to their size.
    EXPECT_LT(moves, 40);
}

TEST_F(Objects, AStringMayBeItsOwnSource) {
    const ZILStringPtr string(ZILString_NewText(state, "0123456789"));
    // Each turn doubles the length: 10 * 2^8 = 2560.
    for (int i = 0; i < 8; ++i) ZILString_Append(string.get(), string.get());
    EXPECT_EQ(string->length, 2560);
    // Only 13 characters remain after position 2547, so the count of 99 is clipped, and 2547 falls
    // on the digit 7.
    ZILString_SubStringInto(string.get(), string.get(), 2547, 99);
    EXPECT_STREQ(string->CStr(), "7890123456789");
    // The source points into the string's own buffer, which therefore must not be released or
    // overwritten before the copy is done.
    ZILString_Assign(string.get(), string->data + 3);
    EXPECT_STREQ(string->CStr(), "0123456789");
}

TEST_F(Objects, AShrinkingArrayReleasesItsElements) {
    const ZILHandleRef element = zarvel::ToScript(state, "text");
    const ZILArrayPtr array(ZILArray_New(state));
    ZILArray_MoveTo(5, array.get(), element.Get());
    // Index 5 is the first one cut off, and the array's reference goes with it, leaving only the
    // one in element.
    ZILArray_Resize(array.get(), 5);
    EXPECT_EQ(element->ref_count, 1);
}

TEST_F(Objects, ATableAgreesWithAnOrderedMap) {
    static int values[100];
    const ZILTablePtr table(ZILTable_New(state));
    // The values are addresses in a static array that serve only as identities, so the table must
    // not destroy them.
    table->mode = ZILTableMode::Borrowed;
    std::map<std::string, void*> model;
    std::mt19937 random;
    for (int step = 0; step < 20000; ++step) {
        // These bytes share high halves and low halves.
        std::string key(1 + random() % 4, ' ');
        for (char& byte : key) byte = "\x61\x62\x71\xc1"[random() % 4];
        // The contains test comes first because model[key] would insert a null entry for an
        // unknown key.
        ASSERT_EQ(ZILTable_Get(key.c_str(), table.get()), model.contains(key) ? model[key] : nullptr) << step;
        // Blocks of 2000 steps alternate between storing in 80 and in 10 percent of the steps, so
        // the table is tested both growing and thinning out. Storing null counts as removal.
        const bool fills = step / 2000 % 2 == 0;
        model[key] = random() % 10 < (fills ? 8 : 1) ? &values[step % 100] : nullptr;
        ZILTable_Set(table.get(), key.c_str(), model[key]);
        if (!model[key]) model.erase(key);
        if (step % 500 != 0) continue;
        std::vector<std::pair<const std::string, void*>> entries;
        for (const ZILTableEntry& entry : ZILTable_Entries(table.get())) entries.emplace_back(entry.key, entry.value);
        // The map sorts by unsigned bytes, so this compares the order of the entries as well as
        // their content.
        ASSERT_EQ(entries, std::vector(model.begin(), model.end())) << step;
    }
    for (const auto& entry : model) ZILTable_Set(table.get(), entry.first.c_str(), nullptr);
    ZILTable_Prune(table.get());
    EXPECT_EQ(table->root, nullptr);
}

TEST_F(Objects, ATableDestroysTheValuesItOwns) {
    int destroyed[3] = {};
    ZILTablePtr table(ZILTable_New(state));
    table->mode = ZILTableMode::Owned;
    table->destroy = [](void* value) { ++*static_cast<int*>(value); };
    // With a key this long, releasing the table would exhaust the stack if it recursed once for
    // each character.
    const std::string long_key(1000000, 'k');
    ZILTable_Set(table.get(), "k", &destroyed[0]);
    ZILTable_Set(table.get(), "k", &destroyed[1]);
    ZILTable_Set(table.get(), long_key.c_str(), &destroyed[2]);
    EXPECT_EQ(destroyed[0], 1);
    table.reset();
    // The value replaced under the key k was destroyed at once and must not be destroyed again
    // with the table; the other two go only now.
    EXPECT_EQ(std::count(destroyed, destroyed + 3, 1), 3);
}

}  // namespace
