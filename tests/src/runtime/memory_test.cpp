/*
 * Checks the handle pool, the garbage collector and the fixed-size block allocator through handle
 * counts, log text and Probe::live_objects. The Collector tests build garbage with assembled
 * scripts, collect from C++ between runs, and end with a Terminate that must find nothing left.
 */
#include "runtime/memory.h"

#include <gmock/gmock.h>

#include "assembler.h"
#include "probe_class.h"

namespace {

using test::Assembler;
using test::Probe;
using testing::HasSubstr;

TEST(HandlePool, GrowsByBlocksAndReusesTheLastHandleReleased) {
    Assembler vm;
    ZILState* state = vm.State();
    // These references keep the handles in use. They are declared after vm, so they are released
    // while the state still exists.
    std::vector<ZILHandleRef> handles;
    while (state->handles.HasFree()) handles.emplace_back(state, ZILNewHandle(state));
    EXPECT_EQ(state->handles.Capacity(), 1024);

    const ZILHandleRef next(state, ZILNewHandle(state));
    EXPECT_EQ(state->handles.Capacity(), 2048);
    EXPECT_EQ(state->handles.IndexOf(next.Get()), 1024);

    const ZILHandle* released = handles[7].Get();
    handles[7].Reset();
    EXPECT_EQ(ZILHandleRef(state, ZILNewHandle(state)).Get(), released);
}

class Collector : public testing::Test {
protected:
    void SetUp() override {
        vm.AddClass("Node", 2);
        vm.AddNativeClass(Probe::Proc, "Probe");
        ZILSetGlobalObjectSize(state, 2);
    }
    // Also holds for a test that has already called Terminate: the second call must find 0.
    void TearDown() override { EXPECT_EQ(vm.Terminate(), 0) << vm.log; }

    // Leaves two nodes that refer to each other and a Probe held by one of them: three handles
    // that reference counting cannot free. The weak reference in global field 1 must not keep them
    // alive.
    void MakeCycle() {
        vm.Run(
            "alloc %Node, r3; alloc %Node, r4; move r3, (r4+0); move r4, (r3+0); allocn %Probe, r5; move r5, (r3+1);"
            "wref r3, (r2+1); moveh #null, r3; move r3, r4; move r3, r5");
    }

