#include "Classes/KestoAppController.h"
#include "Classes/ProcessEntry.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The lights of the sample scene, the built-in textures and the scene's one-frame renderers as
// the player's real start-up (KestoMain on the sample data) has them, checked between frames.

namespace
{
    std::string s_Problem = "the check never ran";
    unsigned long long s_LastTick = 0;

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

    std::string CheckBuiltinTextures()
    {
        for (int i = 0; i < kBuiltinTextureNameCount; ++i)
        {
            ShaderLang::TexEnv* env = ShaderLang::GetBuiltinTexEnv(i);
            if (env == nullptr)
                return "a built-in texture environment is missing";
            Texture* texture = GetBuiltinNamedTexture(i);
            if (i == 12)
            {
                if (env->GetTextureID() != 0)
                    return "the dither mask is bound on a device without volume textures";
                continue;
            }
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
        Light* sun = static_cast<Light*>(FindNamed(Light::GetClassIDStatic(), "Sample Directional Light"));
        Light* lamp = static_cast<Light*>(FindNamed(Light::GetClassIDStatic(), "Sample Point Light"));
        if (sun == nullptr || lamp == nullptr)
            return "the sample lights were not loaded";
        if (!sun->GetListNode().IsInList() || !lamp->GetListNode().IsInList() || manager->GetLights().size_slow() != 2)
            return "the light manager does not hold the two sample lights";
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
        memcpy(params.worldToClip, projection.GetPtr(), sizeof(params.worldToClip));
        for (int i = 0; i < 6; ++i)
            params.planes[i] = Plane(0, 0, 0, 1);
        manager->BeginLightCulling(params, true);
        manager->WaitForLightCulling();
        bool lampVisible = false;
        for (const ActiveLight& active : manager->GetActiveLights())
            lampVisible |= active.light == lamp && active.visible;
        lampVisible &= manager->GetActiveLights().size() == 2;
        manager->EndLightCulling();
        if (!lampVisible)
            return "the light culling did not keep both sample lights";
        return "";
    }

    // A one-frame renderer queued on the scene; the frame's end clears the queue.
    void QueueSceneRenderer()
    {
        Mesh* cube = static_cast<Mesh*>(FindNamed(Mesh::GetClassIDStatic(), "Sample Cube"));
        AddIntermediateRenderer(IntermediateRenderer::CreateFromMesh(Matrix4x4f(), cube, PPtr<Kesto::Material>(), 0, true, true, 0), nullptr);
    }

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        if (code == 0 && s_Problem.empty())
            fprintf(stderr, "e2e: the sample lights and built-in textures are in place\n");
        else
            fprintf(stderr, "e2e failed (%d): %s\n", code, s_Problem.c_str());
        fflush(stderr);
        _exit(code == 0 && s_Problem.empty() ? 0 : 1);
    }

    void RunPlayerAndCheckTheLights()
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 2)
            {
                s_Problem = CheckBuiltinTextures();
                if (s_Problem.empty())
                    s_Problem = CheckLights();
                QueueSceneRenderer();
                if (s_Problem.empty() && GetScene().GetIntermediateRenderers().size() != 1)
                    s_Problem = "the one-frame renderer was not queued on the scene";
            }
            else if (s_LastTick == 3 && s_Problem.empty() && !GetScene().GetIntermediateRenderers().empty())
                s_Problem = "the scene's one-frame renderers outlived the frame";
        });
        const char* build = getenv("KESTO_BUILD_DIR");
        std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        std::string log = ::testing::TempDir() + "e2e-lights.log";
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", log,
            "-quitafterframes", "4" };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        _exit(7);
    }
}

TEST(PlayerLightsEndToEnd, TheSampleLightsBuiltinTexturesAndOneFrameRenderersInThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheLights(), ::testing::ExitedWithCode(0), "e2e: the sample lights and built-in textures are in place");
}
