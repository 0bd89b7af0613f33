#include "Runtime/Animation/HumanTrait.h"

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Tarvel/human/Human.h"

using namespace tarvel;

namespace HumanTrait
{
    namespace
    {
        // The finger muscle (0..3) of an axis of a phalanx, -1 for none.
        int32_t FingerMuscle(int32_t phalanx, int32_t axis)
        {
            if (axis == 2)
                return phalanx == 0 ? 0 : phalanx + 1;
            return axis == 1 && phalanx == 0 ? 1 : -1;
        }
        const BoneAxesDescription* AxesOfBone(int32_t bone)
        {
            if (bone < 0 || bone >= kBoneCount)
                return nullptr;
            if (bone < kBodyBoneCount)
                return &GetBoneAxesDefaults(bone);
            return &GetFingerAxesDefaults((bone - kBodyBoneCount) % kHandBoneCount);
        }
        // The default limit (minimum when min is true) of a muscle's axis, degrees.
        float MuscleDefault(int32_t muscle, bool min)
        {
            int32_t bone = BoneFromMuscle(muscle);
            const BoneAxesDescription* axes = AxesOfBone(bone);
            if (axes == nullptr)
                return 0;
            const float4& limit = min ? axes->m_Min : axes->m_Max;
            const float values[3] = { limit.x, limit.y, limit.z };
            for (int32_t axis = 0; axis < 3; ++axis)
                if (MuscleFromBone(bone, axis) == muscle)
                    return values[axis];
            return 0;
        }
        EngineString HandBoneName(const char* side, int32_t bone)
        {
            return EngineString(side) + GetFingerName(bone / 3) + " " + GetPhalanxName(bone % 3);
        }
    }

    int32_t BoneFromMuscle(int32_t muscle)
    {
        if (muscle < 0 || muscle >= kMuscleCount)
            return -1;
        if (muscle < kHumanMuscleCount)
            return tarvel::BoneFromMuscle(muscle);
        int32_t k = (muscle - kHumanMuscleCount) % kHandDoFCount;
        int32_t base = muscle < kHumanMuscleCount + kHandDoFCount ? kBodyBoneCount : kBodyBoneCount + kHandBoneCount;
        static const int32_t kPhalanx[4] = { 0, 0, 1, 2 };
        return base + 3 * (k / 4) + kPhalanx[k % 4];
    }

    int32_t MuscleFromBone(int32_t bone, int32_t axis)
    {
        if (bone < 0 || bone >= kBoneCount || axis < 0 || axis > 2)
            return -1;
        if (bone < kBodyBoneCount)
            return tarvel::MuscleFromBone(bone, axis);
        int32_t finger = ((bone - kBodyBoneCount) % kHandBoneCount) / 3;
        int32_t phalanx = ((bone - kBodyBoneCount) % kHandBoneCount) % 3;
        int32_t m = FingerMuscle(phalanx, axis);
        if (m < 0)
            return -1;
        int32_t base = bone < kBodyBoneCount + kHandBoneCount ? kHumanMuscleCount : kHumanMuscleCount + kHandDoFCount;
        return base + 4 * finger + m;
    }

    bool RequiredBone(int32_t bone) { return bone >= 0 && bone < kBodyBoneCount && HumanBoneRequired(uint32_t(bone)) != 0; }

    int32_t RequiredBoneCount()
    {
        int32_t count = 0;
        for (int32_t bone = 0; bone < kBodyBoneCount; ++bone)
            count += RequiredBone(bone);
        return count;
    }

    int32_t GetParentBone(int32_t bone)
    {
        if (bone < 0 || bone >= kBoneCount)
            return -1;
        if (bone < kBodyBoneCount)
            return HumanBoneParent(bone);
        int32_t local = (bone - kBodyBoneCount) % kHandBoneCount;
        int32_t base = bone < kBodyBoneCount + kHandBoneCount ? kBodyBoneCount : kBodyBoneCount + kHandBoneCount;
        if (local % 3 == 0)
            return base == kBodyBoneCount ? int32_t(kLeftHand) : int32_t(kRightHand);
        return bone - 1;
    }

    bool HasCollider(const Avatar& avatar, int32_t bone)
    {
        if (bone < 0 || bone >= kBodyBoneCount || !avatar.IsHuman())
            return false;
        return avatar.GetAvatarConstant()->m_Human->m_ColliderIndex[bone] != -1;
    }

    float GetMuscleDefaultMin(int32_t muscle) { return MuscleDefault(muscle, true); }
    float GetMuscleDefaultMax(int32_t muscle) { return MuscleDefault(muscle, false); }

    const std::vector<EngineString>& GetMuscleNames()
    {
        // Built once; a function-local static is safe against concurrent first calls.
        static const std::vector<EngineString> names = [] {
            std::vector<EngineString> list;
            for (int32_t i = 0; i < kHumanMuscleCount; ++i)
                list.push_back(HumanMuscleName(i));
            for (const char* side : { "Left ", "Right " })
                for (int32_t dof = 0; dof < kHandDoFCount; ++dof)
                    list.push_back(EngineString(side) + GetFingerName(dof / 4) + " " + GetFingerDoFName(dof % 4));
            return list;
        }();
        return names;
    }

    const std::vector<EngineString>& GetBoneNames()
    {
        static const std::vector<EngineString> names = [] {
            std::vector<EngineString> list;
            for (int32_t i = 0; i < kBodyBoneCount; ++i)
                list.push_back(HumanBoneName(i));
            for (const char* side : { "Left ", "Right " })
                for (int32_t bone = 0; bone < kHandBoneCount; ++bone)
                    list.push_back(HandBoneName(side, bone));
            return list;
        }();
        return names;
    }

    int32_t BodyBoneCount() { return kBodyBoneCount; }
    const char* GetBodyBoneName(int32_t bone) { return HumanBoneName(bone); }
    int32_t LeftHandBoneCount() { return kHandBoneCount; }
    EngineString GetLeftHandBoneName(int32_t bone) { return HandBoneName("Left ", bone); }
    int32_t RightHandBoneCount() { return kHandBoneCount; }
    EngineString GetRightHandBoneName(int32_t bone) { return HandBoneName("Right ", bone); }
}
