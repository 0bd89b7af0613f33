#include "Classes/KestoAppController.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/DisplayLink.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// The sample scene's application script in the real player: its "app" lines, in order, are those
// of the committed reference, and its screenshot request leaves a PNG of the frame in the
// persistent data folder. Variants of the sample data add a script that quits in its fifth
// frame, asks for 30 frames a second, or downloads a WAV file that does not decode.
namespace
{
    std::string Env(const char* name, const char* fallback)
    {
        const char* value = getenv(name);
        return value != nullptr ? value : fallback;
    }

    // The text after key up to the next blank; "" when the text has no key.
    // The value after the key, up to the next field (a space and a word with "="), the end of the
    // line or the log's file and line: paths hold spaces.
    std::string ValueAfter(const std::string& text, const std::string& key)
    {
        size_t at = text.find(key);
        if (at == std::string::npos)
            return "";
        at += key.size();
        size_t end = std::min(text.find('\n', at), text.find(" (Filename:", at));
        for (size_t space = text.find(' ', at); space < end; space = text.find(' ', space + 1))
        {
            const size_t word = text.find_first_of(" =", space + 1);
            if (word < end && text[word] == '=')
            {
                end = space;
                break;
            }
        }
        return text.substr(at, end - at);
    }

    std::string LogPath(const char* name) { return ::testing::TempDir() + name + ".log"; }

    // The persistent data folder of this run only: other players write there too.
    void UseOwnDataHome(const char* name)
    {
        const std::string home = ::testing::TempDir() + name + "-data";
        system(("rm -rf '" + home + "'").c_str());
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }

    int CheckTheAppLines()
    {
        const std::string log = ReadTextFile(LogPath("e2e-app-bindings"));
        const std::string expected = ReadTextFile(Env("KESTO_SOURCE_DIR", ".") + "/Testing/golden/sample-app-bindings.txt");
        const std::string lines = LinesStartingWith(log, "app ");
        if (expected.empty() || lines != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
            return 1;
        }
        // The PNG downloads go to the PNG reader alone: the JPEG library never sees them.
        if (LogReportsAny(log, { "Not a JPEG file" }))
            return 1;
        // The request of the script's first frame was written once that frame ended; the one that
        // climbs out of the folder left nothing above it.
        const std::string documents = ValueAfter(log, "persistentDataPath=");
        const RGBFile shot = ReadPNGFileAsRGB(documents + "/probe.png");
        if (documents.empty() || !shot.ok || shot.width != 640 || shot.height != 960)
        {
            fprintf(stderr, "e2e failed: no 640 x 960 probe.png in \"%s\"\n", documents.c_str());
            return 1;
        }
        if (access((documents + "/../probe.png").c_str(), F_OK) == 0)
        {
            fprintf(stderr, "e2e failed: the refused name was written\n");
            return 1;
        }
        fprintf(stderr, "e2e: the app-bindings lines hold\n");
        return 0;
    }

    // A copy of the sample data whose scene also runs the sample class; "" when it cannot be written.
    std::string WriteVariant(const char* name, const char* className)
    {
        const std::string build = Env("KESTO_BUILD_DIR", ".");
        const std::string folder = ::testing::TempDir() + name + "/Data";
        const std::string command = "rm -rf '" + folder + "' && '" + build + "/KestoSampleData' '" + folder + "' -appvariant " +
            className + " > /dev/null && ln -s '" + build + "/Data/Managed' '" + folder + "/Managed'";
        return system(command.c_str()) == 0 ? folder : "";
    }

    // The quitting script logs its frame; the probe logs every frame up to it and none after.
    int CheckTheQuitFrame()
    {
        const std::string log = ReadTextFile(LogPath("e2e-app-quit"));
        const std::string quitFrame = ValueAfter(log, "app-variant quit in frame=");
        const std::string probes = LinesStartingWith(log, "probe frame=");
        const std::string lastProbe = ValueAfter(probes.substr(probes.rfind("probe frame=") == std::string::npos ? 0 : probes.rfind("probe frame=")), "probe frame=");
        if (quitFrame.empty() || lastProbe != quitFrame)
        {
            fprintf(stderr, "e2e failed: quit in frame \"%s\", the last probe frame is \"%s\"\n", quitFrame.c_str(), lastProbe.c_str());
            return 1;
        }
        fprintf(stderr, "e2e: the player stopped after frame %s\n", quitFrame.c_str());
        return 0;
    }

