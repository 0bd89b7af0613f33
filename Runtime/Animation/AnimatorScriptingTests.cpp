/*
 * Checks the Animator calls that scripts use: parameters, layers, IK, target matching, recording
 * and playback. A fixture builds animators that are either bound to an avatar and a two-layer
 * controller or left without both. Many tests write straight into the bound memory or constants
 * and then read the effect through the public calls, so they depend on which field feeds which
 * getter. Log output is caught by a scoped hook, which has to exist before the call under test
 * because creating it empties the shared list.
 */
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimatorTestSupport.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/human/HumanIK.h"

using namespace AnimationTests;

namespace
{
    // Log entries with their kind.
    class LogEntries
    {
    public:
        // The hook in place is read in the initialiser, before the body replaces it, so that the
        // destructor can put it back. Clearing here means that a test sees only what is logged
        // after this point, even though the list outlives each instance.
        LogEntries() : m_Previous(GetLogEntryHook())
        {
            Entries().clear();
            SetLogEntryHook(&LogEntries::Hook, false);
        }
        // Restoring in the destructor also covers the early ways out: a failed ASSERT returns from
        // the test and a continue leaves the loop body, and both still put the previous hook back.
        ~LogEntries() { SetLogEntryHook(m_Previous, false); }

        struct Entry
        {
            std::string text;
            LogType type;
        };
        const std::vector<Entry>& entries() const { return Entries(); }
        void clear() { Entries().clear(); }

    private:
        // The hook is a plain function pointer without an object, so the entries have to live in
        // static storage. All instances therefore share one list, and creating a second one while
        // the first is in use would empty what the first has collected.
        static std::vector<Entry>& Entries()
        {
            static std::vector<Entry> entries;
            return entries;
        }
        // A null message becomes an empty text, because building a std::string from a null pointer
        // is undefined.
        static void Hook(const char* message, const char*, LogType type) { Entries().push_back({ message ? message : "", type }); }
        LogEntryHook m_Previous;
    };

    // Compares rotations, not components: q and -q turn the same way, hence the absolute value of
    // the dot product. Both inputs must have unit length, since (0, 0, 2, 0) against (0, 0, 1, 0)
    // gives 2 and fails. The dot product is the cosine of half the angle between them, so the
    // default tolerance lets through about 0.028 radians, or 1.6 degrees.
    bool Near(const Quaternionf& a, const Quaternionf& b, float tolerance = 1e-4f)
    {
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        return std::fabs(std::fabs(d) - 1.0f) < tolerance;
    }

    class AnimatorOperations : public AnimatorFixture
    {
    protected:
        // The runtime's two-layer controller ("Base": Idle and Move, "Upper": Aim) over
        // clipCount clips.
        AnimatorController& TwoLayerController(int clipCount = 4)
        {
            // The order of this list matters: the clip state test compares reported instance IDs
            // with positions in it, so Clip0 has to stay first. clipCount may be lower than the
            // number of slots the controller uses, which that test does on purpose.
            std::vector<AnimationClip*> clips;
            for (int i = 0; i < clipCount; ++i)
            {
                std::string name = "Clip" + std::to_string(i);
                clips.push_back(&MovingClip(name.c_str(), "", 0, 0, 1, 1));
            }
            tarvel::TestAllocator built;
            AnimatorController& controller = NewController("TwoLayer", tarvel::MakeTwoLayerController(built), clips);
            controller.GetTOS()[tarvel::ComputeNameId("Base")] = "Base";
            controller.GetTOS()[tarvel::ComputeNameId("Upper")] = "Upper";
            return controller;
        }

        // An animator on a new object; renamed names a node moved out of the avatar's reach.
        Animator& AnimatorOn(Avatar* avatar, AnimatorController* controller, const char* renamed = nullptr)
        {
            // Without an avatar the object gets only a Transform and an Animator, and the
            // controller argument is ignored. The tests use the result as their unbound animator.
            // The nullptr closes the variable list of component names.
            if (avatar == nullptr)
            {
                Kesto::GameObject& go = MakeGameObject();
                AddComponentsByName(go, "Transform", "Animator", nullptr);
                return AnimatorOf(go);
            }
            Kesto::GameObject& go = AnimatedObject("Animated", *avatar, controller, renamed == nullptr);
            if (renamed == nullptr)
                return AnimatorOf(go);
            // The node is renamed before the Animator is added and given its avatar and
            // controller, so the name is already missing when the avatar is matched to the
            // hierarchy. That is also why AnimatedObject is told above to leave the Animator out
            // in this case.
            Bone(go, renamed).GetGameObject().SetName("Elsewhere");
            AddComponentsByName(go, "Animator", nullptr);
            Animator& animator = AnimatorOf(go);
            animator.SetAvatar(avatar);
            animator.SetRuntimeAnimatorController(controller);
            return animator;
        }

        Animator& BoundGeneric()
        {
            Animator& animator = AnimatorOn(&Chain(), &TwoLayerController());
            // EXPECT rather than ASSERT, since a googletest ASSERT can only be used in a function
            // returning void. The check matters because callers dereference the bound memory right
            // away.
            EXPECT_TRUE(animator.IsPrepared());
            return animator;
        }

        Animator& BoundHuman(const char* renamed = nullptr)
        {
            Animator& animator = AnimatorOn(&Humanoid(), &TwoLayerController(), renamed);
            EXPECT_TRUE(animator.IsPrepared());
            return animator;
        }

        // Returns the live memory of layer 0, not a copy: what a test writes here is what the next
        // state or transition query reads.
        static tarvel::StateMachineMemory& BaseLayer(Animator& animator) { return *animator.GetBoundControllerMemory()->m_StateMachineMemory[0]; }
        static int Hash(const char* name) { return Animator::StringToHash(name); }
    };
}

