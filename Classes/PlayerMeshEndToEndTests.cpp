#include "Classes/KestoAppController.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The sample cube as the player's real start-up (KestoMain on the sample data) loads it with
// the first scene, checked on the main run loop of a child process between frames.

namespace
{
    std::string s_Problem = "the check never ran";
    std::string s_LogPath;
    unsigned long long s_LastTick = 0;

    Mesh* FindMesh(const char* name)
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(Mesh::GetClassIDStatic(), &ids, false);
        for (int32_t id : ids)
            if (Object* object = Object::FindByInstanceID(id))
                if (strcmp(object->GetName(), name) == 0)
                    return dynamic_cast<Mesh*>(object);
        return nullptr;
    }

    std::string CheckCube()
    {
        Mesh* cube = FindMesh("Sample Cube");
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

    int CountInLog(const std::string& text)
    {
        std::ifstream in(s_LogPath);
        std::stringstream all;
        all << in.rdbuf();
        const std::string log = all.str();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        if (code == 0 && s_Problem.empty() && CountInLog("Could not produce class") != 0)
            s_Problem = "the log reports a class the player could not produce";
        if (code == 0 && s_Problem.empty())
            fprintf(stderr, "e2e: the sample cube is loaded and awoken in the player\n");
        else
            fprintf(stderr, "e2e failed (%d): %s\n", code, s_Problem.c_str());
        fflush(stderr);
        _exit(code == 0 && s_Problem.empty() ? 0 : 1);
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheCube()
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 2)
                s_Problem = CheckCube();
        });
        const char* build = getenv("KESTO_BUILD_DIR");
        std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        s_LogPath = ::testing::TempDir() + "e2e-meshes.log";
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", s_LogPath,
            "-quitafterframes", "4" };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        _exit(7);
    }
}

TEST(PlayerMeshEndToEnd, TheSampleCubeIsLoadedAndAwokenByThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheCube(), ::testing::ExitedWithCode(0), "e2e: the sample cube is loaded and awoken in the player");
}
