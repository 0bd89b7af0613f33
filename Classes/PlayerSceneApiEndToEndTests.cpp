/*
 * Runs the sample player for 12 frames and joins two checks through one static string. The frame
 * hook examines the static cubes and the trail at frame 8 and stores what it finds. The exit
 * callback looks at that result first, then compares the script's log lines with the reference
 * file, and prints the line the test waits for only if both hold.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The sample scene-API script in the real player: its "sceneapi" lines, in order, are those of
// the committed reference; the two static cubes draw from one combined mesh the script made and
// the trail it moves gathers a point a frame.
namespace
{
    // Starts as a problem, so a run that ends before frame 8 fails instead of passing with nothing
    // checked.
    std::string s_Problem = "the frame checks never ran";

    std::string LogPath() { return ::testing::TempDir() + "e2e-scene-api.log"; }

    std::string CheckFrame()
    {
        MeshRenderer* first = FindLoadedObject<MeshRenderer>("Sample Static Cube 0");
        MeshRenderer* second = FindLoadedObject<MeshRenderer>("Sample Static Cube 1");
        TrailRenderer* trail = FindLoadedObject<TrailRenderer>("Sample Trail");
        if (first == nullptr || second == nullptr || trail == nullptr)
            return "the static cubes or the trail were not loaded";
        if (!first->IsPartOfStaticBatch() || !second->IsPartOfStaticBatch())
            return "the static cubes are not part of a static batch";
        // The same mesh pointer on both renderers proves the sharing. The 48 vertices come to 24
        // for each of the two cubes.
        Mesh* mesh = first->GetCachedMesh();
        if (mesh == nullptr || mesh != second->GetCachedMesh() || mesh->GetSubMeshCount() != 2 || mesh->GetVertexCount() != 48)
            return "the static cubes do not share one combined mesh of two sub-meshes";
        // Seven frames of 0.02 s at 0.05 a frame.
        if (trail->GetPoints().size() < 5)
            return "the trail holds " + std::to_string(trail->GetPoints().size()) + " points after seven frames";
        return "";
    }

    int CheckTheLines()
    {
        if (!s_Problem.empty())
        {
            fprintf(stderr, "e2e failed: %s\n", s_Problem.c_str());
            return 1;
        }
        // Without the variable the reference is looked for relative to the current directory.
        const char* source = getenv("KESTO_SOURCE_DIR");
        const std::string expected = ReadTextFile(std::string(source != nullptr ? source : ".") + "/Testing/golden/sample-scene-api.txt");
        // Only lines with this prefix are compared, so other log output may change freely, but
        // their order and number may not.
        const std::string lines = LinesStartingWith(ReadTextFile(LogPath()), "sceneapi ");
        // An empty reference fails by itself; otherwise it would match a log in which the script
        // wrote no lines at all.
        if (expected.empty() || lines != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
            return 1;
        }
        fprintf(stderr, "e2e: the scene-API lines hold\n");
        return 0;
    }
}

TEST(PlayerEndToEnd, TheSceneApiScriptBatchesSimulatesAndMovesTheTrail)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSamplePlayerWithFrameHookAndExit(LogPath(), 12,
                    [](unsigned long long frame) {
                        // The hook only records the result. The verdict waits for the exit
                        // callback, when the later frames have run too.
                        if (frame == 8)
                            s_Problem = CheckFrame();
                    },
                    {}, &CheckTheLines),
        ::testing::ExitedWithCode(0), "e2e: the scene-API lines hold");
}