    int CountOf(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++count;
        return count;
    }

    // The clip of the cut WAV file stays silent, the log says why once however often the script
    // asks, and the sample's own app lines are those of the reference still.
    int CheckTheUndecodableDownload()
    {
        const std::string log = ReadTextFile(LogPath("e2e-app-undecodable"));
        const std::string decoded = "The downloaded audio clip could not be decoded (file://";
        const int errors = CountOf(log, decoded);
        const size_t at = log.find(decoded);
        const std::string url = at == std::string::npos ? "" : log.substr(at, log.find(')', at) - at);
        const std::string variant = MessagesStartingWith(log, "app-variant undecodable download:");
        const std::string expectedVariant = "app-variant undecodable download: bytes 22 error none clip length 0.000 "
            "ready False asked 3\n";
        if (errors != 1 || url.size() < 19 || url.compare(url.size() - 19, 19, "/sample-damaged.wav") != 0 ||
            variant != expectedVariant)
        {
            fprintf(stderr, "e2e failed: %d decode errors (url \"%s\"), the script's line is \"%s\"\n", errors, url.c_str(),
                variant.c_str());
            return 1;
        }
        const std::string expected = ReadTextFile(Env("KESTO_SOURCE_DIR", ".") + "/Testing/golden/sample-app-bindings.txt");
        if (expected.empty() || LinesStartingWith(log, "app ") != expected)
        {
            fprintf(stderr, "e2e failed: the app lines changed beside the variant\n");
            return 1;
        }
        if (LogReportsAny(log, { "Unable to find", "Not a JPEG file" }))
            return 1;
        fprintf(stderr, "e2e: the undecodable download logged its error once\n");
        return 0;
    }

    int CheckTheFrameInterval()
    {
        Platform::DisplayLink* link = GetShellDisplayLink();
        const std::string log = ReadTextFile(LogPath("e2e-app-frame-rate"));
        if (log.find("app-variant targetFrameRate=30") == std::string::npos || link == nullptr || link->GetFrameInterval() != 2)
        {
            fprintf(stderr, "e2e failed: the display link's frame interval is %d\n", link != nullptr ? link->GetFrameInterval() : -1);
            return 1;
        }
        fprintf(stderr, "e2e: the display link fires every second tick\n");
        return 0;
    }
}

TEST(PlayerEndToEnd, TheAppScriptLogsItsChecksAndLeavesItsScreenshot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseOwnDataHome("e2e-app-bindings");
            RunSamplePlayerAndExit("e2e-app-bindings", 30, nullptr, {}, &CheckTheAppLines);
        },
        ::testing::ExitedWithCode(0), "e2e: the app-bindings lines hold");
}

TEST(PlayerEndToEnd, AScriptsQuitStopsThePlayerAfterThatFrame)
{
    const std::string data = WriteVariant("app-quit", "SampleQuitInFrameFive");
    ASSERT_FALSE(data.empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSamplePlayerAndExit("e2e-app-quit", 30, nullptr, { "-datafolder", data }, &CheckTheQuitFrame),
        ::testing::ExitedWithCode(0), "e2e: the player stopped after frame 5\n");
}

TEST(PlayerEndToEnd, ATargetFrameRateOf30MakesTheDisplayLinkFireEverySecondTick)
{
    const std::string data = WriteVariant("app-frame-rate", "SampleTargetFrameRate");
    ASSERT_FALSE(data.empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSamplePlayerAndExit("e2e-app-frame-rate", 8, nullptr, { "-datafolder", data }, &CheckTheFrameInterval),
        ::testing::ExitedWithCode(0), "e2e: the display link fires every second tick");
}

TEST(PlayerEndToEnd, AnUndecodableDownloadedClipStaysSilentAndTheLogSaysWhyOnce)
{
    const std::string data = WriteVariant("app-undecodable", "SampleUndecodableDownload");
    ASSERT_FALSE(data.empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseOwnDataHome("e2e-app-undecodable");
            RunSamplePlayerAndExit("e2e-app-undecodable", 30, nullptr, { "-datafolder", data }, &CheckTheUndecodableDownload);
        },
        ::testing::ExitedWithCode(0), "e2e: the undecodable download logged its error once");
}
