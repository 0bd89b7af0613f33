/*
 * Runs the sample player in a death-test child and has CheckTheDeviceLines filter the run's log
 * for the lines that start with "device " and compare them, as one string, with a golden text.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The sample scene's device script in the real player, started on the two-screen device of the
// sample's settings file: its "device" lines, in order, are those of the committed reference.
namespace
{
    std::string SourceDir()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        return source ? source : ".";
    }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    int CheckTheDeviceLines()
    {
        const std::string expected = ReadFile(SourceDir() + "/Testing/golden/sample-device-bindings.txt");
        std::istringstream log(ReadFile(::testing::TempDir() + "e2e-device-bindings.log"));
        std::string line, lines;
        // getline strips the newline and the loop puts one back, so the golden file's last line
        // must end in a newline too.
        while (std::getline(log, line))
            if (line.rfind("device ", 0) == 0)
                lines += line + "\n";
        // ReadFile gives an empty string for a file it cannot open; without the first test a
        // missing reference would match a log with no device lines.
        if (expected.empty() || lines != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
            return 1;
        }
        fprintf(stderr, "e2e: the device-bindings lines hold\n");
        return 0;
    }
}

TEST(PlayerEndToEnd, TheDeviceScriptLogsItsChecksOnTheSampleDevice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSamplePlayerAndExit("e2e-device-bindings", 8, nullptr,
                    { "-devicesettings", SourceDir() + "/tools/sample-data/SampleDevice.plist" }, &CheckTheDeviceLines),
        ::testing::ExitedWithCode(0), "e2e: the device-bindings lines hold");
}