TEST_F(AnimatorOperations, MessagesHaveTheirTextsKindsAndGates)
{
    Animator& animator = BoundGeneric();
    Animator& unbound = AnimatorOn(nullptr, nullptr);
    // One row is one call with the single log entry it must produce. The lambdas capture nothing,
    // which is what lets them convert to plain function pointers, so each gets both animators as
    // arguments. A null text means that nothing may be logged, and the type is then not compared.
    struct Case
    {
        const char* what;
        bool logWarnings;
        void (*call)(Animator& bound, Animator& unbound);
        const char* text;
        LogType type;
    } cases[] = {
        { "type", true, [](Animator& a, Animator&) { a.ReportParameterResult(kParameterAccessTypeMismatch, "Speed"); },
          "Parameter type 'Speed' does not match.", kLogTypeWarning },
        { "missing", true, [](Animator& a, Animator&) { a.ReportParameterResult(kParameterAccessDoesNotExist, "Speed"); },
          "Parameter 'Speed' does not exist.", kLogTypeWarning },
        { "uninitialised", true, [](Animator& a, Animator&) { a.ReportParameterResult(kParameterAccessNotInitialized, "Speed"); },
          "Animator has not been initialized.", kLogTypeWarning },
        { "curve", true, [](Animator& a, Animator&) { a.ReportParameterResult(kParameterAccessControlledByCurve, "Speed"); },
          "Parameter 'Speed' is controlled by a curve.", kLogTypeWarning },
        { "playback", true, [](Animator& a, Animator&) { a.ReportParameterResult(kParameterAccessInPlayback, "Speed"); }, nullptr, kLogTypeLog },
        { "hash", true, [](Animator& a, Animator&) { a.ReportParameterResultForID(kParameterAccessDoesNotExist, -123); },
          "Parameter 'Hash -123' does not exist.", kLogTypeWarning },
        { "format in a name", true, [](Animator& a, Animator&) { a.ReportParameterResult(kParameterAccessDoesNotExist, "%s%d%n"); },
          "Parameter '%s%d%n' does not exist.", kLogTypeWarning },
        { "gated", false, [](Animator& a, Animator&) { a.ReportParameterResult(kParameterAccessDoesNotExist, "Speed"); }, nullptr, kLogTypeLog },
        { "goal", false, [](Animator& a, Animator&) { a.GetIKPosition(4); }, "Invalid Goal Index", kLogTypeError },
        { "goal below", true, [](Animator&, Animator& u) { u.SetIKRotation(-1, Quaternionf::identity()); }, "Invalid Goal Index", kLogTypeError },
        { "target", false, [](Animator& a, Animator&) { a.SetTarget(6, 0.5f); }, "Invalid Target Index", kLogTypeError },
        { "match target", true,
          [](Animator& a, Animator&) { a.MatchTarget(Vector3f(), Quaternionf::identity(), -1, MatchTargetWeightMask(), 0, 1); },
          "Invalid Target Index", kLogTypeError },
        { "layer", false, [](Animator& a, Animator&) { a.GetLayerWeight(2); }, "Invalid Layer Index", kLogTypeError },
        { "unbound layer", true, [](Animator&, Animator& u) { u.GetLayerWeight(2); }, nullptr, kLogTypeLog },
        { "start playback", true,
          [](Animator& a, Animator&) { a.StartRecording(0); a.StartPlayback(); a.StopRecording(); },
          "Can't call StartPlayback while in record mode. You must call StopRecording.", kLogTypeWarning },
        { "start recording", true,
          [](Animator& a, Animator&) { a.StartPlayback(); a.StartRecording(0); a.StopPlayback(); },
          "Can't call StartRecording while in playback mode. You must call StopPlayback.", kLogTypeWarning },
        { "get playback time", true, [](Animator& a, Animator&) { EXPECT_EQ(a.GetPlaybackTime(), -1.0f); },
          "Can't call GetPlaybackTime while not in playback mode. You must call StartPlayback before.", kLogTypeWarning },
        { "set playback time", true, [](Animator& a, Animator&) { a.SetPlaybackTime(1.0f); },
          "Can't call SetPlaybackTime while not in playback mode. You must call StartPlayback before.", kLogTypeWarning },
        { "no frame", true, [](Animator& a, Animator&) { a.StartPlayback(); a.SetPlaybackTime(1.0f); a.StopPlayback(); },
          "Can't playback from recorder, no recorded data found", kLogTypeWarning },
        { "gated mode", false, [](Animator& a, Animator&) { a.SetPlaybackTime(1.0f); }, nullptr, kLogTypeLog },
        { "frame count", false, [](Animator& a, Animator&) { a.StartRecording(10001); a.StopRecording(); },
          "Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.", kLogTypeWarning },
        { "never set up", false, [](Animator& a, Animator&) { AnimatorRecorder fresh(kMemAnimation); fresh.RecordFrame(0.1f, *a.GetAvatarMemory()); },
          "Could not record Animator. Frame allocation has failed.", kLogTypeWarning },
    };
    // All rows run on the same two animators, so a row that enters a recorder mode also leaves it.
    // "no frame" relies on no earlier row having recorded one. Rows with logWarnings off show what
    // the switch covers: the missing parameter and the playback time warning disappear, while the
    // invalid index errors and the two recorder messages still come through.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        animator.SetLogWarnings(c.logWarnings);
        unbound.SetLogWarnings(c.logWarnings);
        LogEntries log;
        c.call(animator, unbound);
        if (c.text == nullptr)
        {
            EXPECT_TRUE(log.entries().empty());
            continue;
        }
        // ASSERT, because the next lines index the first entry and an empty list would be read out
        // of bounds.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].text, c.text);
        EXPECT_EQ(log.entries()[0].type, c.type);
    }
}

