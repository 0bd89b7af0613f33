#include "tools/sample-data/SampleAvatars.h"

#include <cstdio>
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/Tarvel/avatar/AvatarTestSupport.h"

namespace
{
    const int32_t kAnimatedAvatarLocalID = 3650;
    const int32_t kHumanoidAvatarLocalID = 3651;

    Avatar* MakeAvatar(const char* name, tarvel::AvatarConstant* constant, const Avatar::TOSMap& tos)
    {
        Avatar* avatar = static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        if (avatar == nullptr || constant == nullptr)
            return nullptr;
        avatar->Reset();
        avatar->SetName(name);
        if (!avatar->SetAvatarConstant(*constant, tos) || !avatar->IsValid())
            return nullptr;
        return avatar;
    }
}

void AddSampleAvatars(std::vector<TestObjectToWrite>& objects)
{
    using namespace tarvel;
    memory::ChainedAllocator scratch;

    // Node names give the ids, as the builder's transform names do.
    Avatar::TOSMap animatedNames;
    AvatarConstant* animated = MakeGenericAvatarConstant(scratch, 3);
    const char* const chain[3] = { "Root", "Body", "Tip" };
    for (uint32_t i = 0; animated != nullptr && i < 3; ++i)
        animated->m_Skeleton->m_ID[i] = ProcessString(animatedNames, chain[i]);

    Avatar::TOSMap humanNames;
    AvatarConstant* humanoid = MakeHumanAvatarConstant(scratch, kRequiredHumanBones);
    if (humanoid != nullptr)
    {
        Skeleton& skeleton = *humanoid->m_Skeleton;
        skeleton.m_ID[0] = ProcessString(humanNames, "Root");
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            if (humanoid->m_Human->m_HumanBoneIndex[bone] >= 0)
                skeleton.m_ID[humanoid->m_Human->m_HumanBoneIndex[bone]] = ProcessString(humanNames, HumanTrait::GetBodyBoneName(bone));
    }

    Avatar* first = MakeAvatar("Sample Animated", animated, animatedNames);
    Avatar* second = MakeAvatar("Sample Humanoid", humanoid, humanNames);
    if (first == nullptr || second == nullptr || !second->IsHuman())
    {
        fprintf(stderr, "KestoSampleData: cannot make the sample avatars\n");
        return;
    }
    objects.push_back({ first, kAnimatedAvatarLocalID });
    objects.push_back({ second, kHumanoidAvatarLocalID });
}
