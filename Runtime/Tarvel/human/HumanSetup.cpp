/*
 * Turns a global reference pose into the constants a human is evaluated with later. SetupAxes
 * finds the root and height, then gives each mapped bone its axes by measuring towards a
 * neighbouring bone, with substitutes where optional bones are unmapped; Hand::SetupAxes does the
 * same for the fingers. SetupColliders reads the axis lengths written there, so it has to run
 * after SetupAxes. A negative index means an unmapped bone throughout, and such bones are skipped
 * or have their mass moved to a neighbour.
 */
#include "Runtime/Tarvel/human/Human.h"

// The one-time preparation of a human from its reference pose: body root and height, default
// local pose, joint axes of the mapped bones, folded masses and colliders.
namespace tarvel
{
    namespace
    {
        int32_t BoneNode(const Human& h, int32_t bone) { return h.m_HumanBoneIndex[bone]; }
        // The list is an order of preference; the result is a skeleton node, or -1 when none of
        // the bones is mapped.
        int32_t FirstMapped(const Human& h, std::initializer_list<int32_t> bones)
        {
            for (int32_t bone : bones)
                if (BoneNode(h, bone) >= 0)
                    return BoneNode(h, bone);
            return -1;
        }
        // Adding to the target and clearing the source keeps the total mass constant, and a second
        // run adds zero. The target isn't tested for being mapped, so the order of the calls has
        // to take care of that.
        void Fold(Human& h, int32_t from, int32_t to)
        {
            if (h.m_HumanBoneIndex[from] >= 0)
                return;
            h.m_HumanBoneMass[to] += h.m_HumanBoneMass[from];
            h.m_HumanBoneMass[from] = 0;
        }
    }

    void Human::FoldMissingBoneMasses()
    {
        Fold(*this, kNeck, kChest);
        Fold(*this, kLeftShoulder, kChest);
        Fold(*this, kRightShoulder, kChest);
        // This has to follow the neck and shoulders: they may just have put their mass on an
        // unmapped chest, where it would be stranded. With all four unmapped the spine collects
        // 2.5 + 24 + 1 + 0.5 + 0.5 = 28.5 parts of the default masses.
        Fold(*this, kChest, kSpine);
        Fold(*this, kLeftToes, kLeftFoot);
        Fold(*this, kRightToes, kRightFoot);
    }

