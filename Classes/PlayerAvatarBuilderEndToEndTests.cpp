#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Tarvel/base/NameId.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>

// The avatar builder and clip sampling in the player's real start-up: the sample script builds a
// generic avatar, a human one and a generic one whose root motion transform is missing (logged,
// still returned, invalid) on rigs it makes, and poses a third object once with
// GameObject.SampleAnimation. The built avatars live among the loaded objects with the rigs'
// names as their ids; the posed transform holds the clip's pose at 0.5 s.

namespace
{
    const char* const kRunName = "e2e-avatar-builder";
    const int kFrames = 4;

    bool NamesNode(const Avatar& avatar, uint32_t node, const char* name)
    {
        const tarvel::Skeleton& skeleton = *avatar.GetAvatarConstant()->m_Skeleton;
        return node < skeleton.m_Count && skeleton.m_ID[node] == tarvel::ComputeCRC32(name, strlen(name));
    }

    std::string InspectTheBuiltAvatars()
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(Avatar::GetClassIDStatic(), &ids, false);
        int generic = 0, human = 0, invalid = 0;
        for (int32_t id : ids)
        {
            Avatar* avatar = static_cast<Avatar*>(Object::FindByInstanceID(id));
            if (avatar == nullptr || avatar->GetName()[0] != 0)
                continue;
            if (!avatar->IsValid())
            {
                ++invalid;
                continue;
            }
            const tarvel::AvatarConstant& constant = *avatar->GetAvatarConstant();
            if (!avatar->IsHuman() && constant.m_Skeleton->m_Count == 3 && NamesNode(*avatar, 0, "Sample Generic Rig") &&
                NamesNode(*avatar, 1, "Body") && NamesNode(*avatar, 2, "Tip") && constant.m_RootMotionBoneIndex == 1)
                ++generic;
            if (avatar->IsHuman() && constant.m_Skeleton->m_Count == 16 && NamesNode(*avatar, 0, "Sample Humanoid Rig") &&
                constant.m_Human->m_Skeleton->m_Count == 16 && NamesNode(*avatar, uint32_t(constant.m_HumanSkeletonIndexArray[1]), "RigHips"))
                ++human;
        }
        if (generic != 1 || human != 1 || invalid != 1)
            return "the built avatars are not one generic, one human and one invalid: " + std::to_string(generic) + ", " +
                std::to_string(human) + ", " + std::to_string(invalid);
        Kesto::GameObject* posed = FindLoadedObject<Kesto::GameObject>("Sample Posed");
        Transform* arm = posed != nullptr ? QueryTransform(*posed)->FindByPath("Arm") : nullptr;
        if (arm == nullptr)
            return "the posed object or its arm is missing";
        const Vector3f p = arm->GetLocalPosition();
        const Quaternionf q = arm->GetLocalRotation();
        // At 0.5 s: a quarter of the way, the rotation's (z, w) = (0.354, 1.104) normalised.
        const float n = std::sqrt(0.125f + 1.10355f * 1.10355f);
        if (std::fabs(p.x - 0.5f) > 1e-4f || std::fabs(p.y - 1.0f) > 1e-4f || std::fabs(p.z + 0.5f) > 1e-4f ||
            std::fabs(q.z - 0.353553f / n) > 1e-4f || std::fabs(q.w - 1.10355f / n) > 1e-4f)
            return "the arm does not hold the clip's pose at 0.5 s";
        return "";
    }

    std::string CheckTheLog()
    {
        const std::string path = SamplePlayerLogPath(kRunName);
        const char* const lines[] = {
            "avatarbuilder generic isValid=True isHuman=False",
            "AvatarBuilder 'Sample Generic Rig': Cannot find root motion transform 'Missing'",
            "avatarbuilder missing root motion isValid=False isHuman=False",
            "avatarbuilder human isValid=True isHuman=True",
            "avatarbuilder sampled x=0.500 y=1.000 z=-0.500 qz=0.305 qw=0.952",
        };
        for (const char* line : lines)
            if (CountInTextFile(path, line) != 1)
                return std::string("the log does not hold once: ") + line;
        return "";
    }

    void RunPlayerAndCheckTheAvatarBuilder()
    {
        RunCheckedSamplePlayer({ .name = kRunName, .frames = kFrames, .steps = { { 2, &InspectTheBuiltAvatars } },
            .atExit = &CheckTheLog, .passLine = "e2e: the script built its avatars and posed its object" });
    }
}

TEST(PlayerAvatarBuilderEndToEnd, TheSampleScriptBuildsAvatarsAndPosesAnObjectFromAClip)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheAvatarBuilder(), ::testing::ExitedWithCode(0), "e2e: the script built its avatars and posed its object");
}