TEST_F(AnimatorOperations, DampedFloatsAndCurveControlledParameters)
{
    Animator& animator = BoundGeneric();
    const int speed = Hash("Speed");
    // A damping time of 0 or below jumps to the target. The damped rows fit start + (target -
    // start) * |deltaTime| / (dampTime + |deltaTime|): from 2 to 4 with 3 and 1 that is 2 + 2 * 1
    // / 4 = 2.5, and a delta of -1 gives the same 0.5 as a delta of 1. The last row leaves Speed
    // at 2.5, which the end of the test depends on.
    struct Case
    {
        float start;
        float target;
        float dampTime;
        float deltaTime;
        float expected;
    } cases[] = { { 0, 1, 0, 0.5f, 1 }, { 0, 1, -1, 0.5f, 1 }, { 0, 1, 1, 1, 0.5f }, { 0, 1, 1, -1, 0.5f }, { 2, 4, 3, 1, 2.5f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dampTime);
        ASSERT_EQ(animator.SetFloat(speed, c.start), kParameterAccessOK);
        EXPECT_EQ(animator.SetFloatDamp(speed, c.target, c.dampTime, c.deltaTime), kParameterAccessOK);
        float value = -1;
        animator.GetFloat(speed, value);
        EXPECT_NEAR(value, c.expected, 1e-6f);
    }
    // Neither call can read a float, so both damp from 0; the results come from the setter, which
    // tells a missing name from a parameter of another type.
    EXPECT_EQ(animator.SetFloatDamp(Hash("Missing"), 1, 1, 1), kParameterAccessDoesNotExist);
    EXPECT_EQ(animator.SetFloatDamp(Hash("Grounded"), 1, 1, 1), kParameterAccessTypeMismatch);

    EXPECT_EQ(animator.IsParameterControlledByCurve(speed), kParameterAccessOK);
    EXPECT_EQ(animator.IsParameterControlledByCurve(Hash("Missing")), kParameterAccessDoesNotExist);
    EXPECT_EQ(AnimatorOn(nullptr, nullptr).IsParameterControlledByCurve(speed), kParameterAccessNotInitialized);
    // A curve writes Speed: setters refuse it, it can still be read, no type check is made.
    tarvel::ControllerMemory& memory = *animator.GetBoundControllerMemory();
    ASSERT_GT(memory.m_AdditionalCount, 0u);
    // Flag 0 belongs to Speed because the lookup indexes the flags by the parameter's position
    // among the controller's values. If Speed stopped being the first value, the expectation below
    // would fail. The assertion before it keeps the write inside the array.
    memory.m_IsAdditionalArray[0] = true;
    EXPECT_EQ(animator.IsParameterControlledByCurve(speed), kParameterAccessControlledByCurve);
    EXPECT_EQ(animator.SetFloatDamp(speed, 9, 1, 1), kParameterAccessControlledByCurve);
    float value = -1;
    EXPECT_EQ(animator.GetFloat(speed, value), kParameterAccessOK);
    // The refused call had worked out 5.75, halfway from 2.5 to 9, but the setter did not store
    // it, so the value from the last row of the table is still there.
    EXPECT_EQ(value, 2.5f);
}

TEST_F(AnimatorOperations, LayersStatesAndTransitions)
{
    Animator& unbound = AnimatorOn(nullptr, nullptr);
    {
        LogEntries log;
        // An unbound animator answers layer queries with defaults and logs nothing: full weight
        // for layer 0, none for the others, empty names and no state.
        EXPECT_EQ(unbound.GetLayerWeight(0), 1.0f);
        EXPECT_EQ(unbound.GetLayerWeight(1), 0.0f);
        EXPECT_EQ(unbound.GetLayerName(0), "");
        AnimatorStateInfo info = {};
        EXPECT_FALSE(unbound.GetAnimatorStateInfo(0, true, info));
        EXPECT_FALSE(unbound.IsInTransition(0));
        EXPECT_TRUE(log.entries().empty());
    }

    Animator& animator = BoundGeneric();
    EXPECT_EQ(animator.GetLayerName(0), "Base");
    EXPECT_EQ(animator.GetLayerName(1), "Upper");
    EXPECT_EQ(animator.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.5f);
    // Weights are kept as given, without clamping to 1. The 0.5 read before this is the weight
    // that the controller starts the upper layer with.
    animator.SetLayerWeight(1, 2.5f);
    EXPECT_EQ(animator.GetLayerWeight(1), 2.5f);
    {
        LogEntries log;
        // The controller has layers 0 and 1, so -1 and 2 are the nearest indices outside on either
        // side. Each of the three calls logs once, the setter included, and the getters still
        // return neutral values.
        EXPECT_EQ(animator.GetLayerWeight(-1), 0.0f);
        animator.SetLayerWeight(2, 0.25f);
        EXPECT_EQ(animator.GetLayerName(2), "");
        EXPECT_EQ(log.entries().size(), 3u);
    }

    const tarvel::StateMachineConstant& base = animator.GetControllerConstant()->GetStateMachine(0);
    tarvel::StateMachineMemory& memory = BaseLayer(animator);
    // No evaluation runs here; the state's memory is filled by hand to show where the answers come
    // from. The normalised time is m_PreviousTime, reported as 1.25 with its whole loop kept, and
    // the length is m_Duration. Name, tag and loop come from the controller constant.
    memory.GetStateMemory(0).m_PreviousTime = 1.25f;
    memory.GetStateMemory(0).m_Duration = 2.0f;
    AnimatorStateInfo current = {};
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, current));
    EXPECT_EQ(current.nameHash, int32_t(base.GetState(0).m_ID));
    EXPECT_EQ(current.tagHash, int32_t(base.GetState(0).m_TagID));
    EXPECT_EQ(current.normalizedTime, 1.25f);
    EXPECT_EQ(current.length, 2.0f);
    EXPECT_EQ(current.loop, base.GetState(0).m_Loop ? 1 : 0);
    AnimatorStateInfo next = {};
    // Outside a transition there is no next state, so the state and transition queries return
    // false and the infos stay zero. The clip query differs: it returns true with an empty list,
    // so its result alone does not tell whether a transition is running.
    EXPECT_FALSE(animator.GetAnimatorStateInfo(0, false, next));
    EXPECT_EQ(next.nameHash, 0);
    AnimatorTransitionInfo transition = {};
    EXPECT_FALSE(animator.GetAnimatorTransitionInfo(0, transition));
    EXPECT_EQ(transition.nameHash, 0);
    dynamic_array<AnimationInfo> clips;
    EXPECT_TRUE(animator.GetAnimationClipState(0, false, clips));
    EXPECT_TRUE(clips.empty());

    // Into the transition Idle -> Move.
    memory.m_InTransition = true;
    // The current state remains 0 during the transition while state 1 is the next one.
    // m_TransitionId is the index of the transition within the current state, which is why the
    // expected hashes are read from transition 0 of state 0.
    memory.m_NextStateIndex = 1;
    memory.m_TransitionId = 0;
    memory.m_TransitionTime = 0.4f;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, false, next));
    EXPECT_EQ(next.nameHash, int32_t(base.GetState(1).m_ID));
    ASSERT_TRUE(animator.GetAnimatorTransitionInfo(0, transition));
    const tarvel::TransitionConstant& toMove = base.GetState(0).GetTransition(0);
    EXPECT_EQ(transition.nameHash, int32_t(toMove.m_ID));
    EXPECT_EQ(transition.userNameHash, int32_t(toMove.m_UserID));
    EXPECT_EQ(transition.normalizedTime, 0.4f);
    EXPECT_TRUE(animator.IsInTransition(0));
    // The transition fields were written in layer 0's memory only, so the other layer must not
    // report one.
    EXPECT_FALSE(animator.IsInTransition(1));
}

