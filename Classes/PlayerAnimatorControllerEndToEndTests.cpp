#include "Classes/KestoAppController.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Tarvel/base/NameId.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The sample animator controller as the player's real start-up (KestoMain on the sample data)
// loads it with the first scene: read, checked and offered, with its clips linked.

namespace
{
    std::string s_Problem = "the check never ran";
    std::string s_LogPath;
    unsigned long long s_LastTick = 0;

    std::string CheckController()
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(AnimatorController::GetClassIDStatic(), &ids, false);
        AnimatorController* controller = nullptr;
        for (int32_t id : ids)
            if (Object* object = Object::FindByInstanceID(id))
                if (strcmp(object->GetName(), "Sample Animator Controller") == 0)
                    controller = dynamic_cast<AnimatorController*>(object);
        if (controller == nullptr)
            return "the sample animator controller was not loaded with the first scene";
        const tarvel::ControllerConstant* constant = controller->GetControllerConstant();
        if (constant == nullptr)
            return "the controller's constant was refused by its check";
        if (constant->m_LayerCount != 1 || constant->m_StateMachineCount != 1)
            return "the controller does not have one layer over one state machine";
        if (std::string(controller->StringFromID(constant->GetLayer(0).m_Binding).c_str()) != "Base")
            return "the layer is not named Base";
        const tarvel::StateMachineConstant& machine = constant->GetStateMachine(0);
        if (machine.m_StateConstantCount != 2 || machine.GetState(0).m_TransitionConstantCount != 1)
            return "the state machine does not have two states with one transition";
        const tarvel::ConditionConstant& condition = machine.GetState(0).GetTransition(0).GetCondition(0);
        if (condition.m_ConditionMode != tarvel::kConditionModeGreater || condition.m_EventID != tarvel::ComputeNameId("Speed") ||
            condition.m_EventThreshold != 0.5f)
            return "the transition does not test Speed > 0.5";
        const tarvel::BlendTreeConstant* move = machine.GetState(1).GetBlendTree(0);
        if (move == nullptr || move->m_NodeCount != 3 || move->GetNode(0).m_BlendType != tarvel::kBlend1d ||
            move->GetNode(0).m_Blend1dData->m_ChildCount != 2)
            return "the Move state does not play a 1D tree of two clips";
        if (controller->GetAnimationClips().size() != 3 || controller->GetClipDependencies().size() != 3)
            return "the controller's three clip entries are not linked to the loaded clip";
        return "";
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
            s_Problem = "the log reports a damaged controller";
        if (code == 0 && s_Problem.empty())
            fprintf(stderr, "e2e: the sample animator controller is loaded and checked in the player\n");
        else
            fprintf(stderr, "e2e failed (%d): %s\n", code, s_Problem.c_str());
        fflush(stderr);
        _exit(code == 0 && s_Problem.empty() ? 0 : 1);
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheController()
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 2)
                s_Problem = CheckController();
        });
        const char* build = getenv("KESTO_BUILD_DIR");
        std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        s_LogPath = ::testing::TempDir() + "e2e-animator-controller.log";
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

TEST(PlayerAnimatorControllerEndToEnd, TheSampleControllerIsLoadedAndCheckedByThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheController(), ::testing::ExitedWithCode(0),
        "e2e: the sample animator controller is loaded and checked in the player");
}
