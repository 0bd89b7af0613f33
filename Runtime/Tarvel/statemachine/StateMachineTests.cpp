/*
 * Tests the state machine's evaluation functions with small hand-made machines. The condition
 * tests call EvaluateCondition and EvaluateTransition directly on a chosen time interval. The
 * others build constant data, have Make create the runtime records from it, and then call Run step
 * by step, reading memory and output after each step. Transition state lives in the memory record,
 * so the order and the length of the Run calls are part of what each test states. The last test
 * leaves Machine out and creates and destroys the records itself, under allocators that fail.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"

using namespace tarvel;
using namespace tarvel::builder;

namespace
{
    // The entry count, 9, is written by hand in both calls of the Machine constructor, so a new
    // entry here means changing both. The numbers are default values that the condition tests rely
    // on: Count is 3 and Speed is 0.5 unless a test sets them.
    const Parameter kParameters[] = { { "Go", kBoolType, 0 }, { "Count", kIntType, 3 }, { "Speed", kFloatType, 0.5f },
        { "T0", kBoolType, 0 }, { "T1", kBoolType, 0 }, { "T2", kBoolType, 0 }, { "T3", kBoolType, 0 }, { "A0", kBoolType, 0 },
        { "A1", kBoolType, 0 } };

    // Parameters and their values, with the runtime records of one state machine.
    struct Machine
    {
        TestAllocator allocator;
        ValueArrayConstant* parameters = nullptr;
        ValueArray* values = nullptr;
        StateMachineConstant* constant = nullptr;
        StateMachineMemory* memory = nullptr;
        StateMachineWorkspace* workspace = nullptr;
        StateMachineOutput* output = nullptr;
        // One weight per motion set; two is the most a test here uses. Run hands the array over on
        // each call, so a test could change it between runs.
        float motionSetWeights[2] = { 1.0f, 0.0f };

        Machine()
        {
            parameters = MakeParameters(allocator, kParameters, 9);
            values = MakeDefaultValues(allocator, *parameters, kParameters, 9);
        }
        // The name must be one of kParameters, since Entry uses the index it finds without
        // checking it.
        void Set(const char* name, bool value) { values->SetBool(Entry(name).m_Index, value); }
        const ValueConstant& Entry(const char* name) { return parameters->m_ValueArray.Get()[FindValueIndex(parameters, ComputeNameId(name))]; }
        ConditionConstant* If(const char* name) { return MakeCondition(allocator, kConditionModeIf, name, 0, 0); }

        // The test must have filled in constant first. The function returns void because the fatal
        // ASSERT macros need that; a failing one leaves only Make, not the test that called it.
        void Make()
        {
            memory = CreateStateMachineMemory(*constant, allocator);
            workspace = CreateStateMachineWorkspace(*constant, 4, allocator);
            output = CreateStateMachineOutput(*constant, 4, allocator);
            ASSERT_TRUE(memory != nullptr && workspace != nullptr && output != nullptr);
            // The creation calls do not receive the parameters, so the workspace gets them here,
            // before the first Run. The prepare call returns null on success, which is why null is
            // the expected value.
            workspace->m_Values = parameters;
            ASSERT_EQ(nullptr, PrepareStateMachineConstant(*constant, parameters));
        }
        // Evaluates one step of delta seconds. Memory carries the state over to the next call,
        // while output is to be read before the next Run writes it again.
        void Run(float delta)
        {
            StateMachineInput input;
            input.m_DeltaTime = delta;
            input.m_Values = values;
            input.m_MotionSetWeights = motionSetWeights;
            EvaluateStateMachine(*constant, input, *output, *memory, *workspace);
        }
    };

    // Takes the earlier time first: conditions are judged over the interval from t0 to t. Tests of
    // plain parameter conditions pass 0 for both.
    TransitionInput TestInput(Machine& m, float t0, float t)
    {
        TransitionInput input;
        input.m_ValuesConstant = m.parameters;
        input.m_Values = m.values;
        input.m_StateTime = t;
        input.m_StatePreviousTime = t0;
        return input;
    }
}

TEST(StateMachine, ConditionsHoldByTheirModes)
{
    Machine m;
    m.Set("Go", true);
    struct Case { uint32_t mode; const char* parameter; float threshold; bool holds; };
    // Count is an int compared with a float threshold, so 3 > 2.5 holds. A name that is not among
    // the parameters gives false instead of an error, and so do the modes 0 and 8.
    const Case cases[] = {
        { kConditionModeIf, "Go", 0, true }, { kConditionModeIfNot, "Go", 0, false },
        { kConditionModeEquals, "Count", 3.0f, true }, { kConditionModeNotEqual, "Count", 3.0f, false },
        { kConditionModeGreater, "Speed", 0.25f, true }, { kConditionModeLess, "Speed", 0.25f, false },
        { kConditionModeGreater, "Count", 2.5f, true },
        { kConditionModeGreater, "Go", -1.0f, false }, // a bool is never greater
        { kConditionModeIf, "Absent", 0, false }, { 0, "Go", 0, false }, { 8, "Go", 0, false },
    };
    for (const Case& c : cases)
    {
        ConditionConstant* condition = MakeCondition(m.allocator, c.mode, c.parameter, c.threshold, 0);
        EXPECT_EQ(c.holds, EvaluateCondition(*condition, TestInput(m, 0, 0))) << "mode " << c.mode << " on " << c.parameter;
    }
    // With no conditions at all a transition must not fire; an empty list does not count as "all
    // hold".
    TransitionConstant* none = MakeTransition(m.allocator, 0, nullptr, 0, 0, 0, true);
    EXPECT_FALSE(EvaluateTransition(*none, TestInput(m, 0, 0)));
}

TEST(StateMachine, ExitTimesFireOncePerCycleOrOnceWhenAboveOne)
{
    Machine m;
    struct Case { float exit; float t0; float t; bool fires; };
    // An exit time up to 1 is looked for in every cycle: 0.75 fires in 0.7 .. 0.8 and again in 1.7
    // .. 1.8. The interval 0.95 .. 1.05 crosses a cycle's end, so it covers both 0.97 and 0.02 but
    // not 0.5. Above 1 the time is absolute: 2.5 fires in 2.4 .. 2.6 and not a cycle later. The
    // start of the interval is excluded, as 2.5 .. 2.7 shows, so that a time reached exactly by
    // one step does not fire again in the next.
    const Case cases[] = {
        { 0.75f, 0.7f, 0.8f, true }, { 0.75f, 1.7f, 1.8f, true }, { 0.75f, 0.8f, 0.9f, false },
        { 0.02f, 0.95f, 1.05f, true }, { 0.97f, 0.95f, 1.05f, true }, { 0.5f, 0.95f, 1.05f, false },
        { 2.5f, 2.4f, 2.6f, true }, { 2.5f, 3.4f, 3.6f, false }, { 2.5f, 2.5f, 2.7f, false },
    };
    for (const Case& c : cases)
    {
        ConditionConstant* condition = MakeCondition(m.allocator, kConditionModeExitTime, nullptr, 0, c.exit);
        EXPECT_EQ(c.fires, EvaluateCondition(*condition, TestInput(m, c.t0, c.t))) << c.exit << " over " << c.t0 << " .. " << c.t;
    }
}

TEST(StateMachine, OnlyHigherPriorityTransitionsInterruptANonAtomicOne)
{
    struct Case { bool atomic; uint32_t inProgress; std::vector<const char*> canInterrupt; std::vector<const char*> cannot; };
    // A lower index means a higher priority, and any-state transitions rank before the state's
    // own. With own transition 2 running, T0, T1 and both any-state ones may cut in but T3 may
    // not. With any-state transition 1 running, only A0 ranks higher. An atomic transition lets
    // nothing in.
    const Case cases[] = {
        { false, 2, { "T0", "T1", "A0", "A1" }, { "T3" } },
        { true, 2, {}, { "T0", "T1", "A0", "T3" } },
        { false, kAnyStateTransitionBase + 1, { "A0" }, { "A1", "T0", "T3" } },
    };
    for (const Case& c : cases)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            const std::vector<const char*>& names = pass == 0 ? c.canInterrupt : c.cannot;
            for (const char* name : names)
            {
                // A fresh machine for each name, so that an interruption from one case cannot
                // carry over into the next.
                Machine m;
                TransitionConstant* own[4];
                const char* ownNames[4] = { "T0", "T1", "T2", "T3" };
                for (int i = 0; i < 4; ++i)
                {
                    ConditionConstant* condition = m.If(ownNames[i]);
                    own[i] = MakeTransition(m.allocator, 1, &condition, 1, 0.5f, 0, c.atomic);
                }
                TransitionConstant* any[2];
                const char* anyNames[2] = { "A0", "A1" };
                for (int i = 0; i < 2; ++i)
                {
                    ConditionConstant* condition = m.If(anyNames[i]);
                    any[i] = MakeTransition(m.allocator, 1, &condition, 1, 0.5f, 0, c.atomic);
                }
                BlendTreeConstant* tree = MakeLeafTree(m.allocator, 1, 1.0f);
                StateConstant* states[2] = { MakeState(m.allocator, "A", own, 4, &tree, nullptr, 1, 1),
                    MakeState(m.allocator, "B", nullptr, 0, &tree, nullptr, 1, 1) };
                m.constant = MakeStateMachine(m.allocator, states, 2, any, 2, 0, 1);
                m.Make();
                // Puts the memory in the middle of a transition from A to B by hand, since firing
                // it through a condition would leave that parameter set and blur which transition
                // did the interrupting.
                m.memory->m_InTransition = true;
                m.memory->m_NextStateIndex = 1;
                m.memory->m_TransitionId = c.inProgress;
                m.memory->m_TransitionDuration = 0.5f;
                m.Set(name, true);
                // The step is far shorter than the fade of 0.5, so the running transition cannot
                // end before the interruption is checked.
                m.Run(0.01f);
                const bool interrupted = m.memory->m_InInterruptedTransition;
                EXPECT_EQ(pass == 0, interrupted) << name << " with " << c.inProgress << (c.atomic ? " atomic" : "");
            }
        }
    }
}

TEST(StateMachine, ACrossFadeRunsFromFiringToItsEnd)
{
    Machine m;
    ConditionConstant* go = m.If("Go");
    // The fade lasts 0.5 of the source state's length, and B starts at normalized time 0.25.
    TransitionConstant* toB = MakeTransition(m.allocator, 1, &go, 1, 0.5f, 0.25f, true);
    BlendTreeConstant* a = MakeLeafTree(m.allocator, 1, 2.0f);
    BlendTreeConstant* b = MakeLeafTree(m.allocator, 2, 4.0f);
    StateConstant* states[2] = { MakeState(m.allocator, "A", &toB, 1, &a, nullptr, 1, 1), MakeState(m.allocator, "B", nullptr, 0, &b, nullptr, 1, 1) };
    m.constant = MakeStateMachine(m.allocator, states, 2, nullptr, 0, 0, 1);
    m.Make();
    // Clip a is 2 seconds long, so half a second moves state A by 0.25.
    m.Run(0.5f);
    EXPECT_FLOAT_EQ(0.25f, m.output->m_Current->m_NormalizedTime);
    EXPECT_FALSE(m.memory->m_InTransition);
    m.Set("Go", true);
    m.Run(0.5f);
    // Fired in this run: not advanced yet; the destination starts at the offset.
    EXPECT_TRUE(m.memory->m_InTransition);
    EXPECT_EQ(0.0f, m.output->m_BlendFactor);
    // In the firing run B is already moved by the delta over its own 4 seconds, 0.25 + 0.125 =
    // 0.375, although the blend factor is still 0.
    EXPECT_FLOAT_EQ(0.25f + 0.5f / 4.0f, m.output->m_Next->m_NormalizedTime);
    // From here on the fade has to continue without its condition.
    m.Set("Go", false);
    m.Run(0.5f); // 0.5 / (0.5 x 2)
    EXPECT_FLOAT_EQ(0.5f, m.output->m_BlendFactor);
    // The factor reaches 1, so B becomes the current state within this same run and the next-state
    // output is left without clips.
    m.Run(0.5f);
    EXPECT_FALSE(m.memory->m_InTransition);
    EXPECT_EQ(1u, m.memory->m_CurrentStateIndex);
    EXPECT_EQ(0.0f, m.output->m_BlendFactor);
    ASSERT_EQ(1u, m.output->m_Current->m_MotionSets[0].m_Count);
    EXPECT_EQ(0u, m.output->m_Next->m_MotionSets[0].m_Count);
    // B's time goes on through the swap: three runs of 0.125 on top of the offset give 0.625.
    EXPECT_FLOAT_EQ(0.25f + 3 * 0.5f / 4.0f, m.output->m_Current->m_NormalizedTime);
}

TEST(StateMachine, AStateWithoutMotionMovesByTheRawDeltaAndAZeroLengthFadeEndsNextRun)
{
    Machine m;
    ConditionConstant* go = m.If("Go");
    TransitionConstant* toB = MakeTransition(m.allocator, 1, &go, 1, 0.0f, 0, true);
    // A null tree means that the state has no motion. Its duration is then 0, so there is no
    // length to divide the delta by.
    BlendTreeConstant* none = nullptr;
    StateConstant* states[2] = { MakeState(m.allocator, "A", &toB, 1, &none, nullptr, 1, 0.0f),
        MakeState(m.allocator, "B", nullptr, 0, &none, nullptr, 1, 1) };
    m.constant = MakeStateMachine(m.allocator, states, 2, nullptr, 0, 0, 1);
    m.Make();
    m.Run(0.3f);
    EXPECT_FLOAT_EQ(0.3f, m.output->m_Current->m_NormalizedTime);
    EXPECT_EQ(0.0f, m.output->m_Current->m_Duration);
    m.Set("Go", true);
    // Even with a length of 0 the firing run only begins the transition, with factor 0; the switch
    // to B comes with the run after it.
    m.Run(0.1f);
    EXPECT_TRUE(m.memory->m_InTransition);
    EXPECT_EQ(0.0f, m.output->m_BlendFactor);
    m.Set("Go", false);
    m.Run(0.1f);
    EXPECT_FALSE(m.memory->m_InTransition);
    EXPECT_EQ(1u, m.memory->m_CurrentStateIndex);
}

TEST(StateMachine, AMotionSetMissingInTheNextStateFadesOut)
{
    Machine m;
    ConditionConstant* go = m.If("Go");
    TransitionConstant* toB = MakeTransition(m.allocator, 1, &go, 1, 1.0f, 0, true);
    BlendTreeConstant* a[2] = { MakeLeafTree(m.allocator, 1, 1.0f), MakeLeafTree(m.allocator, 3, 1.0f) };
    // B has no tree for the second motion set, while A has one for both.
    BlendTreeConstant* b[2] = { MakeLeafTree(m.allocator, 2, 1.0f), nullptr };
    const uint32_t slots[2] = { 0, 0 };
    StateConstant* states[2] = { MakeState(m.allocator, "A", &toB, 1, a, slots, 2, 1), MakeState(m.allocator, "B", nullptr, 0, b, slots, 2, 1) };
    m.constant = MakeStateMachine(m.allocator, states, 2, nullptr, 0, 0, 2);
    m.Make();
    m.Set("Go", true);
    m.Run(0.1f);
    m.Set("Go", false);
    // A's clips last 1 second and the fade covers a full length, so this step gives 0.25 / 1.
    m.Run(0.25f);
    const float* autoWeights = m.memory->m_MotionSetAutoWeightArray.Get();
    EXPECT_FLOAT_EQ(0.25f, m.output->m_BlendFactor);
    // Both states fill the first set, which keeps its full weight. The second loses weight as the
    // fade advances, 1 - 0.25 = 0.75, even though the weight passed in for that set is 0.
    EXPECT_FLOAT_EQ(1.0f, autoWeights[0]);
    EXPECT_FLOAT_EQ(0.75f, autoWeights[1]);
}

TEST(StateMachine, CreationThatFailsReleasesWhatItMade)
{
    // The constant data has its own allocator, so the live blocks counted below are only those of
    // the runtime records.
    TestAllocator constants;
    const Parameter speed = { "Speed", kFloatType, 0 };
    ValueArrayConstant* parameters = MakeParameters(constants, &speed, 1);
    (void)parameters;
    const float thresholds[2] = { 0, 1 };
    const uint32_t clips[2] = { 1, 2 };
    const float durations[2] = { 1, 1 };
    BlendTreeConstant* tree = Make1dTree(constants, "Speed", thresholds, clips, durations, 2);
    StateConstant* states[3] = { MakeState(constants, "A", nullptr, 0, &tree, nullptr, 1, 1), MakeState(constants, "B", nullptr, 0, &tree, nullptr, 1, 1),
        MakeState(constants, "C", nullptr, 0, &tree, nullptr, 1, 1) };
    StateMachineConstant* machine = MakeStateMachine(constants, states, 3, nullptr, 0, 0, 1);
    // Moves the point of failure one further on each pass, so that the creation calls are broken
    // off at different depths.
    for (int failAt = 1; failAt <= 40; ++failAt)
    {
        TestAllocator failing(failAt);
        StateMachineMemory* memory = CreateStateMachineMemory(*machine, failing);
        StateMachineWorkspace* workspace = CreateStateMachineWorkspace(*machine, 4, failing);
        StateMachineOutput* output = CreateStateMachineOutput(*machine, 4, failing);
        // Each destroy call gets whatever its create call returned, unchecked, so it has to accept
        // the result of a creation that failed.
        DestroyStateMachineMemory(memory, failing);
        DestroyStateMachineWorkspace(workspace, failing);
        DestroyStateMachineOutput(output, failing);
        EXPECT_EQ(0u, failing.GetLiveBlocks()) << failAt;
    }
}
