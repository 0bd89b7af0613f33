/*
 * Checks how a muscle clip turns a normalized time into clip time, fills a pose from its curves,
 * loops, mirrors and validates its index tables. The tests build small dense clips with two frames
 * at most, so each expected number can be worked out by hand from the samples. Validation runs
 * before the first evaluation, and later steps reuse the same output and memory, so flags set on
 * the constant carry over from step to step.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"

using namespace tarvel;

TEST(ClipMuscle, NormalizedTimeToClipTime)
{
    ClipMuscleConstant constant;
    constant.m_StartTime = 2;
    constant.m_StopTime = 6;
    // Without loop blending the time is clamped and the cycle offset ignored: 1.7 with offset 0.5
    // gives 1. With it the offset is added and the fraction keeps its sign, so -0.25 stays -0.25
    // and the clip time is 2 + 4 * -0.25 = 1, before the start.
    struct Case { bool loop, reverse; float time, cycle, expectedU; } cases[] = {
        { false, false, 1.7f, 0.5f, 1.0f }, { false, false, -0.2f, 0.5f, 0.0f }, { true, false, 1.25f, 0.0f, 0.25f },
        { true, false, -0.25f, 0.0f, -0.25f }, { false, true, 0.25f, 0.0f, 0.75f }, { true, false, 0.5f, 0.25f, 0.75f },
    };
    for (const Case& c : cases)
    {
        constant.m_LoopBlend = c.loop;
        ClipMuscleInput input;
        input.m_Reverse = c.reverse;
        input.m_CycleOffset = c.cycle;
        float u = -9;
        float t = ComputeClipTime(constant, input, c.time, &u);
        EXPECT_FLOAT_EQ(u, c.expectedU) << c.time;
        EXPECT_FLOAT_EQ(t, 2 + 4 * c.expectedU) << c.time;
    }
}

TEST(ClipMuscle, AClipWithoutSlotsGivesTheIdentityPose)
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = MakeDenseMuscleClip(allocator, {}, 0, 30, {});
    ASSERT_EQ(nullptr, ValidateClipMuscleConstant(*constant));
    ClipMuscleOutput* output = CreateClipMuscleOutput(*constant, allocator);
    ClipMuscleMemory* memory = CreateClipMuscleMemory(*constant, 2, nullptr, allocator);
    ASSERT_TRUE(output != nullptr && memory != nullptr);
    EXPECT_EQ(nullptr, memory->m_Pose);
    // A stale value in the output: the evaluation must overwrite degrees of freedom that have no
    // curve, not skip them.
    output->m_Pose.m_DoFArray[3] = 5;
    ClipMuscleInput input;
    input.m_Time = 0.5f;
    EvaluateClipMuscle(*constant, input, *output, *memory);
    EXPECT_EQ(0.0f, output->m_Pose.m_DoFArray[3]);
    EXPECT_EQ(1.0f, output->m_Pose.m_RootX.q.w);
    EXPECT_EQ(0.0f, output->m_Pose.m_RootX.t.x);
    EXPECT_EQ(1.0f, output->m_Pose.m_GoalArray[2].m_X.q.w);

    TestAllocator counted;
    ClipMuscleMemory* withPose = CreateClipMuscleMemory(*constant, 1, nullptr, counted);
    ASSERT_NE(nullptr, withPose->m_Pose);
    DestroyClipMuscleMemory(withPose, counted);
    DestroyClipMuscleOutput(CreateClipMuscleOutput(*constant, counted), counted);
    EXPECT_EQ(0u, counted.GetLiveBlocks());
}

TEST(ClipMuscle, CurvesFillThePoseLoopAndMirror)
{
    memory::ChainedAllocator allocator;
    // Root x, goal 2 y, muscle 5 (chest twist), muscle 36 (left arm down-up), left finger 3.
    const std::vector<int32_t> slots = { kClipRootSlot, kClipGoalSlot + 14 + 1, kClipMuscleSlot + 5, kClipMuscleSlot + 36,
                                         kClipLeftFingerSlot + 3 };
    // Two frames of five values, one second apart, in the order of the slots. Half a second in,
    // each curve is at half its second value: goal y 4 gives 2, muscle 0.6 gives 0.3.
    ClipMuscleConstant* constant = MakeDenseMuscleClip(allocator, slots, 2, 1.0f, { 0, 0, 0, 0, 0, 2, 4, 0.6f, 0.8f, 1 });
    ASSERT_EQ(nullptr, ValidateClipMuscleConstant(*constant));
    ClipMuscleOutput* output = CreateClipMuscleOutput(*constant, allocator);
    ClipMuscleMemory* memory = CreateClipMuscleMemory(*constant, 0, nullptr, allocator);
    ClipMuscleInput input;
    input.m_Time = 0.5f;
    EvaluateClipMuscle(*constant, input, *output, *memory);
    EXPECT_FLOAT_EQ(0.5f, output->m_NormalizedTime);
    // The root travels in its motion frame, which took its x.
    EXPECT_FLOAT_EQ(0.0f, output->m_Pose.m_RootX.t.x);
    EXPECT_FLOAT_EQ(2.0f, output->m_Pose.m_GoalArray[2].m_X.t.y);
    EXPECT_FLOAT_EQ(0.3f, output->m_Pose.m_DoFArray[5]);
    EXPECT_FLOAT_EQ(0.4f, output->m_Pose.m_DoFArray[36]);
    EXPECT_FLOAT_EQ(0.5f, output->m_Pose.m_LeftHandPose.m_DoFArray[3]);

    // The loop spreads the delta pose over the cycle.
    constant->m_LoopBlend = true;
    // At time 1.5 the position in the cycle is 0.5, so half the delta is added: 0.4 + 0.5 * -0.4 =
    // 0.2.
    constant->m_DeltaPose.m_DoFArray[36] = -0.4f;
    input.m_Time = 1.5f;
    EvaluateClipMuscle(*constant, input, *output, *memory);
    EXPECT_FLOAT_EQ(0.5f, output->m_NormalizedTime);
    EXPECT_NEAR(0.4f - 0.2f, output->m_Pose.m_DoFArray[36], 1e-6f);

    // Mirrored when exactly one of the two flags is set.
    constant->m_LoopBlend = false;
    input.m_Time = 1.0f;
    for (int flags = 0; flags < 4; ++flags)
    {
        constant->m_Mirror = (flags & 1) != 0;
        input.m_Mirror = (flags & 2) != 0;
        EvaluateClipMuscle(*constant, input, *output, *memory);
        // Two mirrors cancel out, so flags 3 gives the plain pose. Mirrored, the twist changes
        // sign, the left arm's 0.8 moves to muscle 45 and the finger value to the right hand.
        const bool mirrored = flags == 1 || flags == 2;
        EXPECT_FLOAT_EQ(mirrored ? -0.6f : 0.6f, output->m_Pose.m_DoFArray[5]) << flags;
        EXPECT_FLOAT_EQ(mirrored ? 0.8f : 0.0f, output->m_Pose.m_DoFArray[45]) << flags;
        EXPECT_FLOAT_EQ(mirrored ? 1.0f : 0.0f, output->m_Pose.m_RightHandPose.m_DoFArray[3]) << flags;
    }

    // The single-transform sampling reads the same curves.
    xform goal;
    SampleClipGoalX(goal, *constant, *memory, 0.25f, 2);
    EXPECT_FLOAT_EQ(1.0f, goal.t.y);
    EXPECT_EQ(1.0f, goal.q.w);

    ClipMuscleInput generic;
    generic.m_Time = 0.25f;
    EvaluateClipValues(*constant, generic, *output, *memory);
    EXPECT_FLOAT_EQ(0.25f, output->m_NormalizedTime);
    // The generic values are the raw curves: root x is 2 * 0.25 = 0.5 here, not taken into a
    // motion frame as in the pose.
    EXPECT_FLOAT_EQ(0.5f, output->m_Values->m_Values->GetFloat(0));
}

TEST(ClipMuscle, TheCheckCatchesIndexesPastTheCurves)
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = MakeDenseMuscleClip(allocator, { kClipRootSlot, kClipMuscleSlot }, 2, 1.0f, { 0, 0, 1, 1 });
    ASSERT_EQ(nullptr, ValidateClipMuscleConstant(*constant));
    // The clip has two curves, so 0 and 1 are the valid indexes and -1 marks a slot without a
    // curve; other negative numbers are refused too.
    constant->m_IndexArray[kClipMuscleSlot + 3] = 2;
    EXPECT_STREQ("a clip value slot names a curve the clip does not have", ValidateClipMuscleConstant(*constant));
    constant->m_IndexArray[kClipMuscleSlot + 3] = -7;
    EXPECT_NE(nullptr, ValidateClipMuscleConstant(*constant));
    constant->m_IndexArray[kClipMuscleSlot + 3] = -1;
    int32_t extra[2] = { 1, 5 };
    constant->m_AdditionalCurveIndexArray.Set(extra);
    constant->m_AdditionalCurveIndexCount = 2;
    EXPECT_STREQ("an additional curve index names a curve the clip does not have", ValidateClipMuscleConstant(*constant));
    // The entry 5 is still in the array, but only the first m_AdditionalCurveIndexCount entries
    // are checked.
    constant->m_AdditionalCurveIndexCount = 1;
    EXPECT_EQ(nullptr, ValidateClipMuscleConstant(*constant));
    // Two frames of two curves need four samples; three would let the last frame read past the
    // array.
    constant->m_Clip->m_DenseClip.m_SampleArraySize = 3;
    EXPECT_NE(nullptr, ValidateClipMuscleConstant(*constant));

    // The blob has the record's layout.
    constant->m_Clip->m_DenseClip.m_SampleArraySize = 4;
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    WriteBlob(*constant, bytes);
    ASSERT_GE(bytes.size(), sizeof(ClipMuscleConstant));
    // The record is read in place at the start of the bytes, so bytes must stay alive and
    // unchanged while copy is used.
    const ClipMuscleConstant& copy = *reinterpret_cast<const ClipMuscleConstant*>(bytes.data());
    EXPECT_EQ(0, copy.m_IndexArray[kClipRootSlot]);
    EXPECT_EQ(1, copy.m_IndexArray[kClipMuscleSlot]);
    EXPECT_EQ(1.0f, copy.m_StopTime);
    EXPECT_TRUE(copy.m_KeepOriginalPositionY);
    EXPECT_EQ(1.0f, copy.m_Clip->m_DenseClip.m_SampleArray[3]);
    EXPECT_EQ(1, copy.m_AdditionalCurveIndexArray[0]);
}
