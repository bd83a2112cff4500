/*
 * Exercises the list, string list, trie map, pointer stack, error codes and event queue at their
 * edges: removal during a walk, empty containers, missing keys and failing calls. Ownership is
 * made visible by counting, through a release callback, a shared pointer's use count and an event
 * that tracks its living instances. Failures are compared as codes, which CatchError takes from
 * what the given function throws.
 */
#include <gmock/gmock.h>

#include "foundation/event.h"
#include "foundation/list.h"
#include "foundation/pointer_stack.h"
#include "foundation/string_list.h"
#include "foundation/trie_map.h"

namespace ZTools {
namespace {

using testing::ElementsAre;

TEST(List, RemovedNodesLiveUntilTheLastWalkEnds) {
    // Static, so the release callback can reach it without a capture, and cleared because a
    // repeated run would find the old entries.
    static std::vector<int> freed;
    freed.clear();
    ZList<int> list([](int& item) { freed.push_back(item); });
    for (int item : {1, 2, 3, 4}) list.Append(item);
    {
        // This iterator outlives the inner walk and keeps the list locked, so nothing is freed
        // before the block closes.
        auto outer = list.begin();
        std::vector<int> visited;
        for (int& item : list) {
            if (item == 1) list.RemoveNode(list.Tail());
            // Removes the node the walk stands on. The item can still be read for the push below,
            // but the walk ends here and does not reach 3.
            if (item == 2) list.RemoveNode(list.NodeAt(1));
            visited.push_back(item);
        }
        EXPECT_THAT(visited, ElementsAre(1, 2));
        list.RemoveNode(outer.Node());
        list.RemoveNode(outer.Node());
        EXPECT_EQ(list.Count(), 1);
        EXPECT_TRUE(freed.empty());
        EXPECT_EQ(CatchError([&] { (++outer).Current(); }), kErrNotAvailable);
    }
    // Freed in list order, although they were removed in the order 4, 2, 1.
    EXPECT_THAT(freed, ElementsAre(1, 2, 4));
    EXPECT_EQ(list.Head(), list.Tail());
    EXPECT_EQ(list.Unlock(), 0);
}

TEST(List, AWalkSeesWhatIsAppendedAndUnlocksOnAnException) {
    ZList<int> list;
    list.Append(1);
    CatchError([&] {
        // The walk begins with one item and feeds itself 2 and 3. At 3 it throws, so only
        // unwinding can release the lock.
        for (int item : list) item < 3 ? list.Append(item + 1) : throw ZError(kErrUnspecified);
    });
    EXPECT_THAT(ZList<int>(list).Snapshot(), ElementsAre(1, 2, 3));
    EXPECT_EQ(list.LockDepth(), 0);
}

TEST(StringList, SplitsRemovesAndJoins) {
    ZStringList list;
    list.Split(",,x;x,y,,x,zz,", ",;");
    // Empty pieces do not become items and no x survives the removal. That leaves y and zz, so w
    // lands at index 2.
    EXPECT_EQ(list.Remove(list.CStrAt(0)), 0);
    EXPECT_EQ(list.Add("w"), 2);
    EXPECT_TRUE(list.SetAt(1, "z"));
    EXPECT_FALSE(list.SetAt(3, "v"));
    ZString joined = ">";
    EXPECT_EQ(list.Join(joined, "; "), ">y; z; w");

    list.Clear();
    // The explicit length takes the NUL into the string, where it separates items although it is
    // not among the delimiters.
    list.Split(ZString("a\0b", 3), ",");
    EXPECT_EQ(list.Count(), 2);
}

TEST(StringList, Searches) {
    ZStringList list;
    list.Split("a abcdef cd", " ");
    ZString found;
    EXPECT_EQ(list.IndexOf("cd"), 2);
    EXPECT_FALSE(list.Contains("A"));
    EXPECT_TRUE(list.AnyContains("de"));
    EXPECT_FALSE(list.AnyContainedIn("de"));
    EXPECT_TRUE(list.AnyContainedIn("xcdx"));
    EXPECT_EQ(list.FindContaining(found, "cd"), kOk);
    EXPECT_EQ(found, "abcdef");
    EXPECT_EQ(list.GetAt(found, -1), kErrNotFound);
    EXPECT_TRUE(found.IsEmpty());
    EXPECT_STREQ(list.CStrAt(3), "");
}

TEST(TrieMap, TellsKeysApartAndReleasesWhatItOwns) {
    ZTrieMap<std::shared_ptr<int>> map;
    const auto value = std::make_shared<int>(1);
    map.Insert(1, value);
    // 257 has the same lowest byte as 1, so the two keys collide unless the higher bytes count.
    map.Insert(257, std::make_shared<int>(257));
    map.Insert("Content-Length", value);
    map.Insert("", value);
    EXPECT_EQ(*map.Find(1), 1);
    EXPECT_EQ(*map.Find(257), 257);
    EXPECT_EQ(*map.Find("Content-Length"), 1);
    for (const char* absent : {"Content-length", "Content", ""}) EXPECT_EQ(map.Find(absent), nullptr);

    map.Insert(1, nullptr);
    // The local pointer and the one under Content-Length remain. Storing null released the one
    // under 1, and the empty key kept none.
    EXPECT_EQ(value.use_count(), 2);
    map.Clear();
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_EQ(map.Find(257), nullptr);
}

TEST(PointerStack, PoppingAnEmptyStackThrows) {
    PointerStack<const char*> stack;
    stack.Push("below");
    stack.Push("top");
    EXPECT_STREQ(stack.Pop(), "top");
    EXPECT_EQ(CatchError([&] { stack.Pop(), stack.Pop(); }), kErrNotAvailable);
    EXPECT_EQ(stack.GetCapacity(), 32);
    for (int i = 0; i < 33; ++i) stack.Push("item");
    EXPECT_EQ(stack.GetCapacity(), 64);
}

TEST(Error, CarriesACodeThatHasItsText) {
    ZError error(kErrNotFound);
    EXPECT_EQ(error.SetCode(kErrReadFailed).Assign(ZError(kErrRegistry)).GetCode(), kErrRegistry);
    EXPECT_EQ(CatchError([] { ThrowIfFailed(kErrAlreadyOpen); }), kErrAlreadyOpen);

    const std::pair<int, const char*> texts[] = {
        {kErrUnspecified, "Unspecified error"},
        {kErrNullPointer, "Null-pointer"},
        {kErrIllegalParameter, "Illegal function parameter"},
        {kErrReadFailed, "File read failed"},
        {kErrNotAvailable, "Object not available"},
        {kErrRegistry, "Registry access failed"},
        {kErrAlreadyExists, "File or Object already exists"},
    };
    for (const auto& [code, text] : texts) EXPECT_STREQ(GenericErrorText(code), text);
    for (int unknown : {kOk, -20, 1}) EXPECT_EQ(GenericErrorText(unknown), nullptr);
}

struct CountedEvent : ZEvent {
    CountedEvent(int code, int& living) : ZEvent(code), living(++living) {}
    ~CountedEvent() override { --living; }
    int& living;
};

TEST(EventQueue, ServesNewestFirstAndKeepsEventsAlive) {
    int living = 0;
    ZEventListener queue;
    for (int code : {1, 2, 3}) queue.PostEvent(MakeEvent<CountedEvent>(code, living));

    ZEventRef held;
    ASSERT_TRUE(queue.PeekEvent(held) && queue.GetEvent(held));
    EXPECT_EQ(held->GetCode(), 3);
    EXPECT_EQ(living, 3);
    // Peeking replaces event 3 in the reference with 2 and so destroys 3. Clearing the queue then
    // destroys 1, which leaves only the held event 2.
    ASSERT_TRUE(queue.PeekEvent(held));
    queue.ClearEvents();
    EXPECT_FALSE(queue.GetEvent(held));
    EXPECT_EQ(held->GetCode(), 2);
    EXPECT_EQ(living, 1);
    held = {};
    EXPECT_EQ(living, 0);
}

}  // namespace
}  // namespace ZTools
