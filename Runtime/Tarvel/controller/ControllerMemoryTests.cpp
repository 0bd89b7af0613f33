/*
 * Checks that avatar and controller memories start from the right values, are released completely
 * and survive being copied as one block. The constants come from a ChainedAllocator and the
 * memories from a TestAllocator, so that GetLiveBlocks counts only what creating and destroying
 * the memories leaves behind. A typical test creates a memory, inspects it through its offset
 * pointers, destroys it and expects no live block; the failure test repeats this with a different
 * request refused in each run.
 */
#include <gtest/gtest.h>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/memory/Construct.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"

using namespace tarvel;

namespace
{
    // Looks at the x and w lanes only: 0 and 0 for the translation, 0 and 1 for the rotation, 1
    // and 1 for the scale. The comparison is exact because the values are expected to be set, not
    // computed.
    void ExpectIdentity(const xform& x)
    {
        EXPECT_EQ(x.t.x, 0.0f);
        EXPECT_EQ(x.t.w, 0.0f);
        EXPECT_EQ(x.q.x, 0.0f);
        EXPECT_EQ(x.q.w, 1.0f);
        EXPECT_EQ(x.s.x, 1.0f);
        EXPECT_EQ(x.s.w, 1.0f);
    }
}

TEST(AvatarMemory, NewRecordsHoldTheirInitialValues)
{
    memory::ChainedAllocator allocator;
    AvatarConstant* avatar = MakeGenericAvatarConstant(allocator, 3);
    TestAllocator heap;
    AvatarInput* input = CreateAvatarInput(*avatar, heap);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->m_DeltaTime, 0.0f);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetNormalizedTime, 1.0f);
    EXPECT_EQ(input->m_FeetPivotWeight, 1.0f);
    EXPECT_FALSE(input->m_StabilizeFeet);
    EXPECT_FALSE(input->m_ForceStateTime);
    EXPECT_EQ(input->m_ForcedNormalizedTime, 0.0f);
    EXPECT_FALSE(input->m_LayersAffectMassCenter);

    AvatarMemory* memory = CreateAvatarMemory(*avatar, heap);
    ASSERT_NE(memory, nullptr);
    // The record holds transforms, so its block must start on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 16, 0u);
    EXPECT_TRUE(memory->m_ControllerMemory.IsNull());
    ExpectIdentity(memory->m_AvatarX);
    ExpectIdentity(memory->m_LeftFootX);
    ExpectIdentity(memory->m_RightFootX);
    EXPECT_EQ(memory->m_Pivot.x, 0.0f);
    EXPECT_EQ(memory->m_Pivot.w, 0.0f);
    EXPECT_EQ(memory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory->m_FirstEval);
    // CreateAvatarMemory made the last request, so this pins the exact type name it passes to the
    // allocator, spelled as it is here.
    EXPECT_STREQ(heap.GetLastTypeName(), "unknow");

    DestroyAvatarMemory(memory, heap);
    DestroyAvatarInput(input, heap);
    // Destroying null must do nothing, so it is tried before the live blocks are counted.
    DestroyAvatarMemory(nullptr, heap);
    DestroyAvatarInput(nullptr, heap);
    EXPECT_EQ(heap.GetLiveBlocks(), 0u);
}

