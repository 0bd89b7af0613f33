/*
 * Runs the sample player for four frames in a death test's child process, inspects its loaded
 * objects in a step registered at 2, and searches its log at exit. The checks answer the first
 * problem as text, or "" when all holds, so each later line can rely on the pointers and counts
 * tested before it. The avatar check ends by calling the clip check, so the clips are looked at
 * only once the avatars hold.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

// The sample avatars as the player's real start-up (KestoMain on the sample data) loads them
// with the first scene: read, checked and offered, the humanoid with its fifteen bones mapped;
// and the two sample clips with their muscle clips checked.

namespace
{
    Avatar* FindAvatar(const char* name) { return FindLoadedObject<Avatar>(name); }

    std::string CheckClips()
    {
        AnimationClip* generic = FindLoadedObject<AnimationClip>("Sample Generic Motion");
        AnimationClip* human = FindLoadedObject<AnimationClip>("Sample Human Swing");
        if (generic == nullptr || human == nullptr)
            return "the sample muscle clips were not loaded with the first scene";
        const tarvel::ClipMuscleConstant* motion = generic->GetRuntimeAsset();
        const tarvel::ClipMuscleConstant* swing = human->GetRuntimeAsset();
        if (motion == nullptr || swing == nullptr)
            return "a sample clip's muscle clip was refused by its check";
        // The index entry must be exactly 1, not merely set, so reordering the sample clip's
        // curves fails here too.
        if (!human->IsHumanClip() || !swing->m_LoopBlend || swing->m_IndexArray[tarvel::kClipMuscleSlot + 36] != 1)
            return "the human clip does not swing the left arm on a loop";
        // The stop time is compared without a tolerance, which works because 1.0 has an exact
        // float value.
        if (motion->m_IndexArray[tarvel::kClipMotionSlot + 2] != 0 || motion->m_StopTime != 1.0f)
            return "the generic clip does not move its motion frame over a second";
        return "";
    }

    std::string CheckAvatars()
    {
        Avatar* animated = FindAvatar("Sample Animated");
        Avatar* humanoid = FindAvatar("Sample Humanoid");
        if (animated == nullptr || humanoid == nullptr)
            return "the sample avatars were not loaded with the first scene";
        const tarvel::AvatarConstant* generic = animated->GetAvatarConstant();
        if (generic == nullptr || !animated->IsValid())
            return "the generic avatar's constant was refused by its check";
        if (animated->IsHuman() || generic->m_Skeleton->m_Count != 3 || generic->m_RootMotionBoneIndex != 0)
            return "the generic avatar is not a chain of three nodes with root motion on the first";
        // Index 2 is in range because the count of 3 was checked above; the node holds only an id,
        // which the TOS table turns into a name.
        if (std::string(animated->GetTOS().at(generic->m_Skeleton->m_ID[2]).c_str()) != "Tip")
            return "the generic avatar's last node is not named Tip";
        const tarvel::AvatarConstant* human = humanoid->GetAvatarConstant();
        if (human == nullptr)
            return "the humanoid avatar's constant was refused by its check";
        if (!humanoid->IsHuman())
            return "the humanoid avatar is not human";
        int mapped = 0;
        for (int bone = 0; bone < HumanTrait::kBoneCount; ++bone)
        {
            int32_t node = humanoid->GetHumanBoneNodeIndex(bone);
            if (node >= 0)
                ++mapped;
            // Comparing the two booleans catches both directions: a required bone at -1 and an
            // optional bone with a node. Node 0 counts as mapped.
            if ((node >= 0) != HumanTrait::RequiredBone(bone))
                return "the humanoid does not map exactly the required bones";
        }
        // The loop alone would still pass if the required set itself changed, so the total is
        // pinned as well: 15 bones and a root make 16.
        if (mapped != 15 || human->m_Human->m_Skeleton->m_Count != 16)
            return "the humanoid does not have fifteen bones under a root";
        const int32_t head = humanoid->GetHumanBoneNodeIndex(10);
        // The head's index counts in the avatar's own skeleton, not in the one under m_Human, so
        // the id is taken from there.
        if (std::string(humanoid->GetTOS().at(human->m_Skeleton->m_ID[head]).c_str()) != "Head")
            return "the humanoid's head node is not named Head";
        // Written as a negated range so that a NaN scale fails as well.
        if (!(human->m_Human->m_Scale > 0.9f && human->m_Human->m_Scale < 1.3f) || !HumanTrait::HasCollider(*humanoid, 10))
            return "the humanoid was not set up from its reference pose";
        return CheckClips();
    }
}

TEST(PlayerAvatarEndToEnd, TheSampleAvatarsAreLoadedAndCheckedByThePlayer)
{
    // This style runs the test binary afresh for the child, so the player starts in a process of
    // its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SamplePlayerCheck check;
    check.name = "e2e-avatars";
    check.frames = 4;
    check.steps = { { 2, &CheckAvatars } };
    check.atExit = [] {
        const std::string log = ReadTextFile(SamplePlayerLogPath("e2e-avatars"));
        if (log.find("Could not produce class") != std::string::npos)
            return std::string("the log reports a class the player could not produce");
        if (log.find("damaged constant") != std::string::npos)
            return std::string("the log reports a damaged avatar");
        return std::string();
    };
    check.passLine = "e2e: the sample avatars are loaded and checked in the player";
    EXPECT_EXIT(RunCheckedSamplePlayer(check), ::testing::ExitedWithCode(0), check.passLine);
}
