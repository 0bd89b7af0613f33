/*
 * Checks skeleton and pose records, the conversions between local, global and muscle space, and
 * the release of memory, against hand-made values, round trips and exact copies. Chain supplies a
 * small branched hierarchy with rotations and uneven scales, and OneJoint a single joint whose
 * axes a test adjusts before converting. Global poses are not filled by the fixtures, so a test
 * computes them from the local pose before using them. Tests about freeing use TestAllocator,
 * which counts live blocks and requests and can refuse a chosen request.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/skeleton/MuscleSpace.h"
#include "Runtime/Tarvel/skeleton/Skeleton.h"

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
    // Same rotation (q or -q).
    void ExpectSameRotation(const float4& a, const float4& b, float tolerance = 1e-5f)
    {
        // A quaternion and its negative turn alike, so the sign is evened out before the
        // components are compared.
        float sign = Dot4(a, b) < 0 ? -1.0f : 1.0f;
        ExpectNear4(a, b * sign, tolerance);
    }
    // Offsets and scales must match by component, rotations up to sign. A tolerance of 0 asks for
    // equal values and is used where a transform must be untouched or computed in the same way.
    void ExpectNearX(const xform& a, const xform& b, float tolerance = 1e-5f)
    {
        ExpectNear4(a.t, b.t, tolerance);
        ExpectSameRotation(a.q, b.q, tolerance);
        ExpectNear4(a.s, b.s, tolerance);
    }
    float4 AxisAngle(float x, float y, float z, float angle)
    {
        // The result is a unit quaternion even when the axis is not of unit length, but the angle
        // then changes: an axis of length L turns by 2 * atan(L * tan(angle / 2)). Tests that rely
        // on the exact angle pass unit axes.
        float s = std::sin(angle * 0.5f);
        return Normalize4(F4(x * s, y * s, z * s, std::cos(angle * 0.5f)));
    }

    // root -> a -> b, root -> c, with rotations, offsets and non-uniform scales.
    struct Chain
    {
        memory::ChainedAllocator allocator;
        Skeleton* skeleton;
        SkeletonPose* local;
        SkeletonPose* global;
        Chain(uint32_t axesCount = 0)
        {
            skeleton = CreateSkeleton(4, axesCount, allocator);
            // Node 3 hangs from the root beside the branch 1 -> 2, so work along the chain of node
            // 2 can be seen to leave it alone. Parents come before their children.
            int32_t parents[4] = { -1, 0, 1, 0 };
            for (uint32_t i = 0; i < 4; ++i)
            {
                skeleton->m_Node[i].m_ParentId = parents[i];
                // The ids 100 to 103 differ from the indices, so mixing up the two would show.
                skeleton->m_ID[i] = 100 + i;
            }
            local = CreateSkeletonPose(*skeleton, allocator);
            // Stays at its initial values until a test calls SkeletonPoseComputeGlobal.
            global = CreateSkeletonPose(*skeleton, allocator);
            for (uint32_t i = 0; i < 4; ++i)
            {
                xform& x = local->m_X[i];
                // The values depend on i, so swapped nodes cannot compare equal. Node 2, for
                // example, gets the offset (3, 1, -0.5) and the scale (1.2, 1, 0.9).
                x.t = F4(1.0f + i, 0.5f * i, -0.25f * i, 0);
                x.q = AxisAngle(0.3f, 1.0f, -0.2f, 0.4f + 0.3f * i);
                x.s = F4(1.0f + 0.1f * i, 1.0f, 0.9f, 1.0f);
            }
        }
    };
}

TEST(Skeleton, NewRecordsHoldTheirInitialValues)
{
    memory::ChainedAllocator allocator;
    Skeleton* skeleton = CreateSkeleton(3, 2, allocator);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->m_Count, 3u);
    // The last element is checked to show that initialisation covers the whole array. The value -1
    // stands for no parent and for no axes.
    EXPECT_EQ(skeleton->m_Node[2].m_ParentId, -1);
    EXPECT_EQ(skeleton->m_Node[2].m_AxesId, -1);
    EXPECT_EQ(skeleton->m_AxesArray[1].m_Type, 3u);
    // A new limit starts with its minimum above its maximum. The Euler case in DecompositionTypes
    // uses such a limit to get plain radians.
    EXPECT_EQ(skeleton->m_AxesArray[1].m_Limit.m_Min.x, 1.0f);
    EXPECT_EQ(skeleton->m_AxesArray[1].m_Limit.m_Max.x, -1.0f);
    Skeleton* bare = CreateSkeleton(1, 0, allocator);
    // With an axes count of 0 the array pointer is null, so code has to test it before reading
    // axes.
    EXPECT_TRUE(bare->m_AxesArray.IsNull());

    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    EXPECT_EQ(pose->m_Count, 3u);
    EXPECT_EQ(pose->m_X[2].q.w, 1.0f);
    EXPECT_EQ(pose->m_X[2].s.w, 1.0f);
    // The transforms have to start on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pose->m_X.Get()) % 16, 0u);

    // A separate allocator, so that the live count at the end covers just the pose and the mask
    // made from here on.
    TestAllocator counted;
    SkeletonPose* freed = CreateSkeletonPose(*skeleton, counted);
    DestroySkeletonPose(freed, counted);
    // Destroying a null pose is allowed and must not disturb the count.
    DestroySkeletonPose(nullptr, counted);
    SkeletonMaskElement elements[2] = { { 1, 0.5f }, { 2, 1.0f } };
    SkeletonMask* mask = CreateSkeletonMask(2, elements, counted);
    EXPECT_EQ(mask->m_Data[1].m_Index, 2u);
    DestroySkeletonMask(mask, counted);
    EXPECT_EQ(counted.GetLiveBlocks(), 0u);
}

TEST(Skeleton, LookupsTakeTheFirstMatch)
{
    Chain chain;
    // Id 101 now belongs to nodes 1 and 3, and the lookup has to return the lower index.
    chain.skeleton->m_ID[3] = 101;
    EXPECT_EQ(FindSkeletonNodeByID(*chain.skeleton, 101), 1);
    EXPECT_EQ(FindSkeletonNodeByID(*chain.skeleton, 7), -1);

    memory::ChainedAllocator allocator;
    Skeleton* other = CreateSkeleton(2, 0, allocator);
    other->m_ID[0] = 102;
    other->m_ID[1] = 55;
    int32_t indices[2];
    // The array gets one entry per node of other, holding the index of the node with the same id
    // in the chain's skeleton. Id 102 is found at index 2, and id 55 is absent, which gives -1.
    BuildHumanSkeletonIndexArray(indices, *other, *chain.skeleton);
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], -1);

    // Target nodes without a matching source id keep their value.
    SkeletonPose* otherPose = CreateSkeletonPose(*other, allocator);
    otherPose->m_X[0].t = F4(9, 9, 9, 0);
    SkeletonPose* target = CreateSkeletonPose(*chain.skeleton, allocator);
    // A non-zero start value, so an unwanted write to this unmatched node would be noticed.
    target->m_X[0].t = F4(5, 0, 0, 0);
    CopySkeletonPoseByID(*other, *otherPose, *chain.skeleton, *target);
    EXPECT_EQ(target->m_X[2].t.x, 9.0f);
    EXPECT_EQ(target->m_X[0].t.x, 5.0f);
}

TEST(Skeleton, MarkChainWalksUpToTheStopNode)
{
    Chain chain;
    // The stop node is marked too when the walk meets it. With -1 the walk runs up to the root,
    // and so it does from node 3 with stop 2, because node 2 is not among its ancestors.
    struct Case { int32_t node, stop; uint32_t expected[4]; } cases[] = {
        { 2, 2, { 0, 0, 1, 0 } },
        { 2, 1, { 0, 1, 1, 0 } },
        { 2, -1, { 1, 1, 1, 0 } },
        { 3, 2, { 1, 0, 0, 1 } },
    };
    for (const Case& c : cases)
    {
        // The words are zeroed again for each case, so marks from an earlier walk cannot leak in.
        NodeMaskWord words[4] = {};
        SkeletonMarkChain(*chain.skeleton, words, c.node, c.stop, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(words[i], c.expected[i]) << c.node << " " << c.stop << " " << i;
    }
}

TEST(Skeleton, CopiesBoundThemselvesByTheSmallerCount)
{
    memory::ChainedAllocator allocator;
    Skeleton* three = CreateSkeleton(3, 0, allocator);
    Skeleton* five = CreateSkeleton(5, 0, allocator);
    for (int direction = 0; direction < 2; ++direction)
    {
        SkeletonPose* a = CreateSkeletonPose(*three, allocator);
        SkeletonPose* b = CreateSkeletonPose(*five, allocator);
        // Direction 0 copies three nodes into five and direction 1 copies five into three. Either
        // way three nodes are written, and any further target nodes keep their initial zero.
        SkeletonPose* source = direction == 0 ? a : b;
        SkeletonPose* target = direction == 0 ? b : a;
        for (uint32_t i = 0; i < source->m_Count; ++i)
            source->m_X[i].t = F4(float(i + 1), 0, 0, 0);
        SkeletonPoseCopy(*source, *target);
        for (uint32_t i = 0; i < target->m_Count; ++i)
            EXPECT_EQ(target->m_X[i].t.x, i < 3 ? float(i + 1) : 0.0f);
    }
    SkeletonPose* a = CreateSkeletonPose(*three, allocator);
    SkeletonPose* b = CreateSkeletonPose(*three, allocator);
    a->m_X[0].t.x = a->m_X[1].t.x = a->m_X[2].t.x = 4;
    // The copy bit decides. The second word is non-zero but lacks it, so node 1 is skipped, while
    // the extra bit in the third word does no harm.
    NodeMaskWord words[3] = { kNodeMaskCopy, 1u << 25, kNodeMaskCopy | 1 };
    SkeletonPoseCopyMasked(*a, *b, words);
    EXPECT_EQ(b->m_X[0].t.x, 4.0f);
    EXPECT_EQ(b->m_X[1].t.x, 0.0f);
    EXPECT_EQ(b->m_X[2].t.x, 4.0f);
    // Entry i names the target node for source node i: 0 goes to 4, 1 to 0 and 2 to 2. Target node
    // 3 is not listed and keeps its zero offset.
    int32_t map[3] = { 4, 0, 2 };
    SkeletonPose* wide = CreateSkeletonPose(*five, allocator);
    a->m_X[0].t.x = 7;
    SkeletonPoseCopyToIndices(*a, *wide, 3, map);
    EXPECT_EQ(wide->m_X[4].t.x, 7.0f);
    EXPECT_EQ(wide->m_X[3].t.x, 0.0f);
}

TEST(Skeleton, GlobalAndLocalRoundTripAlsoInPlace)
{
    Chain chain;
    SkeletonPoseComputeGlobal(*chain.skeleton, *chain.local, *chain.global);
    // Node 2 by hand: root * a * b.
    xform expected = xformMul(xformMul(chain.local->m_X[0], chain.local->m_X[1]), chain.local->m_X[2]);
    ExpectNearX(chain.global->m_X[2], expected);

    memory::ChainedAllocator allocator;
    SkeletonPose* back = CreateSkeletonPose(*chain.skeleton, allocator);
    // The inverse step: from the global pose it has to give back the local one, within rounding.
    SkeletonPoseComputeLocal(*chain.skeleton, *chain.global, *back);
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNearX(back->m_X[i], chain.local->m_X[i]);

    SkeletonPose* inPlace = CreateSkeletonPose(*chain.skeleton, allocator);
    SkeletonPoseCopy(*chain.local, *inPlace);
    // Source and target are one pose here. A parent has to be finished before its children, since
    // a child is multiplied onto its parent's global transform.
    SkeletonPoseComputeGlobal(*chain.skeleton, *inPlace, *inPlace);
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNearX(inPlace->m_X[i], chain.global->m_X[i], 0);
    // In this direction a child has to be converted while its parent still holds the global
    // transform, so the parent may be overwritten only afterwards.
    SkeletonPoseComputeLocal(*chain.skeleton, *inPlace, *inPlace);
    // Compared with the separately stored result and not with the original pose, because the round
    // trip matches the original only within rounding, while both ways of calling must agree
    // exactly.
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNearX(inPlace->m_X[i], back->m_X[i], 0);

    // One node: copied both ways.
    Skeleton* one = CreateSkeleton(1, 0, allocator);
    SkeletonPose* a = CreateSkeletonPose(*one, allocator);
    SkeletonPose* b = CreateSkeletonPose(*one, allocator);
    // A transform other than the identity, so that the copy can be told from untouched initial
    // values.
    a->m_X[0] = chain.local->m_X[2];
    SkeletonPoseComputeGlobal(*one, *a, *b);
    EXPECT_EQ(b->m_X[0].t.x, a->m_X[0].t.x);
    SkeletonPoseComputeLocal(*one, *a, *b);
    EXPECT_EQ(b->m_X[0].q.y, a->m_X[0].q.y);
}

TEST(Skeleton, ChainsRecomputeOnlyTheirNodes)
{
    Chain chain;
    SkeletonPoseComputeGlobal(*chain.skeleton, *chain.local, *chain.global);
    // Taken by value, to hold the parent's transform from before the local edits.
    xform keptParent = chain.global->m_X[1];
    // Both local offsets move, so the old global transform of node 1 shows whether a call
    // recomputed that node.
    chain.local->m_X[2].t.x += 1;
    chain.local->m_X[1].t.x += 1;
    // Start and stop are the same node, so node 2 alone is rebuilt, on top of the old global
    // transform of node 1.
    SkeletonPoseComputeGlobalChain(*chain.skeleton, *chain.local, *chain.global, 2, 2);
    ExpectNearX(chain.global->m_X[1], keptParent, 0);
    ExpectNearX(chain.global->m_X[2], xformMul(keptParent, chain.local->m_X[2]));
    // Stop -1 takes in the path up to the root, which brings node 1 up to date as well. The local
    // chain test below depends on this.
    SkeletonPoseComputeGlobalChain(*chain.skeleton, *chain.local, *chain.global, 2, -1);
    ExpectNearX(chain.global->m_X[1], xformMul(chain.global->m_X[0], chain.local->m_X[1]));

    memory::ChainedAllocator allocator;
    SkeletonPose* local = CreateSkeletonPose(*chain.skeleton, allocator);
    SkeletonPoseComputeLocalChain(*chain.skeleton, *chain.global, *local, 2, 1);
    ExpectNearX(local->m_X[2], chain.local->m_X[2]);
    ExpectNearX(local->m_X[1], chain.local->m_X[1]);
    // Node 0 lies above the stop node and must still hold its initial offset.
    EXPECT_EQ(local->m_X[0].t.x, 0.0f);
    // The root has no parent to divide out, so its local transform equals the global one exactly.
    SkeletonPoseComputeLocalChain(*chain.skeleton, *chain.global, *local, 0, 0);
    ExpectNearX(local->m_X[0], chain.global->m_X[0], 0);

    SkeletonPose* q = CreateSkeletonPose(*chain.skeleton, allocator);
    // The Q variants handle rotations alone. The offset of node 2 therefore stays 0 although its
    // rotation is computed.
    SkeletonPoseComputeGlobalChainQ(*chain.skeleton, *chain.local, *q, 2, -1);
    ExpectSameRotation(q->m_X[2].q, chain.global->m_X[2].q);
    EXPECT_EQ(q->m_X[2].t.x, 0.0f);
    // Writes into the same pose, replacing the global rotations from the previous call with local
    // ones.
    SkeletonPoseComputeLocalChainQ(*chain.skeleton, *chain.global, *q, 2, -1);
    ExpectSameRotation(q->m_X[1].q, chain.local->m_X[1].q);
}

TEST(Skeleton, DifferenceAndAveragePosition)
{
    Chain chain;
    memory::ChainedAllocator allocator;
    SkeletonPose* diff = CreateSkeletonPose(*chain.skeleton, allocator);
    // A pose compared with itself must give the default transform for each node.
    SkeletonPoseDifference(*diff, *chain.local, *chain.local);
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNearX(diff->m_X[i], xform());

    // Nodes 0, 2 and 3 each carry a different bit and are all counted, while node 1 has an empty
    // word and is left out. The last argument limits the depth, and -1 means no limit.
    NodeMaskWord words[4] = { 1u << 12, 0, 1u << 22, 1u << 16 };
    float4 mean;
    SkeletonPoseAveragePosition(mean, *chain.skeleton, *chain.local, words, -1);
    ExpectNear4(mean, (chain.local->m_X[0].t + chain.local->m_X[2].t + chain.local->m_X[3].t) * (1.0f / 3.0f));
    // Depth below 2: nodes 0 and 3, not node 2 (depth 2).
    SkeletonPoseAveragePosition(mean, *chain.skeleton, *chain.local, words, 2);
    ExpectNear4(mean, (chain.local->m_X[0].t + chain.local->m_X[3].t) * 0.5f);
    // No node has a depth below 0, so the mean is taken over nothing and becomes NaN in its
    // components. A caller has to make sure that some node is selected.
    SkeletonPoseAveragePosition(mean, *chain.skeleton, *chain.local, words, 0);
    EXPECT_TRUE(std::isnan(mean.x) && std::isnan(mean.w));
}

TEST(Skeleton, EstimatesMeetTheirAccuracy)
{
    for (float x : { 0.01f, 0.5f, 1.0f, 3.0f, 1234.5f })
    {
        // The products test the relative error, so one bound serves for inputs from 0.01 to
        // 1234.5.
        EXPECT_NEAR(RsqrtRefined(x) * std::sqrt(x), 1.0f, 1.5e-7f);
        EXPECT_NEAR(RcpRefined(x) * x, 1.0f, 2.5e-7f);
    }
    // A zero vector has no direction. The result is NaN and not a substitute vector, so callers
    // must exclude that case.
    EXPECT_TRUE(std::isnan(Normalize4(F4(0.0f)).x));
}

namespace
{
    // Two nodes, of which node 1 owns the single axes record while node 0 has none. The second
    // fact serves as the case without axes in the twist test.
    struct OneJoint
    {
        memory::ChainedAllocator allocator;
        Skeleton* skeleton;
        SkeletonPose* pose;
        Axes& axes() { return skeleton->m_AxesArray[0]; }
        explicit OneJoint(uint32_t type)
        {
            skeleton = CreateSkeleton(2, 1, allocator);
            skeleton->m_Node[1].m_ParentId = 0;
            skeleton->m_Node[1].m_AxesId = 0;
            pose = CreateSkeletonPose(*skeleton, allocator);
            axes().m_Type = type;
            // With limits of one radian either way, a muscle value equals the angle in radians,
            // which keeps the expected numbers easy to read.
            axes().m_Limit.m_Min = F4(-1, -1, -1, 0);
            axes().m_Limit.m_Max = F4(1, 1, 1, 0);
        }
    };
}

TEST(MuscleSpace, NodeWithoutAxes)
{
    memory::ChainedAllocator allocator;
    Skeleton* skeleton = CreateSkeleton(1, 0, allocator);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    // The squares of 0.1, 0.2 and 0.3 add up to 0.14, so this w makes the quaternion unit length.
    float w = std::sqrt(1 - 0.14f);
    pose->m_X[0].q = F4(0.1f, 0.2f, 0.3f, w);
    float4 m;
    SkeletonNodeToMuscle(m, *skeleton, *pose, 0);
    // Without axes the muscle is the vector part divided by w, which is the tangent of half the
    // angle spread over the axis.
    ExpectNear4(m, F4(0.1f / w, 0.2f / w, 0.3f / w, 0));
    float4 q = pose->m_X[0].q;
    // Reset first, so that the comparison cannot pass on the old rotation.
    pose->m_X[0].q = QuatIdentity();
    SkeletonNodeFromMuscle(*skeleton, *pose, m, 0);
    ExpectNear4(pose->m_X[0].q, q);
    // A half turn about x has w = 0. The quotient has to come out as a finite 1e6, not as
    // infinity.
    pose->m_X[0].q = F4(1, 0, 0, 0);
    SkeletonNodeToMuscle(m, *skeleton, *pose, 0);
    EXPECT_FLOAT_EQ(m.x, 1e6f);
}

TEST(MuscleSpace, DecompositionTypes)
{
    // Type 0: a half radian about x is muscle 0.5 on x.
    OneJoint zero(0);
    zero.pose->m_X[1].q = AxisAngle(1, 0, 0, 0.5f);
    float4 m;
    SkeletonNodeToMuscle(m, *zero.skeleton, *zero.pose, 1);
    ExpectNear4(m, F4(0.5f, 0, 0, 0));

    // Types 1 and 2 share the twist and differ in the swing only when both are present.
    float4 twistOnly = AxisAngle(1, 0, 0, 0.4f);
    // The axis lies in the yz plane and has unit length, so this rotation holds no twist about x.
    float4 swingOnly = AxisAngle(0, 0.6f, 0.8f, 0.5f);
    float4 both = QuatMul(swingOnly, twistOnly);
    OneJoint one(1), two(2);
    float4 m1, m2;
    for (const float4& q : { twistOnly, swingOnly })
    {
        // With just a twist or just a swing present, the order of the two parts does not matter
        // and both types must agree.
        one.pose->m_X[1].q = two.pose->m_X[1].q = q;
        SkeletonNodeToMuscle(m1, *one.skeleton, *one.pose, 1);
        SkeletonNodeToMuscle(m2, *two.skeleton, *two.pose, 1);
        ExpectNear4(m1, m2);
    }
    one.pose->m_X[1].q = two.pose->m_X[1].q = both;
    SkeletonNodeToMuscle(m1, *one.skeleton, *one.pose, 1);
    SkeletonNodeToMuscle(m2, *two.skeleton, *two.pose, 1);
    EXPECT_NEAR(m1.x, m2.x, 1e-5f);
    // The twist is the same for both types, but once both parts are present the swing components
    // must differ noticeably.
    EXPECT_GT(std::fabs(m1.y - m2.y) + std::fabs(m1.z - m2.z), 1e-3f);
    EXPECT_NEAR(m1.x, 0.4f, 1e-5f);

    // Limits of the same sign, and a zero limit.
    OneJoint same(0);
    same.axes().m_Limit.m_Min = F4(0.2f, 0.2f, 0.2f, 0);
    same.axes().m_Limit.m_Max = F4(0, 0, 0, 0);
    // The angle is negative while the minimum is positive. The expected muscle is the angle
    // itself, not divided by 0.2.
    same.pose->m_X[1].q = AxisAngle(1, 0, 0, -0.3f);
    SkeletonNodeToMuscle(m, *same.skeleton, *same.pose, 1);
    EXPECT_NEAR(m.x, -0.3f, 1e-5f);
    // A positive angle would be divided by the maximum, which is 0 here. The muscle has to be
    // exactly 0 and not infinite.
    same.pose->m_X[1].q = AxisAngle(1, 0, 0, 0.3f);
    SkeletonNodeToMuscle(m, *same.skeleton, *same.pose, 1);
    EXPECT_EQ(m.x, 0.0f);

    // Type 3 at the pole: a quarter turn about -y with a twist.
    OneJoint euler(3);
    euler.axes().m_Limit = Limit();
    // At a quarter turn about y the other two angles turn about the same line, so they cannot be
    // told apart. The test requires z to be exactly 0 there.
    euler.pose->m_X[1].q = QuatMul(AxisAngle(0, -1, 0, 1.5707964f), AxisAngle(1, 0, 0, 0.3f));
    SkeletonNodeToMuscle(m, *euler.skeleton, *euler.pose, 1);
    EXPECT_NEAR(m.y, -1.5707964f, 1e-4f);
    EXPECT_EQ(m.z, 0.0f);
    // Away from the pole a new record converts plain Euler angles both ways.
    SkeletonNodeFromMuscle(*euler.skeleton, *euler.pose, F4(0.3f, -0.2f, 0.5f, 0), 1);
    SkeletonNodeToMuscle(m, *euler.skeleton, *euler.pose, 1);
    ExpectNear4(m, F4(0.3f, -0.2f, 0.5f, 0));
}

TEST(MuscleSpace, MuscleRotationMuscleRoundTrip)
{
    const float4 frames[] = { AxisAngle(0, 0, 1, 0.3f), AxisAngle(1, 1, 0, -0.7f) };
    for (uint32_t type = 0; type < 3; ++type)
    {
        OneJoint joint(type);
        joint.axes().m_PreQ = frames[0];
        joint.axes().m_PostQ = frames[1];
        // Flipped signs, tilted frames on both sides and uneven limits together make sure that the
        // two directions undo each other step by step.
        joint.axes().m_Sgn = F4(-1, 1, -1, 1);
        joint.axes().m_Limit.m_Min = F4(-0.8f, -1.2f, -0.4f, 0);
        joint.axes().m_Limit.m_Max = F4(0.9f, 0.5f, 1.4f, 0);
        for (float a : { -1.0f, -0.35f, 0.0f, 0.6f, 1.0f })
        {
            // Opposite signs on the axes make both ends of the limits count: a = -1 gives (-1,
            // 0.5, -0.8).
            float4 values = F4(a, -0.5f * a, 0.8f * a, 0);
            SkeletonNodeFromMuscle(*joint.skeleton, *joint.pose, values, 1);
            float4 m;
            SkeletonNodeToMuscle(m, *joint.skeleton, *joint.pose, 1);
            ExpectNear4(m, values, 2e-4f);
        }
    }
}

TEST(MuscleSpace, TransferTwistKeepsTheAxisOfA)
{
    OneJoint joint(1);
    // Tilts the twist axis away from the node's own x, so using the wrong axis would show.
    joint.axes().m_PostQ = AxisAngle(0, 0, 1, 0.5f);
    float4 a = AxisAngle(0.2f, 1, 0.3f, 0.8f);
    // b is a followed by a pure turn about the x of the tilted frame. The transfer has nothing to
    // remove and should return b as it was.
    float4 b = QuatMul(a, QuatMul(joint.axes().m_PostQ, QuatMul(AxisAngle(1, 0, 0, 0.6f), QuatConj(joint.axes().m_PostQ))));
    // The call overwrites b, so the expected value is kept beforehand.
    float4 expected = b;
    SkeletonNodeTransferTwist(*joint.skeleton, a, b, 1);
    ExpectSameRotation(b, expected);
    // A pure swing change is dropped.
    float4 swung = QuatMul(a, QuatMul(joint.axes().m_PostQ, QuatMul(AxisAngle(0, 1, 0, 0.6f), QuatConj(joint.axes().m_PostQ))));
    SkeletonNodeTransferTwist(*joint.skeleton, a, swung, 1);
    ExpectSameRotation(swung, a);
    // No axes: unchanged.
    float4 c = a;
    // Node 0 has no axes record, and the tolerance of 0 below demands the very same values.
    SkeletonNodeTransferTwist(*joint.skeleton, b, c, 0);
    ExpectNear4(c, a, 0);
}

TEST(MuscleSpace, SetupAxes)
{
    memory::ChainedAllocator allocator;
    Skeleton* skeleton = CreateSkeleton(3, 3, allocator);
    for (int i = 0; i < 3; ++i)
    {
        skeleton->m_Node[i].m_ParentId = i - 1;
        skeleton->m_Node[i].m_AxesId = i;
    }
    // This pose is global: the nodes sit at heights 0, 1 and 3, so the bone from node 1 to node 2
    // is 2 long.
    SkeletonPose* g = CreateSkeletonPose(*skeleton, allocator);
    g->m_X[0].q = AxisAngle(0, 1, 0, 0.3f);
    g->m_X[1].t = F4(0, 1, 0, 0);
    g->m_X[1].q = AxisAngle(1, 0, 0, 0.2f);
    g->m_X[2].t = F4(0, 3, 0, 0);
    // The pre-rotation is not of unit length and has to be normalised by the setup. The limits are
    // given in degrees and stored in radians.
    BoneAxesDescription d = { F4(0.1f, 0, 0, 1), F4(1, 0, 0, 0), F4(-10, -20, -30, 0), F4(10, 20, 30, 0), F4(1, -1, 1, 1), 1, 0 };

    SkeletonSetupAxes(*skeleton, *g, d, 1, 2, false, 1.0f);
    // A reference into the skeleton, so these values have to be checked before the next setup call
    // rewrites the record.
    const Axes& mirrored = skeleton->m_AxesArray[1];
    // With false for the side, the signs (1, -1, 1, 1) become -1 throughout: x, z and w are
    // negated and y is kept.
    ExpectNear4(mirrored.m_Sgn, F4(-1, -1, -1, -1), 0);
    EXPECT_EQ(mirrored.m_Type, 1u);
    EXPECT_FLOAT_EQ(mirrored.m_Limit.m_Max.z, 30 * 0.0174532924f);
    EXPECT_FLOAT_EQ(mirrored.m_Length, 2.0f);
    // At the default pose the joint sits at conj(F) conj(p) F. The frame's X is the bone (+y),
    // Y = hint x X = +z and Z = +x, so a pre-rotation about x is a rotation about the frame's z:
    // muscles (0, 0, -atan(0.1) * 2 / 30 degrees).
    SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
    // Muscles are read from local rotations, so the global pose is converted first.
    SkeletonPoseComputeLocal(*skeleton, *g, *local);
    float4 m;
    SkeletonSetupAxes(*skeleton, *g, d, 1, 2, true, 1.0f);
    SkeletonNodeToMuscle(m, *skeleton, *local, 1);
    EXPECT_NEAR(m.x, 0, 1e-5f);
    EXPECT_NEAR(m.y, 0, 1e-5f);
    // Two times atan(0.1) is about 0.199 radians, and 30 degrees are about 0.524, so the expected
    // muscle is about -0.381.
    EXPECT_NEAR(m.z, -2 * std::atan(0.1f) / (30 * 0.0174532924f), 1e-5f);

    // Axis code 2 takes its direction from the table but the length from the child.
    d.m_AxisCode = 2;
    SkeletonSetupAxes(*skeleton, *g, d, 1, 2, true, 0.5f);
    // The child is 2 away and the last argument scales that by 0.5.
    EXPECT_FLOAT_EQ(skeleton->m_AxesArray[1].m_Length, 1.0f);
    // ... and with a hint parallel to it the frame is not a number.
    d.m_AxisHint = F4(0, 1, 0, 0);
    // The cross product of parallel directions is zero, and normalising zero gives NaN.
    SkeletonSetupAxes(*skeleton, *g, d, 1, 2, true, 1.0f);
    EXPECT_TRUE(std::isnan(skeleton->m_AxesArray[1].m_PostQ.x));

    // Axis code 0 without a child: the root axes are the frame, whatever the hint.
    d.m_AxisCode = 0;
    // There is no child to measure, so the length comes from the last argument alone, and -0.25 is
    // stored as 0.25. The hint is still the one that gave NaN above, which shows that it is not
    // used here.
    SkeletonSetupAxes(*skeleton, *g, d, 2, -1, true, -0.25f);
    const Axes& leaf = skeleton->m_AxesArray[2];
    ExpectSameRotation(leaf.m_PostQ, QuatConj(g->m_X[2].q));
    // The pre-rotation is expressed relative to the parent, hence the inverse of the global
    // rotation of node 1.
    ExpectSameRotation(leaf.m_PreQ, Normalize4(QuatMul(QuatConj(g->m_X[1].q), Normalize4(d.m_PreQ))));
    EXPECT_FLOAT_EQ(leaf.m_Length, 0.25f);

    // A node without axes is left alone.
    skeleton->m_Node[0].m_AxesId = -1;
    Axes before = skeleton->m_AxesArray[0];
    SkeletonSetupAxes(*skeleton, *g, d, 0, 1, true, 1.0f);
    EXPECT_EQ(skeleton->m_AxesArray[0].m_Type, before.m_Type);
}

TEST(Skeleton, AFailedCreationReleasesWhatItBuilt)
{
    // The creators capture nothing, as they have to convert to plain function pointers. The
    // request counts include the record itself: a skeleton needs four, for itself and its node, id
    // and axes arrays.
    struct Case { const char* name; int requests; bool (*create)(memory::Allocator&); } cases[] = {
        { "skeleton", 4, [](memory::Allocator& a) { Skeleton* s = CreateSkeleton(3, 2, a); DestroySkeleton(s, a); return s != nullptr; } },
        { "pose", 2, [](memory::Allocator& a) {
              // A bare skeleton on the stack with just a count is enough here, and it keeps the
              // skeleton's own requests out of the total.
              Skeleton skeleton;
              skeleton.m_Count = 3;
              SkeletonPose* p = CreateSkeletonPose(skeleton, a);
              DestroySkeletonPose(p, a);
              return p != nullptr; } },
        { "mask", 2, [](memory::Allocator& a) {
              static const SkeletonMaskElement e[2] = { { 0, 1.0f }, { 2, 0.5f } };
              SkeletonMask* m = CreateSkeletonMask(2, e, a);
              DestroySkeletonMask(m, a);
              return m != nullptr; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestAllocator counting;
        ASSERT_TRUE(c.create(counting));
        // Pins the number of requests, so the loop below is known to refuse each of them once. A
        // change in the number of allocations has to be entered in the table.
        EXPECT_EQ(counting.GetRequests(), c.requests);
        for (int failAt = 1; failAt <= c.requests; ++failAt)
        {
            // The allocator refuses request number failAt. Creation must then return null, and the
            // blocks obtained before it must be gone again.
            TestAllocator heap(failAt);
            EXPECT_FALSE(c.create(heap));
            EXPECT_EQ(heap.GetLiveBlocks(), 0u);
        }
    }
}
