/*
 * Holds the data that describe a humanoid and one pose of it, and declares the functions between
 * them. Human maps bones to skeleton nodes and owns the tuning values; HumanPose holds muscles,
 * goals and look-at data that do not depend on a particular skeleton. HumanPoseToSkeletonPose
 * combines the two into a SkeletonPose. The stored structs share one pattern: a Transfer template
 * hands the fields by name to a visitor, and static asserts pin the memory layout of most of them.
 */
#pragma once

// The humanoid model: 24 body bones and 2 x 15 finger bones mapped onto the nodes of a human
// skeleton, their masses, colliders and handles, the twist and stretch parameters, and the
// avatar-independent human pose (body root, goals, finger poses and the 52 body muscles).
#include <cstdint>
#include "Runtime/Tarvel/skeleton/MuscleSpace.h"
#include "Runtime/Tarvel/skeleton/Skeleton.h"

namespace tarvel
{
    // The values index the per-bone arrays of Human and the bits of kHumanRequiredBoneMask, so
    // their order must not change without those. The last entry is the count, 24.
    enum HumanBone
    {
        kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot,
        kSpine, kChest, kNeck, kHead, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm,
        kLeftLowerArm, kRightLowerArm, kLeftHand, kRightHand, kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw,
        kHumanBoneCount
    };
    // The hand counts come from five fingers: 5 x 3 phalanges = 15 bones and 5 x 4 DoFs = 20.
    enum { kHumanMuscleCount = 52, kHandBoneCount = 15, kHandDoFCount = 20, kHumanGoalCount = 4 };
    // Bit n stands for HumanBone n. Set are bits 0 to 7 (hips, legs, feet, spine), 10 (head) and
    // 13 to 18 (arms, hands); chest, neck, shoulders, toes, eyes and jaw are optional. Code that
    // reads a bone position without testing its index relies on this.
    const uint32_t kHumanRequiredBoneMask = 0x7e4ff;

    // A transform tied to a human bone by index; both numbers start with all bits set.
    struct alignas(16) Handle
    {
        xform m_X;
        uint32_t m_ParentHumanIndex = 0xffffffffu;
        uint32_t m_ID = 0xffffffffu;

