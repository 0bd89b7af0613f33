#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>

// The lit, textured cube of the sample scene in the second camera's view, drawn by the player's
// real start-up (KestoMain on the sample data). The expected colours are computed from the
// loaded scene: the second camera's background (its sky's front face), and the front face of the
// cube (the face turned to the directional light) lit by that light, the ambient colour and the
// light probes over the checker's texel.

namespace
{
    struct Expected
    {
        int x = -1, y = -1;
        int rgb[3] = { -1, -1, -1 };
    };

    Expected s_Background, s_Face;

    std::string ComputeExpectedColours()
    {
        Camera* second = FindLoadedObject<Camera>("Second Camera");
        Light* sun = FindLoadedObject<Light>("Sample Directional Light");
        Transform* cube = FindLoadedObject<Transform>("Sample Lit Cube");
        Kesto::Material* material = FindLoadedObject<Kesto::Material>("Sample Lit Material");
        RenderSettings* settings = GetRenderSettingsPtr();
        if (second == nullptr || sun == nullptr || cube == nullptr || material == nullptr || settings == nullptr)
            return "the second camera, the directional light, the lit cube, its material or the render settings are missing";
        Texture2D* checker = dynamic_cast<Texture2D*>(material->GetTexture(ShaderPropertyID("_MainTex")));
        if (checker == nullptr)
            return "the lit material has no texture";

        // The second camera's background at the frame's top-right corner (rows count from the top):
        // the sky's +z face it looks through when it clears with a sky, else its clear colour.
        Kesto::Material* sky = second->GetClearFlags() == kCameraClearSkybox ? second->GetSkyboxMaterial() : nullptr;
        const ColorRGBA background = sky != nullptr ? sky->GetColor(ShaderPropertyID("_FrontColor")) : second->GetBackgroundColor();
        s_Background = { 639, 0, { FrameChannel(background.r), FrameChannel(background.g), FrameChannel(background.b) } };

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
        // The ambient colour plus the light probes blended at the cube's centre, both through the
        // constant term of the harmonics (2 sqrt(pi) times a colour).
        ColorRGBA ambient = settings->GetAmbientLight();
        MeshRenderer* renderer = FindLoadedObject<MeshRenderer>("Sample Lit Cube");
        LightProbes* probes = GetLightProbes();
        if (renderer == nullptr || probes == nullptr || !renderer->GetUseLightProbes())
            return "the lit cube does not use the scene's light probes";
        float sh[27], weights[4], t = 0.0f;
        int cell = -1;
        probes->GetInterpolatedLightProbe(cube->GetPosition(), nullptr, sh, cell, weights, t);
        ambient.r += sh[0] / 3.5449078f;
        ambient.g += sh[1] / 3.5449078f;
        ambient.b += sh[2] / 3.5449078f;
        s_Face.x = int(screen.x);
        s_Face.y = 959 - int(screen.y);
        s_Face.rgb[0] = FrameChannel(texel.r * (light.r + ambient.r));
        s_Face.rgb[1] = FrameChannel(texel.g * (light.g + ambient.g));
        s_Face.rgb[2] = FrameChannel(texel.b * (light.b + ambient.b));
        return "";
    }

    std::string CheckPixel(const RGBFile& shot, const Expected& e, const char* what)
    {
        // Mesa's output is deterministic; the allowance covers rounding in the shader.
        return CheckScreenshotPixel(shot, e.x, e.y, e.rgb, what, 3);
    }

    // The screenshot's pixels against the colours the scene gave.
    std::string CheckTheScreenshot(const RGBFile& shot)
    {
        std::string problem = CheckPixel(shot, s_Background, "the second camera's background");
        if (problem.empty())
            problem = CheckPixel(shot, s_Face, "the lit face's centre");
        return problem;
    }

    void RunPlayerAndCheckTheLitCube()
    {
        RunCheckedSamplePlayer({ .name = "e2e-lit-cube", .frames = 4, .steps = { { 2, &ComputeExpectedColours } },
            .checkScreenshot = &CheckTheScreenshot, .passLine = "e2e: the lit cube shows in the second camera's view" });
    }
}

TEST(PlayerLitCubeEndToEnd, TheLitFaceAndTheSecondCamerasBackgroundHaveTheColoursTheSceneGives)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheLitCube(), ::testing::ExitedWithCode(0), "e2e: the lit cube shows in the second camera's view");
}
