/*
 * Checks the sizes, starting values and release of the avatar and controller scratch records.
 * Constants are built in a ChainedAllocator, while the records under test come from a separate
 * TestAllocator, so its live block count speaks for those records alone. The first three tests
 * look at successful creation, including avatars without human data and controllers without state
 * machines. The last one makes each allocation fail in turn and expects a null result with nothing
 * left allocated.
 */
#include <gtest/gtest.h>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/controller/ControllerWorkspace.h"

using namespace tarvel;

namespace
{
    // Samples one or two components each of translation, rotation and scale. A transform that was
    // merely zero-filled would fail on q.w and s.y, which must be 1.
    void ExpectIdentity(const xform& x)
    {
        EXPECT_EQ(x.t.x, 0.0f);
        EXPECT_EQ(x.q.w, 1.0f);
        EXPECT_EQ(x.q.x, 0.0f);
        EXPECT_EQ(x.s.y, 1.0f);
    }

    // Supplies a value constant with zero parameters, for tests that need layers and machines but
    // no curves.
    ControllerConstant* MakeControllerWithoutParameters(memory::Allocator& allocator, HumanLayerConstant* const* layers, uint32_t layerCount,
                                                        StateMachineConstant* const* machines, uint32_t machineCount)
    {
        using namespace builder;
        ValueArrayConstant* values = MakeParameters(allocator, nullptr, 0);
        // The defaults are built from a reference to the values, so they are skipped when the
        // values could not be made.
        ValueArray* defaults = values != nullptr ? MakeDefaultValues(allocator, *values, nullptr, 0) : nullptr;
        return MakeController(allocator, layers, layerCount, machines, machineCount, values, defaults);
    }

    // One layer over one state playing a single clip.
    ControllerConstant* MakeSingleClipController(memory::Allocator& allocator)
    {
        using namespace builder;
        BlendTreeConstant* tree = MakeLeafTree(allocator, 7, 1.0f);
        const uint32_t slot = 0;
        // The address of a single local pointer serves as an array of one, here and for the state,
        // layer and machine below.
        StateConstant* state = MakeState(allocator, "Play", nullptr, 0, &tree, &slot, 1, 1.0f);
        StateMachineConstant* machine = MakeStateMachine(allocator, &state, 1, nullptr, 0, 0, 1);
        HumanLayerConstant* layer = MakeLayer(allocator, 0, 0, "Base", 1.0f);
        return MakeControllerWithoutParameters(allocator, &layer, 1, &machine, 1);
    }

    // Two layers and no state machine.
    ControllerConstant* MakeControllerWithoutStateMachines(memory::Allocator& allocator)
    {
        using namespace builder;
        // With a machine count of 0 no layer index can be in range, so GetLayerLeafCount takes its
        // early return for both layers.
        HumanLayerConstant* layers[2] = { MakeLayer(allocator, 0, 0, "A", 1.0f), MakeLayer(allocator, 0, 0, "B", 1.0f) };
        return MakeControllerWithoutParameters(allocator, layers, 2, nullptr, 0);
    }
}

