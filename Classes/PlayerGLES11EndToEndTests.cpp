#include "Classes/ProcessEntry.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/PlatformLog.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// The player through its real entry on the sample data whose player settings ask for OpenGL ES
// 1.1, in a fresh child process: it makes the fixed-function device, and the frame it draws
// equals the one the OpenGL ES 2.0 device draws from the same data. That frame is the player's
// golden screenshot, which PlayerEndToEnd.ThePlayersScreenshotMatchesTheGoldenImage pins pixel
// for pixel to the OpenGL ES 2.0 player's fourth frame.

namespace
{
    std::string BuildFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return build ? build : ".";
    }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string GoldenES20Frame()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        return std::string(source ? source : ".") + "/Classes/TestData/PlayerScreenshot.png";
    }

    std::string s_LogPath;

    // Never returns: the player ends the child, which then reports the device it ran on.
    void RunPlayer(const std::string& dataFolder, const std::string& name, const std::string& screenshot)
    {
        dup2(2, 1);
        UseSharedShaderCacheInThisPlayer();
        remove(screenshot.c_str());
        s_LogPath = ::testing::TempDir() + name + ".log";
        Platform::SetExitHandler([](int code) {
            fflush(stdout);
            GfxDevice* device = GetCurrentGfxDevice();
            const bool fixedFunction = ReadFile(s_LogPath).find("Creating OpenGLES1.x graphics device") != std::string::npos;
            fprintf(stderr, "e2e: exit %d renderer %d shader level %d fixed function %d\n", code,
                device != nullptr ? int(device->GetRenderer()) : -1, GetGraphicsCaps().shaderCaps, fixedFunction ? 1 : 0);
            fflush(stderr);
            _exit(code);
        });
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", dataFolder, "-logfile", s_LogPath,
            "-screenshot", screenshot, "-quitafterframes", "4" };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        fprintf(stderr, "the player returned instead of exiting\n");
        _exit(7);
    }
}

TEST(PlayerGLES11EndToEnd, TheSettingsES11DrawsTheSameFrameAsES20)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string es11 = ::testing::TempDir() + "e2e-gles11.png";
    const std::string es20 = GoldenES20Frame();
    // The child removes its own screenshot: a death-test child runs this body again from the top.
    EXPECT_EXIT(RunPlayer(BuildFolder() + "/SampleDataGLES11/Data", "e2e-gles11", es11), ::testing::ExitedWithCode(0),
        "e2e: exit 0 renderer 7 shader level 6 fixed function 1");

    const RGBFile a = ReadPNGFileAsRGB(es11);
    const RGBFile b = ReadPNGFileAsRGB(es20);
    ASSERT_TRUE(a.ok) << es11;
    ASSERT_TRUE(b.ok) << es20;
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    // Only per-vertex lighting may differ between the two; everything else the fixed-function
    // passes draw (clears, unlit and textured objects, GUI) is the same within 1.
    const unsigned points[][2] = { { 0, 0 }, { a.width - 1, 0 }, { 0, a.height - 1 }, { a.width - 1, a.height - 1 },
        { a.width / 2, 0 }, { 0, a.height / 2 } };
    for (const auto& p : points)
    {
        const size_t at = (size_t(p[1]) * a.width + p[0]) * 3;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(b.pixels[at + c]), int(a.pixels[at + c]), 1) << "pixel " << p[0] << "," << p[1] << " channel " << c;
    }
    size_t same = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 3)
    {
        bool near = true;
        for (int c = 0; c < 3; ++c)
            near = near && std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) <= 1;
        same += near ? 1 : 0;
    }
    EXPECT_GE(same * 10, size_t(a.width) * a.height * 9) << "at least nine pixels in ten agree";
}
