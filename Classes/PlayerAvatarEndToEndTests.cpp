#include "Classes/KestoAppController.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The sample avatars as the player's real start-up (KestoMain on the sample data) loads them
// with the first scene: read, checked and offered, the humanoid with its fifteen bones mapped;
// and the two sample clips with their muscle clips checked.

namespace
{
    std::string s_Problem = "the check never ran";
    std::string s_LogPath;
    unsigned long long s_LastTick = 0;

    template<class T>
    T* FindNamed(const char* name)
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(T::GetClassIDStatic(), &ids, false);
        for (int32_t id : ids)
            if (Object* object = Object::FindByInstanceID(id))
                if (strcmp(object->GetName(), name) == 0)
                    return dynamic_cast<T*>(object);
        return nullptr;
    }
    Avatar* FindAvatar(const char* name) { return FindNamed<Avatar>(name); }

    std::string CheckClips()
    {
        AnimationClip* generic = FindNamed<AnimationClip>("Sample Generic Motion");
        AnimationClip* human = FindNamed<AnimationClip>("Sample Human Swing");
        if (generic == nullptr || human == nullptr)
            return "the sample muscle clips were not loaded with the first scene";
        const tarvel::ClipMuscleConstant* motion = generic->GetRuntimeAsset();
        const tarvel::ClipMuscleConstant* swing = human->GetRuntimeAsset();
        if (motion == nullptr || swing == nullptr)
            return "a sample clip's muscle clip was refused by its check";
        if (!human->IsHumanClip() || !swing->m_LoopBlend || swing->m_IndexArray[tarvel::kClipMuscleSlot + 36] != 1)
            return "the human clip does not swing the left arm on a loop";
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
            if ((node >= 0) != HumanTrait::RequiredBone(bone))
                return "the humanoid does not map exactly the required bones";
        }
        if (mapped != 15 || human->m_Human->m_Skeleton->m_Count != 16)
            return "the humanoid does not have fifteen bones under a root";
        const int32_t head = humanoid->GetHumanBoneNodeIndex(10);
        if (std::string(humanoid->GetTOS().at(human->m_Skeleton->m_ID[head]).c_str()) != "Head")
            return "the humanoid's head node is not named Head";
        if (!(human->m_Human->m_Scale > 0.9f && human->m_Human->m_Scale < 1.3f) || !HumanTrait::HasCollider(*humanoid, 10))
            return "the humanoid was not set up from its reference pose";
        return CheckClips();
    }

    int CountInLog(const std::string& text)
    {
        std::ifstream in(s_LogPath);
        std::stringstream all;
        all << in.rdbuf();
        const std::string log = all.str();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        if (code == 0 && s_Problem.empty() && CountInLog("Could not produce class") != 0)
            s_Problem = "the log reports a class the player could not produce";
        if (code == 0 && s_Problem.empty() && CountInLog("damaged constant") != 0)
            s_Problem = "the log reports a damaged avatar";
        if (code == 0 && s_Problem.empty())
            fprintf(stderr, "e2e: the sample avatars are loaded and checked in the player\n");
        else
            fprintf(stderr, "e2e failed (%d): %s\n", code, s_Problem.c_str());
        fflush(stderr);
        _exit(code == 0 && s_Problem.empty() ? 0 : 1);
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheAvatars()
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 2)
                s_Problem = CheckAvatars();
        });
        const char* build = getenv("KESTO_BUILD_DIR");
        std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        s_LogPath = ::testing::TempDir() + "e2e-avatars-" + std::to_string(getpid()) + ".log";
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", s_LogPath,
            "-quitafterframes", "4" };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        _exit(7);
    }
}

TEST(PlayerAvatarEndToEnd, TheSampleAvatarsAreLoadedAndCheckedByThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheAvatars(), ::testing::ExitedWithCode(0),
        "e2e: the sample avatars are loaded and checked in the player");
}