// Runs the same checks on a generic and a human avatar, since the human poses exist only for the
// latter.
TEST(AvatarWorkspace, HoldsPosesOfTheAvatarAndOfTheHumanSkeleton)
{
    struct Case { bool human; } cases[] = { { false }, { true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.human);
        memory::ChainedAllocator allocator;
        AvatarConstant* avatar = c.human ? MakeHumanAvatarConstant(allocator, kRequiredHumanBones) : MakeGenericAvatarConstant(allocator, 4);
        uint32_t nodes = avatar->m_Skeleton->m_Count;
        TestAllocator heap;
        AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar, heap);
        ASSERT_NE(workspace, nullptr);
        // These three poses follow the avatar's own skeleton in both cases.
        for (SkeletonPose* pose : { workspace->m_SkeletonPose, workspace->m_LoopStartPose, workspace->m_LoopStopPose })
        {
            ASSERT_NE(pose, nullptr);
            EXPECT_EQ(pose->m_Count, nodes);
        }
        EXPECT_NE(workspace->m_NodeMask, nullptr);
        for (SkeletonPose* pose : { workspace->m_HumanPose1, workspace->m_HumanPose2, workspace->m_HumanPose3 })
        {
            // A generic avatar must have null human poses, and skipping the rest also keeps the
            // test from reading m_Human for it.
            if (!c.human)
            {
                EXPECT_EQ(pose, nullptr);
                continue;
            }
            ASSERT_NE(pose, nullptr);
            // Human poses are sized by the human skeleton, not by the avatar skeleton counted in
            // nodes.
            EXPECT_EQ(pose->m_Count, avatar->m_Human->m_Skeleton->m_Count);
        }
        // Creating an avatar workspace does not create the controller's; that pointer starts null.
        EXPECT_EQ(workspace->m_ControllerWorkspace, nullptr);
        ExpectIdentity(workspace->m_BodyX);
        EXPECT_EQ(workspace->m_FootSpeeds.z, 0.0f);
        EXPECT_FALSE(workspace->m_IKOnFeet);

        AvatarOutput* output = CreateAvatarOutput(*avatar, heap);
        ASSERT_NE(output, nullptr);
        // The output must start on a 16-byte boundary, checked on the address itself.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(output) % 16, 0u);
        ASSERT_NE(output->m_SkeletonPose, nullptr);
        EXPECT_EQ(output->m_SkeletonPose->m_Count, nodes);
        ExpectIdentity(output->m_BodyPose.m_RootX);
        // One goal stands in for the array, showing that nested transforms are initialised as well
        // as the top-level ones.
        ExpectIdentity(output->m_Pose.m_GoalArray[3].m_X);
        ExpectIdentity(output->m_MotionX);
        ExpectIdentity(output->m_TargetX);
        EXPECT_EQ(output->m_GravityWeight, 0.0f);

        DestroyAvatarOutput(output, heap);
        DestroyAvatarWorkspace(workspace, heap);
        // Destroying null must be accepted, because a failed create returns null and callers may
        // pass it straight on.
        DestroyAvatarOutput(nullptr, heap);
        DestroyAvatarWorkspace(nullptr, heap);
        EXPECT_EQ(heap.GetLiveBlocks(), 0u);
    }
}

