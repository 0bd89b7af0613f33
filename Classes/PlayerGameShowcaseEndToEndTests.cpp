// The game sample's showcase in the real player on the stepped clock.
// - With a finger on its touch screen: the driver logs the drag spinner's screen point, the test
//   drags a finger from there 40 points (80 pixels) to the right, and the driver logs the
//   spinner's turn (-0.5 degree a pixel about its parent's y) and the pan's (toward the finger's
//   last place); a tap on the scene button's logged point leads home through its click message.
// - Built with addresses of a loopback HTTP server for the level's picture and bundle: two runs
//   on one cache folder fetch the picture each time and the bundle once.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Platform/Shell/TouchScreen.h"

namespace
{
    const char* const kRunName = "game-sample-showcase-drag";

    // The last count characters of text (all of it when shorter).
    std::string LastCharacters(const std::string& text, size_t count)
    {
        return text.size() > count ? text.substr(text.size() - count) : text;
    }

    std::string GameSampleFolder()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/GameSampleAutoplay/Data";
    }

    // The spinner's point in touch-screen points (320 x 480 from the top left), from the driver's
    // "autoplay: point DragSpinner X Y" (screen pixels from the bottom left of the 640 x 960 frame).
    bool s_Found = false;
    float s_Touch[2] = { 0.0f, 0.0f };
    int s_Finger = -1;

    // Reads the driver's point of the object and puts the finger down there.
    std::string PressOn(const std::string& object)
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        const std::string tag = "autoplay: point " + object + " ";
        const size_t at = log.find(tag);
        if (at == std::string::npos)
            return "the driver logged no point for " + object;
        std::istringstream in(log.substr(at + tag.size()));
        float x = 0.0f, y = 0.0f;
        in >> x >> y;
        s_Touch[0] = x * 0.5f;
        s_Touch[1] = (960.0f - y) * 0.5f;
        s_Found = true;
        s_Finger = Platform::TouchScreen::Main().Press(s_Touch[0], s_Touch[1]);
        return "";
    }

    std::string PressOnTheSpinner() { return PressOn("DragSpinner"); }
    std::string PressOnTheHomeButton() { return PressOn("HomeButton"); }

    std::string DragRight()
    {
        Platform::TouchScreen::Main().Move(s_Finger, s_Touch[0] + 40.0f, s_Touch[1]);
        return "";
    }

    std::string Lift()
    {
        Platform::TouchScreen::Main().Release(s_Finger);
        return "";
    }

    std::string Env(const char* name, const char* fallback)
    {
        const char* value = getenv(name);
        return value != nullptr ? value : fallback;
    }

    void PutBE(std::string& out, uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(char((v >> shift) & 0xff));
    }

    void Chunk(std::string& png, const char* kind, const std::string& data)
    {
        PutBE(png, uint32_t(data.size()));
        const std::string body = std::string(kind, 4) + data;
        png += body;
        PutBE(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    }

    // A 64 x 32 RGBA picture: left half green, right half amber, the top-left texel red.
    std::string Picture()
    {
        std::string raw;
        for (int y = 0; y < 32; ++y)
        {
            raw.push_back(0);
            for (int x = 0; x < 64; ++x)
            {
                const unsigned char red[4] = { 255, 0, 0, 255 }, green[4] = { 40, 200, 80, 255 }, amber[4] = { 230, 180, 30, 255 };
                const unsigned char* texel = x == 0 && y == 0 ? red : x < 32 ? green : amber;
                raw.append(reinterpret_cast<const char*>(texel), 4);
            }
        }
        std::vector<Bytef> packed(compressBound(uLong(raw.size())));
        uLongf size = uLongf(packed.size());
        compress(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
        std::string header;
        PutBE(header, 64);
        PutBE(header, 32);
        header += std::string("\x08\x06\x00\x00\x00", 5);
        std::string png("\x89PNG\r\n\x1a\n", 8);
        Chunk(png, "IHDR", header);
        Chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
        Chunk(png, "IEND", "");
        return png;
    }

    std::string CheckTheTurns()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        // The spinner at (150, -170) of the page: pixel (470, 310); the finger ends at pixel 550.
        // The pan: x = (550 - 320) / 320, y = (310 - 480) / 480 toward (5, 3) degrees.
        for (const char* line : { "autoplay: point DragSpinner 470 310", "autoplay: spin angle=-40.0",
                 "autoplay: pan x=1.1 y=3.6", "autoplay: point HomeButton 320 810", "autoplay: scene Home",
                 "autoplay: done showcase-drag" })
            if (log.find(line) == std::string::npos)
                return std::string("the log lacks \"") + line + "\"";
        if (log.find("autoplay: failed") != std::string::npos)
            return "a step failed";
        return "";
    }
}