TEST_F(AnimatorOperations, IKGoalsLookAtAndBody)
{
    Animator& unbound = AnimatorOn(nullptr, nullptr);
    {
        LogEntries log;
        // Before binding, valid goals and the body read as zero or identity, the human scale reads
        // as 1, and setters do nothing, all without a log entry.
        EXPECT_EQ(unbound.GetIKPosition(0), Vector3f(0, 0, 0));
        EXPECT_TRUE(Near(unbound.GetIKRotation(1), Quaternionf::identity()));
        EXPECT_EQ(unbound.GetIKPositionWeight(2), 0.0f);
        EXPECT_EQ(unbound.GetBodyPosition(), Vector3f(0, 0, 0));
        EXPECT_TRUE(Near(unbound.GetBodyRotation(), Quaternionf::identity()));
        EXPECT_EQ(unbound.GetHumanScale(), 1.0f);
        EXPECT_EQ(unbound.GetFeetPivotActive(), 0.0f);
        unbound.SetIKPosition(0, Vector3f(1, 2, 3));
        unbound.SetLookAtWeight(1, 1, 1, 1, 1);
        EXPECT_TRUE(log.entries().empty());
    }
    {
        LogEntries log;
        // Goals run from 0 to 3, and the index is checked even when nothing is bound: 4 logs an
        // error here. Layer indices behave differently, as an unbound animator accepts those
        // silently.
        EXPECT_TRUE(Near(unbound.GetIKRotation(4), Quaternionf::identity()));
        EXPECT_EQ(log.entries().size(), 1u);
    }

    Animator& animator = BoundHuman();
    tarvel::HumanPose& pose = animator.GetAvatarOutput()->m_Pose;
    for (int goal = 0; goal < 4; ++goal)
    {
        SCOPED_TRACE(goal);
        // Deliberately not of unit length, to show that SetIKRotation normalises. For goal 0 the
        // squares add up to 0.95, the length is about 0.975, and x = 0.1 has to come back as about
        // 0.103.
        Quaternionf q(0.1f * float(goal + 1), 0.2f, -0.3f, 0.9f);
        animator.SetIKRotation(goal, q);
        float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        Quaternionf back = animator.GetIKRotation(goal);
        EXPECT_NEAR(back.x, q.x / length, 1e-5f);
        EXPECT_NEAR(back.w, q.w / length, 1e-5f);
        // Stored in the goal's own axes.
        tarvel::float4 axis;
        tarvel::HumanGoalRotationOffset(axis, goal);
        // Multiplying the stored rotation by the goal's offset on the right has to give back the
        // normalised input. The setter therefore takes the offset out and the getter applies it
        // again; changing only one of them would turn each goal by its offset.
        tarvel::float4 stored = tarvel::QuatMul(pose.m_GoalArray[goal].m_X.q, axis);
        EXPECT_NEAR(stored.x, q.x / length, 1e-5f);

        animator.SetIKPosition(goal, Vector3f(1, 2, float(goal)));
        EXPECT_EQ(animator.GetIKPosition(goal), Vector3f(1, 2, float(goal)));
        EXPECT_EQ(pose.m_GoalArray[goal].m_X.t.w, 0.0f);
        // Both weights lie outside 0 to 1 on purpose: they are stored and returned without
        // clamping.
        animator.SetIKPositionWeight(goal, 1.5f);
        animator.SetIKRotationWeight(goal, -0.5f);
        EXPECT_EQ(animator.GetIKPositionWeight(goal), 1.5f);
        EXPECT_EQ(animator.GetIKRotationWeight(goal), -0.5f);
    }
    animator.SetLookAtWeight(0.5f, 1, 1, 1, 0.5f);
    EXPECT_EQ(pose.m_LookAtWeight.x, 0.5f);
    EXPECT_EQ(pose.m_LookAtWeight.y, 0.5f);
    EXPECT_EQ(pose.m_LookAtWeight.z, 0.5f);
    EXPECT_EQ(pose.m_LookAtWeight.w, 0.5f);
    // The call above has the same number in all four components and cannot show a swapped
    // argument, so this one uses distinct values. The last argument goes to x unscaled, 0.9. The
    // first scales the middle three: 0.5 * 0.2 = 0.1 in y, 0.5 * 0.4 = 0.2 in z and 0.5 * 0.6 =
    // 0.3 in w.
    animator.SetLookAtWeight(0.5f, 0.2f, 0.4f, 0.6f, 0.9f);
    EXPECT_FLOAT_EQ(pose.m_LookAtWeight.x, 0.9f);
    EXPECT_FLOAT_EQ(pose.m_LookAtWeight.y, 0.1f);
    EXPECT_FLOAT_EQ(pose.m_LookAtWeight.z, 0.2f);
    EXPECT_FLOAT_EQ(pose.m_LookAtWeight.w, 0.3f);
    animator.SetLookAtPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(pose.m_LookAtPosition.y, 5.0f);

    // A human body is the IK pose's root; its rotation is stored as given and read normalised.
    animator.SetBodyPosition(Vector3f(0.5f, 1, 2));
    animator.SetBodyRotation(Quaternionf(0, 0, 2, 0));
    EXPECT_EQ(animator.GetBodyPosition(), Vector3f(0.5f, 1, 2));
    EXPECT_EQ(pose.m_RootX.q.z, 2.0f);
    EXPECT_TRUE(Near(animator.GetBodyRotation(), Quaternionf(0, 0, 1, 0)));

    animator.SetFeetPivotActive(3.0f);
    EXPECT_EQ(animator.GetFeetPivotActive(), 3.0f);
    animator.SetStabilizeFeet(true);
    EXPECT_TRUE(animator.GetStabilizeFeet());
    EXPECT_EQ(animator.GetHumanScale(), animator.GetAvatarConstant()->m_Human->m_Scale);
    EXPECT_GT(animator.GetLeftFeetBottomHeight(), 0.0f);
}