// Follows the numbers from leaf counts to array sizes, then checks the starting value of the
// slots. The avatar has 3 nodes, the layers 4 and 5 leaves.
TEST(ControllerWorkspace, IsSizedByTheLayersLeavesAndTheLargestBlendTree)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeTwoLayerController(allocator);
    AvatarConstant* avatar = MakeGenericAvatarConstant(allocator, 3);
    // Base: Idle's one clip and Move's three; Upper: Aim's five, so 2 x 5 entries.
    EXPECT_EQ(GetLayerLeafCount(*controller, 0), 4u);
    EXPECT_EQ(GetLayerLeafCount(*controller, 1), 5u);
    EXPECT_EQ(GetMaxBlendingEntryCount(*controller), 10u);

    TestAllocator heap;
    ControllerWorkspace* workspace = CreateControllerWorkspace(*controller, *avatar, heap);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->m_LayerCount, 2u);
    EXPECT_EQ(workspace->m_StateMachineCount, 2u);
    for (uint32_t j = 0; j < 2; ++j)
    {
        EXPECT_NE(workspace->m_StateMachineWorkspace[j], nullptr);
        EXPECT_NE(workspace->m_StateMachineOutput[j], nullptr);
    }
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        // The array must exist before its slots are read, hence the assert. The slots themselves
        // start null because creation makes room for clip outputs without making the outputs.
        ASSERT_NE(workspace->m_LayerClipOutputs[layer], nullptr);
        for (uint32_t leaf = 0; leaf < GetLayerLeafCount(*controller, layer); ++leaf)
            EXPECT_EQ(workspace->m_LayerClipOutputs[layer][leaf], nullptr);
    }
    ASSERT_NE(workspace->m_Values, nullptr);
    EXPECT_EQ(workspace->m_Values->m_FloatCount, 3u);
    EXPECT_NE(workspace->m_ValueWeights, nullptr);
    EXPECT_NE(workspace->m_MotionSetWeights, nullptr);
    EXPECT_FALSE(workspace->m_DoIK);
    EXPECT_FALSE(workspace->m_DoWrite);

    const LayerBlendingWorkspace& blending = *workspace->m_LayerBlending;
    // An assert, not an expect, as the loop below indexes the arrays by this count.
    ASSERT_EQ(blending.m_EntryCount, 10u);
    for (uint32_t i = 0; i < blending.m_EntryCount; ++i)
    {
        // Human poses are left as empty slots, while each skeleton pose is really built, with the
        // 3 nodes of the avatar.
        EXPECT_EQ(blending.m_HumanPoses[i], nullptr);
        ASSERT_NE(blending.m_SkeletonPoses[i], nullptr);
        EXPECT_EQ(blending.m_SkeletonPoses[i]->m_Count, 3u);
        ExpectIdentity(blending.m_MotionDeltas[i]);
        ExpectIdentity(blending.m_Targets[i]);
        ExpectIdentity(blending.m_PrevLeftFeet[i]);
        ExpectIdentity(blending.m_PrevRightFeet[i]);
        EXPECT_EQ(blending.m_Weights[i], 0.0f);
        EXPECT_EQ(blending.m_GravityWeights[i], 0.0f);
        EXPECT_EQ(blending.m_AdditionalCurveCounts[i], 0u);
        EXPECT_EQ(blending.m_ValueConstants[i], nullptr);
        EXPECT_EQ(blending.m_ValueArrays[i], nullptr);
        EXPECT_EQ(blending.m_AdditionalCurveIndexArrays[i], nullptr);
    }
    DestroyControllerWorkspace(workspace, heap);
    DestroyControllerWorkspace(nullptr, heap);
    EXPECT_EQ(heap.GetLiveBlocks(), 0u);

    // Trees of at most one leaf still blend two entries.
    ControllerConstant* single = MakeSingleClipController(allocator);
    ASSERT_NE(single, nullptr);
    // The largest tree has 1 leaf, so 2 x 1 just meets the minimum of 2.
    EXPECT_EQ(GetMaxBlendingEntryCount(*single), 2u);
    EXPECT_EQ(GetLayerLeafCount(*single, 0), 1u);
}

// Covers the two records that hold nothing but per-layer tables, first with leaves and then
// without any.
TEST(ControllerWorkspace, LayerTablesStartClearedAndFollowTheLeafCounts)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeTwoLayerController(allocator);
    TestAllocator heap;
    LayerMotionInfo* info = CreateLayerMotionInfo(*controller, heap);
    LayerClipMemory* clips = CreateLayerClipMemory(*controller, heap);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(info->m_LayerCount, 2u);
    EXPECT_EQ(clips->m_LayerCount, 2u);
    // Leaf counts bound the loop, so it visits 4 cells for the first layer and 5 for the second.
    for (uint32_t layer = 0; layer < 2; ++layer)
        for (uint32_t leaf = 0; leaf < GetLayerLeafCount(*controller, layer); ++leaf)
        {
            EXPECT_EQ(info->m_Motions[layer][leaf].m_Clip, nullptr);
            EXPECT_EQ(info->m_Motions[layer][leaf].m_ClipID, 0u);
            EXPECT_EQ(clips->m_ClipMemories[layer][leaf], nullptr);
        }
    DestroyLayerMotionInfo(info, heap);
    DestroyLayerClipMemory(clips, heap);
    EXPECT_EQ(heap.GetLiveBlocks(), 0u);

    // Without state machines every layer has no leaves: null arrays.
    ControllerConstant* bare = MakeControllerWithoutStateMachines(allocator);
    ASSERT_NE(bare, nullptr);
    AvatarConstant* avatar = MakeGenericAvatarConstant(allocator, 2);
    // The pointers can be reused because the earlier records were destroyed and the heap was found
    // empty just above.
    info = CreateLayerMotionInfo(*bare, heap);
    clips = CreateLayerClipMemory(*bare, heap);
    ControllerWorkspace* workspace = CreateControllerWorkspace(*bare, *avatar, heap);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(clips, nullptr);
    ASSERT_NE(workspace, nullptr);
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        // The outer tables still have a slot for each of the two layers; it is the leaf arrays
        // that are null.
        EXPECT_EQ(info->m_Motions[layer], nullptr);
        EXPECT_EQ(clips->m_ClipMemories[layer], nullptr);
        EXPECT_EQ(workspace->m_LayerClipOutputs[layer], nullptr);
    }
    // With zero machines the table is null, yet creation succeeds, so null here does not signal a
    // failure.
    EXPECT_EQ(workspace->m_StateMachineWorkspace, nullptr);
    // No blend trees exist, so the entry count comes from the minimum of 2 and the blending
    // workspace is still made.
    EXPECT_EQ(workspace->m_LayerBlending->m_EntryCount, 2u);
    DestroyLayerMotionInfo(info, heap);
    DestroyLayerClipMemory(clips, heap);
    DestroyControllerWorkspace(workspace, heap);
    EXPECT_EQ(heap.GetLiveBlocks(), 0u);
}

