/*
 * Checks how animation events reach script handlers, first by calling FireEvent directly and then
 * by advancing an AnimationState over a clip that holds events. The probe scripts write to a
 * shared log, and TakeLog hands over what has gathered since it was last called, so the tests
 * compare exact text, including the order of calls. The clip tests take the state's last global
 * time as their base and pass later global times to the update, which makes the played range
 * known. Curves bound to script fields and behaviour flags are checked by sampling and then firing
 * an event that logs the fields.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"

using namespace ScriptingTests;

namespace
{
    // Animation events fired at script components on the embedded runtime.
    class AnimationEvents : public ScriptComponentFixture
    {
    protected:
        void SetUp() override
        {
            InstallAnimationClassImplementations();
            ScriptComponentFixture::SetUp();
            m_Probe = MakeScript("AnimationEventProbe");
            m_Second = MakeScript("AnimationEventSecondProbe");
        }

        // The order of adding matters: FireEvent walks components by index, so the first probe
        // logs before the second. The second, when asked for, is the last component, which lets a
        // test find it by the component count.
        Kesto::GameObject& Probed(bool withSecond = false)
        {
            Kesto::GameObject& go = MakeGameObject();
            AddComponentsByName(go, "Transform", "Animation", nullptr);
            AddScript(go, m_Probe);
            if (withSecond)
                AddScript(go, m_Second);
            return go;
        }
        // The result is dereferenced unchecked, so the object must have an Animation component, as
        // those from Probed do.
        static Animation& AnimationOf(Kesto::GameObject& go)
        {
            return *static_cast<Animation*>(go.QueryComponentExactClass(Animation::GetClassIDStatic()));
        }
        // The time matters only for events added to a clip; FireEvent does not read it.
        static AnimationEvent Event(const char* function, float time = 0)
        {
            AnimationEvent event;
            event.functionName = function;
            event.time = time;
            return event;
        }

        MonoScript* m_Probe = nullptr;
        MonoScript* m_Second = nullptr;
    };
}

TEST_F(AnimationEvents, EachParameterKindReceivesItsPartOfTheEvent)
{
    Kesto::GameObject& go = Probed();
    go.SetName("Probe");
    // The method name selects the handler, and the handler's parameter type selects which field of
    // the event it gets. "Missing" names no method, yet FireEvent still returns true and nothing
    // is logged.
    struct Case
    {
        const char* function;
        const char* log;
    };
    const Case cases[] = {
        { "NoArgument", "none Probe;" },
        { "WithFloat", "float 2.50;" },
        { "WithInt", "int 7;" },
        { "WithString", "string text;" },
        { "WithEnum", "enum Third;" },
        { "WithObject", "object Probe;" },
        { "WithEvent", "event set source=0;" },
        { "Missing", "" },
    };
    for (const Case& c : cases)
    {
        AnimationEvent event = Event(c.function);
        event.floatParameter = 2.5f;
        // The enum row needs a value its enum defines, and 2 is logged as Third. The other rows
        // carry 7, which the int row logs.
        event.intParameter = c.function == std::string("WithEnum") ? 2 : 7;
        event.data = "text";
        event.objectReferenceParameter = PPtr<Object>(&go);
        EXPECT_TRUE(FireEvent(event, nullptr, &AnimationOf(go))) << c.function;
        EXPECT_EQ(c.log, TakeLog()) << c.function;
        EXPECT_EQ(nullptr, event.animationState);
    }
    // A reference that does not resolve passes null.
    AnimationEvent unresolved = Event("WithObject");
    // An ID that belongs to no object, so the reference yields null while the call itself still
    // goes ahead.
    unresolved.objectReferenceParameter = PPtr<Object>::FromInstanceID(987654);
    FireEvent(unresolved, nullptr, &AnimationOf(go));
    EXPECT_EQ("object null;", TakeLog());
}

TEST_F(AnimationEvents, TheEventObjectLosesItsRecordWhenTheCallReturns)
{
    Kesto::GameObject& go = Probed();
    // The handler keeps the event object it is given, so that a later call can look at it after
    // the native pointer has been cleared.
    AnimationEvent event = Event("WithEvent");
    AnimationState state;
    FireEvent(event, &state, &AnimationOf(go));
    // No event was being fired before this call, so the value put back is null.
    EXPECT_EQ(nullptr, GetCurrentlyFiringAnimationEvent());
    AnimationEvent read = Event("ReadKeptEvent");
    FireEvent(read, nullptr, &AnimationOf(go));
    // The log was not taken between the two calls and so holds both: the pointer was set during
    // the first and zero by the second.
    EXPECT_EQ("event set source=0;kept zero;", TakeLog());
}

TEST_F(AnimationEvents, EveryScriptComponentIsCalledInOrderAndBadSignaturesAreSkipped)
{
    Kesto::GameObject& go = Probed(true);
    go.SetName("Both");
    // A disabled behaviour is called too.
    static_cast<Behaviour*>(go.GetComponentPtrAtIndex(go.GetComponentCount() - 1))->SetEnabled(false);
    AnimationEvent none = Event("NoArgument");
    EXPECT_TRUE(FireEvent(none, nullptr, &AnimationOf(go)));
    // The second entry comes from the behaviour just disabled, since FireEvent looks at the game
    // object's activity and not at the enabled flag.
    EXPECT_EQ("none Both;second Both;", TakeLog());

    // The capture has to exist before the call, because the error is logged while FireEvent runs.
    TransferLogCapture capture;
    AnimationEvent two = Event("TwoParameters");
    FireEvent(two, nullptr, &AnimationOf(go));
    // The first probe's method is refused for its two parameters, and the loop goes on to the
    // second probe, whose method of the same name is accepted.
    EXPECT_EQ("second two;", TakeLog());
    EXPECT_NE(std::string::npos, capture.Text().find("Failed to call AnimationEvent TwoParameters of class AnimationEventProbe.\n"
        "The function must have either 0 or 1 parameters and the parameter can only be: string, float, int, enum, Object and AnimationEvent."))
        << capture.Text();

    // An exception is logged and the next behaviour still hears the event.
    TransferLogCapture thrown;
    AnimationEvent throws = Event("Throws");
    FireEvent(throws, nullptr, &AnimationOf(go));
    EXPECT_EQ("second after a throw;", TakeLog());
    EXPECT_TRUE(thrown.Contains("handler failed")) << thrown.Text();
}

TEST_F(AnimationEvents, AnInactiveObjectHearsNothingAndTheDestructionSettingIsRestored)
{
    Kesto::GameObject& go = Probed();
    go.Deactivate(0);
    go.SetSelfActiveInternal(false);
    AnimationEvent event = Event("NoArgument");
    // The false return comes before any component is looked at, hence the empty log.
    EXPECT_FALSE(FireEvent(event, nullptr, &AnimationOf(go)));
    EXPECT_EQ("", TakeLog());

    Kesto::GameObject& active = Probed();
    // Both starting values are needed: code that simply reset the setting to false would pass with
    // the first and fail with the second.
    for (bool before : { false, true })
    {
        SetDisableImmediateDestruction(before);
        FireEvent(event, nullptr, &AnimationOf(active));
        EXPECT_EQ(before, IsImmediateDestructionDisabled());
    }
    // The setting is global, so it is put back for the tests that follow. The last TakeLog drops
    // what the two successful calls logged.
    SetDisableImmediateDestruction(false);
    TakeLog();
}

TEST_F(AnimationEvents, AnEnumeratorHandlerRunsAsACoroutine)
{
    Kesto::GameObject& go = Probed();
    AnimationEvent event = Event("Later");
    // The handler's return value is passed to StartCoroutineIfEnumerator inside FireEvent, so the
    // first step has run by the time this returns.
    FireEvent(event, nullptr, &AnimationOf(go));
    // An iterator's body runs only when it is stepped: the first step shows it was started.
    EXPECT_EQ("coroutine began;", TakeLog());
}

TEST_F(AnimationEvents, ALoopFiresToTheEndOfTheRangeThenFromItsStart)
{
    Kesto::GameObject& go = Probed();
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    m_Made.push_back(clip->GetInstanceID());
    clip->SetName("Loop");
    clip->SetWrapMode(kScriptingWrapLoop);
    AnimationCurve curve;
    // Keys at 0 and 1 give the clip its range of 0 to 1, on which the wrapping below depends.
    Keyframe keys[2] = { Keyframe(0, 0), Keyframe(1, 1) };
    curve.SetKeys(keys, 2);
    clip->SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.x"), &curve);
    // The event at 1.0 lies exactly on the loop's end, where it must fire once and not again at
    // the start of the next loop.
    for (float time : { 0.1f, 0.2f, 0.3f, 0.5f, 0.95f, 1.0f })
    {
        AnimationEvent event = Event("At", time);
        char text[16];
        snprintf(text, sizeof(text), "%.2f", time);
        event.data = text;
        clip->AddEvent(event);
    }
    Animation& animation = AnimationOf(go);
    animation.AddClip(*clip);
    AnimationState* state = animation.GetState(EngineString("Loop"));
    ASSERT_NE(nullptr, state);
    state->SetEnabled(true);
    state->SetTime(0.9);
    // Read after SetTime; the update moves the state by the difference between this and the global
    // time it is given.
    const double start = state->GetLastGlobalTime();
    state->UpdateAnimationState(start + 0.3, &animation);
    // From 0.9, 0.3 seconds lead to 1.2. That plays 0.9 to 1, giving 0.95 and 1.00, then 0 to 0.2,
    // giving 0.10 and 0.20.
    EXPECT_EQ("at 0.95;at 1.00;at 0.10;at 0.20;", TakeLog());
    EXPECT_NEAR(0.2f, state->GetWrappedTime(), 1e-5f);
    // Steps of 0.02 from 0.2 to 2.2: each event once per loop, in time order.
    for (int i = 1; i <= 100; ++i)
        state->UpdateAnimationState(start + 0.3 + 0.02 * i, &animation);
    // Two seconds make two loops of six events. The list begins with 0.30 because the event at
    // 0.20 already fired at the end of the previous update, and it ends with 0.20 because the last
    // step lands there again.
    EXPECT_EQ("at 0.30;at 0.50;at 0.95;at 1.00;at 0.10;at 0.20;at 0.30;at 0.50;at 0.95;at 1.00;at 0.10;at 0.20;", TakeLog());
}

TEST_F(AnimationEvents, AHandlerThatStopsTurnsOrMovesTheStateLeavesItsTimeWhereTheEventWas)
{
    // A clip of range 0..1 with one event; the state runs from `from` for `advance` seconds at
    // speed 1, the handler acts, then the state runs on for 0.05 s at `resume` speed.
    struct Case
    {
        const char* name;
        int wrapMode;
        const char* handler;
        float eventTime;
        // The state's time before the update, and how far the global time then moves.
        double from, advance;
        double time;     // after the update that fired the event
        // The same time folded into the clip's range: 2.1 becomes 0.1 in a loop, and 1.15 becomes
        // 0.85 in a ping-pong.
        float wrapped;
        float resume;
        // This is `time` plus 0.05 times `resume`. Turned round in a loop, 2.1 goes to 2.05, which
        // wraps to 0.05; in a ping-pong, 1.15 goes to 1.1, which wraps to 0.9.
        double timeAfter;
        float wrappedAfter;
    };
    // An update that ignored the handler would end at `from` plus `advance`, such as 0.4 + 0.3 =
    // 0.7. The expected time differs from that sum in every row, so writing back the full end time
    // would fail them all.
    const Case cases[] = {
        { "once, stopped", kScriptingWrapOnce, "StopHere", 0.5f, 0.4, 0.3, 0.5, 0.5f, 1, 0.55, 0.55f },
        { "clamp, stopped", kScriptingWrapClampForever, "StopHere", 0.5f, 0.4, 0.3, 0.5, 0.5f, 1, 0.55, 0.55f },
        { "loop, stopped", kScriptingWrapLoop, "StopHere", 0.5f, 0.4, 0.3, 0.5, 0.5f, 1, 0.55, 0.55f },
        // 1.9 plays 0.9 .. 1 then 0 .. 0.2: the event at 0.1 is passed at time 2.1.
        { "loop over its end, stopped", kScriptingWrapLoop, "StopHere", 0.1f, 1.9, 0.3, 2.1, 0.1f, 1, 2.15, 0.15f },
        // 1.05 plays back from 0.95 to 0.75: the event at 0.85 is passed at time 1.15.
        { "ping-pong going back, stopped", kScriptingWrapPingPong, "StopHere", 0.85f, 1.05, 0.2, 1.15, 0.85f, 1, 1.2, 0.8f },
        // 0.8 plays up to 1 and back to 0.9: the event at 0.93 is passed on the way up at 0.93.
        { "ping-pong over its end, stopped", kScriptingWrapPingPong, "StopHere", 0.93f, 0.8, 0.3, 0.93, 0.93f, 1, 0.98, 0.98f },
        { "once, turned", kScriptingWrapOnce, "TurnRound", 0.5f, 0.4, 0.3, 0.5, 0.5f, -1, 0.45, 0.45f },
        { "loop over its end, turned", kScriptingWrapLoop, "TurnRound", 0.1f, 1.9, 0.3, 2.1, 0.1f, -1, 2.05, 0.05f },
        { "ping-pong going back, turned", kScriptingWrapPingPong, "TurnRound", 0.85f, 1.05, 0.2, 1.15, 0.85f, -1, 1.1, 0.9f },
        // Moved back before the event: the state plays on from there.
        { "once, moved", kScriptingWrapOnce, "MoveTo", 0.5f, 0.4, 0.3, 0.3, 0.3f, 1, 0.35, 0.35f },
        { "loop, moved", kScriptingWrapLoop, "MoveTo", 0.5f, 0.4, 0.3, 0.3, 0.3f, 1, 0.35, 0.35f },
        { "ping-pong, moved", kScriptingWrapPingPong, "MoveTo", 0.85f, 1.05, 0.2, 0.3, 0.3f, 1, 0.35, 0.35f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets its own object and clip, so no event or state time carries over from the
        // row before.
        Kesto::GameObject& go = Probed();
        AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        m_Made.push_back(clip->GetInstanceID());
        clip->SetName("Acted");
        clip->SetWrapMode(c.wrapMode);
        AnimationCurve curve;
        Keyframe keys[2] = { Keyframe(0, 0), Keyframe(1, 1) };
        curve.SetKeys(keys, 2);
        clip->SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.x"), &curve);
        AnimationEvent event = Event(c.handler, c.eventTime);
        // The moved rows expect the state at 0.3, the value given here.
        event.floatParameter = 0.3f;
        clip->AddEvent(event);
        Animation& animation = AnimationOf(go);
        animation.AddClip(*clip);
        AnimationState* state = animation.GetState(EngineString("Acted"));
        ASSERT_NE(nullptr, state);
        state->SetEnabled(true);
        state->SetTime(c.from);
        const double start = state->GetLastGlobalTime();
        state->UpdateAnimationState(start + c.advance, &animation);
        const std::string handler = c.handler;
        EXPECT_EQ(handler == "StopHere" ? "stop;" : handler == "TurnRound" ? "turn;" : "move;", TakeLog());
        // Stopped and turned rows rest at the unwrapped time at which the event was passed; moved
        // rows rest where the handler put them.
        EXPECT_NEAR(c.time, state->GetTimeDouble(), 1e-5);
        EXPECT_NEAR(c.wrapped, state->GetWrappedTime(), 1e-5f);
        // Replaces whatever speed the handler left, so the next update moves by a known amount.
        state->SetSpeed(c.resume);
        state->UpdateAnimationState(start + c.advance + 0.05, &animation);
        // Stopped and turned states start this update exactly on the event's time, which must not
        // count as passing it again. Moved states go from 0.3 to 0.35 and stay short of the event.
        EXPECT_EQ("", TakeLog()) << "the event does not fire again";
        EXPECT_NEAR(c.timeAfter, state->GetTimeDouble(), 1e-5);
        EXPECT_NEAR(c.wrappedAfter, state->GetWrappedTime(), 1e-5f);
    }
}

TEST_F(AnimationEvents, CurvesAnimateScriptFieldsAndBehaviourFlags)
{
    Kesto::GameObject& go = Probed();
    Kesto::GameObject& child = MakeGameObject();
    child.SetName("Child");
    AddComponentsByName(child, "Transform", "Animation", nullptr);
    // The curve for the enabled flag addresses its target by the path "Child", so the object needs
    // both that name and this parent.
    QueryTransform(child)->SetParent(QueryTransform(go));
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    m_Made.push_back(clip->GetInstanceID());
    clip->SetName("Fields");
    struct Case
    {
        // With the 0.001 limit, 0.0005 reads as false, while 0.002 and -0.5 read as true. Both
        // flags change between the two rows, so a flag that was never written would fail one of
        // them.
        float speed, running, childEnabled;
        const char* log;
        bool enabled;
    };
    // Bools are true beyond 0.001 either way.
    const Case cases[] = {
        { 2.5f, 0.0005f, -0.5f, "speed 2.50 running False;", true },
        { -1.0f, 0.002f, 0.0005f, "speed -1.00 running True;", false },
    };
    Animation& animation = AnimationOf(go);
    for (const Case& c : cases)
    {
        AnimationCurve speed, running, enabled;
        // Both keys hold the same value, so the sampled result does not depend on the state's
        // time.
        Keyframe s[2] = { Keyframe(0, c.speed), Keyframe(1, c.speed) };
        Keyframe r[2] = { Keyframe(0, c.running), Keyframe(1, c.running) };
        Keyframe e[2] = { Keyframe(0, c.childEnabled), Keyframe(1, c.childEnabled) };
        speed.SetKeys(s, 2);
        running.SetKeys(r, 2);
        enabled.SetKeys(e, 2);
        // A curve on a script field names the script as well as the class ID; the one for the
        // child's enabled flag below has no script.
        clip->SetCurve(EngineString(""), 114, PPtr<MonoScript>(m_Probe), EngineString("speed"), &speed);
        clip->SetCurve(EngineString(""), 114, PPtr<MonoScript>(m_Probe), EngineString("running"), &running);
        clip->SetCurve(EngineString("Child"), 111, PPtr<MonoScript>(), EngineString("m_Enabled"), &enabled);
        // A field the script does not have is dropped.
        clip->SetCurve(EngineString(""), 114, PPtr<MonoScript>(m_Probe), EngineString("missing"), &speed);
        // The clip is added on the first pass only. The second pass replaces curves in a clip
        // already in use, so it also checks that the new values reach the next sample.
        if (animation.GetClipCount() == 0)
            animation.AddClip(*clip);
        AnimationState* state = animation.GetState(EngineString("Fields"));
        ASSERT_NE(nullptr, state);
        state->SetEnabled(true);
        state->SetWeight(1);
        animation.Sample();
        // Speed, running and the child's m_Enabled are bound; the curve for the missing field is
        // not counted.
        EXPECT_EQ(3u, animation.GetBoundCurves().size());
        // The handler reads the fields from the script's side, which shows that the sampled values
        // reached the managed object.
        AnimationEvent log = Event("LogFields");
        FireEvent(log, nullptr, &animation);
        EXPECT_EQ(c.log, TakeLog());
        EXPECT_EQ(c.enabled, AnimationOf(child).GetEnabled());
    }
}

TEST_F(AnimationEvents, AHandlerThatDestroysTheClipStopsTheFiringAndLeavesTheStateSafe)
{
    Kesto::GameObject& go = Probed();
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    // Kept because the clip pointer cannot be used once the handler has destroyed the clip; the ID
    // can still be asked about.
    const int32_t clipID = clip->GetInstanceID();
    m_Made.push_back(clipID);
    clip->SetName("Doomed");
    clip->SetWrapMode(kScriptingWrapLoop);
    AnimationCurve curve;
    Keyframe keys[2] = { Keyframe(0, 0), Keyframe(1, 1) };
    curve.SetKeys(keys, 2);
    clip->SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.x"), &curve);
    AnimationEvent destroy = Event("DestroyIt", 0.2f);
    // The event refers to the clip that holds it, so the handler destroys the clip while its
    // events are being fired.
    destroy.objectReferenceParameter = PPtr<Object>(clip);
    clip->AddEvent(destroy);
    AnimationEvent later = Event("At", 0.3f);
    later.data = "0.30";
    clip->AddEvent(later);
    Animation& animation = AnimationOf(go);
    animation.AddClip(*clip);
    // Makes this the default clip, which PlayDefaultAnimation then starts.
    animation.SetClip(clip);
    ASSERT_TRUE(animation.PlayDefaultAnimation(Animation::kStopAll));
    AnimationState* state = animation.GetState(EngineString("Doomed"));
    ASSERT_NE(nullptr, state);
    const double start = state->GetLastGlobalTime();
    // The range from 0 to 0.5 covers both events, but the clip is gone after the one at 0.2, so
    // the one at 0.3 must stay silent.
    animation.UpdateAnimation(start + 0.5);
    EXPECT_EQ("destroying Doomed;", TakeLog());
    EXPECT_FALSE(Alive(clipID));
    // The state outlives its clip and reports null, so code that uses a state has to allow for
    // having no clip.
    EXPECT_EQ(nullptr, state->GetClip());
    // A further second would have been a whole loop of the clip. Updating and sampling without it
    // must fire nothing and leave no curves bound.
    animation.UpdateAnimation(start + 1.5);
    animation.Sample();
    EXPECT_EQ("", TakeLog());
    EXPECT_TRUE(animation.GetBoundCurves().empty());
}
