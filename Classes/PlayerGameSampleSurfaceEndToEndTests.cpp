// The game sample's display surface and the software rasteriser's threads in the real player: the
// game asks for antialiasing 3, which its quality level keeps as 2 samples, and a device stores
// those only where it has multisampled framebuffers.
// On this machine's software rasteriser the display takes its single-sample surface unless the
// simulated device's settings ask for multisampling; the quality setting stays the game's either
// way. The rasteriser runs the player's own thread count unless the user set LP_NUM_THREADS.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/GL/RasteriserThreads.h"
#include "Platform/GL/RasteriserThreadsTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/iPhone/EngineEntry.h"

namespace
{
    // Without KESTO_BUILD_DIR the path is relative to the current directory:
    // "./GameSampleAutoplay/Data".
    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSampleAutoplay/Data";
    }

    struct Expected
    {
        bool multisampled;
        int threads;
    };
    // RunTheGame fills this in before it starts the player; CheckTheSurface takes no arguments and
    // reads its expectations here.
    Expected s_Expected;

    // Once the game's manager has set its quality (its first frames), the surface follows the device.
    std::string CheckTheSurface()
    {
        const KestoRenderingSurface* surface = GetMainRenderingSurface();
        if (surface == nullptr)
            return "no main surface";
        // Checked ahead of the device branch because the quality setting has to be 2 in both runs,
        // whatever the surface stores.
        if (GetMSAASampleCount(0) != 2)
            return "the game's quality level asks for " + std::to_string(GetMSAASampleCount(0)) + " samples, not the 2 of its antialiasing 3";
        if (s_Expected.multisampled)
        {
            // The sample count, the framebuffer's existence and the draw target are tested
            // together, yet the message gives the count alone. A failure that reports 2 samples
            // therefore points at the framebuffer or at where drawing goes.
            if (surface->msaaSamples != 2 || surface->msaaFB == 0 || GetDrawFramebuffer(*surface) != surface->msaaFB)
                return "the device asked for multisampling, but the surface has " + std::to_string(surface->msaaSamples) + " samples";
            // The render textures' limit is separate from the display's sample count: 4 here,
            // while the surface has 2.
            if (GetGraphicsCaps().maxAASamples != 4)
                return "render textures may not be multisampled: maxAASamples " + std::to_string(GetGraphicsCaps().maxAASamples);
        }
        else
        {
            if (surface->msaaSamples != 0 || surface->msaaFB != 0 || GetDrawFramebuffer(*surface) != surface->systemFB)
                return "the software rasteriser's surface has " + std::to_string(surface->msaaSamples) + " samples";
            if (GetGraphicsCaps().maxAASamples != 0 || GetGraphicsCaps().hasAppleMSAA)
                return "render textures are multisampled without the device's multisampling";
        }
        // This counts the threads of the running process, so it has to be called from a step
        // inside the player.
        const int threads = PlatformGL::CountRasteriserThreadsOfThisProcess();
        if (threads != s_Expected.threads)
            return "the rasteriser runs " + std::to_string(threads) + " threads, not " + std::to_string(s_Expected.threads);
        return "";
    }

    std::string CheckTheLog(const char* name)
    {
        // Runs at the player's exit, so a bad line from any of the run's frames is found, also one
        // logged after the surface check.
        const std::string log = ReadTextFile(SamplePlayerLogPath(name));
        if (log.find("autoplay: quality antialiasing=2 frameRate=30") == std::string::npos)
            return "the game's quality line is missing";
        for (const char* bad : { "autoplay: failed", "Unable to find", "OpenGLES error" })
            if (log.find(bad) != std::string::npos)
                return std::string("the log has \"") + bad + "\"";
        return "";
    }

    // Sets up the environment, the expectations and the arguments, then hands over to the player
    // and does not come back. Call it inside a death test, whose child process keeps the
    // environment changes away from the other tests.
    [[noreturn]] void RunTheGame(const char* name, bool multisampled, const char* threads)
    {
        setenv("KESTO_AUTOPLAY", "road", 1);
        UseOwnSamplePlayerDataHome(name);
        std::vector<std::string> args = SampleSteppedClockArguments();
        // The variable has to be settled before the player starts its rasteriser. Unsetting it
        // drops a value inherited from the shell, which would otherwise replace the player's own
        // count.
        if (threads != nullptr)
            setenv("LP_NUM_THREADS", threads, 1);
        else
            unsetenv("LP_NUM_THREADS");
        s_Expected.multisampled = multisampled;
        // "3" gives 3. With nullptr the smaller number wins: if the default is above 2, a machine
        // with 2 usable cores is expected to run 2 threads.
        s_Expected.threads = threads != nullptr ? atoi(threads)
            : std::min(PlatformGL::kDefaultRasteriserThreads, PlatformGL::CountUsableCores());
        if (multisampled)
        {
            const std::string log = SamplePlayerLogPath(name);
            // The settings go beside the log: for a log /tmp/a/run.log and the name x the path is
            // /tmp/a/x-device.plist. The log's path must contain a slash, or the whole of it would
            // be taken as the folder.
            const std::string settings = log.substr(0, log.rfind('/')) + "/" + name + "-device.plist";
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the player is started.
            std::ofstream(settings) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                    << "<key>MultisampleFramebuffers</key><true/></dict></plist>\n";
            args.push_back("-devicesettings");
            args.push_back(settings);
        }
        // Being static, the name can be used by the exit lambda without a capture.
        static std::string s_Name;
        s_Name = name;
        // The surface is checked at frame 40 of 60, after the game's first frames have set its
        // quality.
        RunCheckedSamplePlayer({ .name = name, .frames = 60, .extraArgs = args, .steps = { { 40, &CheckTheSurface } },
            .atExit = [] { return CheckTheLog(s_Name.c_str()); }, .passLine = "e2e: the surface follows the device",
            .dataFolder = GameSampleFolder() });
    }
}

