/*
 * Looks at the running player between frames to check three things: the built-in textures'
 * environments, the light manager with its culling, and the life of a one-frame renderer. The last
 * needs two steps, one at frame 2 that queues the renderer and confirms it is there, and one at
 * frame 3 that expects the queue to be empty again. The first problem found becomes the step's
 * result, and an empty string means success.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

// The lights of the sample scene, the built-in textures and the scene's one-frame renderers as
// the player's real start-up (KestoMain on the sample data) has them, checked between frames.

namespace
{
    std::string CheckBuiltinTextures()
    {
        for (int i = 0; i < kBuiltinTextureNameCount; ++i)
        {
            ShaderLang::TexEnv* env = ShaderLang::GetBuiltinTexEnv(i);
            if (env == nullptr)
                return "a built-in texture environment is missing";
            Texture* texture = GetBuiltinNamedTexture(i);
            // This entry must hold texture ID 0, the opposite of what the check below asks of the
            // others, so it is handled apart and skipped.
            if (i == 12)
            {
                if (env->GetTextureID() != 0)
                    return "the dither mask is bound on a device without volume textures";
                continue;
            }
            // The environment carries a texture ID of its own, so it has to be compared with the
            // texture's; two zeros would match without anything being bound.
            if (texture == nullptr || texture->GetTextureID() == 0 || env->GetTextureID() != texture->GetTextureID())
                return "a built-in texture environment is not bound to its texture";
        }
        return "";
    }

    std::string CheckLights()
    {
        LightManager* manager = GetLightManagerPtr();
        if (manager == nullptr)
            return "the render settings class made no light manager";
        Light* sun = FindLoadedObject<Light>("Sample Directional Light");
        Light* lamp = FindLoadedObject<Light>("Sample Point Light");
        // The flare's light lights nothing (culling mask 0) but is a light of the scene too.
        Light* flareLight = FindLoadedObject<Light>("Sample Flare Light");
        if (sun == nullptr || lamp == nullptr || flareLight == nullptr)
            return "the sample lights were not loaded";
        // The count includes the flare's light, so adding a light to the sample scene means
        // changing the 3.
        if (!sun->GetListNode().IsInList() || !lamp->GetListNode().IsInList() || manager->GetLights().size_slow() != 3)
            return "the light manager does not hold the three sample lights";
        if (manager->GetMainLight() != sun)
            return "the directional light is not the main light";
        if (sun->GetType() != kLightDirectional || lamp->GetType() != kLightPoint || lamp->GetRange() != 6.0f)
            return "the sample lights lost their settings";
        // Every camera's render culls the lights: a culled directional light covers the whole view.
        if (!GetRenderManager().GetOnscreenCameras().empty() && sun->GetScreenRect()[2] != 1.0f)
            return "the cameras rendered without culling the lights";
        if (lamp->GetWorldPosition().x != 2.0f || lamp->GetLightTexture() != GetAttenuationTexture())
            return "the point light has not cached its transform and attenuation texture";
        // Culled for a camera at the origin looking down -z: both lights reach the view.
        LightCullingParameters params;
        params.viewDirection = Vector3f(0, 0, -1);
        params.farClipPlane = 100.0f;
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        // The size is taken from the destination, so the copy fills the parameter's matrix
        // exactly.
        memcpy(params.worldToClip, projection.GetPtr(), sizeof(params.worldToClip));
        // A zero normal with distance 1 gives 0 + 1 = 1 for every point, so these planes put every
        // point on their positive side and reject no light.
        for (int i = 0; i < 6; ++i)
            params.planes[i] = Plane(0, 0, 0, 1);
        manager->BeginLightCulling(params, true);
        // The active lights are read between this wait and EndLightCulling, when the results are
        // complete and still held.
        manager->WaitForLightCulling();
        bool lampVisible = false;
        size_t reaching = 0;
        for (const ActiveLight& active : manager->GetActiveLights())
        {
            lampVisible |= active.light == lamp && active.visible;
            // The flare's light is left out, so the sun and the lamp alone must bring this to 2
            // whether or not the flare's light is listed.
            reaching += active.light != flareLight;
        }
        lampVisible &= reaching == 2;
        // Called before the verdict is returned, so that a failed check also closes the culling it
        // began.
        manager->EndLightCulling();
        if (!lampVisible)
            return "the light culling did not keep both sample lights";
        return "";
    }

    // A one-frame renderer queued on the scene; the frame's end clears the queue.
    void QueueSceneRenderer()
    {
        Mesh* cube = FindLoadedObject<Mesh>("Sample Cube");
        // With nullptr as the second argument the renderer lands in the scene's own list, the one
        // both steps read.
        AddIntermediateRenderer(IntermediateRenderer::CreateFromMesh(Matrix4x4f(), cube, PPtr<Kesto::Material>(), 0, true, true, 0), nullptr);
    }

    std::string CheckTheSceneAndQueueARenderer()
    {
        std::string problem = CheckBuiltinTextures();
        if (problem.empty())
            problem = CheckLights();
        // Queued even after an earlier problem, though the queue is then not checked. The test for
        // exactly one entry assumes nothing else is waiting on the scene at this point.
        QueueSceneRenderer();
        if (problem.empty() && GetScene().GetIntermediateRenderers().size() != 1)
            problem = "the one-frame renderer was not queued on the scene";
        return problem;
    }

    std::string CheckTheOneFrameRendererIsGone()
    {
        return GetScene().GetIntermediateRenderers().empty() ? "" : "the scene's one-frame renderers outlived the frame";
    }

    void RunPlayerAndCheckTheLights()
    {
        // At least one frame has to end between the two steps, because it is the frame's end that
        // clears the queue.
        RunCheckedSamplePlayer({ .name = "e2e-lights", .frames = 5,
            .steps = { { 2, &CheckTheSceneAndQueueARenderer }, { 3, &CheckTheOneFrameRendererIsGone } },
            .passLine = "e2e: the sample lights and built-in textures are in place" });
    }
}

TEST(PlayerLightsEndToEnd, TheSampleLightsBuiltinTexturesAndOneFrameRenderersInThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheLights(), ::testing::ExitedWithCode(0), "e2e: the sample lights and built-in textures are in place");
}
