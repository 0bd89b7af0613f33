#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/RunLoop.h"
#include "Classes/KestoAppController.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

// The sample scene's animated cube in the player's real start-up: the animation manager is the
// real class on the loop's hook, the script logs the cube's pose following the clip at each
// frame's time and the clip's event once per loop, and the last frame shows the turned cube.

namespace
{
    const int kFrames = 30;

    std::string s_Problem = "the check never ran";
    unsigned long long s_LastTick = 0;
    AnimationCurveQuat s_Spin;
    AnimationCurveVec3 s_Bob;
    float s_Length = 0, s_EventTime = 0;
    int s_Orange[3] = { -1, -1, -1 }, s_Background[3] = { -1, -1, -1 };
    std::string s_Screenshot, s_Log;

    Object* FindNamed(int classID, const char* name)
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(classID, &ids, false);
        for (int32_t id : ids)
            if (Object* object = Object::FindByInstanceID(id))
                if (strcmp(object->GetName(), name) == 0)
                    return object;
        return nullptr;
    }

    int To8(float c) { return int(std::min(1.0f, std::max(0.0f, c)) * 255.0f + 0.5f); }

    // In the second frame: the wiring, and what the checks at exit compute from.
    std::string InspectTheRunningScene()
    {
        if (GetPlayerHooks().animationUpdate != &AnimationManager::UpdateAll)
            return "the player loop's animation hook is not the animation manager's update";
        if (dynamic_cast<AnimationManager*>(GetManagerByIndex(kAnimationManager)) == nullptr)
            return "the manager table holds no real animation manager";
        Kesto::GameObject* cube = static_cast<Kesto::GameObject*>(FindNamed(Kesto::GameObject::GetClassIDStatic(), "Animated Cube"));
        Animation* animation = cube != nullptr ? static_cast<Animation*>(cube->QueryComponentExactClass(Animation::GetClassIDStatic())) : nullptr;
        if (animation == nullptr)
            return "the animated cube or its Animation is missing";
        if (!animation->IsPlaying() || !animation->GetManagerLink().IsInList())
            return "the cube's clip does not play through the manager";
        AnimationClip* clip = animation->GetClip();
        if (clip == nullptr || clip->GetRotationCurves().size() != 1 || clip->GetPositionCurves().size() != 1 || clip->GetEvents().size() != 1)
            return "the cube's clip did not load whole";
        s_Spin = clip->GetRotationCurves()[0].curve;
        s_Bob = clip->GetPositionCurves()[0].curve;
        s_Length = clip->GetRange().second;
        s_EventTime = clip->GetEvents()[0].time;
        Kesto::Material* material = static_cast<Kesto::Material*>(FindNamed(Kesto::Material::GetClassIDStatic(), "Sample Material"));
        Kesto::GameObject* cameraObject = static_cast<Kesto::GameObject*>(FindNamed(Kesto::GameObject::GetClassIDStatic(), "Main Camera"));
        Camera* camera = cameraObject != nullptr ? static_cast<Camera*>(cameraObject->QueryComponentExactClass(Camera::GetClassIDStatic())) : nullptr;
        if (material == nullptr || camera == nullptr)
            return "the sample material or the main camera is missing";
        const ColorRGBA colour = material->GetColor(ShaderPropertyID("_Color"));
        const ColorRGBA background = camera->GetBackgroundColor();
        const int orange[3] = { To8(colour.r), To8(colour.g), To8(colour.b) };
        const int green[3] = { To8(background.r), To8(background.g), To8(background.b) };
        std::copy(orange, orange + 3, s_Orange);
        std::copy(green, green + 3, s_Background);
        return "";
    }

    float Wrapped(float time) { return time - s_Length * std::floor(time / s_Length + 0.0001f); }

    // Image position of a world point in front of the main camera at (0, 0, -10), 60 degrees high.
    void Project(const Vector3f& p, int& x, int& y)
    {
        const float scale = 480.0f / ((p.z + 10.0f) * std::tan(30.0f * 3.14159265f / 180.0f));
        x = int(std::lround(320.0f + p.x * scale));
        y = int(std::lround(480.0f - p.y * scale));
    }

    std::string CheckPixel(const RGBFile& shot, const Vector3f& world, const int* want, const char* what)
    {
        int x = 0, y = 0;
        Project(world, x, y);
        if (x < 0 || y < 0 || unsigned(x) >= shot.width || unsigned(y) >= shot.height)
            return std::string(what) + " lies outside the frame";
        const uint8_t* p = &shot.pixels[(size_t(y) * shot.width + size_t(x)) * 3];
        char text[200];
        snprintf(text, sizeof(text), "%s at (%d, %d) is (%d, %d, %d), expected (%d, %d, %d)", what, x, y, p[0], p[1], p[2], want[0], want[1], want[2]);
        fprintf(stderr, "e2e: %s\n", text);
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - want[c]) > 2)
                return text;
        return "";
    }

    // Every logged pose against the clip at the logged time; the event once per loop.
    std::string CheckTheLog(float& lastTime)
    {
        std::ifstream in(s_Log);
        std::stringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        const std::regex pose("cube time=([-0-9.]+) angle=([-0-9.]+) y=([-0-9.]+)");
        int poses = 0;
        lastTime = -1;
        for (std::sregex_iterator i(log.begin(), log.end(), pose), end; i != end; ++i, ++poses)
        {
            const float time = std::stof((*i)[1]), angle = std::stof((*i)[2]), y = std::stof((*i)[3]);
            Quaternionf q = s_Spin.EvaluateClamp(Wrapped(time));
            const float n = std::sqrt(Dot(q, q));
            const float want = 2.0f * std::atan2(q.z / n, q.w / n) * 180.0f / 3.14159265f;
            float d = std::fmod(std::fabs(angle - want), 90.0f);
            d = std::min(d, 90.0f - d);
            if (d > 0.05f || std::fabs(y - s_Bob.EvaluateClamp(Wrapped(time)).y) > 0.002f)
                return "the cube's pose at " + (*i)[1].str() + " does not follow its clip: " + (*i)[0].str();
            lastTime = time;
        }
        if (poses != kFrames)
            return "the cube's pose was logged " + std::to_string(poses) + " times";
        const std::regex fired("cube event spin time=([0-9.]+)");
        int events = 0;
        for (std::sregex_iterator i(log.begin(), log.end(), fired), end; i != end; ++i, ++events)
        {
            const float time = std::stof((*i)[1]);
            // Each loop's event shows in the first frame at or past its time.
            const float loopStart = s_Length * std::floor((time - s_EventTime) / s_Length + 0.0001f);
            if (time - (loopStart + s_EventTime) < -0.0001f || time - (loopStart + s_EventTime) > 0.02f + 0.0001f)
                return "the event was logged at " + (*i)[1].str();
        }
        const int loops = int(std::floor((lastTime - s_EventTime) / s_Length)) + 1;
        if (events != loops)
            return "the event was logged " + std::to_string(events) + " times in " + std::to_string(loops) + " loops";
        return "";
    }

    int CheckAtExit()
    {
        float lastTime = 0;
        if (s_Problem.empty())
            s_Problem = CheckTheLog(lastTime);
        if (s_Problem.empty())
        {
            const RGBFile shot = ReadPNGFileAsRGB(s_Screenshot);
            if (!shot.ok)
                s_Problem = "no readable screenshot at " + s_Screenshot;
            else
            {
                // The last frame's pose: the front face (half a unit towards the camera), turned.
                const float t = Wrapped(lastTime);
                Quaternionf q = s_Spin.EvaluateClamp(t);
                q = q * (1.0f / std::sqrt(Dot(q, q)));
                const Vector3f centre = s_Bob.EvaluateClamp(t) + Vector3f(0, 0, -0.5f);
                const Vector3f corner = RotateVectorByQuat(q, Vector3f(-0.42f, 0.42f, 0.0f));
                const Vector3f unturned(-0.42f, 0.42f, 0.0f);
                const Vector3f back = RotateVectorByQuat(Inverse(q), unturned);
                if (std::max(std::fabs(corner.x), std::fabs(corner.y)) < 0.55f || std::max(std::fabs(back.x), std::fabs(back.y)) < 0.55f)
                    s_Problem = "the last frame's turn is too small to see";
                if (s_Problem.empty())
                    s_Problem = CheckPixel(shot, centre, s_Orange, "the cube's centre");
                if (s_Problem.empty())
                    s_Problem = CheckPixel(shot, centre + corner, s_Orange, "the turned cube's corner");
                if (s_Problem.empty())
                    s_Problem = CheckPixel(shot, centre + unturned, s_Background, "the unturned cube's corner");
            }
        }
        if (s_Problem.empty())
            fprintf(stderr, "e2e: the animated cube follows its clip\n");
        else
            fprintf(stderr, "e2e failed: %s\n", s_Problem.c_str());
        return s_Problem.empty() ? 0 : 1;
    }

    void RunPlayerAndCheckTheAnimatedCube()
    {
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 2)
                s_Problem = InspectTheRunningScene();
        });
        s_Screenshot = ::testing::TempDir() + "e2e-animated-cube.png";
        s_Log = ::testing::TempDir() + "e2e-animated-cube.log";
        remove(s_Screenshot.c_str());
        static const int s_Unused = 0;
        RunSamplePlayerAndExit("e2e-animated-cube", kFrames, &s_Unused, { "-screenshot", s_Screenshot }, &CheckAtExit);
    }
}

TEST(PlayerAnimationEndToEnd, TheAnimatedCubeFollowsItsClipWithItsEventOncePerLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheAnimatedCube(), ::testing::ExitedWithCode(0), "e2e: the animated cube follows its clip");
}
