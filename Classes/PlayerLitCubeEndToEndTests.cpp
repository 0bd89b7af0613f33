#include "Classes/KestoAppController.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The lit, textured cube of the sample scene in the second camera's view, drawn by the player's
// real start-up (KestoMain on the sample data). The expected colours are computed from the
// loaded scene: the second camera's background, and the front face of the cube (the face turned
// to the directional light) lit by that light and the ambient colour over the checker's texel.

namespace
{
    struct Expected
    {
        int x = -1, y = -1;
        int r = -1, g = -1, b = -1;
    };

    std::string s_Problem = "the check never ran";
    unsigned long long s_LastTick = 0;
    Expected s_Background, s_Face;
    std::string s_Screenshot;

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

    template<class T>
    T* FindComponent(const char* objectName)
    {
        Kesto::GameObject* go = static_cast<Kesto::GameObject*>(FindNamed(Kesto::GameObject::GetClassIDStatic(), objectName));
        return go != nullptr ? static_cast<T*>(go->QueryComponentExactClass(T::GetClassIDStatic())) : nullptr;
    }

    int To8(float c)
    {
        return int(std::min(1.0f, std::max(0.0f, c)) * 255.0f + 0.5f);
    }

    std::string ComputeExpectedColours()
    {
        Camera* second = FindComponent<Camera>("Second Camera");
        Light* sun = FindComponent<Light>("Sample Directional Light");
        Transform* cube = FindComponent<Transform>("Sample Lit Cube");
        Kesto::Material* material = static_cast<Kesto::Material*>(FindNamed(Kesto::Material::GetClassIDStatic(), "Sample Lit Material"));
        RenderSettings* settings = GetRenderSettingsPtr();
        if (second == nullptr || sun == nullptr || cube == nullptr || material == nullptr || settings == nullptr)
            return "the second camera, the directional light, the lit cube, its material or the render settings are missing";
        Texture2D* checker = dynamic_cast<Texture2D*>(material->GetTexture(ShaderPropertyID("_MainTex")));
        if (checker == nullptr)
            return "the lit material has no texture";

        // The second camera's background at the frame's top-right corner (rows count from the top).
        const ColorRGBA background = second->GetBackgroundColor();
        s_Background = { 639, 0, To8(background.r), To8(background.g), To8(background.b) };

        // The front face's centre, a unit cube's half-size towards the camera.
        const Vector3f centre = cube->GetPosition() + cube->TransformDirection(Vector3f(0, 0, -0.5f));
        const Vector3f normal = cube->TransformDirection(Vector3f(0, 0, -1));
        bool onScreen = false;
        const Vector3f screen = second->WorldToScreenPoint(centre, &onScreen);
        if (!onScreen)
            return "the lit cube's face is not in front of the second camera";
        const Vector3f towardsLight = sun->RotateDirection(Vector3f(0, 0, -1));
        const float diffuse = std::max(0.0f, Dot(normal, towardsLight));
        if (diffuse < 0.5f)
            return "the face is not turned to the light";

        // The face's texture coordinates run 0..1; the material moves them by its offset.
        const Vector2f scale = material->GetTextureScale(ShaderPropertyID("_MainTex"));
        const Vector2f offset = material->GetTextureOffset(ShaderPropertyID("_MainTex"));
        const float u = 0.5f * scale.x + offset.x, v = 0.5f * scale.y + offset.y;
        const ColorRGBA texel = checker->GetPixel(0, int(u * checker->GetDataWidth()), int(v * checker->GetDataHeight()));
        const ColorRGBA light = sun->GetColor() * (2.0f * sun->GetIntensity() * diffuse);
        const ColorRGBA ambient = settings->GetAmbientLight();
        s_Face.x = int(screen.x);
        s_Face.y = 959 - int(screen.y);
        s_Face.r = To8(texel.r * (light.r + ambient.r));
        s_Face.g = To8(texel.g * (light.g + ambient.g));
        s_Face.b = To8(texel.b * (light.b + ambient.b));
        return "";
    }

    std::string CheckPixel(const RGBFile& shot, const Expected& e, const char* what)
    {
        if (e.x < 0 || e.y < 0 || unsigned(e.x) >= shot.width || unsigned(e.y) >= shot.height)
            return std::string(what) + " lies outside the frame";
        const uint8_t* p = &shot.pixels[(size_t(e.y) * shot.width + size_t(e.x)) * 3];
        char text[200];
        snprintf(text, sizeof(text), "%s at (%d, %d) is (%d, %d, %d), expected (%d, %d, %d)", what, e.x, e.y, p[0], p[1], p[2],
            e.r, e.g, e.b);
        fprintf(stderr, "e2e: %s\n", text);
        // Mesa's output is deterministic; the allowance covers rounding in the shader.
        const int tolerance = 3;
        if (std::abs(p[0] - e.r) > tolerance || std::abs(p[1] - e.g) > tolerance || std::abs(p[2] - e.b) > tolerance)
            return text;
        return "";
    }

    // At the player's exit: the screenshot's pixels against the colours the scene gave.
    int CheckTheScreenshot()
    {
        if (s_Problem.empty())
        {
            const RGBFile shot = ReadPNGFileAsRGB(s_Screenshot);
            if (!shot.ok)
                s_Problem = "no readable screenshot at " + s_Screenshot;
            else
            {
                s_Problem = CheckPixel(shot, s_Background, "the second camera's background");
                if (s_Problem.empty())
                    s_Problem = CheckPixel(shot, s_Face, "the lit face's centre");
            }
        }
        if (s_Problem.empty())
            fprintf(stderr, "e2e: the lit cube shows in the second camera's view\n");
        else
            fprintf(stderr, "e2e failed: %s\n", s_Problem.c_str());
        return s_Problem.empty() ? 0 : 1;
    }

    void RunPlayerAndCheckTheLitCube()
    {
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 2)
                s_Problem = ComputeExpectedColours();
        });
        s_Screenshot = ::testing::TempDir() + "e2e-lit-cube.png";
        remove(s_Screenshot.c_str());
        static const int s_Unused = 0;
        RunSamplePlayerAndExit("e2e-lit-cube", 4, &s_Unused, { "-screenshot", s_Screenshot }, &CheckTheScreenshot);
    }
}

TEST(PlayerLitCubeEndToEnd, TheLitFaceAndTheSecondCamerasBackgroundHaveTheColoursTheSceneGives)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheLitCube(), ::testing::ExitedWithCode(0), "e2e: the lit cube shows in the second camera's view");
}
