// The pre-pass path reads the light list on the main thread while the camera's light culling
// runs as a job: the stencil bits of the layers the lights leave out, then the culled lights.
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    class PrePassLightCulling : public LightTest
    {
    };
}

TEST_F(PrePassLightCulling, TheFirstFourLeftOutLayersGetStencilBitsFromTheLowestUp)
{
    // An empty list makes the builder return before it combines any masks, so the mask stays 0 and
    // no layer gets a bit.
    EXPECT_EQ(0u, BuildLayerStencilTable(&Manager()).excludedMask) << "no lights";
    // Layers 3, 5, 9, 12 and 20 are left out by some light; a mask of 0 counts as every layer.
    NewLight(kLightPoint).SetCullingMask(~((1u << 5) | (1u << 20)));
    NewLight(kLightSpot).SetCullingMask(~((1u << 3) | (1u << 12)));
    NewLight(kLightDirectional).SetCullingMask(~(1u << 9));
    NewLight(kLightPoint).SetCullingMask(0);
    const LayerStencilTable table = BuildLayerStencilTable(&Manager());
    EXPECT_EQ((1u << 3) | (1u << 5) | (1u << 9) | (1u << 12) | (1u << 20), table.excludedMask);
    EXPECT_EQ(5, table.excludedCount);
    // Bits go out from 4 down to 1 as the layers go up: 3 gets 4, 5 gets 3, 9 gets 2, 12 gets 1.
    // Layer 20 is the fifth, so it is counted but keeps -1, as do layers 0 and 31, which no light
    // leaves out.
    const struct { int layer, bit; } expected[] = { { 0, -1 }, { 3, 4 }, { 5, 3 }, { 9, 2 }, { 12, 1 }, { 20, -1 }, { 31, -1 } };
    for (const auto& e : expected)
        EXPECT_EQ(e.bit, table.layerBit[e.layer]) << "layer " << e.layer;
}

TEST_F(PrePassLightCulling, TheLayerTableIsBuiltWhileTheCullingJobRunsWithAndWithoutWorkers)
{
    for (int i = 0; i < 60; ++i)
    {
        Light& light = NewLight(i % 3 == 0 ? kLightSpot : kLightPoint, Vector3f(float(i % 7) - 3.0f, float(i % 5) - 2.0f, -float(i)));
        light.SetRange(1.0f + float(i % 4));
        // The 60 lights clear layers 0 to 5 in turn, so the combined mask is 0x3F and layer 0, the
        // lowest, gets bit 4.
        light.SetCullingMask(~(1u << (i % 6)));
    }
    const LightCullingParameters params = CameraParameters();
    Manager().BeginLightCulling(params, false);
    // Copied by value, because the manager goes on to cull again in the frames below.
    const ActiveLights expected = Manager().GetActiveLights();
    Manager().EndLightCulling();

    for (int workers : { 0, 3 })
    {
        CreateJobScheduler(workers);
        ASSERT_NE(nullptr, GetJobScheduler());
        for (int frame = 0; frame < 20; ++frame)
        {
            Manager().BeginLightCulling(params, true);
            // Falls between the start of culling and the wait on purpose: the table needs only the
            // lights and their masks, while the active list may be read only after the wait.
            const LayerStencilTable table = BuildLayerStencilTable(&Manager());
            Manager().WaitForLightCulling();
            EXPECT_EQ(0x3Fu, table.excludedMask) << workers;
            EXPECT_EQ(4, table.layerBit[0]);
            const ActiveLights& got = Manager().GetActiveLights();
            ASSERT_EQ(expected.size(), got.size()) << workers;
            for (size_t i = 0; i < got.size(); ++i)
            {
                // Compares index by index, so the order of the culled lights has to match the
                // reference too.
                EXPECT_EQ(expected[i].light, got[i].light);
                EXPECT_EQ(expected[i].visible, got[i].visible);
            }
            Manager().EndLightCulling();
        }
        DestroyJobScheduler();
    }
}
