/*
 * Checks the animated cube in three places that hand data on through the file's statics. The
 * frame-2 step copies the clip's curves, length and event time and the two expected colours; the
 * exit check compares the logged poses and events with those copies and leaves the last pose time
 * in s_LastTime; the screenshot check rebuilds the final pose from that time and samples three
 * pixels. An empty string means passed, and the first problem found is returned as text.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

// The sample scene's animated cube in the player's real start-up: the animation manager is the
// real class on the loop's hook, the script logs the cube's pose following the clip at each
// frame's time and the clip's event once per loop, and the last frame shows the turned cube.

namespace
{
    const char* const kRunName = "e2e-animated-cube";
    const int kFrames = 30;

    AnimationCurveQuat s_Spin;
    AnimationCurveVec3 s_Bob;
    float s_Length = 0, s_EventTime = 0, s_LastTime = -1;
    int s_Orange[3] = { -1, -1, -1 }, s_Background[3] = { -1, -1, -1 };

    // In the second frame: the wiring, and what the checks at exit compute from.
    std::string InspectTheRunningScene()
    {
        // Compares the hook's address itself, so another function installed there fails even if it
        // animates the cube in the same way.
        if (GetPlayerHooks().animationUpdate != &AnimationManager::UpdateAll)
            return "the player loop's animation hook is not the animation manager's update";
        if (dynamic_cast<AnimationManager*>(GetManagerByIndex(kAnimationManager)) == nullptr)
            return "the manager table holds no real animation manager";
        Animation* animation = FindLoadedObject<Animation>("Animated Cube");
        if (animation == nullptr)
            return "the animated cube or its Animation is missing";
        if (!animation->IsPlaying() || !animation->GetManagerLink().IsInList())
            return "the cube's clip does not play through the manager";
        AnimationClip* clip = animation->GetClip();
        if (clip == nullptr || clip->GetRotationCurves().size() != 1 || clip->GetPositionCurves().size() != 1 || clip->GetEvents().size() != 1)
            return "the cube's clip did not load whole";
        s_Spin = clip->GetRotationCurves()[0].curve;
        s_Bob = clip->GetPositionCurves()[0].curve;
        // Only the end of the range is kept, so Wrapped and the event arithmetic treat the clip as
        // starting at time 0.
        s_Length = clip->GetRange().second;
        s_EventTime = clip->GetEvents()[0].time;
        Kesto::Material* material = FindLoadedObject<Kesto::Material>("Sample Material");
        Camera* camera = FindLoadedObject<Camera>("Main Camera");
        if (material == nullptr || camera == nullptr)
            return "the sample material or the main camera is missing";
        // The expected pixel colours come from the loaded material and camera, not from constants
        // here, so a change of colour in the sample data needs no change in this test.
        const ColorRGBA colour = material->GetColor(ShaderPropertyID("_Color"));
        const ColorRGBA background = camera->GetBackgroundColor();
        const int orange[3] = { FrameChannel(colour.r), FrameChannel(colour.g), FrameChannel(colour.b) };
        const int green[3] = { FrameChannel(background.r), FrameChannel(background.g), FrameChannel(background.b) };
        std::copy(orange, orange + 3, s_Orange);
        std::copy(green, green + 3, s_Background);
        return "";
    }

    // Folds a running time into one loop: with a length of 1, 2.25 becomes 0.25. The margin counts
    // a time just short of a boundary as the next loop, so 0.99995 gives -0.00005; callers pass
    // the result to EvaluateClamp, which has to take such a slightly negative time.
    float Wrapped(float time) { return time - s_Length * std::floor(time / s_Length + 0.0001f); }

    std::string CheckPixel(const RGBFile& shot, const Vector3f& world, const int* want, const char* what)
    {
        int x = 0, y = 0;
        SampleMainCameraPixel(world, x, y);
        return CheckScreenshotPixel(shot, x, y, want, what);
    }

    // Every logged pose against the clip at the logged time; the event once per loop.
    std::string CheckTheLog()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        const std::regex pose("cube time=([-0-9.]+) angle=([-0-9.]+) y=([-0-9.]+)");
        int poses = 0;
        s_LastTime = -1;
        for (std::sregex_iterator i(log.begin(), log.end(), pose), end; i != end; ++i, ++poses)
        {
            const float time = std::stof((*i)[1]), angle = std::stof((*i)[2]), y = std::stof((*i)[3]);
            Quaternionf q = s_Spin.EvaluateClamp(Wrapped(time));
            const float n = std::sqrt(Dot(q, q));
            // A turn by angle a about z has z = sin(a/2) and w = cos(a/2), so twice the arc
            // tangent gives the angle: z = w = 0.7071 gives 90 degrees. Dividing by n removes the
            // length, which need not be 1 between keys.
            const float want = 2.0f * std::atan2(q.z / n, q.w / n) * 180.0f / 3.14159265f;
            // Angles are compared modulo 90 degrees, and the next line folds the remainder to the
            // nearer side: 89.99 against 0.01 leaves 89.98, then 0.02, which passes. A difference
            // of whole quarter turns is therefore accepted here.
            float d = std::fmod(std::fabs(angle - want), 90.0f);
            d = std::min(d, 90.0f - d);
            if (d > 0.05f || std::fabs(y - s_Bob.EvaluateClamp(Wrapped(time)).y) > 0.002f)
                return "the cube's pose at " + (*i)[1].str() + " does not follow its clip: " + (*i)[0].str();
            s_LastTime = time;
        }
        if (poses != kFrames)
            return "the cube's pose was logged " + std::to_string(poses) + " times";
        const std::regex fired("cube event spin time=([0-9.]+)");
        int events = 0;
        for (std::sregex_iterator i(log.begin(), log.end(), fired), end; i != end; ++i, ++events)
        {
            // With a length of 1 and the event at 0.5, a line at 2.51 belongs to the loop starting
            // at 2 and is 0.01 late, inside the allowed 0 to 0.02.
            const float time = std::stof((*i)[1]);
            // Each loop's event shows in the first frame at or past its time.
            const float loopStart = s_Length * std::floor((time - s_EventTime) / s_Length + 0.0001f);
            if (time - (loopStart + s_EventTime) < -0.0001f || time - (loopStart + s_EventTime) > 0.02f + 0.0001f)
                return "the event was logged at " + (*i)[1].str();
        }
        // Uses the time of the last logged pose. If the run ends before the first event, the floor
        // is -1 and the count 0: an event at 0.5 and a last time of 0.3 expect no event line.
        const int loops = int(std::floor((s_LastTime - s_EventTime) / s_Length)) + 1;
        if (events != loops)
            return "the event was logged " + std::to_string(events) + " times in " + std::to_string(loops) + " loops";
        return "";
    }

    // The last frame's pose: the front face (half a unit towards the camera), turned.
    std::string CheckTheLastFrame(const RGBFile& shot)
    {
        // Needs the s_LastTime that CheckTheLog stores; before that it is still -1 and gives the
        // wrong pose.
        const float t = Wrapped(s_LastTime);
        Quaternionf q = s_Spin.EvaluateClamp(t);
        q = q * (1.0f / std::sqrt(Dot(q, q)));
        const Vector3f centre = s_Bob.EvaluateClamp(t) + Vector3f(0, 0, -0.5f);
        // The offset stands for a point near the face's upper left corner, 0.08 inside each edge;
        // corner is where the turn takes it.
        const Vector3f corner = RotateVectorByQuat(q, Vector3f(-0.42f, 0.42f, 0.0f));
        const Vector3f unturned(-0.42f, 0.42f, 0.0f);
        // Turning the unturned corner's place backwards gives its position in the cube's own axes.
        // More than 0.5 on x or y there means the turned face no longer covers that place. At 45
        // degrees both points reach 0.594 and pass the 0.55 limit; with no turn they stay at 0.42
        // and are refused.
        const Vector3f back = RotateVectorByQuat(Inverse(q), unturned);
        if (std::max(std::fabs(corner.x), std::fabs(corner.y)) < 0.55f || std::max(std::fabs(back.x), std::fabs(back.y)) < 0.55f)
            return "the last frame's turn is too small to see";
        std::string problem = CheckPixel(shot, centre, s_Orange, "the cube's centre");
        if (problem.empty())
            problem = CheckPixel(shot, centre + corner, s_Orange, "the turned cube's corner");
        // This pixel tells a turned cube from an unturned one: the face would cover it without the
        // turn, so it has to show the background.
        if (problem.empty())
            problem = CheckPixel(shot, centre + unturned, s_Background, "the unturned cube's corner");
        return problem;
    }

    void RunPlayerAndCheckTheAnimatedCube()
    {
        RunCheckedSamplePlayer({ .name = kRunName, .frames = kFrames, .extraArgs = SampleSteppedClockArguments(),
            .steps = { { 2, &InspectTheRunningScene } },
            .atExit = &CheckTheLog, .checkScreenshot = &CheckTheLastFrame, .passLine = "e2e: the animated cube follows its clip" });
    }
}

TEST(PlayerAnimationEndToEnd, TheAnimatedCubeFollowsItsClipWithItsEventOncePerLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statics are filled and read within the child process. The test passes when the child
    // exits with 0 and its error output matches the text.
    EXPECT_EXIT(RunPlayerAndCheckTheAnimatedCube(), ::testing::ExitedWithCode(0), "e2e: the animated cube follows its clip");
}
