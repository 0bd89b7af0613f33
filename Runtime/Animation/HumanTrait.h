#pragma once

// The humanoid vocabulary as scripts see it: 54 human bones (24 body bones, then the left and
// the right finger bones) and 92 muscles (52 body muscles, then the left and the right finger
// muscles). Arguments out of range, negative ones included, get the neutral answers.
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/EngineString.h"

class Avatar;

namespace HumanTrait
{
    enum { kBoneCount = 54, kMuscleCount = 92, kBodyBoneCount = 24, kHandBoneCount = 15 };

    int32_t BoneFromMuscle(int32_t muscle);
    int32_t MuscleFromBone(int32_t bone, int32_t axis);
    bool RequiredBone(int32_t bone);
    int32_t RequiredBoneCount();
    int32_t GetParentBone(int32_t bone);
    bool HasCollider(const Avatar& avatar, int32_t bone);
    float GetMuscleDefaultMin(int32_t muscle);
    float GetMuscleDefaultMax(int32_t muscle);
    const std::vector<EngineString>& GetMuscleNames();
    const std::vector<EngineString>& GetBoneNames();

    int32_t BodyBoneCount();
    const char* GetBodyBoneName(int32_t bone);
    int32_t LeftHandBoneCount();
    EngineString GetLeftHandBoneName(int32_t bone);
    int32_t RightHandBoneCount();
    EngineString GetRightHandBoneName(int32_t bone);
}