TEST_F(AnimatorOperations, AGenericBodyIsTheRootMotionBoneOrTheCentreOfTheDrivenNodes)
{
    Animator& animator = BoundGeneric();
    tarvel::AvatarMemory& memory = *animator.GetAvatarMemory();
    // Every part of the root transform is set to something other than neutral, so that leaving out
    // the scale, the turn or the move, or applying them in another order, changes the expected
    // position.
    memory.m_AvatarX.t = tarvel::F4(10, 0, 0, 0);
    memory.m_AvatarX.q = tarvel::F4(0, 0.7071068f, 0, 0.7071068f); // a quarter turn about y
    memory.m_AvatarX.s = tarvel::F4(2, 2, 2, 1);
    tarvel::SkeletonPose& local = *animator.GetAvatarOutput()->m_SkeletonPose;
    local.m_X[0].t = tarvel::F4(1, 0, 0, 0);
    local.m_X[0].q = tarvel::F4(0, 0, 0.7071068f, 0.7071068f);
    // Root motion bone 0 at (1, 0, 0): scaled 2, turned to (0, 0, -2), moved to (10, 0, -2).
    Vector3f position = animator.GetBodyPosition();
    EXPECT_NEAR(position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(position.z, -2.0f, 1e-5f);
    // The body rotation is the avatar's rotation, then the bone's current one, then the conjugate
    // of the rotation stored for the bone in the constant. With the last factor, a bone whose
    // local rotation equals the stored one leaves just the avatar's rotation.
    tarvel::float4 expected = tarvel::Normalize4(tarvel::QuatMul(tarvel::QuatMul(memory.m_AvatarX.q, local.m_X[0].q),
                                                                 tarvel::QuatConj(animator.GetAvatarConstant()->m_RootMotionBoneX.q)));
    EXPECT_TRUE(Near(animator.GetBodyRotation(), Quaternionf(expected.x, expected.y, expected.z, expected.w)));

    // Without a root motion bone: the mean of the nodes written in the last evaluation that lie
    // fewer than eight steps below the root, and no rotation.
    const_cast<tarvel::AvatarConstant*>(animator.GetAvatarConstant())->m_RootMotionBoneIndex = -1;
    memory.m_AvatarX.q = tarvel::QuatIdentity();
    memory.m_AvatarX.s = tarvel::F4(1, 1, 1, 1);
    // Node 0 sits at the origin and nodes 1 and 2 are each one unit above their parent, which puts
    // them at heights 1 and 2. The mean over these two is 1.5; counting node 0 as well would give
    // 1. The x of 10 comes from the avatar's own position.
    for (uint32_t node = 0; node < 3; ++node)
    {
        local.m_X[node].t = tarvel::F4(0, node == 0 ? 0.0f : 1.0f, 0, 0);
        local.m_X[node].q = tarvel::QuatIdentity();
    }
    tarvel::NodeMaskWord* words = animator.GetAvatarWorkspace()->m_NodeMask;
    // The root's word is cleared so that it does not count, while the bits set for nodes 1 and 2
    // make both count. The check further down sets another bit in the same words, and there
    // neither node counts.
    words[0] = 0;
    words[1] = 1u << 12;
    words[2] = 1u << 20;
    position = animator.GetBodyPosition();
    EXPECT_NEAR(position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(position.y, 1.5f, 1e-5f);
    EXPECT_TRUE(Near(animator.GetBodyRotation(), Quaternionf::identity()));
    // Nothing written: the body stays at the root instead of becoming NaN.
    words[1] = words[2] = 1u << 24;
    position = animator.GetBodyPosition();
    EXPECT_EQ(position, Vector3f(10, 0, 0));
}

TEST_F(AnimatorOperations, BonesAndControlledTransforms)
{
    Animator& generic = BoundGeneric();
    // A generic avatar has no human bones, so bone queries return null and the human measures fall
    // back to a scale of 1 and a height of 0.
    EXPECT_EQ(generic.GetBoneTransform(tarvel::kHips), nullptr);
    EXPECT_EQ(generic.GetHumanScale(), 1.0f);
    EXPECT_EQ(generic.GetLeftFeetBottomHeight(), 0.0f);
    // The left hand is mapped by the avatar, but its node is renamed before binding. This
    // separates a bone that is mapped but absent from one that is not mapped at all, checked with
    // the left toes; both give null.
    Animator& animator = BoundHuman(tarvel::HumanBoneName(tarvel::kLeftHand));
    Transform* hips = animator.GetBoneTransform(tarvel::kHips);
    ASSERT_NE(hips, nullptr);
    EXPECT_STREQ(hips->GetGameObject().GetName(), tarvel::HumanBoneName(tarvel::kHips));
    EXPECT_EQ(animator.GetBoneTransform(tarvel::kLeftHand), nullptr);  // not in the hierarchy
    EXPECT_EQ(animator.GetBoneTransform(tarvel::kLeftToes), nullptr);  // not mapped
    EXPECT_EQ(animator.GetBoneTransform(-1), nullptr);
    EXPECT_EQ(animator.GetBoneTransform(HumanTrait::kBoneCount), nullptr);
    EXPECT_TRUE(animator.IsControlled(hips));
    EXPECT_TRUE(animator.IsControlled(QueryTransform(animator.GetGameObject())));
    // All bound transforms still exist at this point, so null matches none of them. The same call
    // is repeated at the end, after one has been destroyed, and gives the opposite answer.
    EXPECT_FALSE(animator.IsControlled(nullptr));
    EXPECT_FALSE(generic.IsControlled(hips));
    // A null transform stands for a bound one that is gone.
    DestroyGameObjectHierarchy(hips->GetGameObject());
    EXPECT_TRUE(animator.IsControlled(nullptr));
}

TEST_F(AnimatorOperations, MatchTargetTakesItsWindowFromTheCurrentState)
{
    // The end of the window is a fraction of one loop, lifted to the loop the state is in. At 2.3
    // an end of 0.6 becomes 2.6. At 1.7 an end of 0.4 would be 1.4, already past, so a looping
    // state gets 2.4 instead. A state that does not loop has no later window, and at 0.9 with an
    // end of 0.8 the request is dropped without a message.
    struct Case
    {
        const char* what;
        float stateTime;
        bool loop;
        float start;
        float end;
        bool starts;
        float startTime;
        float endTime;
    } cases[] = {
        { "inside", 0.1f, false, 0.2f, 0.8f, true, 0.2f, 0.8f },
        { "start below the fraction", 0.5f, false, 0.2f, 0.8f, true, 0.5f, 0.8f },
        { "window passed", 0.9f, false, 0.2f, 0.8f, false, -1, 0 },
        { "second loop", 2.3f, true, 0.1f, 0.6f, true, 2.3f, 2.6f },
        { "end in the next loop", 1.7f, true, 0.2f, 0.4f, true, 1.7f, 2.4f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Animator& animator = BoundHuman();
        tarvel::StateMachineMemory& memory = BaseLayer(animator);
        // The time and the loop flag are written for the current state, since MatchTarget measures
        // its window against that one. Both have to be in place before the call.
        memory.GetStateMemory(memory.m_CurrentStateIndex).m_PreviousTime = c.stateTime;
        const_cast<tarvel::StateConstant&>(animator.GetControllerConstant()->GetStateMachine(0).GetState(memory.m_CurrentStateIndex)).m_Loop = c.loop;
        MatchTargetWeightMask mask = { Vector3f(1, 0, 1), 0.5f };
        LogEntries log;
        animator.MatchTarget(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 0), 2, mask, c.start, c.end);
        EXPECT_TRUE(log.entries().empty());
        EXPECT_EQ(animator.IsMatchingTarget(), c.starts);
        if (!c.starts)
        {
            // A target index of -1 means that no target is set; a dropped request leaves it that
            // way.
            EXPECT_EQ(animator.GetAvatarInput()->m_TargetIndex, -1);
            continue;
        }
        EXPECT_NEAR(animator.GetAvatarInput()->m_TargetNormalizedTime, c.endTime, 1e-5f);
        EXPECT_EQ(animator.GetAvatarInput()->m_TargetIndex, 2);

        // A second request while matching is ignored silently; SetTarget says why it is.
        animator.MatchTarget(Vector3f(), Quaternionf::identity(), 3, mask, 0, 1);
        EXPECT_EQ(animator.GetAvatarInput()->m_TargetIndex, 2);
        EXPECT_TRUE(log.entries().empty());
        // Target 4 is a valid index, as the last lines of this test show, so the message can only
        // come from the match that is still running. The refused call leaves target 2 in place.
        animator.SetTarget(4, 0.5f);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].text, "Calling Animator::SetTarget while already Matching Target does not have any effect");
        EXPECT_EQ(animator.GetAvatarInput()->m_TargetIndex, 2);

        // With true the match is still running right after the call, with false it is over at
        // once. Only then does SetTarget take effect and write both the index and the time.
        animator.InterruptMatchTarget(true);
        EXPECT_TRUE(animator.IsMatchingTarget());
        animator.InterruptMatchTarget(false);
        EXPECT_FALSE(animator.IsMatchingTarget());
        animator.SetTarget(4, 0.5f);
        EXPECT_EQ(animator.GetAvatarInput()->m_TargetIndex, 4);
        EXPECT_EQ(animator.GetAvatarInput()->m_TargetNormalizedTime, 0.5f);
    }
}

