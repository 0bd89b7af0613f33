#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include <gtest/gtest.h>
#include <string>

// The sample cube as the player's real start-up (KestoMain on the sample data) loads it with
// the first scene, checked on the main run loop of a child process between frames.

namespace
{
    const char* const kRunName = "e2e-meshes";

    std::string CheckCube()
    {
        Mesh* cube = FindLoadedObject<Mesh>("Sample Cube");
        if (cube == nullptr)
            return "the sample cube was not loaded with the first scene";
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
        if (cube->GetVertexCount() != 24 || cube->GetAvailableChannels() != channels)
            return "the cube does not have 24 vertices with positions, normals and uv";
        if (cube->GetIndexBuffer().size() != 36 * 2 || cube->GetSubMeshCount() != 1 || cube->GetSubMeshes()[0].indexCount != 36)
            return "the cube does not have 36 indices in one sub-mesh";
        const Vector3f corner = cube->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[2];
        if (corner.x != 0.5f || corner.y != 0.5f || corner.z != -0.5f)
            return "the cube's vertices did not survive the load";
        if (cube->GetMeshID() == 0)
            return "the cube was not awoken";
        // The awake made the device buffer with the player's own device and sent it the cube.
        if (GetGfxDevice().GetRenderer() != kGfxRendererOpenGLES20Mobile)
            return "the player does not run on its OpenGL ES 2.0 device";
        const GLES2VBO* vbo = dynamic_cast<const GLES2VBO*>(cube->GetSharedVBO());
        if (vbo == nullptr)
            return "the cube has no OpenGL ES 2.0 vertex buffer";
        if (cube->GetUploadedChannels() != channels || cube->AreVerticesDirty() || cube->AreIndicesDirty())
            return "the cube's buffer did not get its vertices and indices at awake";
        if (vbo->GetVertexCount() != 24 || vbo->GetCopiedStream(0).stride != 32)
            return "the buffer does not hold the cube's 24 vertices of 32 bytes";
        return "";
    }

    std::string CheckTheLogProducedEveryClass()
    {
        if (CountInTextFile(SamplePlayerLogPath(kRunName), "Could not produce class") != 0)
            return "the log reports a class the player could not produce";
        return "";
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheCube()
    {
        RunCheckedSamplePlayer({ .name = kRunName, .frames = 4, .steps = { { 2, &CheckCube } },
            .atExit = &CheckTheLogProducedEveryClass, .passLine = "e2e: the sample cube is loaded and awoken in the player" });
    }
}

TEST(PlayerMeshEndToEnd, TheSampleCubeIsLoadedAndAwokenByThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheCube(), ::testing::ExitedWithCode(0), "e2e: the sample cube is loaded and awoken in the player");
}
