#include <gtest/gtest.h>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarTestSupport.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/memory/Construct.h"

using namespace tarvel;

namespace
{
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
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 16, 0u);
    EXPECT_TRUE(memory->m_ControllerMemory.IsNull());
    ExpectIdentity(memory->m_AvatarX);
    ExpectIdentity(memory->m_LeftFootX);
    ExpectIdentity(memory->m_RightFootX);
    EXPECT_EQ(memory->m_Pivot.x, 0.0f);
    EXPECT_EQ(memory->m_Pivot.w, 0.0f);
    EXPECT_EQ(memory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_STREQ(heap.GetLastTypeName(), "unknow");

    DestroyAvatarMemory(memory, heap);
    DestroyAvatarInput(input, heap);
    DestroyAvatarMemory(nullptr, heap);
    DestroyAvatarInput(nullptr, heap);
    EXPECT_EQ(heap.GetLiveBlocks(), 0u);
}

TEST(ControllerMemory, StartsFromTheControllersDefaults)
{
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
    int requests = counting.GetRequests();
    DestroyControllerMemory(whole, counting);
    ASSERT_GT(requests, 10);
    for (int failAt = 1; failAt <= requests; ++failAt)
    {
        SCOPED_TRACE(failAt);
        TestAllocator heap(failAt);
        EXPECT_EQ(CreateControllerMemory(*controller, *avatar, heap), nullptr);
        EXPECT_EQ(heap.GetLiveBlocks(), 0u);
    }
}
