/*
 * Checks the weighted mix and the two layer blends on three-node poses generated from a seed.
 * Expected values are mostly rebuilt in the tests from the same formulas and compared within a
 * tolerance, while nodes that must be copied or left alone are compared exactly. Because the
 * blends write into their output, the tests keep a second pose of the same seed as the unchanged
 * reference.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Tarvel/skeleton/SkeletonBlend.h"

using namespace tarvel;

namespace
{
    // The tolerance is absolute and applies per lane; a NaN in a lane fails, since no comparison
    // with it holds.
    void ExpectNear4(const float4& a, const float4& b, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
        EXPECT_NEAR(a.w, b.w, tolerance);
    }
    // Exact, for lanes that must be copied or untouched. 0 and -0 compare equal here, so a test
    // that cares about the sign of a zero has to look at the sign bit itself.
    void ExpectEqual4(const float4& a, const float4& b)
    {
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
        EXPECT_EQ(a.w, b.w);
    }
    void ExpectEqualX(const xform& a, const xform& b)
    {
        ExpectEqual4(a.t, b.t);
        ExpectEqual4(a.q, b.q);
        ExpectEqual4(a.s, b.s);
    }
    // Turns by exactly the given angle only for a unit axis. A longer axis still yields a unit
    // quaternion after normalising, but with a somewhat larger turn for angles between 0 and pi.
    float4 AxisAngle(float x, float y, float z, float angle)
    {
        float s = std::sin(angle * 0.5f);
        return Normalize4(F4(x * s, y * s, z * s, std::cos(angle * 0.5f)));
    }

    // Poses of three nodes over one skeleton.
    struct Poses
    {
        memory::ChainedAllocator allocator;
        Skeleton* skeleton;
        Poses() { skeleton = CreateSkeleton(3, 0, allocator); }
        // The same seed gives the same values, so two calls make an output and its reference. Seed
        // 1 gives node 2 the translation (3, -0.5, 3, 0) and the scale (1.5, 2, 0.7, 1).
        SkeletonPose* Make(float seed)
        {
            SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
            for (uint32_t i = 0; i < 3; ++i)
            {
                xform& x = pose->m_X[i];
                x.t = F4(seed + float(i), -0.5f * seed, 2.0f * float(i) - seed, 0);
                x.q = AxisAngle(0.3f, 1.0f, -0.2f * float(i), 0.5f * seed + 0.2f * float(i));
                // Positive in all lanes for the seeds used here (0 to 3), so a test that needs a
                // negative scale writes it by hand.
                x.s = F4(1.0f + 0.5f * seed, 2.0f, 0.5f + 0.1f * float(i), 1.0f);
            }
            return pose;
        }
    };
}

TEST(SkeletonPoseBlend, NoPoseGivesTheDefaultPose)
{
    Poses poses;
    // Starting from a filled pose shows that the old contents are cleared. With a count of 0 the
    // null arrays are not read, and identity makes up the whole weight of 1.
    SkeletonPose* out = poses.Make(1.0f);
    SkeletonPoseBlend(*out, nullptr, nullptr, 0);
    for (uint32_t i = 0; i < 3; ++i)
    {
        ExpectEqual4(out->m_X[i].t, F4(0.0f));
        ExpectEqual4(out->m_X[i].q, QuatIdentity());
        ExpectEqual4(out->m_X[i].s, F4(1.0f));
    }
}

TEST(SkeletonPoseBlend, OnePoseIsWeightedTowardTheDefaultPose)
{
    Poses poses;
    SkeletonPose* in = poses.Make(1.0f);
    // One lane is negative and one is -0, to cover the sign handling on both.
    in->m_X[2].s = F4(-4.0f, 2.0f, -0.0f, 1.0f);
    const SkeletonPose* list[1] = { in };
    struct Case { float weight; } cases[] = { { 1.0f }, { 0.25f }, { 0.6f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weight);
        SkeletonPose* out = poses.Make(3.0f);
        SkeletonPoseBlend(*out, list, &c.weight, 1);
        for (uint32_t i = 0; i < 3; ++i)
        {
            const xform& x = in->m_X[i];
            ExpectNear4(out->m_X[i].t, x.t * c.weight);
            // No sign alignment is expected, because a first pose is added as it stands; at weight
            // 0.25 the identity supplies the other 0.75.
            ExpectNear4(out->m_X[i].q, Normalize4(x.q * c.weight + F4(0, 0, 0, 1.0f - c.weight)));
            float4 s = x.s;
            // copysign reads the sign bit, as the blend does, so the -0 lane expects -0 and not 0.
            float4 expected = F4(std::copysign(std::pow(std::fabs(s.x), c.weight), s.x), std::copysign(std::pow(std::fabs(s.y), c.weight), s.y),
                                 std::copysign(std::pow(std::fabs(s.z), c.weight), s.z), std::copysign(std::pow(std::fabs(s.w), c.weight), s.w));
            ExpectNear4(out->m_X[i].s, expected);
        }
        // -0 counts as negative.
        EXPECT_TRUE(std::signbit(out->m_X[2].s.z));
        EXPECT_EQ(out->m_X[2].s.x, c.weight == 1.0f ? -4.0f : -std::pow(4.0f, c.weight));
    }
}

TEST(SkeletonPoseBlend, MixesSeveralPoses)
{
    Poses poses;
    SkeletonPose* a = poses.Make(1.0f);
    SkeletonPose* b = poses.Make(2.0f);
    SkeletonPose* opposite = poses.Make(1.0f);
    // Negating all four lanes keeps the rotation but makes the dot with a negative, which forces
    // the flip in the mix.
    for (uint32_t i = 0; i < 3; ++i)
        opposite->m_X[i].q = -a->m_X[i].q;
    SkeletonPose* out = poses.Make(0.0f);

    // Opposite quaternions are the same rotation: the halves add up to it.
    const SkeletonPose* pair[2] = { a, opposite };
    const float halves[2] = { 0.5f, 0.5f };
    SkeletonPoseBlend(*out, pair, halves, 2);
    for (uint32_t i = 0; i < 3; ++i)
    {
        ExpectNear4(out->m_X[i].q, a->m_X[i].q);
        ExpectNear4(out->m_X[i].t, a->m_X[i].t);
    }

    // Weights above 1 add no identity and scale translations up.
    const SkeletonPose* same[2] = { a, a };
    // 1 - 1.5 is negative and clamps to 0; left unclamped it would take 0.5 off the w lane and
    // change the rotation.
    const float heavy[2] = { 0.75f, 0.75f };
    SkeletonPoseBlend(*out, same, heavy, 2);
    for (uint32_t i = 0; i < 3; ++i)
    {
        ExpectNear4(out->m_X[i].t, a->m_X[i].t * 1.5f);
        ExpectNear4(out->m_X[i].q, a->m_X[i].q);
        // Two factors of s to the power 0.75 multiply to s to the power 1.5, so a scale of 2
        // becomes about 2.83.
        ExpectNear4(out->m_X[i].s, F4(std::pow(a->m_X[i].s.x, 1.5f), std::pow(a->m_X[i].s.y, 1.5f), std::pow(a->m_X[i].s.z, 1.5f), 1.0f));
    }

    // Two poses: translations summed, rotation the normalised sum, scale the geometric product;
    // each scale lane carries the sign of the last pose, even at weight 0.
    for (uint32_t i = 0; i < 3; ++i)
        b->m_X[i].s.y = -2.0f;
    const SkeletonPose* mixed[2] = { a, b };
    // The sum of 0.8 leaves 0.2 for the identity, the last term of the expected rotation below.
    const float weights[2] = { 0.3f, 0.5f };
    SkeletonPoseBlend(*out, mixed, weights, 2);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const xform& x = a->m_X[i];
        const xform& y = b->m_X[i];
        ExpectNear4(out->m_X[i].t, x.t * 0.3f + y.t * 0.5f);
        // Testing against the first pose is enough: the running sum is then 0.3 times its
        // quaternion, which has the same dot sign.
        float sign = Dot4(x.q, y.q) < 0 ? -1.0f : 1.0f;
        ExpectNear4(out->m_X[i].q, Normalize4(x.q * 0.3f + y.q * (0.5f * sign) + F4(0, 0, 0, 0.2f)));
        EXPECT_NEAR(out->m_X[i].s.x, std::pow(x.s.x, 0.3f) * std::pow(y.s.x, 0.5f), 1e-5f);
        EXPECT_NEAR(out->m_X[i].s.y, -std::pow(2.0f, 0.3f) * std::pow(2.0f, 0.5f), 1e-5f);
    }
    // The second pose contributes a factor of 2 to the power 0, which is 1, so lane y keeps the
    // magnitude 2 of the first and takes only the minus.
    const float lastIdle[2] = { 1.0f, 0.0f };
    SkeletonPoseBlend(*out, mixed, lastIdle, 2);
    for (uint32_t i = 0; i < 3; ++i)
    {
        ExpectNear4(out->m_X[i].t, a->m_X[i].t);
        EXPECT_FLOAT_EQ(out->m_X[i].s.y, -2.0f);
    }
}

TEST(SkeletonPoseBlendOverride, MovesMaskedNodesTowardTheInputByTheWeight)
{
    Poses poses;
    SkeletonPose* in = poses.Make(2.0f);
    const SkeletonPose* start = poses.Make(1.0f);
    const NodeMaskWord mask[3] = { kNodeMaskBlend, 1u << 24, 1u << 25 };
    // Further bits beside the two blend bits must not keep a node from being blended.
    const NodeMaskWord all[3] = { kNodeMaskBlend | 1u, kNodeMaskBlend, 0xffffffffu };

    // Weights of 1 and above must give the input itself, so 3 does not overshoot, and the check
    // can be exact.
    struct Case { float weight; bool changes; } cases[] = { { 0.0f, false }, { -0.5f, false }, { 1.0f, true }, { 3.0f, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weight);
        SkeletonPose* out = poses.Make(1.0f);
        SkeletonPoseBlendOverride(*out, *in, F4(c.weight), mask);
        ExpectEqualX(out->m_X[0], c.changes ? in->m_X[0] : start->m_X[0]);
        // Only one of the two bits: left alone.
        ExpectEqualX(out->m_X[1], start->m_X[1]);
        ExpectEqualX(out->m_X[2], start->m_X[2]);
    }

    SkeletonPose* out = poses.Make(1.0f);
    SkeletonPoseBlendOverride(*out, *in, F4(0.25f), all);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const xform& a = start->m_X[i];
        const xform& b = in->m_X[i];
        ExpectNear4(out->m_X[i].t, a.t + (b.t - a.t) * 0.25f);
        float sign = std::signbit(Dot4(a.q, b.q)) ? -1.0f : 1.0f;
        ExpectNear4(out->m_X[i].q, Normalize4(a.q + (b.q * sign - a.q) * 0.25f));
        // For x scales of 1.5 and 2 this is about 1.612, a little below the linear mix of 1.625.
        EXPECT_NEAR(out->m_X[i].s.x, std::pow(a.s.x, 0.75f) * std::pow(b.s.x, 0.25f), 1e-5f);
    }
}

TEST(SkeletonPoseBlendOverride, ScalesBlendGeometricallyWithTheSignOfTheNearerPose)
{
    Poses poses;
    SkeletonPose* in = poses.Make(0.0f);
    SkeletonPose* out = poses.Make(0.0f);
    const NodeMaskWord mask[3] = { kNodeMaskBlend, kNodeMaskBlend, kNodeMaskBlend };
    // The magnitudes come out round: the square root of 4 is 2, and 16 to the power 0.75 is 8.
    struct Case { float weight; float outScale; float inScale; float expected; } cases[] = {
        { 0.5f, 1.0f, 4.0f, 2.0f },
        // At exactly one half the sign comes from out.
        { 0.5f, 1.0f, -4.0f, 2.0f },
        { 0.5f, -1.0f, 4.0f, -2.0f },
        { 0.75f, 1.0f, -16.0f, -8.0f },
        { 0.25f, -16.0f, 1.0f, -8.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Both scales are written again for each case, since the blend before has overwritten the
        // one in out.
        out->m_X[0].s = F4(c.outScale, 1, 1, 1);
        in->m_X[0].s = F4(c.inScale, 1, 1, 1);
        SkeletonPoseBlendOverride(*out, *in, F4(c.weight), mask);
        EXPECT_NEAR(out->m_X[0].s.x, c.expected, 1e-5f);
    }
}

TEST(SkeletonPoseBlendAdditive, AppliesTheWeightedInputOnTop)
{
    Poses poses;
    const SkeletonPose* start = poses.Make(1.0f);
    const NodeMaskWord mask[3] = { kNodeMaskBlend, 1u << 25, kNodeMaskBlend };

    // The identity pose changes nothing, whatever the weight.
    SkeletonPose* identity = CreateSkeletonPose(*poses.skeleton, poses.allocator);
    // The weight 2.5 is not capped in this blend; an identity rotation has a zero vector part, so
    // scaling it still leaves the identity.
    for (float w : { 0.3f, 1.0f, 2.5f })
    {
        SkeletonPose* out = poses.Make(1.0f);
        SkeletonPoseBlendAdditive(*out, *identity, F4(w), mask);
        for (uint32_t i = 0; i < 3; ++i)
        {
            ExpectNear4(out->m_X[i].t, start->m_X[i].t);
            ExpectNear4(out->m_X[i].q, start->m_X[i].q);
            ExpectNear4(out->m_X[i].s, start->m_X[i].s);
        }
    }

    SkeletonPose* in = poses.Make(2.0f);
    in->m_X[0].s = F4(4.0f, -4.0f, 1.0f, 1.0f);
    // Above 1 the input goes on growing, unlike the override: at weight 2 a scale of 4 applies as
    // 16.
    struct Case { float weight; bool changes; } cases[] = { { 0.0f, false }, { -1.0f, false }, { 1.0f, true }, { 0.5f, true }, { 2.0f, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weight);
        SkeletonPose* out = poses.Make(1.0f);
        SkeletonPoseBlendAdditive(*out, *in, F4(c.weight), mask);
        ExpectEqualX(out->m_X[1], start->m_X[1]);
        for (uint32_t i : { 0u, 2u })
        {
            if (!c.changes)
            {
                ExpectEqualX(out->m_X[i], start->m_X[i]);
                continue;
            }
            const xform& x = in->m_X[i];
            float w = c.weight;
            xform d;
            d.t = x.t * w;
            d.q = Normalize4(F4(x.q.x * w, x.q.y * w, x.q.z * w, x.q.w));
            d.s = F4(std::copysign(std::pow(std::fabs(x.s.x), w), x.s.x), std::copysign(std::pow(std::fabs(x.s.y), w), x.s.y),
                     std::copysign(std::pow(std::fabs(x.s.z), w), x.s.z), 1.0f);
            // At weight 1 the scaled delta equals the input up to rounding, so the input itself
            // serves as the reference.
            xform expected = xformMul(start->m_X[i], w == 1.0f ? x : d);
            ExpectNear4(out->m_X[i].t, expected.t);
            ExpectNear4(out->m_X[i].q, expected.q);
            ExpectNear4(out->m_X[i].s, expected.s);
        }
    }
    // Half the weight: a scale of 4 applies as 2, a rotation of 0.6 radians about y as
    // normalise(0.5 sin 0.3, cos 0.3).
    SkeletonPose* out = poses.Make(0.0f);
    // With identity transforms underneath, the result is the weighted delta alone and can be
    // checked directly.
    for (uint32_t i = 0; i < 3; ++i)
        out->m_X[i] = xform();
    in->m_X[0].q = AxisAngle(0, 1, 0, 0.6f);
    SkeletonPoseBlendAdditive(*out, *in, F4(0.5f), mask);
    ExpectNear4(out->m_X[0].s, F4(2.0f, -2.0f, 1.0f, 1.0f));
    ExpectNear4(out->m_X[0].q, Normalize4(F4(0, 0.5f * std::sin(0.3f), 0, std::cos(0.3f))));
    ExpectNear4(out->m_X[0].t, in->m_X[0].t * 0.5f);
}