TEST(PlayerGameSampleShowcaseEndToEnd, AFingerDraggedOverTheSpinnerTurnsItAndThePan)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("KESTO_AUTOPLAY", "showcase-drag", 1);
    EXPECT_EXIT(RunCheckedSamplePlayer({ .name = kRunName, .frames = 600, .extraArgs = SampleSteppedClockArguments(),
                    .steps = { { 80, &PressOnTheSpinner }, { 83, &DragRight }, { 86, &Lift },
                        { 240, &PressOnTheHomeButton }, { 242, &Lift } },
                    .atExit = &CheckTheTurns,
                    .passLine = "e2e: the showcase's spinner and pan turn with a finger", .dataFolder = GameSampleFolder() }),
        ::testing::ExitedWithCode(0), "e2e: the showcase's spinner and pan turn with a finger");
    unsetenv("KESTO_AUTOPLAY");
}

TEST(PlayerGameSampleShowcaseEndToEnd, TwoRunsOnOneCacheFetchThePictureTwiceAndTheBundleOnce)
{
    const std::string source = Env("KESTO_SOURCE_DIR", ".");
    const std::string build = Env("KESTO_BUILD_DIR", ".");
    const std::string work = ::testing::TempDir() + "showcase-http-" + std::to_string(getpid());
    ASSERT_EQ(0, system(("rm -rf '" + work + "' && mkdir -p '" + work + "/home/data' '" + work + "/home/config' '" + work + "/home/cache'").c_str()));
    const std::string picture = Picture();
    const std::string bundlePath = work + "/game/Data/Raw/showcase.bundle";
    PlatformNet::LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([&](const PlatformNet::LoopbackRequest& request) {
        PlatformNet::LoopbackResponse response;
        if (request.target == "/showcase.png")
            response.body = picture;
        else if (request.target == "/showcase.bundle")
            response.body = ReadTextFile(bundlePath);
        else
        {
            response.status = 404;
            response.reason = "Not Found";
        }
        return response;
    }));
    const std::string options = " -option 'showcase-texture=" + server.URL("/showcase.png") + "' -option 'showcase-bundle="
        + server.URL("/showcase.bundle") + "'";
    const std::string buildData = "KESTO_BUILD_DIR='" + build + "' '" + source + "/tools/build-data' '" + work + "/game' -scripts '"
        + source + "/Scripts/Game' -scripts 'Assembly-KestoScript=" + source + "/Scripts/GameKestoScript' -scripts 'Autoplay=" + source
        + "/Scripts/Autoplay' -content '" + source + "/Scripts/GameContent' -content '" + source + "/Scripts/AutoplayContent'"
        + options + " > '" + work + "/build.txt' 2>&1";
    ASSERT_EQ(0, system(buildData.c_str())) << ReadTextFile(work + "/build.txt");
    ASSERT_FALSE(ReadTextFile(bundlePath).empty()) << "the builder wrote no bundle";

    const std::string home = work + "/home";
    int bundles[2] = { 0, 0 };
    for (int run = 0; run < 2; ++run)
    {
        const std::string log = work + "/run" + std::to_string(run) + ".log";
        const std::string player = SharedShaderCacheAssignment() + "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home
            + "/config' XDG_CACHE_HOME='" + home + "/cache' KESTO_AUTOPLAY=showcase MONO_CRASH_NOFILE=1 '" + build
            + "/KestoPlayer' -batchmode -datafolder '" + work + "/game/Data' -steppedclock 30 -quitafterframes 3000 -logfile '" + log
            + "' > '" + log + ".out' 2>&1";
        // The player's output, its standard error among it (a sanitizer's report), is shown when it fails.
        EXPECT_EQ(0, system(player.c_str())) << "run " << run << "; the end of its output (" << log << ".out):\n"
                                             << LastCharacters(ReadTextFile(log + ".out"), 8000);
        const std::string text = ReadTextFile(log);
        for (const char* line : { "autoplay: bundle object ShowcaseBundled(Clone) children=1 cached=True",
                 "autoplay: texture 64x32 scale=64.0,32.0 shader=Kesto UI/Vertex Color", "autoplay: done showcase" })
            EXPECT_NE(std::string::npos, text.find(line)) << "run " << run << " lacks " << line;
        EXPECT_EQ(std::string::npos, text.find("autoplay: failed")) << "run " << run;
        int pictures = 0;
        for (const PlatformNet::LoopbackRequest& request : server.GetRequests())
        {
            pictures += request.target == "/showcase.png";
            bundles[run] += request.target == "/showcase.bundle";
        }
        EXPECT_EQ(run + 1, pictures) << "the picture is fetched on each run";
    }
    server.Stop();
    // The first run's two users of the address (the level's loader and the sound manager) may each
    // fetch it before either has stored it; the second run finds it in the cache.
    EXPECT_GE(bundles[0], 1) << "the first run fetches the bundle";
    EXPECT_EQ(bundles[0], bundles[1]) << "the second run finds the bundle in the cache";
    if (!::testing::Test::HasFailure())
        system(("rm -rf '" + work + "'").c_str());
}
