/*
 * Checks the pose operations on whole poses that Sample derives from a single seed, so a case can
 * be repeated with the same numbers. Each test builds its own inputs, runs an operation and
 * compares either single fields by index or whole poses through ExpectPosesNear, which accepts a
 * rotation with either quaternion sign. A tolerance of 0 marks values that have to arrive
 * unchanged. The expectations also pin the mask layout: bit 0 is the root and bit i + 1 is muscle
 * i.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Tarvel/human/HumanPoseOps.h"

using namespace tarvel;

namespace
{
    void ExpectNear4(const float4& a, const float4& b, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
        EXPECT_NEAR(a.w, b.w, tolerance);
    }
    // q and -q are the same rotation, so b is brought to a's sign first; a plain component
    // comparison would reject a correct result of the opposite sign.
    void ExpectSameRotation(const float4& a, const float4& b, float tolerance = 1e-5f) { ExpectNear4(a, Dot4(a, b) < 0 ? -b : b, tolerance); }
    // The axis needn't have unit length: only the finished quaternion is normalised, so a longer
    // axis such as (0.2, 1, 0.1) turns slightly further than the angle passed in.
    float4 AxisAngle(float x, float y, float z, float angle)
    {
        float s = std::sin(angle * 0.5f);
        return Normalize4(F4(x * s, y * s, z * s, std::cos(angle * 0.5f)));
    }
    // The two hands are filled from different functions and the goals differ by index, so a swap
    // of sides or goals shows up in a comparison. Fields not set here keep the defaults of
    // HumanPose.
    HumanPose Sample(float seed)
    {
        HumanPose pose;
        for (int i = 0; i < kHumanMuscleCount; ++i)
            pose.m_DoFArray[i] = std::sin(seed + float(i));
        for (int i = 0; i < kHandDoFCount; ++i)
        {
            pose.m_LeftHandPose.m_DoFArray[i] = std::cos(seed + float(i));
            pose.m_RightHandPose.m_DoFArray[i] = -std::cos(seed * 2 + float(i));
        }
        pose.m_RootX.t = F4(seed, 1, -seed, 0);
        pose.m_RootX.q = AxisAngle(0.2f, 1, 0.1f, seed);
        pose.m_RootX.s = F4(1.5f, 2, 0.5f, 1);
        for (int g = 0; g < kHumanGoalCount; ++g)
        {
            pose.m_GoalArray[g].m_X.t = F4(0.1f * float(g) + seed, 0.5f, 0.2f, 0);
            pose.m_GoalArray[g].m_X.q = AxisAngle(1, 0.5f * float(g), 0.3f, 0.4f + seed);
            pose.m_GoalArray[g].m_WeightT = 0.25f;
        }
        return pose;
    }
    // Scales and goal weights aren't compared, which lets results of operations that treat scale
    // differently still count as equal.
    void ExpectPosesNear(const HumanPose& a, const HumanPose& b, float tolerance = 1e-5f)
    {
        for (int i = 0; i < kHumanMuscleCount; ++i)
            EXPECT_NEAR(a.m_DoFArray[i], b.m_DoFArray[i], tolerance) << i;
        for (int i = 0; i < kHandDoFCount; ++i)
        {
            EXPECT_NEAR(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i], tolerance);
            EXPECT_NEAR(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i], tolerance);
        }
        ExpectNear4(a.m_RootX.t, b.m_RootX.t, tolerance);
        ExpectSameRotation(a.m_RootX.q, b.m_RootX.q, tolerance);
        for (int g = 0; g < kHumanGoalCount; ++g)
        {
            ExpectNear4(a.m_GoalArray[g].m_X.t, b.m_GoalArray[g].m_X.t, tolerance);
            ExpectSameRotation(a.m_GoalArray[g].m_X.q, b.m_GoalArray[g].m_X.q, tolerance);
        }
    }
}

TEST(HumanPoseOps, CopiesAndMasks)
{
    const HumanPose source = Sample(0.3f);
    HumanPose d;
    HumanPoseMask noRoot = FullHumanPoseMask();
    noRoot.word0 &= ~1u;
    HumanPoseCopyMasked(d, source, noRoot);
    ExpectNear4(d.m_RootX.q, QuatIdentity(), 0);
    EXPECT_EQ(d.m_DoFArray[51], source.m_DoFArray[51]);
    EXPECT_EQ(d.m_RightHandPose.m_DoFArray[3], source.m_RightHandPose.m_DoFArray[3]);
    ExpectNear4(d.m_GoalArray[3].m_X.t, source.m_GoalArray[3].m_X.t, 0);
    HumanPoseMask muscles;
    muscles.word0 = 1u << 3;
    // d still holds the first copy, so the zeros expected below prove that parts outside the mask
    // are reset to their defaults, not kept. Bit 3 selects muscle 2.
    HumanPoseCopyMasked(d, source, muscles);
    EXPECT_EQ(d.m_DoFArray[2], source.m_DoFArray[2]);
    EXPECT_EQ(d.m_DoFArray[3], 0.0f);
    EXPECT_EQ(d.m_LeftHandPose.m_DoFArray[0], 0.0f);
    ExpectNear4(d.m_GoalArray[0].m_X.t, F4(0.0f), 0);

    HumanPose only;
    HumanPoseCopy(only, source, true);
    EXPECT_EQ(only.m_DoFArray[7], source.m_DoFArray[7]);
    // The source root is at (0.3, 1, -0.3); the zero shows that a copy of the muscles alone leaves
    // the root of the destination as it was.
    ExpectNear4(only.m_RootX.t, F4(0.0f), 0);
    HumanPoseClearMuscles(only);
    EXPECT_EQ(only.m_DoFArray[7], 0.0f);

    EXPECT_EQ(1, HumanPoseMaskHasLegs(FullHumanPoseMask()));
    // Bits 19 to 34 are muscles 18 to 33, both legs from upper leg to toes. They straddle the two
    // mask words, bit 34 being bit 2 of word1, and losing a single one is enough to get 0.
    for (uint32_t bit = 19; bit <= 34; ++bit)
    {
        HumanPoseMask mask = FullHumanPoseMask();
        (bit < 32 ? mask.word0 : mask.word1) &= ~(1u << (bit % 32));
        EXPECT_EQ(0, HumanPoseMaskHasLegs(mask)) << bit;
    }
}

TEST(HumanPoseOps, AddSubAndWeight)
{
    const HumanPose a = Sample(0.7f);
    HumanPose d;
    HumanPoseSub(d, a, a);
    for (float m : d.m_DoFArray)
        EXPECT_EQ(m, 0.0f);
    ExpectNear4(d.m_RootX.t, F4(0.0f));
    ExpectSameRotation(d.m_RootX.q, QuatIdentity());
    HumanPose identity;
    HumanPoseAdd(d, a, identity);
    ExpectPosesNear(d, a);
    // In place: a - b + b is a again (scales aside).
    HumanPose b = Sample(-0.4f);
    // The difference ignores scales, so the round trip is made with a scale of one on the root
    // that is added back.
    b.m_RootX.s = F4(1.0f);
    HumanPose c = a;
    HumanPoseSub(c, c, b);
    HumanPose back;
    HumanPoseAdd(back, b, c);
    ExpectPosesNear(back, a, 1e-4f);

    HumanPose negative = a;
    negative.m_RootX.s = F4(-2, 3, -0.0f, 1);
    HumanPoseWeight(d, negative, 0);
    ExpectNear4(d.m_RootX.t, F4(0.0f), 0);
    ExpectSameRotation(d.m_RootX.q, QuatIdentity());
    // At weight 0 a scale shrinks to magnitude one but keeps its sign, including that of negative
    // zero: (-2, 3, -0.0) becomes (-1, 1, -1). A test for less than zero would miss the third
    // component.
    ExpectNear4(d.m_RootX.s, F4(-1, 1, -1, 1), 0);
    EXPECT_EQ(d.m_DoFArray[4], 0.0f);
    HumanPoseWeight(d, a, 1);
    ExpectPosesNear(d, a);
}

TEST(HumanPoseOps, MirrorTwiceIsTheStart)
{
    const HumanPose a = Sample(0.9f);
    HumanPose m = a;
    HumanPoseMirror(m);
    // Limbs trade sides without a change of sign: arm muscles lie 9 apart (34 and 43), leg muscles
    // 8 apart (18 and 26).
    EXPECT_EQ(m.m_DoFArray[34], a.m_DoFArray[43]);
    EXPECT_EQ(m.m_DoFArray[26], a.m_DoFArray[18]);
    EXPECT_EQ(m.m_DoFArray[1], -a.m_DoFArray[1]);
    // The eyes stay on their own side: muscle 12 keeps its value and 13 changes sign in place.
    EXPECT_EQ(m.m_DoFArray[12], a.m_DoFArray[12]);
    EXPECT_EQ(m.m_DoFArray[13], -a.m_DoFArray[13]);
    EXPECT_EQ(m.m_RootX.t.x, -a.m_RootX.t.x);
    EXPECT_EQ(m.m_LeftHandPose.m_DoFArray[5], a.m_RightHandPose.m_DoFArray[5]);
    EXPECT_EQ(m.m_GoalArray[0].m_X.t.x, -a.m_GoalArray[1].m_X.t.x);
    HumanPoseMirror(m);
    ExpectPosesNear(m, a);
}

TEST(HumanPoseOps, Blends)
{
    const HumanPose a = Sample(0.5f);
    const HumanPose* poses[1] = { &a };
    const float half = 0.5f;
    HumanPose d;
    // Weights aren't normalised: a lone pose at 0.5 gives half its muscles and translation, the
    // rest being filled by the identity.
    HumanPoseBlend(d, poses, &half, 1);
    EXPECT_NEAR(d.m_DoFArray[10], 0.5f * a.m_DoFArray[10], 1e-6f);
    ExpectNear4(d.m_RootX.t, a.m_RootX.t * 0.5f);
    // Halfway to the identity: the rotation's angle is halved (nlerp at one half is exact).
    ExpectSameRotation(d.m_RootX.q, Normalize4(a.m_RootX.q + QuatIdentity()));
    const float4 q = a.m_RootX.q;
    // The w of a unit quaternion is the cosine of half its angle, so halving acos(w) halves the
    // rotation.
    EXPECT_NEAR(std::acos(Normalize4(a.m_RootX.q + QuatIdentity()).w), 0.5f * std::acos(q.w), 1e-5f);

    HumanPose target = Sample(-1.0f), base = Sample(2.0f);
    HumanPoseMask mask;
    mask.word0 = (1u << 0) | (1u << 5);
    HumanPose over = base;
    // Bits 0 and 5 select the root and muscle 4. Unlike the masked copy, the override leaves
    // muscles and goals outside the mask at the destination's values.
    HumanPoseBlendOverride(over, target, 1.0f, mask);
    EXPECT_EQ(over.m_DoFArray[4], target.m_DoFArray[4]);
    EXPECT_EQ(over.m_DoFArray[5], base.m_DoFArray[5]);
    ExpectNear4(over.m_RootX.t, target.m_RootX.t, 0);
    ExpectNear4(over.m_GoalArray[0].m_X.t, base.m_GoalArray[0].m_X.t, 0);
    // Zero and negative weights must both leave the destination exactly as it was, hence the
    // tolerance of 0.
    for (float w : { 0.0f, -1.0f })
    {
        HumanPose kept = base;
        HumanPoseBlendOverride(kept, target, w, FullHumanPoseMask());
        HumanPoseBlendAdditive(kept, target, w, FullHumanPoseMask());
        ExpectPosesNear(kept, base, 0);
    }
    HumanPose mid = base;
    HumanPoseBlendOverride(mid, target, 0.25f, FullHumanPoseMask());
    EXPECT_NEAR(mid.m_DoFArray[9], 0.75f * base.m_DoFArray[9] + 0.25f * target.m_DoFArray[9], 1e-6f);

    HumanPose added = base;
    HumanPoseBlendAdditive(added, target, 1.0f, FullHumanPoseMask());
    HumanPose expected;
    // At full weight and full mask the additive blend has to match a plain sum with the
    // destination as the first operand.
    HumanPoseAdd(expected, base, target);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_NEAR(added.m_DoFArray[i], expected.m_DoFArray[i], 1e-6f);
    ExpectNear4(added.m_RootX.t, expected.m_RootX.t, 1e-5f);
}
