/*
 * Walks the loaded controller's constant at frame 2, from its layer down through the state machine
 * to the transition's condition and the Move state's blend tree, comparing each with the values
 * the sample is built from. The counts are tested before the elements they cover are read, so the
 * order of the checks matters. At exit the log is searched for two loading problems. The first
 * mismatch is returned as text, and an empty string means passed.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Tarvel/base/NameId.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

// The sample animator controller as the player's real start-up (KestoMain on the sample data)
// loads it with the first scene: read, checked and offered, with its clips linked.

namespace
{
    std::string CheckController()
    {
        AnimatorController* controller = FindLoadedObject<AnimatorController>("Sample Animator Controller");
        if (controller == nullptr)
            return "the sample animator controller was not loaded with the first scene";
        const tarvel::ControllerConstant* constant = controller->GetControllerConstant();
        if (constant == nullptr)
            return "the controller's constant was refused by its check";
        if (constant->m_LayerCount != 1 || constant->m_StateMachineCount != 1)
            return "the controller does not have one layer over one state machine";
        // The constant holds the layer's name as an id, so the controller has to turn it back into
        // text before the comparison.
        if (std::string(controller->StringFromID(constant->GetLayer(0).m_Binding).c_str()) != "Base")
            return "the layer is not named Base";
        const tarvel::StateMachineConstant& machine = constant->GetStateMachine(0);
        if (machine.m_StateConstantCount != 2 || machine.GetState(0).m_TransitionConstantCount != 1)
            return "the state machine does not have two states with one transition";
        // The condition names its parameter by id too; here the expected name is hashed instead,
        // with the same function.
        const tarvel::ConditionConstant& condition = machine.GetState(0).GetTransition(0).GetCondition(0);
        if (condition.m_ConditionMode != tarvel::kConditionModeGreater || condition.m_EventID != tarvel::ComputeNameId("Speed") ||
            condition.m_EventThreshold != 0.5f)
            return "the transition does not test Speed > 0.5";
        // Three nodes are the root and its two children. The root's type is tested before
        // m_Blend1dData is read, since || stops at the first true part; a root of another type
        // never gets that far.
        const tarvel::BlendTreeConstant* move = machine.GetState(1).GetBlendTree(0);
        if (move == nullptr || move->m_NodeCount != 3 || move->GetNode(0).m_BlendType != tarvel::kBlend1d ||
            move->GetNode(0).m_Blend1dData->m_ChildCount != 2)
            return "the Move state does not play a 1D tree of two clips";
        if (controller->GetAnimationClips().size() != 3 || controller->GetClipDependencies().size() != 3)
            return "the controller's three clip entries are not linked to the loaded clip";
        return "";
    }
}

TEST(PlayerAnimatorControllerEndToEnd, TheSampleControllerIsLoadedAndCheckedByThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SamplePlayerCheck check;
    check.name = "e2e-animator-controller";
    check.frames = 4;
    check.steps = { { 2, &CheckController } };
    // A message logged at any time in the run fails the test here, including one written after the
    // frame-2 step had already passed.
    check.atExit = [] {
        const std::string log = ReadTextFile(SamplePlayerLogPath("e2e-animator-controller"));
        if (log.find("Could not produce class") != std::string::npos)
            return std::string("the log reports a class the player could not produce");
        if (log.find("damaged constant") != std::string::npos)
            return std::string("the log reports a damaged controller");
        return std::string();
    };
    check.passLine = "e2e: the sample animator controller is loaded and checked in the player";
    // The same passLine goes to the player run and to the match on the child's error output, so
    // the two cannot drift apart. It is read as a regular expression, so special characters in it
    // would need escaping.
    EXPECT_EXIT(RunCheckedSamplePlayer(check), ::testing::ExitedWithCode(0), check.passLine);
}
