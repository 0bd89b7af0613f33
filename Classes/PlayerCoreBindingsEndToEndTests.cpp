#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// The sample scene's binding scripts in the real player: their "core", "light" and "camera"
// lines, in order, are those of the committed references, a zero look rotation logs its
// message, and the script's camera shows its colour in the picture's lower left corner.
namespace
{
    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string LinesStartingWith(const std::string& text, const char* prefix)
    {
        std::istringstream in(text);
        std::string line, lines;
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0)
                lines += line + "\n";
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
        const std::string log = ReadFile(::testing::TempDir() + "e2e-core-bindings.log");
        const struct { const char* prefix; const char* reference; } groups[] = {
            { "core ", "sample-core-bindings.txt" },
            { "light ", "sample-light-bindings.txt" },
            { "camera ", "sample-camera-bindings.txt" },
        };
        for (const auto& group : groups)
        {
            const std::string expected = ReadFile(golden + group.reference);
            const std::string lines = LinesStartingWith(log, group.prefix);
            if (expected.empty() || lines != expected)
            {
                fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
                return 1;
            }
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
