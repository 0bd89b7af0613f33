#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// The sample scene's binding scripts in the real player: their "core", "light", "camera",
// "graphics" and "media" lines, in order, are those of the committed references (the graphics device's name
// masked), the media script's quad shows its texels, the graphics script's GL triangle, cleared
// texture, text mesh and line show, a zero look rotation logs its message, and the script's camera
// shows its colour in the picture's lower left corner.
namespace
{

    // The media lines with the graphics device's name (which follows the driver) as <device>,
    // each distinct line once, in order; every frame line must name a device.
    std::string MediaLines(const std::string& text, bool& everyFrameNamesADevice)
    {
        std::istringstream in(LinesStartingWith(text, "media "));
        std::string line, lines, previous;
        everyFrameNamesADevice = true;
        const std::string device = ", device ";
        const std::string shaders = " shaders under ";
        while (std::getline(in, line))
        {
            const size_t start = line.find(device);
            const size_t count = line.rfind(", ", line.find(shaders));
            if (line.rfind("media frame: ", 0) == 0)
            {
                if (start == std::string::npos || count == std::string::npos || count <= start + device.size())
                    everyFrameNamesADevice = false;
                else
                    line = line.substr(0, start + device.size()) + "<device>" + line.substr(count);
            }
            if (line != previous)
                lines += line + "\n";
            previous = line;
        }
        return lines;
    }

    std::string ScreenshotPath()
    {
        return ::testing::TempDir() + "e2e-core-bindings.png";
    }

    int CheckTheCoreLines()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        const std::string golden = std::string(source ? source : ".") + "/Testing/golden/";
        const std::string log = ReadTextFile(::testing::TempDir() + "e2e-core-bindings.log");
        const struct { const char* prefix; const char* reference; } groups[] = {
            { "core ", "sample-core-bindings.txt" },
            { "light ", "sample-light-bindings.txt" },
            { "camera ", "sample-camera-bindings.txt" },
            { "graphics ", "sample-graphics-bindings.txt" },
        };
        for (const auto& group : groups)
        {
            const std::string expected = ReadTextFile(golden + group.reference);
            const std::string lines = LinesStartingWith(log, group.prefix);
            if (expected.empty() || lines != expected)
            {
                fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
                return 1;
            }
        }
        bool named = false;
        const std::string media = MediaLines(log, named);
        const std::string expectedMedia = ReadTextFile(golden + "sample-media-bindings.txt");
        if (!named || expectedMedia.empty() || media != expectedMedia)
        {
            fprintf(stderr, "e2e failed: the media lines are\n%s\nexpected\n%s\n", media.c_str(), expectedMedia.c_str());
            return 1;
        }
        if (log.find("\nLook rotation viewing vector is zero") == std::string::npos)
        {
            fprintf(stderr, "e2e failed: a zero look rotation was not logged\n");
            return 1;
        }
        if (log.find("Unable to find type KestoEngine.Camera\n") != std::string::npos)
        {
            fprintf(stderr, "e2e failed: the player has no managed camera class\n");
            return 1;
        }
        // The script's camera clears the lower left corner to its colour (0.2, 0.2, 0.8).
        const RGBFile shot = ReadPNGFileAsRGB(ScreenshotPath());
        const uint8_t expected[3] = { uint8_t(0.2f * 255.0f + 0.5f), uint8_t(0.2f * 255.0f + 0.5f), uint8_t(0.8f * 255.0f + 0.5f) };
        const size_t corner = (size_t(shot.height - 1) * shot.width) * 3;
        if (!shot.ok || shot.pixels.size() < corner + 3 || memcmp(&shot.pixels[corner], expected, 3) != 0)
        {
            fprintf(stderr, "e2e failed: the lower left corner is not the script camera's colour\n");
            return 1;
        }
        // The media script's quad shows its four texels, one in each quarter (point sampling).
        const struct { int x, y; uint8_t rgb[3]; } texels[] = {
            { 42, 378, { 200, 40, 40 } }, { 83, 378, { 40, 40, 200 } }, { 42, 349, { 240, 220, 40 } }, { 83, 349, { 40, 200, 200 } },
        };
        for (const auto& texel : texels)
        {
            const size_t at = (size_t(texel.y) * shot.width + size_t(texel.x)) * 3;
            if (shot.pixels.size() < at + 3 || memcmp(&shot.pixels[at], texel.rgb, 3) != 0)
            {
                fprintf(stderr, "e2e failed: the media quad's texel at (%d, %d) is missing\n", texel.x, texel.y);
                return 1;
            }
        }
        // What the graphics script draws through its bindings alone: the GL triangle in red after the
        // main camera rendered, the temporary cleared to green on its GUI texture (grey 0.5 leaves
        // the texture as it is), the H of its yellow text mesh "Hi" and its line halfway from
        // (1, 0, 1) to (0, 1, 1) at world (1.5, -0.42, 0), (444, 515).
        const struct { int x, y; int rgb[3]; const char* what; } drawn[] = {
            { 270, 45, { 255, 0, 0 }, "the GL triangle" },
            { 312, 622, { 0, 255, 0 }, "the cleared texture on its GUI texture" },
            { 196, 131, { 255, 255, 0 }, "the text mesh's H" },
            { 444, 515, { 128, 127, 255 }, "the script's line halfway" },
        };
        for (const auto& pixel : drawn)
        {
            const std::string problem = CheckScreenshotPixel(shot, pixel.x, pixel.y, pixel.rgb, pixel.what);
            if (!problem.empty())
            {
                fprintf(stderr, "e2e failed: %s\n", problem.c_str());
                return 1;
            }
        }
        fprintf(stderr, "e2e: the core-bindings lines hold\n");
        return 0;
    }
}

TEST(PlayerEndToEnd, TheBindingScriptsLogTheirChecks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSamplePlayerAndExit("e2e-core-bindings", 12, nullptr, { "-screenshot", ScreenshotPath() }, &CheckTheCoreLines), ::testing::ExitedWithCode(0),
        "e2e: the core-bindings lines hold");
}
