/*
 * Tests the recorder through its public interface, from the choice of storage and the frame times
 * to lookups, lost frames and the release of snapshots. MemoryBlock builds a small animator memory
 * as one blob, Mark writes a number into it, and Record marks and stores a run of frames, so a
 * snapshot found later tells by its mark which frame it came from. Tests that count live blocks
 * pass the block's own heap to the recorder for its snapshots. That heap must outlive the
 * recorder, so the MemoryBlock is declared first.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Animation/AnimatorRecorder.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"

using namespace tarvel;

namespace
{
    // An animator memory as a bound animator holds it: the avatar memory with its controller
    // memory, copied into one block.
    struct MemoryBlock
    {
        memory::ChainedAllocator constants;
        TestAllocator heap;
        AvatarMemory* block = nullptr;
        uint32_t size = 0;

        // Builds the memory in pieces, links the controller memory into the avatar memory, then
        // flattens both. The link has to be set before CopyBlob, or the copy would hold no
        // controller memory for Mark to write to. The pieces are destroyed once the copy exists,
        // and the destructor releases the copy.
        MemoryBlock()
        {
            ControllerConstant* controller = MakeTwoLayerController(constants);
            AvatarConstant* avatar = MakeGenericAvatarConstant(constants, 3);
            AvatarMemory* memory = CreateAvatarMemory(*avatar, heap);
            ControllerMemory* controllerMemory = CreateControllerMemory(*controller, *avatar, heap);
            memory->m_ControllerMemory.Set(controllerMemory);
            block = CopyBlob(*memory, heap, &size);
            DestroyControllerMemory(controllerMemory, heap);
            DestroyAvatarMemory(memory, heap);
        }
        ~MemoryBlock() { heap.Deallocate(block); }

        // Marks the memory so that a snapshot can be told apart.
        void Mark(float value)
        {
            // One mark lies in the avatar memory and one is reached through the controller memory,
            // so a test can see that the nested part was copied as well as the top.
            block->m_PivotWeight = value;
            block->m_ControllerMemory->m_StateMachineMemory[0]->m_TransitionTime = value;
        }
    };

    float MarkOf(const AvatarMemory* snapshot) { return snapshot->m_PivotWeight; }

    // Marks restart at 0 in each call, so frame i of a run carries mark i. The same block is
    // overwritten every time, which works only because RecordFrame copies it before returning.
    void Record(AnimatorRecorder& recorder, MemoryBlock& memory, int frames, float deltaTime)
    {
        for (int i = 0; i < frames; ++i)
        {
            memory.Mark(float(i));
            recorder.RecordFrame(deltaTime, *memory.block);
        }
    }
}

TEST(AnimatorRecorder, InitializeChoosesARingOrAnUnboundedList)
{
    struct Case
    {
        // The cases sit on both sides of each limit: 0 and -5 give the list without slots, 1 and
        // 10000 are taken as asked, and 10001 is cut to 10000 with a warning.
        int32_t requested;
        int32_t frameCount;
        bool warns;
    } cases[] = { { 0, 0, false }, { -5, 0, false }, { 1, 1, false }, { 3, 3, false }, { 10000, 10000, false }, { 10001, 10000, true },
                  { 2000000000, 10000, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        LogCapture log;
        AnimatorRecorder recorder(kMemAnimation);
        EXPECT_EQ(recorder.GetFrameCount(), -1);
        recorder.Initialize(c.requested);
        EXPECT_EQ(recorder.GetFrameCount(), c.frameCount);
        EXPECT_EQ(recorder.GetSlotCount(), size_t(c.frameCount));
        EXPECT_EQ(recorder.GetStart(), -1);
        EXPECT_EQ(recorder.GetStop(), -1);
        EXPECT_EQ(recorder.GetCursor(), -1);
        EXPECT_EQ(log.Count("Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated."), c.warns ? 1 : 0);
        // The total also catches a warning with any other text.
        EXPECT_EQ(log.entries().size(), c.warns ? 1u : 0u);
    }
}

TEST(AnimatorRecorder, TimesStartAtZeroAndFollowTheDeltas)
{
    MemoryBlock memory;
    AnimatorRecorder recorder(kMemAnimation);
    recorder.Initialize(0);
    EXPECT_EQ(recorder.GetStartTime(), -1.0f);
    EXPECT_EQ(recorder.GetStopTime(), -1.0f);
    EXPECT_EQ(recorder.GetCurrentTime(), -1.0f);

    // Delta 0.1 at speed 2: the animator hands the recorder 0.2 per frame.
    Record(recorder, memory, 4, 0.1f * 2.0f);
    EXPECT_EQ(recorder.GetSlotCount(), 4u);
    // The first frame's delta is not counted, so four frames lie at 0, 0.2, 0.4 and 0.6, and the
    // stop time is three deltas rather than four.
    EXPECT_EQ(recorder.GetStartTime(), 0.0f);
    EXPECT_NEAR(recorder.GetStopTime(), 0.6f, 1e-6f);
    EXPECT_NEAR(recorder.GetCurrentTime(), 0.6f, 1e-6f);
    for (size_t slot = 0; slot < 4; ++slot)
    {
        EXPECT_NEAR(recorder.GetSlot(slot).m_Time, 0.2f * float(slot), 1e-6f);
        EXPECT_EQ(MarkOf(recorder.GetSlot(slot).m_Snapshot), float(slot));
    }
}

TEST(AnimatorRecorder, ARingOfThreeKeepsTheNewestFrames)
{
    MemoryBlock memory;
    AnimatorRecorder recorder(kMemAnimation, memory.heap);
    recorder.Initialize(3);
    // Taken after Initialize, so the baseline holds memory.block but no snapshot. The slots
    // themselves are not allocated from this heap.
    size_t before = memory.heap.GetLiveBlocks();
    Record(recorder, memory, 5, 0.1f);
    // Frames 3 and 4 replace frames 0 and 1 in slots 0 and 1. The oldest one left is frame 2 in
    // slot 2, and the order by time is slot 2, 0, 1.
    EXPECT_NEAR(recorder.GetStartTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(recorder.GetStopTime(), 0.4f, 1e-6f);
    EXPECT_EQ(recorder.GetStart(), 2);
    EXPECT_EQ(recorder.GetStop(), 1);
    // Overwritten slots gave their old snapshots back.
    EXPECT_EQ(memory.heap.GetLiveBlocks(), before + 3);

    float frameTime = -1;
    const AvatarMemory* oldest = recorder.GetFrame(0.0f, frameTime);
    ASSERT_NE(oldest, nullptr);
    EXPECT_NEAR(frameTime, 0.2f, 1e-6f);
    EXPECT_EQ(MarkOf(oldest), 2.0f);
    // The scan passes 0.2 in slot 2 and 0.3 in slot 0, then meets 0.4 in slot 1 and settles on
    // slot 0, so it has to cross the wrap.
    const AvatarMemory* middle = recorder.GetFrame(0.35f, frameTime);
    EXPECT_NEAR(frameTime, 0.3f, 1e-6f);
    EXPECT_EQ(MarkOf(middle), 3.0f);
    const AvatarMemory* newest = recorder.GetFrame(1.0f, frameTime);
    EXPECT_NEAR(frameTime, 0.4f, 1e-6f);
    EXPECT_EQ(MarkOf(newest), 4.0f);
    // The snapshot is a whole position-independent copy of the memory tree.
    EXPECT_EQ(newest->m_ControllerMemory->m_StateMachineMemory[0]->m_TransitionTime, 4.0f);
    EXPECT_EQ(newest->m_ControllerMemory->m_HumanLayerCount, 2u);
    EXPECT_EQ(uintptr_t(newest) % 16, 0u);
    // The live block still carries the mark of frame 4, the last one recorded, so it must match
    // the newest snapshot byte for byte.
    EXPECT_EQ(memcmp(newest, memory.block, memory.size), 0);

    recorder.Initialize(3);
    EXPECT_EQ(memory.heap.GetLiveBlocks(), before);
}

TEST(AnimatorRecorder, GetFrameFindsTheLastFrameAtOrBeforeTheTime)
{
    MemoryBlock memory;
    AnimatorRecorder recorder(kMemAnimation);
    recorder.Initialize(0);
    Record(recorder, memory, 4, 0.1f);
    // The slots lie at 0, 0.1, 0.2 and 0.3. A query of 0.25 takes slot 2, while 0.3 takes slot 3
    // because the scan stops only at a time strictly greater than the query. The cases share one
    // recorder, so a result must not depend on where the lookup before it left the cursor.
    struct Case
    {
        float time;
        float frameTime;
        int32_t slot;
    } cases[] = { { 0.25f, 0.2f, 2 }, { -1.0f, 0.0f, 0 }, { 10.0f, 0.3f, 3 }, { 0.0f, 0.0f, 0 }, { 0.05f, 0.0f, 0 }, { 0.3f, 0.3f, 3 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        float frameTime = -5;
        const AvatarMemory* frame = recorder.GetFrame(c.time, frameTime);
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(frameTime, c.frameTime, 1e-6f);
        EXPECT_EQ(recorder.GetCursor(), c.slot);
        EXPECT_EQ(MarkOf(frame), float(c.slot));
        EXPECT_NEAR(recorder.GetCurrentTime(), c.frameTime, 1e-6f);
    }
}

TEST(AnimatorRecorder, FramesOfEqualTimeResolveToTheNewest)
{
    MemoryBlock memory;
    AnimatorRecorder recorder(kMemAnimation);
    recorder.Initialize(5);
    // Speed 0: every frame has the time of the first.
    Record(recorder, memory, 3, 0.0f);
    float frameTime = -1;
    // Equal times do not stop the scan, so it runs on to m_Stop in slot 2. The two unfilled slots
    // of the ring are not reached, because the scan ends right after m_Stop.
    EXPECT_EQ(MarkOf(recorder.GetFrame(0.0f, frameTime)), 2.0f);
    EXPECT_EQ(frameTime, 0.0f);
    EXPECT_EQ(MarkOf(recorder.GetFrame(3.0f, frameTime)), 2.0f);
    EXPECT_EQ(MarkOf(recorder.GetFrame(-3.0f, frameTime)), 0.0f);
}

TEST(AnimatorRecorder, RecordingContinuesAfterTheFrameReachedBackwards)
{
    // Five frames do not fill the ring of ten, so the list and the ring must end up with the same
    // slots.
    struct Case { int32_t frameCount; } cases[] = { { 0 }, { 10 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frameCount);
        MemoryBlock memory;
        AnimatorRecorder recorder(kMemAnimation);
        recorder.Initialize(c.frameCount);
        Record(recorder, memory, 5, 0.1f);
        // Negative speed: each pass looks up the cursor time plus a negative delta.
        float frameTime = 0;
        // The cursor goes from slot 4 to 3 on a query of 0.3001 and to 2 on 0.2001. The extra 1e-4
        // keeps float rounding from putting the query just under a frame's time, which would pick
        // the slot before it.
        for (int step = 0; step < 2; ++step)
            recorder.GetFrame(recorder.GetCurrentTime() - 0.1f + 1e-4f, frameTime);
        EXPECT_EQ(recorder.GetCursor(), 2);
        EXPECT_NEAR(recorder.GetCurrentTime(), 0.2f, 1e-6f);

        memory.Mark(7.0f);
        recorder.RecordFrame(0.1f, *memory.block);
        // The new frame follows the cursor, not the old stop: it replaces slot 3 at 0.2 + 0.1,
        // while the frame at 0.4 stays in slot 4 outside the recorded range.
        EXPECT_EQ(recorder.GetCursor(), 3);
        EXPECT_EQ(recorder.GetStop(), 3);
        EXPECT_EQ(recorder.GetStart(), 0);
        EXPECT_NEAR(recorder.GetStopTime(), 0.3f, 1e-6f);
        // The newer frame beyond the stop takes no part in lookups any more.
        EXPECT_EQ(MarkOf(recorder.GetFrame(10.0f, frameTime)), 7.0f);
        EXPECT_NEAR(frameTime, 0.3f, 1e-6f);
    }
}

TEST(AnimatorRecorder, FailuresLoseOnlyTheFrame)
{
    MemoryBlock memory;
    {
        LogCapture log;
        AnimatorRecorder recorder(kMemAnimation);
        // Initialize has not been called, so the frame count is still -1 and the frame is refused
        // with a warning.
        recorder.RecordFrame(0.1f, *memory.block);
        EXPECT_EQ(log.Count("Could not record Animator. Frame allocation has failed."), 1);
        EXPECT_EQ(recorder.GetStart(), -1);
        float frameTime = 5;
        EXPECT_EQ(recorder.GetFrame(0.0f, frameTime), nullptr);
        EXPECT_EQ(frameTime, 5.0f);
    }
    {
        // The second snapshot's allocation fails.
        TestAllocator snapshots(2);
        AnimatorRecorder recorder(kMemAnimation, snapshots);
        recorder.Initialize(0);
        LogCapture log;
        Record(recorder, memory, 3, 0.1f);
        EXPECT_TRUE(log.entries().empty());
        EXPECT_EQ(recorder.GetSlotCount(), 2u);
        // The lost frame takes its delta with it: the third recording goes to slot 1 at 0 + 0.1,
        // not at 0.2.
        EXPECT_NEAR(recorder.GetStopTime(), 0.1f, 1e-6f);
        EXPECT_EQ(MarkOf(recorder.GetSlot(1).m_Snapshot), 2.0f);
    }
}

TEST(AnimatorRecorder, ClearReleasesEverySnapshotAndARingStaysUsable)
{
    MemoryBlock memory;
    size_t before = memory.heap.GetLiveBlocks();
    {
        AnimatorRecorder recorder(kMemAnimation, memory.heap);
        recorder.Initialize(2);
        Record(recorder, memory, 3, 0.1f);
        EXPECT_EQ(memory.heap.GetLiveBlocks(), before + 2);
        recorder.Clear();
        EXPECT_EQ(memory.heap.GetLiveBlocks(), before);
        EXPECT_EQ(recorder.GetFrameCount(), 2);
        EXPECT_EQ(recorder.GetStartTime(), -1.0f);
        // Clear took the slots away but kept the count of 2, so the first recording brings them
        // back. Times begin again at 0, 0.1 and 0.2, and the ring keeps the last two, hence the
        // start of 0.1.
        Record(recorder, memory, 3, 0.1f);
        EXPECT_EQ(recorder.GetSlotCount(), 2u);
        EXPECT_NEAR(recorder.GetStartTime(), 0.1f, 1e-6f);
    }
    // Destruction gives every snapshot back.
    EXPECT_EQ(memory.heap.GetLiveBlocks(), before);
}

TEST(AnimatorRecorder, ABlockSnapshotIsTheBlobTheWriterLaysOut)
{
    MemoryBlock memory;
    AnimatorRecorder recorder(kMemAnimation);
    recorder.Initialize(0);
    memory.Mark(3.0f);
    // This call goes through CopyBlob and the next one copies raw bytes; equal sizes and contents
    // show that both overloads give the same snapshot.
    recorder.RecordFrame(0.1f, *memory.block);
    recorder.RecordFrame(0.1f, *memory.block, memory.size);
    ASSERT_EQ(recorder.GetSlotCount(), 2u);
    EXPECT_EQ(recorder.GetSlot(0).m_Size, memory.size);
    EXPECT_EQ(recorder.GetSlot(1).m_Size, memory.size);
    EXPECT_EQ(memcmp(recorder.GetSlot(0).m_Snapshot, recorder.GetSlot(1).m_Snapshot, memory.size), 0);
    float frameTime = 0;
    uint32_t size = 0;
    // The frames lie at 0 and 0.1, so this finds the byte copy. Reading its mark through
    // m_ControllerMemory shows that nested links work there too.
    const AvatarMemory* frame = recorder.GetFrame(0.1f, frameTime, size);
    EXPECT_EQ(size, memory.size);
    EXPECT_EQ(frame->m_ControllerMemory->m_StateMachineMemory[0]->m_TransitionTime, 3.0f);
}