TEST(ControllerMemory, StartsFromTheControllersDefaults)
{
    // A generic and a human avatar go through the same checks, because the memory is expected to
    // have the same shape for both. The node and value counts are read from the constants, not
    // written down.
    struct Case { bool human; } cases[] = { { false }, { true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.human);
        memory::ChainedAllocator allocator;
        ControllerConstant* controller = MakeTwoLayerController(allocator);
        ASSERT_NE(controller, nullptr);
        AvatarConstant* avatar = c.human ? MakeHumanAvatarConstant(allocator, kAllHumanBones) : MakeGenericAvatarConstant(allocator, 3);
        uint32_t nodeCount = avatar->m_Skeleton->m_Count;
        uint32_t valueCount = controller->m_Values->m_Count;

        TestAllocator heap;
        ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, heap);
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory->m_StateMachineCount, 2u);
        EXPECT_EQ(memory->m_HumanLayerCount, 2u);
        EXPECT_EQ(memory->m_LayerWeights[0], 1.0f);
        EXPECT_EQ(memory->m_LayerWeights[1], 0.5f);
        // The array has a slot for each layer, but creation leaves the slots null because the
        // masks are not the memory's own.
        EXPECT_TRUE(memory->m_LayerSkeletonMask[0].IsNull());
        EXPECT_TRUE(memory->m_LayerSkeletonMask[1].IsNull());
        EXPECT_EQ(memory->m_AdditionalCount, valueCount);
        for (uint32_t i = 0; i < valueCount; ++i)
            EXPECT_FALSE(memory->m_IsAdditionalArray[i]);

        // Parameters: Speed 0, AimX 0, AimY 0, Grounded true, Mode 2.
        const ValueArray& values = *memory->m_Values;
        const ValueArray& defaults = *controller->m_DefaultValues;
        ASSERT_EQ(values.m_FloatCount, defaults.m_FloatCount);
        ASSERT_EQ(values.m_BoolCount, 1u);
        ASSERT_EQ(values.m_IntCount, 1u);
        EXPECT_TRUE(values.GetBool(0));
        EXPECT_EQ(values.GetInt(0), 2);
        for (uint32_t i = 0; i < values.m_FloatCount; ++i)
            EXPECT_EQ(values.GetFloat(i), defaults.GetFloat(i));
        // Equal contents in a different block: writing a parameter of this memory must not change
        // the controller's defaults.
        EXPECT_NE(memory->m_Values.Get(), controller->m_DefaultValues.Get());

        for (uint32_t i = 0; i < 2; ++i)
        {
            const StateMachineMemory& machine = *memory->m_StateMachineMemory[i];
            EXPECT_EQ(machine.m_CurrentStateIndex, controller->GetStateMachine(i).m_DefaultState);
            EXPECT_FALSE(machine.m_InTransition);

            // A constructed human pose for every layer, human avatar or not.
            const BlendingState& state = memory->m_InteruptedTransitionsBlendingStateArray[i];
            EXPECT_EQ(reinterpret_cast<uintptr_t>(&state) % 16, 0u);
            ASSERT_FALSE(state.m_Pose.IsNull());
            ExpectIdentity(state.m_Pose->m_RootX);
            EXPECT_EQ(state.m_Pose->m_DoFArray[51], 0.0f);
            ASSERT_FALSE(state.m_SkeletonPose.IsNull());
            EXPECT_EQ(state.m_SkeletonPose->m_Count, nodeCount);
            EXPECT_EQ(state.m_SkeletonPoseMaskCount, nodeCount);
            EXPECT_FALSE(state.m_SkeletonPoseMask.IsNull());
            EXPECT_EQ(state.m_AdditionalValueCount, valueCount);
            EXPECT_FALSE(state.m_AdditionalValueIndexArray.IsNull());
            ASSERT_FALSE(state.m_AdditionalValue.IsNull());
            EXPECT_EQ(state.m_AdditionalValue->m_FloatCount, values.m_FloatCount);
            // The count is set and the value array is built, yet this link is still null after
            // creation, so it must not be followed without a test.
            EXPECT_TRUE(state.m_AdditionalValueConstant.IsNull());
            ExpectIdentity(state.m_DX);
            ExpectIdentity(state.m_TargetX);
            ExpectIdentity(state.m_PrevLeftFootX);
            ExpectIdentity(state.m_PrevRightFootX);
            EXPECT_EQ(state.m_GravityWeight, 0.0f);
            EXPECT_EQ(state.m_BlendFactor, 0.0f);
        }
        DestroyControllerMemory(memory, heap);
        DestroyControllerMemory(nullptr, heap);
        EXPECT_EQ(heap.GetLiveBlocks(), 0u);
    }
}

TEST(ControllerMemory, AControllerWithoutStateMachinesOrLayersHasNullArrays)
{
    memory::ChainedAllocator allocator;
    // A default-constructed constant stands for a controller with nothing in it. Its empty arrays
    // are expected as null pointers, not as zero-length blocks, while m_Values still points to a
    // value array.
    ControllerConstant* controller = memory::ConstructObject<ControllerConstant>(allocator);
    AvatarConstant* avatar = MakeGenericAvatarConstant(allocator, 2);
    TestAllocator heap;
    ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, heap);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_StateMachineCount, 0u);
    EXPECT_TRUE(memory->m_StateMachineMemory.IsNull());
    EXPECT_EQ(memory->m_HumanLayerCount, 0u);
    EXPECT_TRUE(memory->m_InteruptedTransitionsBlendingStateArray.IsNull());
    EXPECT_TRUE(memory->m_LayerWeights.IsNull());
    EXPECT_TRUE(memory->m_IsAdditionalArray.IsNull());
    EXPECT_FALSE(memory->m_Values.IsNull());
    DestroyControllerMemory(memory, heap);
    EXPECT_EQ(heap.GetLiveBlocks(), 0u);
}

TEST(ControllerMemory, AFailedAllocationReleasesEverythingBuilt)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeTwoLayerController(allocator);
    AvatarConstant* avatar = MakeHumanAvatarConstant(allocator, kRequiredHumanBones);
    TestAllocator counting;
    ControllerMemory* whole = CreateControllerMemory(*controller, *avatar, counting);
    ASSERT_NE(whole, nullptr);
    // The first run, which must succeed, counts the requests so that the loop below can refuse
    // them one after another.
    int requests = counting.GetRequests();
    DestroyControllerMemory(whole, counting);
    // Keeps the loop from passing without having tested much, should the count come out as zero or
    // a handful.
    ASSERT_GT(requests, 10);
    // Starts at 1 and includes the last request: 40 requests would mean 40 runs, each on a fresh
    // allocator. A null result is not enough, as the blocks obtained before the refused request
    // must be gone too.
    for (int failAt = 1; failAt <= requests; ++failAt)
    {
        SCOPED_TRACE(failAt);
        TestAllocator heap(failAt);
        EXPECT_EQ(CreateControllerMemory(*controller, *avatar, heap), nullptr);
        EXPECT_EQ(heap.GetLiveBlocks(), 0u);
    }
}