TEST_F(AnimatorOperations, TheMatchingStepEndsTheMatchOnAHumanAnimatorOnly)
{
    Animator& human = BoundHuman();
    MatchTargetWeightMask mask = { Vector3f(1, 1, 1), 1.0f };
    // Start and end are both 0 and the state has not advanced, so the match is accepted with a
    // window that is already used up. One step is then enough to finish it.
    human.MatchTarget(Vector3f(0, 0, 1), Quaternionf::identity(), 0, mask, 0.0f, 0.0f);
    ASSERT_TRUE(human.IsMatchingTarget());
    // Nothing remains of the window: the step corrects fully and ends the match.
    human.TargetMatch(false);
    EXPECT_FALSE(human.IsMatchingTarget());
    // A zero rotation is matched as the identity.
    human.MatchTarget(Vector3f(0, 0, 1), Quaternionf(0, 0, 0, 0), 0, mask, 0.0f, 0.0f);
    human.TargetMatch(true);
    EXPECT_FALSE(human.IsMatchingTarget());
    // The matching step writes its correction into the motion of this frame. The avatar's rotation
    // multiplied by that motion is where the avatar ends up, and it has to be the identity that
    // the zero rotation stands for.
    tarvel::float4 turned = tarvel::QuatMul(human.GetAvatarMemory()->m_AvatarX.q, human.GetAvatarOutput()->m_MotionX.q);
    EXPECT_TRUE(Near(Quaternionf(turned.x, turned.y, turned.z, turned.w), Quaternionf::identity()));

    // A match on a generic animator is never ended by a step (kept as the engine does).
    Animator& generic = BoundGeneric();
    generic.MatchTarget(Vector3f(0, 0, 1), Quaternionf::identity(), 0, mask, 0.0f, 0.0f);
    ASSERT_TRUE(generic.IsMatchingTarget());
    generic.TargetMatch(true);
    EXPECT_TRUE(generic.IsMatchingTarget());
}

TEST_F(AnimatorOperations, TargetRotationFollowsTheGoalAxes)
{
    Animator& animator = BoundHuman();
    // Read before any target is set, as the reference for both checks. Target 1 returns it
    // unchanged, while target 2 has a goal's axes applied on top.
    Quaternionf stored = animator.GetTargetRotation();
    animator.SetTarget(1, 0.5f);
    EXPECT_TRUE(Near(animator.GetTargetRotation(), stored));
    animator.SetTarget(2, 0.5f);
    tarvel::float4 axis;
    // Target 2 is the first goal, hence index 0: goal numbers are two below target numbers here.
    tarvel::HumanGoalRotationOffset(axis, 0);
    tarvel::float4 expected = tarvel::QuatMul(tarvel::F4(stored.x, stored.y, stored.z, stored.w), axis);
    EXPECT_TRUE(Near(animator.GetTargetRotation(), Quaternionf(expected.x, expected.y, expected.z, expected.w)));
}

namespace
{
    float Mark(Animator& animator) { return animator.GetAvatarMemory()->m_PivotWeight; }
    // Marks a frame in two places, the avatar memory and the controller memory, so that a playback
    // restoring only one of them is noticed. Both are ordinary fields borrowed as counters.
    void SetMark(Animator& animator, float value)
    {
        animator.GetAvatarMemory()->m_PivotWeight = value;
        animator.GetBoundControllerMemory()->m_LayerWeights[1] = value;
    }
}