    Assembler vm;
    // Initialised from vm, so it has to be declared after it.
    ZILState* state = vm.State();
};

TEST_F(Collector, FreesCyclesOnceAndSparesWhatIsReached) {
    vm.Run("alloc %Node, r3; move r3, (r3+0); copyh #'kept', (r3+1); move r3, (r2+0)");
    MakeCycle();
    state->log_garbage = ZILGarbageLog::Brief;
    const int in_use = state->handles.InUse();
    EXPECT_EQ(ZILCollectGarbage(state), 3);
    EXPECT_EQ(state->handles.InUse(), in_use - 3);
    EXPECT_EQ(Probe::live_objects, 0);
    EXPECT_THAT(vm.log, HasSubstr(", refCount = 1, type = Probe\n"));
    EXPECT_THAT(vm.log, HasSubstr("--- GC collected 3 handles in "));
    EXPECT_EQ(vm.Run("move (r2+1), r1"), "null");
    // Clearing field 0 also ends the node's reference to itself, so counting alone can free it
    // later.
    EXPECT_EQ(vm.Run("move (r2+0), r3; move (r3+1), r1; moveh #null, (r3+0)"), "'kept'");
    EXPECT_EQ(ZILCollectGarbage(state), 0);
}

TEST_F(Collector, WaitsForTheScriptAndGivesUpAtAMarkError) {
    MakeCycle();
    // The returned count doubles as the error code, so the "null" below proves that a collection
    // requested by a running script frees nothing: 3 would count as a failure.
    Probe::on_call = [](ZILState* running, int, int*) { return ZILCollectGarbage(running); };
    EXPECT_EQ(vm.Run("calln %Probe, 0"), "null");

    const ZILGCProc refuse = [](ZILState*, int, void*) { return ZIL_ERR_Unspecified; };
    EXPECT_EQ(ZILAddGCListener(state, this, refuse), 0);
    EXPECT_EQ(ZILAddGCListener(state, this, refuse), ZIL_ERR_Illegal_Argument);
    EXPECT_EQ(ZILCollectGarbage(state), 0);
    EXPECT_EQ(vm.log, "GC MARK ERROR: 1100 (Unspecified error)\n");
    EXPECT_EQ(ZILRemoveGCListener(state, this), 0);
    EXPECT_EQ(ZILRemoveGCListener(state, this), ZIL_ERR_Illegal_Argument);

    // Reached only through the global object, which the failed collection had marked.
    vm.Run("copyh #'young', (r2+0)");
    // A mark left on the global object would make this pass skip it and free 'young' as a fourth
    // handle.
    EXPECT_EQ(ZILCollectGarbage(state), 3);
    EXPECT_EQ(vm.Run("move (r2+0), r1"), "'young'");
}

TEST_F(Collector, MarksAndReleasesAChainOfAMillionObjects) {
    // Each new node points to the previous head, so the chain is a million deep. Marking or
    // releasing it by plain recursion would exhaust the native stack.
    vm.Run(
        "copyh #1000000, r3; again: alloc %Node, r4; move (r2+0), (r4+0); move r4, (r2+0); decl r3; tstne r3, @again;"
        "ldz r4");
    EXPECT_EQ(ZILCollectGarbage(state), 0);
    vm.Run("moveh #null, (r2+0)");
    EXPECT_LT(state->handles.InUse(), 100);
}

TEST_F(Collector, ReportsAndDestroysWhatIsLeftAtTheEnd) {
    MakeCycle();
    EXPECT_EQ(vm.Terminate(), 3);
    EXPECT_THAT(vm.log, testing::ContainsRegex("^Leaked handle 0, refCount = [0-9]+, type = null\n"));
    EXPECT_THAT(vm.log, testing::EndsWith("--- GC collected 4 handles, 0 left ---\n"));
    EXPECT_EQ(Probe::live_objects, 0);
}

TEST(FixedMemory, HandsOutTheBlockFreedLastAndTakesOlderBlocksBack) {
    Assembler vm;
    ZILState* state = vm.State();
    // Allocated before the pools are switched on and freed afterwards, so Free has to cope with
    // blocks from both sources.
    void* older = zarvel::Allocate(state, 16);
    ASSERT_EQ(ZILUseFixedMemory(state), 0);
    EXPECT_EQ(ZILUseFixedMemory(state), ZIL_ERR_Already_Initialized);
    zarvel::Free(state, older);
    EXPECT_EQ(FixMem_Alloc(state, 0), nullptr);

    const auto header = [](void* block) { return static_cast<zarvel::BlockHeader*>(block) - 1; };
    // Sizes round up to the next pool: 17 goes to 32 and 257 to 512. Beyond 512 a block belongs to
    // no chunk.
    for (const auto& [size, pool] : {std::pair{16, 16}, {17, 32}, {64, 64}, {65, 128}, {257, 512}, {512, 512}}) {
        EXPECT_EQ(header(FixMem_Alloc(state, size))->size, pool);
    }
    void* large = FixMem_Alloc(state, 513);
    EXPECT_EQ(header(large)->chunk, nullptr);
    FixMem_Free(state, large);

    std::vector<void*> blocks(512);
    for (void*& block : blocks) block = FixMem_Alloc(state, 1);
    EXPECT_NE(header(blocks.front())->chunk, header(blocks.back())->chunk);
    FixMem_Free(state, blocks[5]);
    EXPECT_EQ(FixMem_Alloc(state, 1), blocks[5]);

    // 20 is not a pool size, so the block must be reported instead of being put on a free list.
    header(blocks[6])->size = 20;
    testing::internal::CaptureStderr();
    FixMem_Free(state, blocks[6]);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: FixMem_Free() called with invalid buffer pointer\n");
}

}  // namespace
