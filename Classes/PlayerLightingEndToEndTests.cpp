/*
 * Tests the lighting at two moments of one player run. A step at frame 2 compares the device's fog
 * values with the scene's and the engine's probe lookup with a blend worked out separately from
 * the probe positions. The same step then predicts the colour of one fogged pixel and leaves it in
 * file-level variables. The screenshot check reads that pixel later, so it depends on the step
 * having run to its end.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Shaders/RenderSettingsFog.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The scene's render settings, lightmap settings and light probes through the player's real
// start-up on the sample data: after the first frames the device's fog values are the scene's,
// the lit cube's probe lookup ended in the inner tetrahedron and its coefficients are the blend
// of the four probes by the cube centre's barycentric weights, and the fogged cube's face shows
// the material colour mixed with the fog colour at its depth.

namespace
{
    // Filled by ExpectTheFoggedFace and read by CheckTheFoggedFace; -1 stands for not yet
    // computed.
    int s_FaceX = -1, s_FaceY = -1, s_Expected[3] = { -1, -1, -1 };

    // Both values arrive as doubles, integers included, so a format must use floating-point
    // conversions such as %g and at most two of them. Longer text is cut to fit the buffer.
    std::string Text(const char* format, double a, double b)
    {
        char text[200];
        snprintf(text, sizeof(text), format, a, b);
        return text;
    }

    BuiltinShaderVector DeviceVector(const char* name)
    {
        int index = -1;
        BuiltinShaderParamNames::FindVector(name, &index);
        return GetGfxDevice().GetBuiltinParamValues().GetVector(index);
    }

    std::string CheckTheFog(const RenderSettings& settings)
    {
        if (!settings.GetFog() || settings.GetFogMode() != 1)
            return "the sample's render settings have no linear fog";
        if (GetRenderSettingsFogMode() != 1)
            return "the current fog mode is not linear";
        const BuiltinShaderVector start = DeviceVector("kesto_FogStart"), end = DeviceVector("kesto_FogEnd");
        const BuiltinShaderVector density = DeviceVector("kesto_FogDensity"), color = DeviceVector("kesto_FogColor");
        // The values sit in different components: start in x and w, end in y, density in z. They
        // are compared exactly because the scene's numbers should arrive unchanged.
        if (start.x != settings.GetLinearFogStart() || start.w != settings.GetLinearFogStart())
            return Text("the device's fog start is %g, the scene's %g", start.x, settings.GetLinearFogStart());
        if (end.y != settings.GetLinearFogEnd())
            return Text("the device's fog end is %g, the scene's %g", end.y, settings.GetLinearFogEnd());
        if (density.z != settings.GetFogDensity())
            return Text("the device's fog density is %g, the scene's %g", density.z, settings.GetFogDensity());
        const ColorRGBA& fog = settings.GetFogColor();
        // All four channels are compared, but the message shows only red, so the two numbers in it
        // can be equal when another channel differs.
        if (color.x != fog.r || color.y != fog.g || color.z != fog.b || color.w != fog.a)
            return Text("the device's fog colour starts %g, the scene's %g", color.x, fog.r);
        return "";
    }

    // Barycentric weights of p in the inner cell, from the positions alone (Cramer's rule).
    void WeightsFromPositions(const Vector3f* P, const Vector3f& p, float w[4])
    {
        const Vector3f a = P[0] - P[3], b = P[1] - P[3], c = P[2] - P[3], d = p - P[3];
        // This is six times the tetrahedron's signed volume. It must not be zero, so the four
        // positions may not lie in one plane.
        const float det = Dot(a, Cross(b, c));
        // Each weight replaces one edge of the determinant with d. At P[0], d equals a, which
        // gives the weights 1, 0, 0 and 0.
        w[0] = Dot(d, Cross(b, c)) / det;
        w[1] = Dot(a, Cross(d, c)) / det;
        w[2] = Dot(a, Cross(b, d)) / det;
        w[3] = 1.0f - w[0] - w[1] - w[2];
    }

    std::string CheckTheProbes()
    {
        MeshRenderer* renderer = FindLoadedObject<MeshRenderer>("Sample Lit Cube");
        LightProbes* probes = GetLightProbes();
        if (renderer == nullptr || probes == nullptr)
            return "no lit cube or no light probes named by the lightmap settings";
        if (probes->GetPositionsSize() != 4 || probes->GetTetrahedraSize() != 5)
            return "the sample probes are not one tetrahedron and its four outer cells";
        // The index is what the renderer's own lookup left behind, so this needs a frame in which
        // the cube has already been handled.
        if (renderer->LastLightProbeTetIndex() != 0)
            return Text("the lit cube's last tetrahedron is %g, not the inner cell %g", renderer->LastLightProbeTetIndex(), 0);
        // The renderer's own interpolation point feeds both computations below, so a difference
        // can only come from the blending.
        const Vector3f position = renderer->GetLightProbeInterpolationPosition();
        float w[4];
        WeightsFromPositions(probes->GetPositions(), position, w);
        float sh[27], weights[4], t = 0.0f;
        int cell = -1;
        probes->GetInterpolatedLightProbe(position, nullptr, sh, cell, weights, t);
        for (int k = 0; k < 27; ++k)
        {
            // With weights of 0.25 each, the result would be the plain average of the four probes'
            // coefficients.
            float blend = 0.0f;
            for (int i = 0; i < 4; ++i)
                blend += w[i] * probes->GetCoefficients()[i].sh[k];
            if (std::fabs(blend - sh[k]) > 1e-5f)
                return Text("coefficient %g is not the blend %g of the four probes", k, blend);
        }
        return "";
    }

    // The fogged cube's front face: the device fogs by the clip-space depth, linearly between
    // the scene's start and end.
    std::string ExpectTheFoggedFace(const RenderSettings& settings)
    {
        Camera* main = FindLoadedObject<Camera>("Main Camera");
        Transform* cube = FindLoadedObject<Transform>("Sample Fogged Cube");
        Kesto::Material* material = FindLoadedObject<Kesto::Material>("Sample Material");
        if (main == nullptr || cube == nullptr || material == nullptr)
            return "no main camera, fogged cube or sample material";
        // The centre of the face on the cube's local -z side, for a mesh reaching half a unit from
        // its origin.
        const Vector3f face = cube->TransformPoint(Vector3f(0, 0, -0.5f));
        bool onScreen = false;
        const Vector3f screen = main->WorldToScreenPoint(face, &onScreen);
        if (!onScreen)
            return "the fogged cube is not in front of the main camera";
        const Matrix4x4f& m = main->GetWorldToClipMatrix();
        // Only the third row of the matrix is needed for depth, and the result is not divided by
        // w, as the fog works on the clip-space value.
        const float clipZ = m.Get(2, 0) * face.x + m.Get(2, 1) * face.y + m.Get(2, 2) * face.z + m.Get(2, 3);
        const float start = settings.GetLinearFogStart(), end = settings.GetLinearFogEnd();
        // The factor is the share of the material colour. With fog from 10 to 30 and a depth of 15
        // it is (30 - 15) / 20 = 0.75.
        const float f = std::clamp((end - clipZ) / (end - start), 0.0f, 1.0f);
        // Close to 0 or 1 the pixel would be almost pure fog or pure material and would prove
        // little about the mix. The negated form also rejects a factor that is not a number.
        if (!(f > 0.05f && f < 0.95f))
            return Text("the fogged cube's face is at clip depth %g, where the fog factor is %g", clipZ, f);
        const ColorRGBA c = material->GetColor(ShaderPropertyID("_Color"));
        const ColorRGBA& fog = settings.GetFogColor();
        s_FaceX = int(screen.x);
        // Turns the row over, as the screen position and the screenshot count rows from opposite
        // edges: a screen y of 100.7 becomes 959 - 100 = 859.
        s_FaceY = 959 - int(screen.y);
        // For a factor of 0.75, a material red of 0.8 and a fog red of 0.4 give 0.6 + 0.1 = 0.7
        // before conversion to a frame channel.
        s_Expected[0] = FrameChannel(c.r * f + fog.r * (1.0f - f));
        s_Expected[1] = FrameChannel(c.g * f + fog.g * (1.0f - f));
        s_Expected[2] = FrameChannel(c.b * f + fog.b * (1.0f - f));
        return "";
    }

    std::string CheckTheLoadedScene()
    {
        RenderSettings* settings = GetRenderSettingsPtr();
        if (settings == nullptr || GetLightmapSettings() == nullptr)
            return "the scene has no render settings or lightmap settings";
        std::string problem = CheckTheFog(*settings);
        if (problem.empty())
            problem = CheckTheProbes();
        // Comes last because the predicted pixel relies on the fog settings that the first check
        // has confirmed. An earlier problem skips it and leaves the expected values at -1.
        if (problem.empty())
            problem = ExpectTheFoggedFace(*settings);
        return problem;
    }

    std::string CheckTheFoggedFace(const RGBFile& shot)
    {
        return CheckScreenshotPixel(shot, s_FaceX, s_FaceY, s_Expected, "the fogged face");
    }

    void RunPlayerAndCheckTheLighting()
    {
        RunCheckedSamplePlayer({ .name = "e2e-lighting", .frames = 4, .steps = { { 2, &CheckTheLoadedScene } },
            .checkScreenshot = &CheckTheFoggedFace, .passLine = "e2e: the scene's fog and light probes reach the frame" });
    }
}

TEST(PlayerLightingEndToEnd, TheScenesFogAndTheLitCubesLightProbesReachTheDeviceAndTheFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheLighting(), ::testing::ExitedWithCode(0), "e2e: the scene's fog and light probes reach the frame");
}