TEST_F(AnimatorOperations, PlaybackAppliesTheRecordedFrameInPlace)
{
    Animator& animator = BoundGeneric();
    // -1 stands for a recorder without frames.
    EXPECT_EQ(animator.GetRecorderStartTime(), -1.0f);
    animator.StartRecording(0);
    EXPECT_EQ(animator.GetRecorderMode(), kAnimatorRecorderRecord);
    // The first frame is placed at time 0 whatever its delta, and each later one 0.1 further on,
    // so four frames span 0 to 0.3 and not 0.4. Frame n carries the mark n.
    for (int frame = 0; frame < 4; ++frame)
    {
        SetMark(animator, float(frame));
        animator.RecordFrame(0.1f);
    }
    EXPECT_EQ(animator.GetRecorderStartTime(), 0.0f);
    EXPECT_NEAR(animator.GetRecorderStopTime(), 0.3f, 1e-6f);
    // The setter has no effect: the stop time is still that of the last recorded frame.
    animator.SetRecorderStopTime(5.0f);
    EXPECT_NEAR(animator.GetRecorderStopTime(), 0.3f, 1e-6f);
    animator.StopRecording();
    // Not recording: no frame is taken.
    animator.RecordFrame(0.1f);
    EXPECT_NEAR(animator.GetRecorderStopTime(), 0.3f, 1e-6f);

    animator.StartPlayback();
    tarvel::AvatarMemory* block = animator.GetAvatarMemory();
    uint32_t size = animator.GetMemorySize();
    // Times outside the recording take the nearest end, and pending holds what is left between
    // frame and request: 10 takes the frame at 0.3 and leaves 9.7, -1 takes the one at 0 and
    // leaves -1. Between two frames the earlier one is used, so 0.25 gives mark 2.
    struct Case
    {
        float time;
        float mark;
        float pending;
    } cases[] = { { 0.25f, 2, 0.05f }, { -1.0f, 0, -1.0f }, { 10.0f, 3, 9.7f }, { 0.1f, 1, 0.0f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        // 99 is the mark of no recorded frame, so the marks read below can only come from the copy
        // made by this request.
        SetMark(animator, 99);
        animator.SetPlaybackTime(c.time);
        EXPECT_EQ(animator.GetPlaybackTime(), c.time);
        // The frame is copied into the existing block. Pointers into the avatar memory that were
        // taken before playback therefore keep their address.
        EXPECT_EQ(animator.GetAvatarMemory(), block);
        EXPECT_EQ(animator.GetMemorySize(), size);
        EXPECT_EQ(Mark(animator), c.mark);
        EXPECT_EQ(animator.GetBoundControllerMemory()->m_LayerWeights[1], c.mark);
        // The 0.5 passed in is not used during playback: the input takes the pending delta. The
        // second call gets 0 rather than 0.5, so the state stays on the chosen frame until another
        // time is set.
        animator.SetupAvatarInput(0.5f);
        EXPECT_NEAR(animator.GetAvatarInput()->m_DeltaTime, c.pending, 1e-5f);
        // The delta is used once.
        animator.SetupAvatarInput(0.5f);
        EXPECT_EQ(animator.GetAvatarInput()->m_DeltaTime, 0.0f);
    }
    // Setters are refused while playing back.
    EXPECT_EQ(animator.SetFloat(Hash("Speed"), 1.0f), kParameterAccessInPlayback);
    // Called in playback mode on purpose, to show that it also switches playback off.
    animator.StopRecording();
    EXPECT_EQ(animator.GetRecorderMode(), kAnimatorRecorderOff);
}

TEST_F(AnimatorOperations, ANegativeSpeedScrubsBackThroughTheRecording)
{
    Animator& animator = BoundGeneric();
    // Steps of 1/8 keep the times exact.
    animator.StartRecording(10);
    for (int frame = 0; frame < 5; ++frame)
    {
        SetMark(animator, float(frame));
        animator.RecordFrame(0.125f);
    }
    // The five frames lie at 0, 0.125, 0.25, 0.375 and 0.5. From here on, SetupAvatarInput steps
    // back through them by itself: the first call goes from 0.5 to 0.375 and restores mark 3, the
    // second goes to 0.25 and restores mark 2. The input delta is 0 because the restored frame
    // lies exactly at the time reached.
    animator.SetSpeed(-1.0f);
    // Recording with a negative speed takes no frame.
    animator.RecordFrame(0.125f);
    EXPECT_EQ(animator.GetRecorderStopTime(), 0.5f);
    animator.SetupAvatarInput(0.125f);
    EXPECT_EQ(Mark(animator), 3.0f);
    EXPECT_EQ(animator.GetAvatarInput()->m_DeltaTime, 0.0f);
    // Parameters are refused while scrubbing back, although StartPlayback was never called.
    EXPECT_EQ(animator.SetFloat(Hash("Speed"), 1.0f), kParameterAccessInPlayback);
    animator.SetupAvatarInput(0.125f);
    EXPECT_EQ(Mark(animator), 2.0f);
    EXPECT_EQ(animator.GetRecorder().GetCurrentTime(), 0.25f);

    // Forward again: recording continues after the frame reached.
    animator.SetSpeed(1.0f);
    SetMark(animator, 7);
    // The recorder stands at 0.25, so the new frame goes to 0.375 with index 3. It takes the place
    // of the old frame there, and the one at 0.5 is dropped, which is why the stop time shrinks
    // from 0.5 to 0.375.
    animator.RecordFrame(0.125f);
    EXPECT_EQ(animator.GetRecorderStopTime(), 0.375f);
    EXPECT_EQ(animator.GetRecorder().GetStop(), 3);
}

TEST_F(AnimatorOperations, AFrameOfAnotherLayoutIsNotApplied)
{
    // Bound again after the recording, to an avatar of another skeleton (another size) or of one
    // of the same size: the recorder keeps its frames, and none is applied over the new memory.
    const struct
    {
        const char* name;
        bool humanoid;
        const char* warning;
    } cases[] = {
        { "another size", true, "bytes" },
        { "the same size", false, "bound again" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Animator& animator = BoundGeneric();
        animator.StartRecording(0);
        SetMark(animator, 4);
        animator.RecordFrame(0.1f);
        animator.StopRecording();
        const uint32_t recorded = animator.GetMemorySize();
        animator.SetAvatar(c.humanoid ? &Humanoid() : &Chain("Other Chain"));
        ASSERT_TRUE(animator.IsPrepared());
        const uint32_t size = animator.GetMemorySize();
        // Makes sure that each row tests what its name says. With equal sizes the size check lets
        // the frame pass, and only the binding generation can refuse it; with different sizes the
        // first check already does.
        EXPECT_EQ(!c.humanoid, size == recorded);
        // Differs from the recorded mark of 4, so a frame applied by mistake would show in the
        // mark read after the request.
        SetMark(animator, 1);

        animator.StartPlayback();
        LogEntries log;
        animator.SetPlaybackTime(0.0f);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_NE(log.entries()[0].text.find(c.warning), std::string::npos) << log.entries()[0].text;
        EXPECT_EQ(log.entries()[0].type, kLogTypeWarning);
        EXPECT_EQ(animator.GetMemorySize(), size);
        EXPECT_EQ(Mark(animator), 1.0f);
        animator.SetupAvatarInput(0.5f);
        // A refused frame leaves a pending delta of 0, and playback mode still ignores the 0.5:
        // the animator stands still instead of running on.
        EXPECT_EQ(animator.GetAvatarInput()->m_DeltaTime, 0.0f);
        animator.StopPlayback();
    }
}

TEST_F(AnimatorOperations, ClipStatesNameTheLayersClipsWithTheirWeights)
{
    // The controller uses four clip slots for the base layer, so the upper layer starts at slot 4.
    // Nine clips reach into it; four clips fill positions 0 to 3 only, and the upper layer's infos
    // must then carry the instance ID 0, with their weights still adding up to 1.
    struct Case
    {
        int clipCount;
    } cases[] = { { 9 }, { 4 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clipCount);
        AnimatorController& controller = TwoLayerController(c.clipCount);
        Animator& animator = AnimatorOn(&Chain(), &controller);
        ASSERT_TRUE(animator.IsPrepared());
        EXPECT_EQ(animator.GetLayerClipOffset(0), 0u);
        EXPECT_EQ(animator.GetLayerClipOffset(1), 4u);
        animator.Update(0.1f);
        const RuntimeAnimatorController::AnimationClips& list = controller.GetAnimationClips();

        dynamic_array<AnimationInfo> clips;
        ASSERT_TRUE(animator.GetAnimationClipState(0, true, clips));
        ASSERT_EQ(clips.size(), 1u);
        // Idle plays the first clip of the list alone and at full weight. Move, checked further
        // down, blends clips from positions 1 to 3.
        EXPECT_EQ(clips[0].clipInstanceID, list[0].GetInstanceID());
        EXPECT_FLOAT_EQ(clips[0].weight, 1.0f);

        // The upper layer's slots start after the four of the base layer; a short list has no
        // clip for them.
        ASSERT_TRUE(animator.GetAnimationClipState(1, true, clips));
        ASSERT_FALSE(clips.empty());
        float total = 0;
        for (const AnimationInfo& info : clips)
        {
            total += info.weight;
            if (c.clipCount == 4)
                EXPECT_EQ(info.clipInstanceID, 0);
            else
            {
                bool upper = false;
                for (size_t i = 4; i < list.size(); ++i)
                    upper = upper || info.clipInstanceID == list[i].GetInstanceID();
                EXPECT_TRUE(upper);
            }
        }
        EXPECT_NEAR(total, 1.0f, 1e-5f);

        // Speed starts the transition to Move: the current clips fade by 1 - b, the next by b.
        ASSERT_EQ(animator.SetFloat(Hash("Speed"), 0.5f), kParameterAccessOK);
        // Two updates after setting Speed, the blend must have moved away from its start but not
        // reached its end. That is what the strict comparisons on next and current below depend
        // on.
        animator.Update(0.1f);
        animator.Update(0.1f);
        ASSERT_TRUE(animator.IsInTransition(0));
        ASSERT_TRUE(animator.GetAnimationClipState(0, true, clips));
        ASSERT_EQ(clips.size(), 1u);
        float current = clips[0].weight;
        ASSERT_TRUE(animator.GetAnimationClipState(0, false, clips));
        ASSERT_FALSE(clips.empty());
        float next = 0;
        for (const AnimationInfo& info : clips)
        {
            next += info.weight;
            EXPECT_TRUE(info.clipInstanceID == list[1].GetInstanceID() || info.clipInstanceID == list[2].GetInstanceID() ||
                        info.clipInstanceID == list[3].GetInstanceID());
        }
        EXPECT_GT(next, 0.0f);
        EXPECT_LT(current, 1.0f);
        // Current and next clips share one total, so the two queries together must give 1, however
        // far the transition has come.
        EXPECT_NEAR(current + next, 1.0f, 1e-5f);
        AnimatorStateInfo info = {};
        ASSERT_TRUE(animator.GetAnimatorStateInfo(0, false, info));
        EXPECT_EQ(info.nameHash, int32_t(animator.GetControllerConstant()->GetStateMachine(0).GetState(1).m_ID));
    }
}

TEST_F(AnimatorOperations, AForcedStateTimeIsHandedToTheNextEvaluationOnce)
{
    Animator& animator = BoundGeneric();
    animator.ForceStateNormalizedTime(0.75f);
    // ForceStateNormalizedTime only stores the request. Setting up the input hands it over and
    // uses it up, so the second call finds none. Without that the state would be held at 0.75 in
    // every evaluation.
    animator.SetupAvatarInput(0.1f);
    EXPECT_TRUE(animator.GetAvatarInput()->m_ForceStateTime);
    EXPECT_EQ(animator.GetAvatarInput()->m_ForcedNormalizedTime, 0.75f);
    animator.SetupAvatarInput(0.1f);
    EXPECT_FALSE(animator.GetAvatarInput()->m_ForceStateTime);
    // The request above is spent, so it is made again before a full update.
    animator.ForceStateNormalizedTime(0.75f);
    animator.Update(0.1f);
    AnimatorStateInfo info = {};
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_NEAR(info.normalizedTime, 0.75f, 0.1f);
}

TEST_F(AnimatorOperations, FramesRecordedByThePassesPlayBackIntoTheNextEvaluation)
{
    Animator& animator = BoundGeneric();
    animator.StartRecording(0);
    std::vector<float> stateTimes;
    // Update records on its own here, without a call to RecordFrame. Steps of 0.25 are exact in
    // binary, so the frames lie at exactly 0, 0.25, 0.5 and 0.75, and stateTimes[n] is the state
    // time belonging to frame n.
    for (int frame = 0; frame < 4; ++frame)
    {
        animator.Update(0.25f);
        AnimatorStateInfo info = {};
        ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
        stateTimes.push_back(info.normalizedTime);
    }
    EXPECT_EQ(animator.GetRecorderStartTime(), 0.0f);
    EXPECT_EQ(animator.GetRecorderStopTime(), 0.75f);
    animator.StopRecording();
    // Moves the state on past the last recorded frame, so that the time found after playback has
    // to come from the recording and not from what was left in memory.
    animator.Update(0.25f);

    animator.StartPlayback();
    animator.SetPlaybackTime(0.5f);
    // The pending delta is 0: the evaluation reproduces the recorded frame.
    animator.Update(0.25f);
    AnimatorStateInfo info = {};
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    // 0.5 is the time of frame 2, so the state time has to equal the one noted after the third
    // update.
    EXPECT_FLOAT_EQ(info.normalizedTime, stateTimes[2]);
    // Playback takes no frame and the controller does not advance by itself.
    animator.Update(0.25f);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_FLOAT_EQ(info.normalizedTime, stateTimes[2]);
    EXPECT_EQ(animator.GetRecorderStopTime(), 0.75f);
    animator.StopPlayback();
}
