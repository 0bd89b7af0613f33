#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The UI sample's event camera in the real player, driven by the sample's touch session: a tap
// on the sliced button (press and release two frames apart), a 60-pixel drag from it onto the
// drop target, a tap on the box under the main camera. The UI camera's event mask is 0, so the
// box hears the tap as mouse messages through the main camera.
namespace
{
    const char* const kRun = "e2e-ui-events";

    // The lines starting with one of the prefixes, each without its source, in order.
    std::string Messages(const std::string& log)
    {
        std::string messages;
        for (size_t at = 0; at < log.size();)
        {
            size_t end = log.find('\n', at);
            std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.compare(0, 9, "ui event ") == 0 || line.compare(0, 11, "mouse down ") == 0 ||
                line.compare(0, 17, "mouse upasbutton ") == 0)
                messages += line.substr(0, line.find(" (Filename:")) + "\n";
            at = end == std::string::npos ? log.size() : end + 1;
        }
        return messages;
    }

    int CheckTheEventLines()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRun));
        // The session presses before the display link's frame 10; scripts count that frame 12.
        const std::string expected =
            "ui event camera mask=0 layers=256 touch=True mouse=False cameras=1\n"
            "ui event Sample UI Button OnUiPress True pointer=0 frame=12\n"
            "ui event Sample UI Button OnUiPress False pointer=0 frame=14\n"
            "ui event Sample UI Button OnUiSelect True pointer=0 frame=14\n"
            "ui event Sample UI Button OnUiClick - pointer=0 frame=14\n"
            "ui event Sample UI Button OnUiPress True pointer=0 frame=18\n"
            "ui event Sample UI Button OnUiDrag 60,0 pointer=0 frame=20\n"
            "ui event Sample UI Button OnUiPress False pointer=0 frame=22\n"
            "ui event Sample UI Drop Target OnUiDrop Sample UI Button pointer=0 frame=22\n"
            "mouse down Sample UI Box frame=26\n"
            // The press on no UI object ends the button's selection.
            "ui event Sample UI Button OnUiSelect False pointer=0 frame=26\n"
            "mouse upasbutton Sample UI Box frame=28\n";
        const std::string messages = Messages(log);
        if (messages != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", messages.c_str(), expected.c_str());
            return 1;
        }
        if (LogReportsAny(log, { "Unable to find", "Exception", "Input session step skipped", "Stale touch" }))
            return 1;
        fprintf(stderr, "e2e: the button clicked, the drop landed and the box heard its tap\n");
        return 0;
    }
}

TEST(PlayerUIEventsEndToEnd, TheSessionClicksDragsAndDropsThroughTheEventCameraAndTapsTheBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("XDG_DATA_HOME", (::testing::TempDir() + "e2e-ui-events-data").c_str(), 1);
            RunSamplePlayerAndExit(kRun, 60, nullptr, WithSampleSteppedClock(SampleUISessionArguments()), &CheckTheEventLines);
        },
        ::testing::ExitedWithCode(0), "e2e: the button clicked, the drop landed and the box heard its tap");
}