// Exercises the cleanup path after each possible allocation failure, with one table row per kind
// of record.
TEST(ControllerWorkspace, AFailedAllocationReleasesEverythingBuilt)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeTwoLayerController(allocator);
    // A human avatar is used so that the human pose allocations are among those made to fail.
    AvatarConstant* avatar = MakeHumanAvatarConstant(allocator, kRequiredHumanBones);
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The shared
        // signature lets one loop drive all the create functions, and each lambda ignores the
        // constants it does not need.
        bool (*create)(const ControllerConstant&, const AvatarConstant&, memory::Allocator&);
    } cases[] = {
        { "controller workspace", [](const ControllerConstant& c, const AvatarConstant& a, memory::Allocator& m) {
              ControllerWorkspace* w = CreateControllerWorkspace(c, a, m);
              // Runs after a failed create too, with null. The result still tells success from
              // failure because w itself is not changed by the call.
              DestroyControllerWorkspace(w, m);
              return w != nullptr; } },
        { "avatar workspace", [](const ControllerConstant&, const AvatarConstant& a, memory::Allocator& m) {
              AvatarWorkspace* w = CreateAvatarWorkspace(a, m);
              DestroyAvatarWorkspace(w, m);
              return w != nullptr; } },
        { "avatar output", [](const ControllerConstant&, const AvatarConstant& a, memory::Allocator& m) {
              AvatarOutput* o = CreateAvatarOutput(a, m);
              DestroyAvatarOutput(o, m);
              return o != nullptr; } },
        { "motion info", [](const ControllerConstant& c, const AvatarConstant&, memory::Allocator& m) {
              LayerMotionInfo* i = CreateLayerMotionInfo(c, m);
              DestroyLayerMotionInfo(i, m);
              return i != nullptr; } },
        { "clip memory", [](const ControllerConstant& c, const AvatarConstant&, memory::Allocator& m) {
              LayerClipMemory* i = CreateLayerClipMemory(c, m);
              DestroyLayerClipMemory(i, m);
              return i != nullptr; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestAllocator counting;
        // A first run without failures proves that creation can succeed and counts its requests,
        // so the loop below needs no fixed number and keeps covering new allocations as they are
        // added.
        ASSERT_TRUE(c.create(*controller, *avatar, counting));
        int requests = counting.GetRequests();
        // Failure positions count from 1: a record needing 3 requests gives runs that fail at the
        // first, second and third.
        for (int failAt = 1; failAt <= requests; ++failAt)
        {
            SCOPED_TRACE(failAt);
            // A fresh heap for each run keeps the request count and the live blocks separate from
            // earlier runs.
            TestAllocator heap(failAt);
            // A true result would mean that a failed request went unnoticed and a partly built
            // record was returned as complete.
            EXPECT_FALSE(c.create(*controller, *avatar, heap));
            // On failure the lambda's destroy call receives null, so the blocks must already have
            // been released inside the create function.
            EXPECT_EQ(heap.GetLiveBlocks(), 0u);
        }
    }
}
