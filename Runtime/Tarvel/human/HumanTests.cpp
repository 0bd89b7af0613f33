/*
 * Tests the human code on a small reference figure whose bone positions are known, so expected
 * values can be worked out by hand. BuildReferenceHuman delivers the skeleton, its global pose and
 * a human that is already set up, and the bone mask passed to it leaves chosen bones unmapped to
 * reach the fallback paths. The tests go from the tables through mass points, folding and set-up
 * to the conversion of poses into skeleton rotations and the spreading of twist. Each one that
 * needs memory has its own allocator, so no state passes between tests.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/human/ReferenceHuman.h"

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
    void ExpectSameRotation(const float4& a, const float4& b, float tolerance = 1e-5f)
    {
        // Either sign of a quaternion is accepted, because both describe the same rotation.
        ExpectNear4(a, Dot4(a, b) < 0 ? -b : b, tolerance);
    }
    // Gives the mask of all bones minus those listed: Without({ kChest }) clears bit 8.
    uint32_t Without(std::initializer_list<int32_t> bones)
    {
        uint32_t mask = kAllHumanBones;
        for (int32_t bone : bones)
            mask &= ~(1u << bone);
        return mask;
    }
}

TEST(HumanTables, BonesMusclesAndFingers)
{
    int required = 0;
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone)
        required += HumanBoneRequired(bone);
    EXPECT_EQ(required, 15);
    // The head (10) is required and the chest (8) optional; 40 lies beyond the mask and must give
    // 0 without an invalid shift.
    EXPECT_EQ(HumanBoneRequired(10), 1);
    EXPECT_EQ(HumanBoneRequired(8), 0);
    EXPECT_EQ(HumanBoneRequired(40), 0);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(MuscleFromBone(kHips, axis), -1);
    EXPECT_EQ(MuscleFromBone(kLeftLowerArm, 1), -1);
    EXPECT_EQ(BoneFromMuscle(38), 13);
    for (int muscle = 0; muscle < kHumanMuscleCount; ++muscle)
    {
        // The bone found for a muscle must carry it on one of its axes, which ties the search to
        // the direct look-up for the whole table.
        int bone = BoneFromMuscle(muscle);
        EXPECT_TRUE(MuscleFromBone(bone, 0) == muscle || MuscleFromBone(bone, 1) == muscle || MuscleFromBone(bone, 2) == muscle);
    }
    EXPECT_STREQ(HumanMuscleName(51), "Right Hand In-Out");
    EXPECT_STREQ(HumanBoneName(kJaw), "Jaw");
    EXPECT_EQ(HandMuscleFromBone(7, 2), 10);
    EXPECT_EQ(HandMuscleFromBone(7, 1), -1);
    EXPECT_EQ(HandMuscleFromBone(3, 1), 5);
    EXPECT_EQ(HandBoneFromMuscle(9), 6);
    EXPECT_EQ(HandBoneFromMuscle(19), 14);
    EXPECT_STREQ(GetFingerDoFName(1), "Spread");
    EXPECT_FLOAT_EQ(GetFingerAxesDefaults(6).m_Min.y, -7.5f);

    Human human;
    float sum = 0;
    for (float mass : human.m_HumanBoneMass)
        sum += mass;
    // A fresh human already holds masses as fractions of the whole, before any bone is mapped or
    // folded.
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(human.m_HumanBoneMass[kChest], 24 / 82.5f);
    EXPECT_EQ(human.m_HumanBoneIndex[5], -1);
    EXPECT_EQ(human.m_ArmStretch, 0.05f);
    Hand hand;
    EXPECT_EQ(hand.m_HandBoneIndex[14], -1);
}

TEST(Human, MassPointsAndBodyRotation)
{
    memory::ChainedAllocator allocator;
    ReferenceHuman full = BuildReferenceHuman(allocator, kAllHumanBones);
    float4 p;
    // The lower arms differ: left from upper arm to hand, right from lower arm to hand.
    HumanBoneMassPosition(p, *full.human, *full.globalPose, kLeftLowerArm);
    ExpectNear4(p, (ReferenceBonePosition(kLeftUpperArm) + ReferenceBonePosition(kLeftHand)) * 0.5f);
    HumanBoneMassPosition(p, *full.human, *full.globalPose, kRightLowerArm);
    ExpectNear4(p, (ReferenceBonePosition(kRightLowerArm) + ReferenceBonePosition(kRightHand)) * 0.5f);

    ReferenceHuman noChest = BuildReferenceHuman(allocator, Without({ kChest, kLeftShoulder }));
    HumanBoneMassPosition(p, *noChest.human, *noChest.globalPose, kSpine);
    // Without a chest the spine stands for the trunk up to the arms, so its mass point moves most
    // of the way there: a tenth from the spine and 0.45 from each upper arm, which add up to 1.
    ExpectNear4(p, ReferenceBonePosition(kSpine) * 0.1f + (ReferenceBonePosition(kLeftUpperArm) + ReferenceBonePosition(kRightUpperArm)) * 0.45f);
    ReferenceHuman oneShoulder = BuildReferenceHuman(allocator, Without({ kLeftShoulder }));
    HumanBoneMassPosition(p, *oneShoulder.human, *oneShoulder.globalPose, kChest);
    // One unmapped shoulder is enough to drop both: the right one is mapped here, yet the two
    // upper arms are averaged with the chest. Mixing a shoulder with an upper arm would pull the
    // point to one side.
    ExpectNear4(p, (ReferenceBonePosition(kChest) + ReferenceBonePosition(kLeftUpperArm) + ReferenceBonePosition(kRightUpperArm)) * 0.333333343f);

    // Right at +x, shoulders straight above the hips: identity.
    Human identityRoot = *full.human;
    // The root stored by the set-up is reset on a copy, so that it can't enter the rotation
    // measured here while full.human keeps it for the checks at the end.
    identityRoot.m_RootX = xform();
    float4 q;
    HumanComputeBodyRotation(q, identityRoot, *full.globalPose);
    ExpectSameRotation(q, QuatIdentity());
    // A degenerate pose (everything at one point) gives the identity too.
    memory::ChainedAllocator other;
    SkeletonPose* flat = CreateSkeletonPose(*full.skeleton, other);
    HumanComputeBodyRotation(q, identityRoot, *flat);
    // With no distance between the bones there is no direction to build a rotation from. The plain
    // comparison with tolerance 0 asks for the identity itself, not its negation.
    ExpectNear4(q, QuatIdentity(), 0);

    // The set-up placed the root at the centre of mass with the height as scale.
    EXPECT_FLOAT_EQ(full.human->m_Scale, full.human->m_RootX.t.y);
    // A plausibility range for the height of the centre of mass, as the exact value depends on all
    // the masses and bone positions.
    EXPECT_GT(full.human->m_Scale, 0.9f);
    EXPECT_LT(full.human->m_Scale, 1.3f);
}

TEST(Human, FoldingMassesAndMuscles)
{
    memory::ChainedAllocator allocator;
    ReferenceHuman h = BuildReferenceHuman(allocator, Without({ kNeck, kChest, kLeftShoulder, kRightShoulder }));
    // Neck and shoulders reach the spine by way of the unmapped chest: 28.5 of 82.5 parts. This
    // fails if the chest is folded before the others.
    EXPECT_FLOAT_EQ(h.human->m_HumanBoneMass[kSpine], (2.5f + 24 + 1 + 0.5f + 0.5f) / 82.5f);
    EXPECT_EQ(h.human->m_HumanBoneMass[kChest], 0.0f);
    EXPECT_EQ(h.human->m_HumanBoneMass[kNeck], 0.0f);
    float sum = 0;
    for (float mass : h.human->m_HumanBoneMass)
        sum += mass;
    EXPECT_NEAR(sum, 1.0f, 1e-6f);

    HumanPose pose;
    pose.m_DoFArray[6] = 0.2f;
    pose.m_DoFArray[9] = 0.3f;
    pose.m_DoFArray[34] = 1.0f;
    pose.m_DoFArray[35] = 1.0f;
    HumanPoseFoldMissingMuscles(*h.human, pose);
    // The neck nod is added to the head nod in full, 0.2 + 0.3, and then cleared so that the
    // movement isn't counted twice.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[9], 0.5f);
    EXPECT_EQ(pose.m_DoFArray[6], 0.0f);
    // Shoulder muscles reach the arm scaled down, since an upper arm muscle covers a wider range
    // than a shoulder muscle: 1 on each becomes 0.15 on 36 and 0.28125 on 37.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[36], 0.15f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[37], 0.28125f);
    EXPECT_EQ(pose.m_DoFArray[34], 0.0f);
}

TEST(Human, SetupChoosesChildrenAndColliders)
{
    memory::ChainedAllocator allocator;
    ReferenceHuman h = BuildReferenceHuman(allocator, Without({ kChest, kNeck }));
    const Skeleton& s = *h.skeleton;
    // Spine's child is the head; the head's child the spine with factor -0.25.
    EXPECT_NEAR(s.m_AxesArray[h.boneNode[kSpine]].m_Length, 0.5f, 1e-5f);
    // The axes are addressed by node number, which relies on each node of the reference skeleton
    // using the axes of the same index. The spine is 0.5 from the head, so the head gets 0.125.
    EXPECT_NEAR(s.m_AxesArray[h.boneNode[kHead]].m_Length, 0.25f * 0.5f, 1e-5f);
    // The feet: the height above the origin.
    EXPECT_FLOAT_EQ(HumanGetFootBottomHeight(*h.human, 1), 0.08f);
    EXPECT_EQ(s.m_AxesArray[h.boneNode[kLeftFoot]].m_Type, 1u);
    // Colliders follow the order of the mapped bones.
    EXPECT_EQ(h.human->m_ColliderIndex[kSpine], 7);
    // Bones 0 to 7 are mapped and take colliders 0 to 7. Chest and neck take none, so the head,
    // bone 10, follows directly with 8.
    EXPECT_EQ(h.human->m_ColliderIndex[kHead], 8);
    EXPECT_EQ(h.human->m_ColliderIndex[kChest], -1);
    const Collider& hips = h.human->m_ColliderArray[0];
    float l = s.m_AxesArray[h.boneNode[kHips]].m_Length;
    float hw = 0.2f;
    EXPECT_EQ(hips.m_X.t.x, 0.0f);
    // The reference upper legs are 0.2 apart, which gives the hips y and z sizes of 0.2 and 0.3,
    // while x is the length of their own axis.
    ExpectNear4(hips.m_X.s, F4(l, hw, 1.5f * hw, 1));
    const Collider& head = h.human->m_ColliderArray[8];
    EXPECT_EQ(head.m_Type, 2u);
    // The head is sized by the shoulder width of 0.4, not by its axis length of 0.125.
    EXPECT_FLOAT_EQ(head.m_X.s.x, 0.6f * 0.4f);
    EXPECT_EQ(head.m_MaxLimitY, 20.0f);

    // Fingers: with the distal phalanges unmapped, each intermediate looks back at its proximal.
    Skeleton* fingers = CreateSkeleton(3, 3, allocator);
    // A chain of three nodes stands in for a finger: node 0 is its unmapped base, nodes 1 and 2
    // become hand bones 3 and 4, the proximal and intermediate phalanx of the index finger.
    fingers->m_Node[1].m_ParentId = 0;
    fingers->m_Node[2].m_ParentId = 1;
    for (int i = 0; i < 3; ++i)
        fingers->m_Node[i].m_AxesId = i;
    SkeletonPose* g = CreateSkeletonPose(*fingers, allocator);
    g->m_X[1].t = F4(0.1f, 0, 0, 0);
    g->m_X[2].t = F4(0.14f, 0, 0, 0);
    Hand* hand = CreateHand(allocator);
    hand->m_HandBoneIndex[3] = 1;
    hand->m_HandBoneIndex[4] = 2;
    hand->SetupAxes(*g, *fingers, false);
    EXPECT_NEAR(fingers->m_AxesArray[1].m_Length, 0.04f, 1e-6f);
    // Hand bone 5 is unmapped, so the intermediate measures back to the proximal: 0.75 * 0.04 =
    // 0.03.
    EXPECT_NEAR(fingers->m_AxesArray[2].m_Length, 0.75f * 0.04f, 1e-6f);
    // For a right hand the fourth sign stays at the -1 of the finger table.
    EXPECT_EQ(fingers->m_AxesArray[2].m_Sgn.w, -1.0f);
}

TEST(Human, PoseToSkeletonRoundTripsMuscles)
{
    memory::ChainedAllocator allocator;
    ReferenceHuman h = BuildReferenceHuman(allocator, kAllHumanBones);
    SkeletonPose* local = CreateSkeletonPose(*h.skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(*h.skeleton, allocator);
    HumanPose pose, out;
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.6f * std::sin(float(i));
    // Translations in a pose are in units of body height, so y = 1 puts the root one m_Scale above
    // the origin.
    pose.m_RootX.t = F4(0.5f, 1.0f, 0, 0);
    pose.m_GoalArray[2].m_X.t = F4(0, 1, 0, 0);
    xform root;
    root.t = F4(3, 0, 0, 0);
    HumanPoseToSkeletonPose(*h.human, pose, nullptr, root, out, *local, *global);

    // Node 0 holds the placed root, with the translation in units of the height.
    ExpectNear4(local->m_X[0].t, F4(3 + 0.5f * h.human->m_Scale, h.human->m_Scale, 0, 0));
    // Goals are scaled and placed by the same root: (0, 1, 0) becomes (3, m_Scale, 0).
    ExpectNear4(out.m_GoalArray[2].m_X.t, F4(3, h.human->m_Scale, 0, 0));
    // Every mapped bone's rotation gives its muscles back.
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
    {
        float4 m;
        // Decodes the local rotation back into muscle values, the reverse of what the conversion
        // did. Each muscle was given a value of its own, so a mix-up of bones or axes can't go
        // unnoticed.
        SkeletonNodeToMuscle(m, *h.skeleton, *local, h.boneNode[bone]);
        const float values[3] = { m.x, m.y, m.z };
        for (int axis = 0; axis < 3; ++axis)
        {
            int muscle = MuscleFromBone(bone, axis);
            // Axes without a muscle, such as y of a lower arm, have no input to compare with.
            if (muscle != -1)
                EXPECT_NEAR(values[axis], pose.m_DoFArray[muscle], 2e-4f) << HumanMuscleName(muscle);
        }
    }

    // With a muscle pose given: its muscles, the first pose's root.
    HumanPose other;
    other.m_DoFArray[1] = -0.4f;
    HumanPoseToSkeletonPose(*h.human, pose, &other, root, out, *local, *global);
    // The first pose has about 0.5 in this muscle, so -0.4 can only come from the second.
    EXPECT_EQ(out.m_DoFArray[1], -0.4f);
    EXPECT_EQ(out.m_DoFArray[0], 0.0f);
    ExpectNear4(local->m_X[0].t, F4(3 + 0.5f * h.human->m_Scale, h.human->m_Scale, 0, 0));
}

TEST(Human, TwistDistribution)
{
    memory::ChainedAllocator allocator;
    ReferenceHuman h = BuildReferenceHuman(allocator, kAllHumanBones);
    SkeletonPose* local = CreateSkeletonPose(*h.skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(*h.skeleton, allocator);
    HumanPose pose, out;
    pose.m_DoFArray[40] = 0.8f;  // left forearm twist
    pose.m_DoFArray[41] = 0.3f;
    HumanPoseToSkeletonPose(*h.human, pose, nullptr, xform(), out, *local, *global);
    int32_t a = h.boneNode[kLeftLowerArm], b = h.boneNode[kLeftHand];

    SkeletonPose* reference = CreateSkeletonPose(*h.skeleton, allocator);
    // The global rotations before any change are the yardstick for the checks below, and kept
    // saves the local pose, because the twist functions change local in place.
    SkeletonPoseComputeGlobal(*h.skeleton, *local, *reference);
    SkeletonPose* kept = CreateSkeletonPose(*h.skeleton, allocator);
    SkeletonPoseCopy(*local, *kept);

    // A factor of 1 leaves the whole twist on the lower arm, so neither bone may change.
    HumanReduceTwist(*h.human, *local, *global, kLeftLowerArm, kLeftHand, F4(1.0f));
    ExpectSameRotation(local->m_X[a].q, kept->m_X[a].q, 1e-4f);
    ExpectSameRotation(local->m_X[b].q, kept->m_X[b].q, 1e-4f);

    // A factor of 0 takes the twist off the lower arm entirely. The hand has to absorb it, so its
    // global rotation stays the same although its local one changes.
    HumanReduceTwist(*h.human, *local, *global, kLeftLowerArm, kLeftHand, F4(0.0f));
    float4 m;
    SkeletonNodeToMuscle(m, *h.skeleton, *local, a);
    EXPECT_NEAR(m.x, 0.0f, 1e-4f);
    SkeletonPose* after = CreateSkeletonPose(*h.skeleton, allocator);
    SkeletonPoseComputeGlobal(*h.skeleton, *local, *after);
    ExpectSameRotation(after->m_X[b].q, reference->m_X[b].q, 1e-4f);

    // The whole distribution keeps every hand's and foot's global rotation.
    SkeletonPoseCopy(*kept, *local);
    HumanDistributeTwist(*h.human, *local, *global);
    SkeletonPoseComputeGlobal(*h.skeleton, *local, *after);
    // Twist moves between the bones of a limb, so the bones in between may turn while hands and
    // feet must not.
    for (int bone : { kLeftHand, kRightHand, kLeftFoot, kRightFoot })
        ExpectSameRotation(after->m_X[h.boneNode[bone]].q, reference->m_X[h.boneNode[bone]].q, 1e-4f);
}
