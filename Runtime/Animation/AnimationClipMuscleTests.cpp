/*
 * Follows a muscle clip through SetMuscleClip, writing, reading, the check in AwakeAfterLoad and
 * evaluation. The tests compare what GetMuscleClip holds with what GetRuntimeAsset offers, for a
 * sound clip, a default one and damaged ones. Reading alone never makes a muscle clip usable, so
 * each test that loads one calls AwakeAfterLoad before asking.
 */
#include <string>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"

// The clip's muscle clip: stored with the clip, checked when loaded, offered only when sound.
using namespace AnimationTests;
using namespace tarvel;

namespace
{
    class ClipMuscles : public AnimationFixture
    {
    protected:
        AnimationClip& HumanClip(const char* name)
        {
            AnimationClip& clip = NewClip(name);
            clip.SetAnimationType(AnimationClip::kHumanClip);
            memory::ChainedAllocator built;
            // Three frames at 2 frames a second last 1 second. The values go frame by frame, one
            // per listed slot, so the muscle at slot 9 runs 0, 0.5, 1 and the finger 0, 0.25, 0.5.
            ClipMuscleConstant* constant =
                MakeDenseMuscleClip(built, { kClipRootSlot + 1, kClipMuscleSlot + 9, kClipRightFingerSlot }, 3, 2.0f, { 1, 0, 0, 1, 0.5f, 0.25f, 1, 1, 0.5f });
            constant->m_LoopBlend = true;
            constant->m_DeltaPose.m_DoFArray[9] = 0.125f;
            // SetMuscleClip makes its own copy, so built may die with this function.
            EXPECT_TRUE(clip.SetMuscleClip(*constant));
            return clip;
        }
    };
}

TEST_F(ClipMuscles, AHumanClipRoundTripsWithItsMuscleClip)
{
    AnimationClip& clip = HumanClip("Walk");
    ASSERT_NE(nullptr, clip.GetRuntimeAsset());
    const dynamic_array<uint8_t> stored = Write(clip);
    AnimationClip& back = NewClip("");
    {
        TransferLogCapture log;
        Read(back, stored);
        back.AwakeAfterLoad(0);
        EXPECT_EQ("", log.Text());
    }
    const ClipMuscleConstant* constant = back.GetRuntimeAsset();
    ASSERT_NE(nullptr, constant);
    EXPECT_TRUE(back.IsHumanClip());
    EXPECT_EQ(clip.GetRuntimeAssetSize(), back.GetRuntimeAssetSize());
    // Slots map to curves in the order they were listed, so the second one gets index 1; a slot
    // without a curve holds -1.
    EXPECT_EQ(1, constant->m_IndexArray[kClipMuscleSlot + 9]);
    EXPECT_EQ(-1, constant->m_IndexArray[kClipMuscleSlot + 8]);
    EXPECT_TRUE(constant->m_LoopBlend);
    EXPECT_EQ(0.125f, constant->m_DeltaPose.m_DoFArray[9]);
    EXPECT_EQ(1.0f, constant->m_StopTime);
    const dynamic_array<uint8_t> again = Write(back);
    ASSERT_EQ(stored.size(), again.size());
    EXPECT_EQ(0, memcmp(stored.data(), again.data(), stored.size()));

    // Evaluated from the loaded constant: the head nods as its curve says.
    memory::ChainedAllocator allocator;
    ClipMuscleOutput* output = CreateClipMuscleOutput(*constant, allocator);
    ClipMuscleMemory* memory = CreateClipMuscleMemory(*constant, 0, nullptr, allocator);
    ClipMuscleInput input;
    input.m_Time = 0.5f;
    EvaluateClipMuscle(*constant, input, *output, *memory);
    // At 0.5 of 1 second the middle frame gives 0.5, and the loop blend adds half of the 0.125
    // delta, for 0.5625.
    EXPECT_FLOAT_EQ(0.5f + 0.5f * 0.125f, output->m_Pose.m_DoFArray[9]);
    EXPECT_FLOAT_EQ(0.25f, output->m_Pose.m_RightHandPose.m_DoFArray[0]);
}

TEST_F(ClipMuscles, AClipWithoutOneWritesADefaultAndOffersNone)
{
    AnimationClip& clip = MovingClip("Legacy", "", 0, 0, 1, 1);
    EXPECT_EQ(nullptr, clip.GetRuntimeAsset());
    AnimationClip& back = NewClip("");
    TransferLogCapture log;
    // Writing builds a default constant for a clip that has none, so the reader always finds one.
    Read(back, Write(clip));
    back.AwakeAfterLoad(0);
    EXPECT_EQ("", log.Text());
    ASSERT_NE(nullptr, back.GetMuscleClip());
    // Valid and yet not offered: the default passes the check but has no curves.
    EXPECT_TRUE(back.IsMuscleClipValid());
    EXPECT_EQ(nullptr, back.GetRuntimeAsset());
    EXPECT_EQ(-1, back.GetMuscleClip()->m_IndexArray[0]);
    EXPECT_TRUE(back.GetMuscleClip()->m_KeepOriginalPositionY);
}

TEST_F(ClipMuscles, ADamagedMuscleClipLogsOneErrorAndCountsAsNone)
{
    AnimationClip& clip = HumanClip("Broken");
    // The clip has curves 0 to 2, so index 3 names none. Writing does not check, so the damage
    // reaches the stored bytes.
    const_cast<ClipMuscleConstant*>(clip.GetMuscleClip())->m_IndexArray[kClipMuscleSlot + 20] = 3;
    const dynamic_array<uint8_t> stored = Write(clip);
    AnimationClip& back = NewClip("");
    {
        TransferLogCapture log;
        Read(back, stored);
        back.AwakeAfterLoad(0);
        EXPECT_EQ(1, log.Count("The animation clip 'Broken' holds a damaged muscle clip and is not used"));
        EXPECT_EQ(1, log.Count("a clip value slot names a curve the clip does not have"));
    }
    EXPECT_EQ(nullptr, back.GetRuntimeAsset());
    // A damaged one handed in is refused, and the old one stays.
    memory::ChainedAllocator built;
    ClipMuscleConstant* bad = MakeDenseMuscleClip(built, { kClipRootSlot }, 2, 1.0f, { 0, 1 });
    // With a single curve only index 0 exists, so 9 must be refused.
    bad->m_IndexArray[5] = 9;
    AnimationClip& kept = HumanClip("Kept");
    TransferLogCapture log;
    EXPECT_FALSE(kept.SetMuscleClip(*bad));
    EXPECT_EQ(1, log.Count("The animation clip 'Kept' was not given its muscle clip"));
    ASSERT_NE(nullptr, kept.GetRuntimeAsset());
    // Only the old clip maps this slot to curve 0, which shows that the refused one did not
    // replace it.
    EXPECT_EQ(0, kept.GetRuntimeAsset()->m_IndexArray[kClipRootSlot + 1]);
}
