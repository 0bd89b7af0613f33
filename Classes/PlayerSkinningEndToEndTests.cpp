#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Threads/JobScheduler.h"
#include "tools/sample-data/SampleSkinning.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The sample scene's skinned bar, line and trail in the player's real start-up: the visible bar
// is in the skin list with its own vertex buffer and its tip where its bones put it; the copy
// behind the camera is never skinned; straightening the upper bone between frames draws the bar
// straight in the last frame, which only the skinning phase does for a renderer that stays
// visible.

namespace
{
    // The player's worker count while it ran (its scheduler is gone at the exit).
    int s_Workers = 0;

    // The bar baked with its current bones: the vertices its skinning writes into its buffer,
    // in its object's position-and-rotation frame.
    std::string CheckTip(SkinnedMeshRenderer& bar, float bendDegrees)
    {
        Mesh* baked = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (baked == nullptr)
            return "no mesh to bake into";
        baked->Reset();
        SkinnedMeshRenderer::BakeMesh(bar, *baked);
        std::string problem;
        const int tip = (kSampleBarRings - 1) * 4;
        if (baked->GetVertexCount() != uint32_t(kSampleBarRings * 4))
            problem = "the baked bar does not hold its 36 vertices";
        else
        {
            std::vector<Vector3f> p(baked->GetVertexCount());
            baked->GetVertices(p.data());
            const Vector3f expected = SampleBarSkinnedWorldPosition(kSampleBarRings - 1, 0, bendDegrees) - kSampleBarPosition;
            if (std::fabs(p[tip].x - expected.x) > 1e-4f || std::fabs(p[tip].y - expected.y) > 1e-4f ||
                std::fabs(p[tip].z - expected.z) > 1e-4f)
            {
                char text[200];
                snprintf(text, sizeof(text), "the tip vertex is at (%g, %g, %g), the bend of %g degrees puts it at (%g, %g, %g)",
                    p[tip].x, p[tip].y, p[tip].z, bendDegrees, expected.x, expected.y, expected.z);
                problem = text;
            }
        }
        DestroySingleObject(baked);
        return problem;
    }

    std::string CheckFirstFrames()
    {
        SkinnedMeshRenderer* bar = FindLoadedObject<SkinnedMeshRenderer>(kSampleSkinnedBarName);
        SkinnedMeshRenderer* away = FindLoadedObject<SkinnedMeshRenderer>(kSampleSkinnedBarOutOfViewName);
        if (bar == nullptr || away == nullptr)
            return "the two skinned bars were not loaded";
        if (bar->GetCachedMesh() == nullptr || bar->GetCachedMesh()->GetSkin().size() != size_t(kSampleBarRings * 4) ||
            bar->GetBones().size() != 2)
            return "the bar's mesh, skin or bones did not load";
        if (!bar->IsInSkinList() || !bar->IsSkinVisible() || bar->GetVertexBuffer() == nullptr)
            return "the visible bar is not in the skin list with a vertex buffer";
        if (away->IsInSkinList() || away->GetVertexBuffer() != nullptr)
            return "the bar behind the camera was skinned";
        if (GetJobScheduler() == nullptr)
            return "the player has no job scheduler";
        s_Workers = GetJobScheduler()->GetWorkerCount();
        return CheckTip(*bar, kSampleBarBendDegrees);
    }

    std::string CheckLineAndTrail()
    {
        LineRenderer* line = FindLoadedObject<LineRenderer>(kSampleLineName);
        TrailRenderer* trail = FindLoadedObject<TrailRenderer>("Sample Trail");
        if (line == nullptr || trail == nullptr)
            return "the line or the trail was not loaded";
        if (line->GetPositions().size() != 3 || !line->GetUseWorldSpace() || !line->IsInScene() || !line->IsVisibleInScene())
            return "the line is not a visible world-space line of three points";
        // The scene-API script moves the trail's object 0.05 a frame, a point each frame.
        if (trail->GetPoints().size() < 2 || !trail->IsVisibleInScene())
            return "the moving trail holds " + std::to_string(trail->GetPoints().size()) + " points or is not visible";
        return "";
    }

    void Fail(const std::string& problem)
    {
        fprintf(stderr, "e2e failed: %s\n", problem.c_str());
        fflush(stderr);
        _exit(1);
    }

    std::string ScreenshotPath()
    {
        return ::testing::TempDir() + "e2e-skinning.png";
    }

    // The last frame, after the upper bone was straightened: the straight upper half covers
    // (26, 565), the bent one's place (79, 576) shows the background.
    int CheckTheStraightBar()
    {
        const RGBFile shot = ReadPNGFileAsRGB(ScreenshotPath());
        if (!shot.ok || shot.width != 640 || shot.height != 960)
        {
            fprintf(stderr, "e2e failed: no 640 x 960 screenshot\n");
            return 1;
        }
        auto pixel = [&](size_t x, size_t y) {
            const uint8_t* p = &shot.pixels[(y * shot.width + x) * 3];
            return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        };
        const uint32_t bar = 0xCC3399, background = 0x339966;
        if (pixel(26, 565) != bar || pixel(79, 576) != background)
        {
            fprintf(stderr, "e2e failed: the bar was not drawn straight after its bone turned back (%06x, %06x)\n", pixel(26, 565),
                pixel(79, 576));
            return 1;
        }
        fprintf(stderr, "e2e: the bar was skinned again in the skinning phase on %d workers\n", s_Workers);
        return 0;
    }
}

TEST(PlayerSkinningEndToEnd, TheBarIsSkinnedInTheSkinningPhaseAndFollowsItsBone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    remove(ScreenshotPath().c_str());
    EXPECT_EXIT(RunSamplePlayerWithFrameHookAndExit(::testing::TempDir() + "e2e-skinning.log", 6,
                    [](unsigned long long frame) {
                        if (frame != 3)
                            return;
                        std::string problem = CheckFirstFrames();
                        if (problem.empty())
                            problem = CheckLineAndTrail();
                        if (!problem.empty())
                            Fail(problem);
                        // Straighten the upper bone: the bar stays visible and its mesh unchanged,
                        // so only the skinning phase of the frames to come redraws it straight.
                        SkinnedMeshRenderer* bar = FindLoadedObject<SkinnedMeshRenderer>(kSampleSkinnedBarName);
                        Transform* upper = bar->GetBones()[1];
                        if (upper == nullptr)
                            Fail("the bar's upper bone is gone");
                        upper->SetLocalRotation(Quaternionf(0, 0, 0, 1));
                        problem = CheckTip(*bar, 0.0f);
                        if (!problem.empty())
                            Fail(problem);
                    },
                    { "-screenshot", ScreenshotPath() }, &CheckTheStraightBar),
        ::testing::ExitedWithCode(0), "e2e: the bar was skinned again in the skinning phase on [0-9]+ workers");
}
