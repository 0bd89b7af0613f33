#include "Classes/ProcessEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Classes/KestoAppController.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The sample scene's mesh renderers in the player's real start-up (KestoMain on the sample
// data), checked on the main run loop of a child process after two frames.

namespace
{
    std::string s_Problem = "the check never ran";
    unsigned long long s_LastTick = 0;

    MeshRenderer* FindRenderer(const char* objectName)
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(MeshRenderer::GetClassIDStatic(), &ids, false);
        for (int32_t id : ids)
            if (MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(Object::FindByInstanceID(id)))
                if (renderer->GetGameObjectPtr() != nullptr && strcmp(renderer->GetGameObject().GetName(), objectName) == 0)
                    return renderer;
        return nullptr;
    }

    std::string CheckRenderers()
    {
        MeshRenderer* sample = FindRenderer("Sample Object");
        MeshRenderer* wide = FindRenderer("Sample Wide Cube");
        MeshRenderer* disabled = FindRenderer("Sample Disabled Cube");
        MeshRenderer* behind = FindRenderer("Sample Cube Behind The Camera");
        MeshRenderer* quad = FindRenderer("Sample Transparent Quad");
        if (sample == nullptr || wide == nullptr || disabled == nullptr || behind == nullptr || quad == nullptr)
            return "the sample scene's five mesh renderers were not loaded";
        CullingScene* scene = GetScenePtr();
        if (scene == nullptr)
            return "the player has no culling scene";
        // Each enabled renderer once (the quad, the lit cube, the sample box and the text among them), the
        // disabled one not at all.
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(MeshRenderer::GetClassIDStatic(), &ids, false);
        size_t enabled = 0;
        for (int32_t id : ids)
            if (MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(Object::FindByInstanceID(id)))
                enabled += renderer->GetEnabled() && renderer->GetGameObjectPtr() != nullptr && renderer->GetGameObject().IsActive() ? 1 : 0;
        if (FindRenderer("Sample Box") == nullptr || size_t(scene->GetNodeCount()) != enabled)
            return "the culling scene holds " + std::to_string(scene->GetNodeCount()) + " nodes, expected " + std::to_string(enabled);
        for (MeshRenderer* renderer : { sample, wide, behind, quad })
            if (!renderer->IsInScene() || scene->GetNode(renderer->GetSceneHandle()).renderer != renderer)
                return "an enabled renderer is not registered under its handle";
        if (disabled->IsInScene() || disabled->IsSceneUpdatePending())
            return "the disabled renderer is registered";
        if (sample->GetCachedMesh() == nullptr || sample->GetMaterialCount() != 1 || sample->GetMaterial(0).IsNull())
            return "the sample object's renderer has no mesh or material";
        if (!sample->IsVisibleInScene() || !wide->IsVisibleInScene())
            return "the cubes in front of the main camera are not visible in the scene";
        // The quad's material takes the transparent subshader's queue: drawn after the cubes.
        Kesto::Material* tint = nullptr;
        if (quad->GetMaterialCount() == 1)
            tint = quad->GetMaterial(0);
        if (tint == nullptr || tint->GetActualRenderQueue() != 3000)
            return "the quad's material is not in the transparent queue";
        Texture* checker = tint->GetTexture(ShaderPropertyID("_MainTex"));
        if (checker == nullptr || strcmp(checker->GetName(), "Sample Checker") != 0)
            return "the quad's material does not have the shared assets' checker";
        Kesto::Material* cubes = sample->GetMaterial(0);
        if (cubes == nullptr || cubes->GetActualRenderQueue() >= tint->GetActualRenderQueue())
            return "the cubes' material does not come before the quad's";
        if (!quad->IsVisibleInScene())
            return "the quad in front of the main camera is not visible in the scene";
        if (behind->IsVisibleInScene())
            return "the cube behind the camera is visible";
        if (wide->GetScaledMesh() == nullptr || sample->GetScaledMesh() != nullptr)
            return "the scaled cube was not drawn through its private copy";
        return "";
    }

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        if (code == 0 && s_Problem.empty())
            fprintf(stderr, "e2e: the sample scene's renderers are registered, culled and drawn\n");
        else
            fprintf(stderr, "e2e failed (%d): %s\n", code, s_Problem.c_str());
        fflush(stderr);
        _exit(code == 0 && s_Problem.empty() ? 0 : 1);
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheRenderers()
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 3)
                s_Problem = CheckRenderers();
        });
        const char* build = getenv("KESTO_BUILD_DIR");
        std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        const std::string log = ::testing::TempDir() + "e2e-renderers.log";
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", log,
            "-quitafterframes", "5" };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        _exit(7);
    }
}

TEST(PlayerRendererEndToEnd, TheSampleSceneRenderersAreRegisteredCulledAndDrawn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheRenderers(), ::testing::ExitedWithCode(0),
        "e2e: the sample scene's renderers are registered, culled and drawn");
}
