#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerHooks.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// The sample scene's occlusion, LOD and batching objects in the player's real start-up (KestoMain
// on the sample data), checked each frame on the main run loop of a child process.

namespace
{
    std::string s_Problem = "the checks never ran";
    bool s_HiddenEverVisible = false;
    bool s_LevelZeroEverVisible = false;
    bool s_OpenedPortal = false;
    bool s_HiddenShownAfterOpening = false;
    GfxFrameStats::Counters s_LastFrame;
    void (*s_EndFrame)() = nullptr;

    // After every frame's rendering, before the statistics are reset.
    void RecordFrameStatistics()
    {
        if (HasGfxDevice())
            s_LastFrame = GetGfxDevice().GetFrameStats().counters;
        if (s_EndFrame != nullptr)
            s_EndFrame();
    }

    std::string CheckFrame(unsigned long long frame)
    {
        MeshRenderer* hidden = FindLoadedObject<MeshRenderer>("Sample Hidden Cube");
        MeshRenderer* wall = FindLoadedObject<MeshRenderer>("Sample Wall");
        MeshRenderer* level0 = FindLoadedObject<MeshRenderer>("Sample LOD 0");
        MeshRenderer* level1 = FindLoadedObject<MeshRenderer>("Sample LOD 1");
        OcclusionPortal* portal = FindLoadedObject<OcclusionPortal>("Sample Portal");
        CullingScene* scene = GetScenePtr();
        if (hidden == nullptr || wall == nullptr || level0 == nullptr || level1 == nullptr || portal == nullptr || scene == nullptr)
            return "the sample's culling objects were not loaded";
        if (frame == 2)
        {
            // The observer goes between the player's end-of-frame step and the statistics reset.
            PlayerHooks hooks = GetPlayerHooks();
            s_EndFrame = hooks.cullingSceneEndFrame;
            hooks.cullingSceneEndFrame = &RecordFrameStatistics;
            SetPlayerHooks(&hooks);
        }
        if (frame < 3)
            return "";
        if (!s_OpenedPortal)
        {
            s_HiddenEverVisible = s_HiddenEverVisible || hidden->IsVisibleInScene();
            s_LevelZeroEverVisible = s_LevelZeroEverVisible || level0->IsVisibleInScene();
        }
        if (frame == 3)
        {
            if (!scene->HasOcclusionQuery() || scene->GetPVSObjectCount() != 2 || portal->GetPortalIndex() != 0)
                return "the scene did not set up occlusion from the scene settings";
            if (hidden->GetSceneHandle() != 1 || wall->GetSceneHandle() != 0)
                return "the visibility data's objects are not nodes 0 and 1";
            if (!wall->IsVisibleInScene() || !level1->IsVisibleInScene())
                return "the wall or LOD level 1 is not visible";
            if (level0->GetLODGroup() == nullptr || level0->GetLODGroup() != level1->GetLODGroup())
                return "the LOD renderers are not linked to their group";
            // Each frame the main and the script camera draw the eight cubes as one dynamic batch
            // and two of the sample material's cubes as another (the deferred second camera
            // draws its forward leftovers without dynamic batching); all three draw the combined
            // cubes as one static batch: 2 x (8 + 2) + 3 x 2 meshes. Each camera also draws the
            // sample particles and their sparks, two particle renderers of one material, in one
            // particle batch: 3 x 2 more. Each camera also draws the sample text and the graphics
            // script's text mesh, both in the built-in font's material, as one dynamic batch: 3 x 2 more.
            // The main and the script camera draw the four cubes a script makes at run time as one
            // dynamic batch more each: 2 x 4 meshes.
            if (s_LastFrame.dynamicBatches != 4 + 3 + 2 || s_LastFrame.staticBatches != 3)
                return "the frame had " + std::to_string(s_LastFrame.dynamicBatches) + " dynamic and " +
                    std::to_string(s_LastFrame.staticBatches) + " static batches of " + std::to_string(s_LastFrame.batchedMeshes) +
                    " meshes, expected 9 and 3";
            if (s_LastFrame.batchedMeshes != 2 * (8 + 2) + 3 * 2 + 3 * 2 + 3 * 2 + 2 * 4)
                return "the batches held " + std::to_string(s_LastFrame.batchedMeshes) + " meshes, expected 46";
        }
        if (frame == 5)
        {
            portal->SetOpen(true);
            s_OpenedPortal = true;
        }
        if (frame == 7)
            s_HiddenShownAfterOpening = hidden->IsVisibleInScene();
        return "";
    }

    void OnFrame(unsigned long long frame)
    {
        if (!s_Problem.empty() && s_Problem != "the checks never ran")
            return;
        s_Problem = CheckFrame(frame);
    }

    std::string s_Verdict = "the player quit before frame 8";

    std::string Verdict()
    {
        if (!s_Problem.empty())
            return s_Problem;
        if (s_HiddenEverVisible)
            return "the hidden cube became visible behind the closed portal";
        if (s_LevelZeroEverVisible)
            return "LOD level 0 became visible";
        if (!s_HiddenShownAfterOpening)
            return "the hidden cube is not visible after its portal opened";
        return "";
    }

    int ReportTheVerdict()
    {
        if (s_Verdict.empty())
            fprintf(stderr, "e2e: culling checks passed\n");
        else
            fprintf(stderr, "e2e failed: %s\n", s_Verdict.c_str());
        return s_Verdict.empty() ? 0 : 1;
    }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
}

TEST(PlayerCullingEndToEnd, OcclusionLODAndBatchingWorkInTheRealPlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string log = ::testing::TempDir() + "e2e-culling.log";
    EXPECT_EXIT(
        {
            // The verdict is taken at frame 8; the player then quits by itself after its frames, so
            // its threads end through its own clean-up.
            RunSamplePlayerWithFrameHookAndExit(
                log, 12,
                [](unsigned long long frame) {
                    OnFrame(frame);
                    if (frame == 8)
                        s_Verdict = Verdict();
                },
                {}, &ReportTheVerdict);
        },
        ::testing::ExitedWithCode(0), "e2e: culling checks passed");
    EXPECT_NE(std::string::npos, ReadFile(log).find("Shader warmup: ")) << "the sample script warms the shaders up";
}