namespace
{
    // The game's pictures are on the device once its first page shows: the UI atlas, which the
    // content stores unreadable, keeps no copy of its pixels; the readable font keeps its own.
    std::string CheckTheAtlases()
    {
        for (const char* name : { "UIAtlas" })
        {
            Texture2D* texture = FindLoadedObject<Texture2D>(name);
            if (texture == nullptr)
                return std::string("no texture ") + name;
            if (texture->IsReadable() || texture->GetRawImageData() != nullptr)
                return std::string(name) + " keeps a readable copy of its pixels";
            // Without this test a texture that had lost its pixels and was never uploaded would
            // pass too.
            if (GetGfxDevice().GetNativeTexturePointer(texture->GetTextureID()) == 0)
                return std::string(name) + " is not on the device";
        }
        // The counterpart: if pixels were dropped from every texture regardless of its readable
        // flag, the font would fail here.
        Texture2D* font = FindLoadedObject<Texture2D>("DejaVu Sans");
        if (font == nullptr || !font->IsReadable() || font->GetRawImageData() == nullptr)
            return "the baked font is not the readable texture it was stored as";
        return "";
    }
}

TEST(PlayerGameSampleSurface, TheUnreadableUIAtlasKeepsNoCopyOfItsPixelsOnceUploaded)
{
    // In this style the child process runs the test binary afresh up to the death test, instead of
    // continuing from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KESTO_AUTOPLAY", "road", 1);
            UseOwnSamplePlayerDataHome("game-sample-atlases");
            RunCheckedSamplePlayer({ .name = "game-sample-atlases", .frames = 60, .extraArgs = SampleSteppedClockArguments(),
                .steps = { { 40, &CheckTheAtlases } }, .passLine = "e2e: the atlases keep no copy", .dataFolder = GameSampleFolder() });
        },
        ::testing::ExitedWithCode(0), "e2e: the atlases keep no copy");
}

TEST(PlayerGameSampleSurface, OnTheSoftwareRasteriserTheGameDrawsSingleSampledOnThePlayersThreads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit with 0 and also print the pass line on its standard error.
    EXPECT_EXIT(RunTheGame("game-sample-surface-default", false, nullptr), ::testing::ExitedWithCode(0),
        "e2e: the surface follows the device");
}

TEST(PlayerGameSampleSurface, ADeviceThatAsksForMultisamplingGetsItAndTheUsersThreadCountStands)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunTheGame("game-sample-surface-multisampled", true, "3"), ::testing::ExitedWithCode(0),
        "e2e: the surface follows the device");
}