    void Human::SetupAxes(const SkeletonPose& g)
    {
        Skeleton& skeleton = *m_Skeleton;
        // HumanComputeRootX is handed this same human, so a root left from an earlier set-up is
        // cleared first. The result goes through a local variable, which keeps the input unchanged
        // during the call.
        m_RootX = xform();
        xform root;
        HumanComputeRootX(root, *this, g);
        m_RootX = root;
        // The height of the root above the origin becomes the unit of length: a pose translation
        // of 1 is m_Scale in the skeleton.
        m_Scale = m_RootX.t.y;
        SkeletonPoseComputeLocal(skeleton, g, *m_SkeletonPose);

        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            int32_t node = BoneNode(*this, bone);
            if (node < 0)
                continue;
            int32_t child = -1;
            float factor = 1.0f;
            // With a child the length becomes the distance to it times the size of the factor.
            // Bones at the end of a chain have nothing ahead to aim at and look back at the
            // previous bone: head and hands with a negative factor, toes with a positive one.
            switch (bone)
            {
                case kHips: child = BoneNode(*this, kSpine); break;
                case kLeftUpperLeg: child = BoneNode(*this, kLeftLowerLeg); break;
                case kRightUpperLeg: child = BoneNode(*this, kRightLowerLeg); break;
                case kLeftLowerLeg: child = BoneNode(*this, kLeftFoot); break;
                case kRightLowerLeg: child = BoneNode(*this, kRightFoot); break;
                case kLeftFoot:
                // A foot takes no child. Its factor is its height above the origin, negated, so a
                // foot at 0.08 passes -0.08; the reference pose therefore has to stand on y = 0.
                case kRightFoot: factor = -g.m_X[node].t.y; break;
                case kSpine: child = FirstMapped(*this, { kChest, kNeck, kHead }); break;
                case kChest: child = FirstMapped(*this, { kNeck, kHead }); break;
                case kNeck: child = BoneNode(*this, kHead); break;
                case kHead:
                    // The further back the nearest mapped bone is, the smaller the factor, so the
                    // head doesn't grow with the gap: a spine 0.5 away gives a length of 0.125.
                    // With none of the three mapped it keeps no child and a factor of 1.
                    if (BoneNode(*this, kNeck) >= 0)
                        child = BoneNode(*this, kNeck), factor = -1.0f;
                    else if (BoneNode(*this, kChest) >= 0)
                        child = BoneNode(*this, kChest), factor = -0.5f;
                    else if (BoneNode(*this, kSpine) >= 0)
                        child = BoneNode(*this, kSpine), factor = -0.25f;
                    break;
                case kLeftShoulder: child = BoneNode(*this, kLeftUpperArm); break;
                case kRightShoulder: child = BoneNode(*this, kRightUpperArm); break;
                case kLeftUpperArm: child = BoneNode(*this, kLeftLowerArm); break;
                case kRightUpperArm: child = BoneNode(*this, kRightLowerArm); break;
                case kLeftLowerArm: child = BoneNode(*this, kLeftHand); break;
                case kRightLowerArm: child = BoneNode(*this, kRightHand); break;
                case kLeftHand: child = BoneNode(*this, kLeftLowerArm), factor = -0.5f; break;
                case kRightHand: child = BoneNode(*this, kRightLowerArm), factor = -0.5f; break;
                case kLeftToes: child = BoneNode(*this, kLeftFoot), factor = 0.5f; break;
                case kRightToes: child = BoneNode(*this, kRightFoot), factor = 0.5f; break;
                // Eyes and jaw end up here, with no child and a fixed factor.
                default: factor = 0.1f; break;
            }
            // The body table has separate rows for left and right, so the side argument is
            // constant here; the finger table has one set and needs the real side.
            SkeletonSetupAxes(skeleton, g, GetBoneAxesDefaults(bone), node, child < 0 ? -1 : child, true, factor);
        }
    }

    void Hand::SetupAxes(const SkeletonPose& g, Skeleton& skeleton, bool left)
    {
        for (int32_t finger = 0; finger < 5; ++finger)
        {
            for (int32_t phalanx = 0; phalanx < 3; ++phalanx)
            {
                int32_t bone = finger * 3 + phalanx;
                int32_t node = m_HandBoneIndex[bone];
                if (node < 0)
                    continue;
                int32_t child = -1;
                float factor = 1.0f;
                // The tests on phalanx keep the neighbour within the same finger: bone 2, the tip
                // of the first finger, must not take bone 3, the base of the next. Without a
                // mapped next phalanx the previous one serves at three quarters of its distance; a
                // lone proximal has neither and passes -1.
                if (phalanx < 2 && m_HandBoneIndex[bone + 1] >= 0)
                    child = m_HandBoneIndex[bone + 1];
                else if (phalanx > 0 && m_HandBoneIndex[bone - 1] >= 0)
                    child = m_HandBoneIndex[bone - 1], factor = -0.75f;
                SkeletonSetupAxes(skeleton, g, GetFingerAxesDefaults(bone), node, child, left, factor);
            }
        }
    }

    // Both upper legs and both upper arms must be mapped, because their nodes are used as indexes
    // without a test.
    void Human::SetupColliders(const SkeletonPose& g)
    {
        const Skeleton& skeleton = *m_Skeleton;
        auto position = [&](int32_t bone) { return g.m_X[m_HumanBoneIndex[bone]].t; };
        float hw = Length4(position(kLeftUpperLeg) - position(kRightUpperLeg));
        float sw = Length4(position(kLeftUpperArm) - position(kRightUpperArm));
        uint32_t next = 0;
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            int32_t node = m_HumanBoneIndex[bone];
            if (node < 0)
                continue;
            // Colliders are handed out in bone order without gaps for unmapped bones. When they
            // run out, the remaining bones keep the collider index they had.
            if (next >= m_ColliderCount)
                return;
            m_ColliderIndex[bone] = int32_t(next);
            Collider& c = m_ColliderArray[next++];
            int32_t axesId = skeleton.m_Node[node].m_AxesId;
            float l = axesId >= 0 ? skeleton.m_AxesArray[axesId].m_Length : 1.0f;
            c.m_X.s.x = l;
            // The collider starts at the joint and runs along x, so its centre lies half a length
            // out: 0.25 for a bone of 0.5.
            c.m_X.t.x = 0.5f * l;
            auto set = [&c](float sy, float sz, uint32_t type, uint32_t mx, uint32_t my, uint32_t mz) {
                c.m_X.s.y = sy;
                c.m_X.s.z = sz;
                c.m_Type = type;
                c.m_XMotionType = mx;
                c.m_YMotionType = my;
                c.m_ZMotionType = mz;
            };
            // X gets a minimum and a maximum, Y and Z a maximum alone. Cases that don't call this
            // leave the limits of the collider as they were.
            auto limits = [&c](float minX, float maxX, float maxY, float maxZ) {
                c.m_MinLimitX = minX;
                c.m_MaxLimitX = maxX;
                c.m_MaxLimitY = maxY;
                c.m_MaxLimitZ = maxZ;
            };
            switch (bone)
            {
                case kHips: c.m_X.t.x = 0; set(hw, 1.5f * hw, 1, 0, 0, 0); break;
                case kLeftUpperLeg:
                case kRightUpperLeg: set(0.175f * l, 0.175f * l, 4, 2, 2, 2); limits(-70, 10, 45, 60); break;
                case kLeftLowerLeg:
                case kRightLowerLeg: set(0.175f * l, 0.175f * l, 4, 2, 1, 2); limits(0, 130, 0, 10); break;
                case kLeftFoot:
                // Feet are sized by shoulder width, not by their own length, and sit a quarter of
                // their y size lower: with sw = 0.4 that is 0.34 and -0.085.
                case kRightFoot: c.m_X.t.y = -0.25f * 0.85f * sw; set(0.85f * sw, 0.4f * sw, 1, 2, 2, 2); limits(-45, 20, 30, 50); break;
                case kSpine: set(0.8f * hw, 1.2f * hw, 2, 2, 2, 2); limits(-7, 7, 7, 7); break;
                case kChest: set(0.6f * sw, sw, 1, 2, 2, 2); limits(-11, 11, 11, 11); break;
                case kNeck: c.m_X.t.y = 0.1f * l; set(0.33f * l, 0.33f * l, 2, 2, 2, 2); limits(-10, 10, 20, 5); break;
                case kHead:
                    c.m_X.t.y = 0.2f * 0.6f * sw;
                    // The axis length of the head depends on which neighbour was mapped, so its x
                    // size is replaced by one taken from shoulder width, 0.24 for 0.4.
                    c.m_X.s.x = 0.6f * sw;
                    set(0.45f * sw, 0.4f * sw, 2, 2, 2, 2);
                    limits(-5, 8, 20, 10);
                    break;
                case kLeftShoulder:
                case kRightShoulder: set(0.2f * sw, 0.1f * sw, 0, 0, 0, 0); break;
                case kLeftUpperArm:
                case kRightUpperArm: set(0.25f * l, 0.25f * l, 4, 2, 2, 2); limits(-100, 100, 20, 45); break;
                // The lower arms bend in opposite directions about x, so their limits are mirrored
                // and the two can't share a case as the legs do.
                case kLeftLowerArm: set(0.25f * l, 0.25f * l, 4, 2, 1, 2); limits(-130, 0, 5, 20); break;
                case kRightLowerArm: set(0.25f * l, 0.25f * l, 4, 2, 1, 2); limits(0, 130, 5, 20); break;
                case kLeftHand:
                case kRightHand: set(0.2f * l, 0.5f * l, 1, 2, 2, 2); limits(-30, 30, 40, 25); break;
                case kLeftToes:
                case kRightToes: c.m_X.t.y = -0.5f * 0.2f * sw; set(0.2f * sw, 0.4f * sw, 0, 0, 0, 0); break;
                default: set(c.m_X.s.y, c.m_X.s.z, 0, 0, 0, 0); break;
            }
        }
    }
}
