/*
 * Runs the limb stretch and the two-bone solver on a small skeleton whose answers can be worked
 * out by hand. A test builds a new Limb, places a target relative to its top joint, calls the
 * function on the local and global poses, and then judges the joints. Joint rotations and offsets
 * are read straight from the local pose. End positions go through End(), which rebuilds the global
 * pose first, because the solver uses that pose as working space.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Tarvel/skeleton/SkeletonChainIK.h"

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
    // Both q and -q describe one rotation, so b is flipped to a's side before the components are
    // compared.
    void ExpectSameRotation(const float4& a, const float4& b, float tolerance = 1e-5f) { ExpectNear4(a, Dot4(a, b) < 0 ? -b : b, tolerance); }
    float4 AxisAngle(float x, float y, float z, float angle)
    {
        float s = std::sin(angle * 0.5f);
        return Normalize4(F4(x * s, y * s, z * s, std::cos(angle * 0.5f)));
    }
    // Radians per degree, so 60 * kDeg is about 1.047.
    const float kDeg = 0.0174532924f;

    // root -> a -> b -> c: bones of 1 and 0.6 along the parent's x, the middle joint bent by
    // 60 degrees about z.
    struct Limb
    {
        // Node indices along the chain. Index 0 is the root above the limb, so the top joint has a
        // parent as well.
        enum { kA = 1, kB = 2, kC = 3 };
        memory::ChainedAllocator allocator;
        Skeleton* skeleton;
        SkeletonPose* local;
        SkeletonPose* global;
        Limb(float4 topRotation = AxisAngle(0, 0, 1, 10 * kDeg))
        {
            // The loop below gives the parents -1, 0, 1, 2: one unbranched chain with parents
            // stored before children.
            skeleton = CreateSkeleton(4, 0, allocator);
            for (int32_t i = 0; i < 4; ++i)
                skeleton->m_Node[i].m_ParentId = i - 1;
            local = CreateSkeletonPose(*skeleton, allocator);
            global = CreateSkeletonPose(*skeleton, allocator);
            // The root is moved but not turned, so the top joint sits at (0.5, 1, 0). The weight
            // test further down writes that position out by hand.
            local->m_X[0].t = F4(0.5f, 0, 0, 0);
            local->m_X[kA].t = F4(0, 1, 0, 0);
            local->m_X[kA].q = topRotation;
            local->m_X[kB].t = F4(1, 0, 0, 0);
            local->m_X[kB].q = AxisAngle(0, 0, 1, 60 * kDeg);
            local->m_X[kC].t = F4(0.6f, 0, 0, 0);
            Refresh();
        }
        // Has to run after an edit of the local pose and before a solver call, since the solvers
        // read joint positions from the global pose.
        void Refresh() { SkeletonPoseComputeGlobal(*skeleton, *local, *global); }
        float4 Top() const { return global->m_X[kA].t; }
        // The end node's position from the local pose alone.
        float4 End()
        {
            Refresh();
            return global->m_X[kC].t;
        }
    };
}

TEST(SkeletonChainStretch, GrowsTheBonesOnlyNearAndBeyondTheReach)
{
    // The reach is in units of the chain length. The factors follow 1 + s * u * u, with u = (reach
    // - (1 - s)) / (2 * s) held to 0..1. For s = 0.1 and reach 1.05, u is 0.75 and the factor
    // 1.05625. For s = 0.25 and reach 0.875, u is 0.25 and the factor 1.015625.
    struct Case { float stretch; float reach; float factor; } cases[] = {
        { 0.1f, 0.5f, 1.0f }, { 0.1f, 0.8f, 1.0f }, { 0.1f, 0.9f, 1.0f }, { 0.1f, 1.0f, 1.025f }, { 0.1f, 1.05f, 1.05625f },
        { 0.1f, 1.1f, 1.1f }, { 0.1f, 3.0f, 1.1f }, { 0.0f, 0.5f, 1.0f }, { 0.0f, 1.0f, 1.0f }, { 0.0f, 2.0f, 1.0f },
        { 0.25f, 0.875f, 1.015625f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stretch " << c.stretch << " reach " << c.reach);
        Limb limb;
        float4 direction = Normalize4(F4(0.3f, -1.0f, 0.2f, 0));
        // 1.6 is the sum of the two bones, so a reach of 1 puts the target exactly at the straight
        // chain's length.
        float4 target = limb.Top() + direction * (1.6f * c.reach);
        // Copied by value, because the call below changes the local pose in place.
        const xform before[4] = { limb.local->m_X[0], limb.local->m_X[1], limb.local->m_X[2], limb.local->m_X[3] };
        SkeletonChainStretch(*limb.skeleton, Limb::kA, Limb::kB, Limb::kC, target, F4(c.stretch), *limb.local, *limb.global);
        ExpectNear4(limb.local->m_X[Limb::kB].t, before[Limb::kB].t * c.factor);
        ExpectNear4(limb.local->m_X[Limb::kC].t, before[Limb::kC].t * c.factor);
        // The top node's own offset is not one of the limb's two bones and has to stay, and so do
        // the rotations.
        ExpectNear4(limb.local->m_X[Limb::kA].t, before[Limb::kA].t);
        ExpectNear4(limb.local->m_X[Limb::kB].q, before[Limb::kB].q);
    }
}

TEST(SkeletonTwoBoneIK, FullWeightPutsTheEndOnAReachableTarget)
{
    // The offsets are roughly 1.1 to 1.5 long, inside the 0.4 to 1.6 that bones of 1 and 0.6 can
    // span.
    const float4 offsets[] = { F4(1.2f, 0.3f, 0, 0), F4(0.2f, -1.0f, 0.6f, 0), F4(-0.5f, 0.4f, -0.9f, 0), F4(0.0f, 0.0f, 1.5f, 0),
                               F4(0.9f, 0.9f, 0.5f, 0) };
    for (const float4& offset : offsets)
    {
        SCOPED_TRACE(testing::Message() << offset.x << " " << offset.y << " " << offset.z);
        Limb limb;
        float4 target = limb.Top() + offset;
        SkeletonTwoBoneIK(*limb.skeleton, Limb::kA, Limb::kB, Limb::kC, target, 1.0f, *limb.local, *limb.global);
        ExpectNear4(limb.End(), target);
        // Bone lengths are kept; again from the solved pose, the end stays.
        EXPECT_NEAR(Length4(limb.global->m_X[Limb::kB].t - limb.Top()), 1.0f, 1e-5f);
        // End() has just rebuilt the global pose from the solved local one, so the solver starts
        // from current values here too.
        SkeletonTwoBoneIK(*limb.skeleton, Limb::kA, Limb::kB, Limb::kC, target, 1.0f, *limb.local, *limb.global);
        ExpectNear4(limb.End(), target);
    }
}

TEST(SkeletonTwoBoneIK, OutOfReachStraightensTheChainTowardTheTarget)
{
    // The distances are the limits of the two bones: 1 + 0.6 when straight and 1 - 0.6 when
    // folded.
    struct Case { float4 offset; float distance; } cases[] = {
        // Beyond the reach: straight, pointing at the target.
        { F4(3.0f, 1.0f, -0.5f, 0), 1.6f },
        { F4(0.0f, -2.0f, 0.0f, 0), 1.6f },
        // Closer than the difference of the bones: folded completely.
        { F4(0.1f, 0.1f, 0.1f, 0), 0.4f },
        { F4(0.0f, 0.0f, -0.05f, 0), 0.4f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        Limb limb;
        float4 target = limb.Top() + c.offset;
        SkeletonTwoBoneIK(*limb.skeleton, Limb::kA, Limb::kB, Limb::kC, target, 1.0f, *limb.local, *limb.global);
        float4 reach = limb.End() - limb.Top();
        EXPECT_NEAR(Length4(reach), c.distance, 1e-4f);
        ExpectNear4(Normalize4(reach), Normalize4(c.offset), 1e-4f);
    }
}

TEST(SkeletonTwoBoneIK, ZeroWeightGivesTheStartingRotationsBack)
{
    Limb limb(AxisAngle(0.3f, 0.2f, 1, 25 * kDeg));
    limb.local->m_X[Limb::kB].q = AxisAngle(0.2f, 0.1f, 1, 70 * kDeg);
    // The middle rotation was replaced after the constructor had computed the global pose, so the
    // pose is recomputed before solving.
    limb.Refresh();
    float4 qa = limb.local->m_X[Limb::kA].q;
    float4 qb = limb.local->m_X[Limb::kB].q;
    SkeletonTwoBoneIK(*limb.skeleton, Limb::kA, Limb::kB, Limb::kC, limb.Top() + F4(0.3f, -0.8f, 0.4f, 0), 0.0f, *limb.local, *limb.global);
    ExpectSameRotation(limb.local->m_X[Limb::kA].q, qa);
    ExpectSameRotation(limb.local->m_X[Limb::kB].q, qb);
}

TEST(SkeletonTwoBoneIK, WeightMovesTheMiddleLinearlyAndTheTopByItsFourthPower)
{
    // A target at the chain's current distance, turned about the bend axis: the middle joint
    // ends where it started and the top joint turns by the weighted aim alone.
    for (float w : { 0.5f, 0.25f, 0.8f })
    {
        SCOPED_TRACE(w);
        Limb limb;
        float4 qa = limb.local->m_X[Limb::kA].q;
        float4 qb = limb.local->m_X[Limb::kB].q;
        float4 reach = limb.global->m_X[Limb::kC].t - limb.Top();
        float4 turn = AxisAngle(0, 0, 1, 40 * kDeg);
        float4 target = limb.Top() + QuatMulVec(turn, reach);
        SkeletonTwoBoneIK(*limb.skeleton, Limb::kA, Limb::kB, Limb::kC, target, w, *limb.local, *limb.global);
        ExpectSameRotation(limb.local->m_X[Limb::kB].q, qb);
        // The root is unrotated, so a turn in global space can be put directly in front of the
        // top's local rotation.
        float4 full = Normalize4(QuatMul(turn, qa));
        // The share of the start that remains: at weight 0.25 it is 0.75^4, about 0.316, so the
        // top has gone about 68 % of the way.
        float f = std::pow(1.0f - w, 4.0f);
        ExpectSameRotation(limb.local->m_X[Limb::kA].q, Normalize4(full + (qa - full) * f));
    }

    // The middle joint: the normalised blend from its start to the fully solved rotation.
    float4 target = F4(0.5f, 1, 0, 0) + F4(0.9f, -0.2f, 0.3f, 0);
    // The offset is about 0.97 long while the limb starts at a distance of 1.4, so the middle
    // joint has to bend further and the blend has something to measure.
    Limb solved;
    SkeletonTwoBoneIK(*solved.skeleton, Limb::kA, Limb::kB, Limb::kC, target, 1.0f, *solved.local, *solved.global);
    Limb half;
    float4 qb = half.local->m_X[Limb::kB].q;
    SkeletonTwoBoneIK(*half.skeleton, Limb::kA, Limb::kB, Limb::kC, target, 0.5f, *half.local, *half.global);
    float4 end = solved.local->m_X[Limb::kB].q;
    // The solved rotation is brought to the side of the start first. Blending towards its negative
    // would take the long way round.
    float4 expected = Normalize4(qb + ((Dot4(qb, end) < 0 ? -end : end) - qb) * 0.5f);
    ExpectSameRotation(half.local->m_X[Limb::kB].q, expected);
    // Top at 1 - 0.5^4 = 93.75 %: the end is short of the target but near it.
    float miss = Length4(half.End() - target);
    // The lower bound shows that half weight is not treated as full weight, and the upper one that
    // the end came closer than in an unsolved limb.
    EXPECT_GT(miss, 1e-3f);
    EXPECT_LT(miss, Length4(Limb().End() - target));
}