TEST(ControllerMemory, TheAvatarMemoryTreeCopiesAsOneBlob)
{
    // The blob layout of each record is its memory layout.
    AvatarMemory avatarRecord;
    ControllerMemory controllerRecord;
    BlendingState stateRecord;
    size_t alignment = 0;
    // The three calls overwrite alignment in turn with 16, 4 and 16. A field left out of a
    // Transfer method can show up here as a size that differs from sizeof.
    EXPECT_EQ(BlobSize::SizeOf(avatarRecord, sizeof(void*), &alignment), sizeof(AvatarMemory));
    EXPECT_EQ(alignment, 16u);
    EXPECT_EQ(BlobSize::SizeOf(controllerRecord, sizeof(void*), &alignment), sizeof(ControllerMemory));
    EXPECT_EQ(alignment, 4u);
    EXPECT_EQ(BlobSize::SizeOf(stateRecord, sizeof(void*), &alignment), sizeof(BlendingState));
    EXPECT_EQ(alignment, 16u);

    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeTwoLayerController(allocator);
    AvatarConstant* avatar = MakeGenericAvatarConstant(allocator, 3);
    TestAllocator heap;
    AvatarMemory* memory = CreateAvatarMemory(*avatar, heap);
    ControllerMemory* controllerMemory = CreateControllerMemory(*controller, *avatar, heap);
    ASSERT_NE(controllerMemory, nullptr);
    // The copy starts at the avatar record and follows its offset pointers, so the controller
    // memory must be linked in first.
    memory->m_ControllerMemory.Set(controllerMemory);
    // Sets values at several depths to something creation does not produce, so that a copy holding
    // defaults, or one that stopped at the first level, would fail.
    memory->m_AvatarX.t = F4(1, 2, 3, 0);
    memory->m_FirstEval = false;
    controllerMemory->m_LayerWeights[1] = 0.25f;
    controllerMemory->m_InteruptedTransitionsBlendingStateArray[1].m_SkeletonPose->m_X[2].t = F4(4, 5, 6, 0);
    controllerMemory->m_InteruptedTransitionsBlendingStateArray[0].m_Pose->m_DoFArray[7] = 0.5f;
    controllerMemory->m_StateMachineMemory[0]->m_TransitionTime = 0.75f;
    controllerMemory->m_Values->SetInt(0, 9);

    uint32_t size = 0;
    AvatarMemory* copy = CopyBlob(*memory, heap, &size);
    ASSERT_NE(copy, nullptr);
    // Nothing of the copy points back into the original records.
    DestroyControllerMemory(controllerMemory, heap);
    DestroyAvatarMemory(memory, heap);
    // The one block left is the copy. All its records share it, which is why a single Deallocate
    // releases them at the end.
    EXPECT_EQ(heap.GetLiveBlocks(), 1u);
    uint8_t* begin = reinterpret_cast<uint8_t*>(copy);
    const ControllerMemory& c = *copy->m_ControllerMemory;
    // The copied controller record must lie inside that block, at least 192 bytes in and before
    // its end, not in a block of its own.
    EXPECT_GE(reinterpret_cast<const uint8_t*>(&c), begin + 192);
    EXPECT_LT(reinterpret_cast<const uint8_t*>(&c), begin + size);
    EXPECT_EQ(copy->m_AvatarX.t.y, 2.0f);
    EXPECT_FALSE(copy->m_FirstEval);
    EXPECT_EQ(copy->m_PivotWeight, 0.5f);
    EXPECT_EQ(c.m_HumanLayerCount, 2u);
    EXPECT_EQ(c.m_LayerWeights[0], 1.0f);
    EXPECT_EQ(c.m_LayerWeights[1], 0.25f);
    EXPECT_TRUE(c.m_LayerSkeletonMask[1].IsNull());
    EXPECT_EQ(c.m_InteruptedTransitionsBlendingStateArray[1].m_SkeletonPose->m_X[2].t.z, 6.0f);
    EXPECT_EQ(c.m_InteruptedTransitionsBlendingStateArray[0].m_Pose->m_DoFArray[7], 0.5f);
    // Three is the node count of the generic avatar made above.
    EXPECT_EQ(c.m_InteruptedTransitionsBlendingStateArray[0].m_SkeletonPoseMaskCount, 3u);
    EXPECT_EQ(c.m_StateMachineMemory[0]->m_TransitionTime, 0.75f);
    EXPECT_EQ(c.m_Values->GetInt(0), 9);
    EXPECT_TRUE(c.m_Values->GetBool(0));
    // Records within the block must keep their own alignment. An aligned block start does not
    // ensure it, because records that need only 4 bytes lie in the same block.
    EXPECT_EQ(uintptr_t(&c.m_InteruptedTransitionsBlendingStateArray[0]) % 16, 0u);
    heap.Deallocate(copy);
}