        static const char* GetTypeString() { return "Handle"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_X, "m_X");
            transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
            transfer.Transfer(m_ID, "m_ID");
        }
    };
    // The fields take 48 + 4 + 4 = 56 bytes, and the alignment of 16 rounds them up to 64.
    static_assert(sizeof(Handle) == 64 && alignof(Handle) == 16, "handle layout");

    struct alignas(16) Collider
    {
        xform m_X;
        uint32_t m_Type = 1;
        uint32_t m_XMotionType = 0;
        uint32_t m_YMotionType = 0;
        uint32_t m_ZMotionType = 0;
        // X has a lower and an upper limit, Y and Z a single one each.
        float m_MinLimitX = 0;
        float m_MaxLimitX = 0;
        float m_MaxLimitY = 0;
        float m_MaxLimitZ = 0;

        static const char* GetTypeString() { return "Collider"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_X, "m_X");
            transfer.Transfer(m_Type, "m_Type");
            transfer.Transfer(m_XMotionType, "m_XMotionType");
            transfer.Transfer(m_YMotionType, "m_YMotionType");
            transfer.Transfer(m_ZMotionType, "m_ZMotionType");
            transfer.Transfer(m_MinLimitX, "m_MinLimitX");
            transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
            transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
            transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
        }
    };
    // The transform's 48 bytes and eight 4-byte fields make exactly 80, so there is no padding to
    // absorb another field.
    static_assert(sizeof(Collider) == 80 && alignof(Collider) == 16, "collider layout");

    struct Hand
    {
        // Skeleton node of each phalanx at finger * 3 + phalanx, or -1 where none is mapped.
        int32_t m_HandBoneIndex[kHandBoneCount];

        Hand();
        // The finger axes from the global reference pose; left false mirrors the descriptions.
        void SetupAxes(const SkeletonPose& globalPose, Skeleton& skeleton, bool left);

        static const char* GetTypeString() { return "Hand"; }
        template<class V>
        void Transfer(V& transfer) { TransferStaticArray(m_HandBoneIndex, "m_HandBoneIndex", transfer); }
    };
    static_assert(sizeof(Hand) == 60 && alignof(Hand) == 4, "hand layout");

    struct alignas(16) Human
    {
        // The reference body root; HumanComputeBodyRotation measures rotations against its q.
        xform m_RootX;
        OffsetPtr<Skeleton> m_Skeleton;
        OffsetPtr<SkeletonPose> m_SkeletonPose;
        OffsetPtr<Hand> m_LeftHand;
        OffsetPtr<Hand> m_RightHand;
        // Must match the length of m_Handles, as both are handed to TransferArray together; the
        // same holds for the collider count.
        uint32_t m_HandlesCount = 0;
        OffsetPtr<Handle> m_Handles;
        uint32_t m_ColliderCount = 0;
        OffsetPtr<Collider> m_ColliderArray;
        // Skeleton node of each HumanBone, -1 if unmapped. Test it before using it as an index for
        // an optional bone.
        int32_t m_HumanBoneIndex[kHumanBoneCount];
        // Shares of the body mass, adding up to 1 after construction.
        float m_HumanBoneMass[kHumanBoneCount];
        // Per-bone collider index, -1 at construction.
        int32_t m_ColliderIndex[kHumanBoneCount];
        // Multiplies the translations of the body root and the goals when a pose is put on this
        // skeleton; muscles are not scaled.
        float m_Scale = 1.0f;
        // The four twist values are the share that stays in the upper bone of a pair: 1 keeps the
        // twist there, 0 moves it all to the child, and the default halves it.
        float m_ArmTwist = 0.5f;
        float m_ForeArmTwist = 0.5f;
        float m_UpperLegTwist = 0.5f;
        float m_LegTwist = 0.5f;
        // Stretch amounts for the goal IK, multiplied by the goal's position weight: a weight of
        // 0.5 with the default 0.05 gives 0.025.
        float m_ArmStretch = 0.05f;
        float m_LegStretch = 0.05f;
        float m_FeetSpacing = 0.0f;
        // These flags, not the pointers, decide whether finger poses are applied, so a flag may be
        // set only once its hand is attached.
        bool m_HasLeftHand = false;
        bool m_HasRightHand = false;

        Human();
        void FoldMissingBoneMasses();
        void SetupAxes(const SkeletonPose& globalPose);
        void SetupColliders(const SkeletonPose& globalPose);

        static const char* GetTypeString() { return "Human"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_RootX, "m_RootX");
            TransferOffsetPtr(m_Skeleton, "m_Skeleton", transfer);
            TransferOffsetPtr(m_SkeletonPose, "m_SkeletonPose", transfer);
            TransferOffsetPtr(m_LeftHand, "m_LeftHand", transfer);
            TransferOffsetPtr(m_RightHand, "m_RightHand", transfer);
            TransferArray(m_HandlesCount, m_Handles, "m_Handles", "m_HandlesCount", transfer);
            TransferArray(m_ColliderCount, m_ColliderArray, "m_ColliderArray", "m_ColliderCount", transfer);
            TransferStaticArray(m_HumanBoneIndex, "m_HumanBoneIndex", transfer);
            TransferStaticArray(m_HumanBoneMass, "m_HumanBoneMass", transfer);
            TransferStaticArray(m_ColliderIndex, "m_ColliderIndex", transfer);
            transfer.Transfer(m_Scale, "m_Scale");
            transfer.Transfer(m_ArmTwist, "m_ArmTwist");
            transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
            transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
            transfer.Transfer(m_LegTwist, "m_LegTwist");
            transfer.Transfer(m_ArmStretch, "m_ArmStretch");
            transfer.Transfer(m_LegStretch, "m_LegStretch");
            transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
            transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
            transfer.Transfer(m_HasRightHand, "m_HasRightHand");
            // Two single-byte flags end the data, so the stream is aligned again for what follows.
            TransferAlign(transfer);
        }
    };
    static_assert(sizeof(Human) == 432 && alignof(Human) == 16, "human layout");

    // A target for a foot or hand. HumanSolveIK skips the position or the rotation when its weight
    // is not above 0 and limits larger weights to 1.
    struct HumanGoal
    {
        xform m_X;
        float m_WeightT = 0;
        float m_WeightR = 0;

        static const char* GetTypeString() { return "HumanGoal"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_X, "m_X");
            transfer.Transfer(m_WeightT, "m_WeightT");
            transfer.Transfer(m_WeightR, "m_WeightR");
        }
    };
    static_assert(sizeof(HumanGoal) == 64, "human goal layout");

    struct HandPose
    {
        xform m_GrabX;
        // Four entries per finger: first stretch, spread, then the stretch of the second and third
        // phalanx.
        float m_DoFArray[kHandDoFCount] = {};
        float m_Override = 0;
        float m_CloseOpen = 0;
        float m_InOut = 0;
        float m_Grab = 0;

        static const char* GetTypeString() { return "HandPose"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_GrabX, "m_GrabX");
            TransferStaticArray(m_DoFArray, "m_DoFArray", transfer);
            transfer.Transfer(m_Override, "m_Override");
            transfer.Transfer(m_CloseOpen, "m_CloseOpen");
            transfer.Transfer(m_InOut, "m_InOut");
            transfer.Transfer(m_Grab, "m_Grab");
        }
    };
    static_assert(sizeof(HandPose) == 144, "hand pose layout");

    struct HumanPose
    {
        xform m_RootX;
        // Compared directly with global bone positions, so it must be in the same space as the
        // global skeleton pose.
        float4 m_LookAtPosition = F4(0.0f);
        // HumanSolveIK reads x as the clamp, y as the body, z as the head and w as the eyes
        // weight, each limited to 0 to 1.
        float4 m_LookAtWeight = F4(0.0f);
        // In the order left foot, right foot, left hand, right hand; code tests g < 2 to recognise
        // a foot.
        HumanGoal m_GoalArray[kHumanGoalCount];
        HandPose m_LeftHandPose;
        HandPose m_RightHandPose;
        // HumanPoseFoldMissingMuscles addresses entries by fixed number, so the muscle order
        // cannot change alone.
        float m_DoFArray[kHumanMuscleCount] = {};

        static const char* GetTypeString() { return "HumanPose"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_RootX, "m_RootX");
            transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
            transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
            TransferStaticArray(m_GoalArray, "m_GoalArray", transfer);
            transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
            transfer.Transfer(m_RightHandPose, "m_RightHandPose");
            TransferStaticArray(m_DoFArray, "m_DoFArray", transfer);
        }
    };
    // 48 + 16 + 16 = 80 bytes precede the goals; four goals of 64 end at 336, two hands of 144 at
    // 624, and 52 floats at 832.
    static_assert(sizeof(HumanPose) == 832 && offsetof(HumanPose, m_GoalArray) == 80 && offsetof(HumanPose, m_LeftHandPose) == 336 &&
                  offsetof(HumanPose, m_RightHandPose) == 480 && offsetof(HumanPose, m_DoFArray) == 624, "human pose layout");

    // 64 bits, 59 used: bit 0 the root, 1-52 the muscles, 53-56 the goals, 57 and 58 the left
    // and right finger DoFs.
    struct HumanPoseMask
    {
        uint32_t word0 = 0;
        uint32_t word1 = 0;

        static const char* GetTypeString() { return "HumanPoseMask"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(word0, "word0");
            transfer.Transfer(word1, "word1");
        }
    };

    // The tables (indexes are not range checked).
    const char* HumanBoneName(int32_t bone);
    const char* HumanMuscleName(int32_t muscle);
    // 1 for the required bones of the mask; 0 for indexes of 32 and above.
    int32_t HumanBoneRequired(uint32_t bone);
    // Returns -1 when the bone has no muscle on that axis; callers must test for it before
    // indexing the muscles.
    int32_t MuscleFromBone(int32_t bone, int32_t axis);
    int32_t BoneFromMuscle(int32_t muscle);
    int32_t HumanBoneParent(int32_t bone);
    float HumanBoneDefaultMass(int32_t bone);
    const BoneAxesDescription& GetBoneAxesDefaults(int32_t bone);
    const char* GetFingerName(int32_t finger);
    const char* GetPhalanxName(int32_t phalanx);
    const char* GetFingerDoFName(int32_t dof);
    int32_t HandMuscleFromBone(int32_t fingerBone, int32_t axis);
    int32_t HandBoneFromMuscle(int32_t dof);
    const BoneAxesDescription& GetFingerAxesDefaults(int32_t fingerBone);

    Human* CreateHuman(Skeleton* skeleton, SkeletonPose* pose, uint32_t handleCount, uint32_t colliderCount, memory::Allocator& allocator);
    Hand* CreateHand(memory::Allocator& allocator);

    void HumanComputeRootX(xform& out, const Human& human, const SkeletonPose& globalPose);
    void HumanBoneMassPosition(float4& out, const Human& human, const SkeletonPose& globalPose, int32_t bone);
    void HumanComputeBodyRotation(float4& out, const Human& human, const SkeletonPose& globalPose);
    // A nonzero left selects the left foot, zero the right.
    float HumanGetFootBottomHeight(const Human& human, int32_t left);

    void HandPoseCopyFingers(const HandPose& source, HandPose& target);
    void HumanPoseFoldMissingMuscles(const Human& human, HumanPose& pose);
    void HumanBoneMusclesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local, int32_t bone);
    void HumanPoseMusclesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local);
    void HandPoseToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& pose, SkeletonPose& local);
    // musclePose may be null, in which case pose supplies everything. local is the result; global
    // serves as working space.
    void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* musclePose, const xform& root,
                                 HumanPose& out, SkeletonPose& local, SkeletonPose& global);
    // Reads the twist shares of human and changes local; the rotations in global are overwritten
    // as scratch.
    void HumanDistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& global);
    void HumanReduceTwist(const Human& human, SkeletonPose& local, SkeletonPose& global, int32_t parentBone, int32_t childBone, const float4& share);
}
