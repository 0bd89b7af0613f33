/*
 * Runs the sample player in a death test and judges it twice: a step at frame 2 looks at the live
 * objects, and a check at exit reads the log. The step copies the clip's curve, range and event
 * time into the statics below, and the exit check computes the expected positions and event count
 * from those copies, so it relies on the step having run. Both report by string: empty means
 * passed, other text names the first problem found.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Filters/Renderer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <regex>
#include <string>

// The animation bindings in the player's real start-up: the sample script makes its clip with
// AnimationClip.SetCurve, plays it on an Animation it adds to a small cube, and
// logs each frame the state's time and the position, which follows the clip at that time; the
// clip's event reaches the script with the firing state and refuses to be changed.

namespace
{
    const char* const kRunName = "e2e-animation-bindings";
    const int kFrames = 30;

    AnimationCurveVec3 s_Position;
    float s_Start = 0, s_Stop = 0, s_EventTime = 0;

    std::string InspectTheScriptsAnimation()
    {
        Kesto::GameObject* go = FindLoadedObject<Kesto::GameObject>("Sample Animation Bindings");
        if (go == nullptr)
            return "the sample animation bindings object is missing";
        if (go->QueryComponentDerivedFrom(Renderer::GetClassIDStatic()) == nullptr)
            return "the animated cube has no renderer";
        Animation* animation = static_cast<Animation*>(go->QueryComponentExactClass(Animation::GetClassIDStatic()));
        if (animation == nullptr)
            return "the script added no Animation";
        AnimationState* state = animation->GetState(EngineString("bob"));
        if (state == nullptr || !state->GetEnabled() || !animation->GetManagerLink().IsInList())
            return "the script's clip does not play through the manager";
        // Exactly one position curve and one event are required, which also keeps the [0] reads
        // below in range.
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr || clip->GetPositionCurves().size() != 1 || clip->GetEvents().size() != 1 || clip->GetWrapMode() != kScriptingWrapLoop)
            return "the script's clip is not the one it made";
        s_Position = clip->GetPositionCurves()[0].curve;
        s_Start = clip->GetRange().first;
        s_Stop = clip->GetRange().second;
        s_EventTime = clip->GetEvents()[0].time;
        return "";
    }

    std::string CheckTheLog()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        if (log.find("animbind clip length=0.400 states=1 playing=True") == std::string::npos)
            return "the script's start line is missing";
        const std::regex line("animbind frame=([0-9]+) state=([-0-9.]+) x=([-0-9.]+) y=([-0-9.]+) z=([-0-9.]+)");
        int frames = 0;
        // Starts below zero so that a first time of 0 passes; equal times pass too, since only a
        // decrease is refused.
        float last = -1;
        bool moved = false;
        for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i)
        {
            ++frames;
            // The count is raised before the comparison, so the logged frame numbers must run 1,
            // 2, 3 and on without a gap or a repeat.
            if (std::stoi((*i)[1]) != frames)
                return "frame lines out of order: " + (*i)[0].str();
            const float time = std::stof((*i)[2]);
            const Vector3f logged(std::stof((*i)[3]), std::stof((*i)[4]), std::stof((*i)[5]));
            if (time < last)
                return "the state's time went back: " + (*i)[0].str();
            // The state's time runs on past the clip's end, so it is wrapped into the range before
            // the curve is read: in a range of 0 to 0.4, a time of 0.5 reads the curve at 0.1. A
            // time rounded by 0.0005 s shifts x by 0.0025, which the 0.006 tolerance covers.
            const Vector3f want = s_Position.EvaluateClamp(WrapAnimationTime(time, s_Start, s_Stop, kScriptingWrapLoop));
            // The time is logged to three places; x moves 5 units a second.
            if (std::fabs(logged.x - want.x) > 0.006f || std::fabs(logged.y - want.y) > 0.0015f || std::fabs(logged.z - want.z) > 0.0015f)
                return "the position at " + (*i)[2].str() + " does not follow the clip: " + (*i)[0].str();
            moved = moved || logged.x > 0.5f;
            last = time;
        }
        if (frames != kFrames)
            return "the script logged " + std::to_string(frames) + " frames";
        // Pins the copied curve to two known values, x = 1 at 0.2 s and y = -3 at 0.1 s. Without
        // this and the moved flag, a cube at rest on a flat curve would agree with its clip and
        // pass.
        if (!moved || std::fabs(s_Position.EvaluateClamp(0.2f).x - 1.0f) > 1e-4f || std::fabs(s_Position.EvaluateClamp(0.1f).y + 3.0f) > 1e-4f)
            return "the clip is not the script's bob";
        const int events = CountInTextFile(SamplePlayerLogPath(kRunName), "animbind event bob state=bob at=0.100 refused=yes");
        // One event at its own time, then one more per clip length. With the event at 0.1, a
        // length of 0.4 and a last time of 0.58, floor(0.48 / 0.4) + 1 gives 2. The 1e-4 keeps a
        // time that lands on the event from being rounded down a loop.
        const int loops = int(std::floor((last - s_EventTime) / (s_Stop - s_Start) + 1e-4f)) + 1;
        if (events != loops)
            return "the event was logged " + std::to_string(events) + " times in " + std::to_string(loops) + " loops";
        return "";
    }

    void RunPlayerAndCheckTheAnimationBindings()
    {
        RunCheckedSamplePlayer({ .name = kRunName, .frames = kFrames, .extraArgs = SampleSteppedClockArguments(),
            .steps = { { 2, &InspectTheScriptsAnimation } },
            .atExit = &CheckTheLog, .passLine = "e2e: the script's clip moves its object" });
    }
}

TEST(PlayerAnimationBindingsEndToEnd, AClipMadeByScriptMovesACubeAtTheStatesTime)
{
    // The threadsafe style runs the test program again for the child process instead of going on
    // from a bare fork, so the player starts without state left by the parent's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheAnimationBindings(), ::testing::ExitedWithCode(0), "e2e: the script's clip moves its object");
}
