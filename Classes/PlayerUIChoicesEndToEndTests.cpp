#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The UI sample's choice controls in the real player, driven by the sample's touch session: the
// five-step slider's thumb dragged to three quarters, then the language list tapped open and,
// ten frames later, its second entry, which is the language the catalog did not have.
namespace
{
    const char* const kRun = "e2e-ui-choices";

    int CheckTheChoiceLines()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRun));
        const std::string lines = MessagesStartingWith(log, "ui choice ");
        // A fresh run starts in English and the sample's text script switches to Deutsch, so the
        // list (current language first) offers English second. The session's steps reach scripts
        // two frames after their display-link frames: the drag's move at 44 in frame 46, the
        // entry's press at 64 in frame 66.
        const std::string expected =
            "ui choice OnSliderChanged 0.25 from=Sample UI Slider frame=1\n"
            "ui choice OnSliderChanged 0.75 from=Sample UI Slider frame=46\n"
            "ui choice OnLanguagePicked English from=Sample UI Language List frame=66\n"
            "ui choice language=English\n";
        if (lines != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
            return 1;
        }
        if (LogReportsAny(log, { "Unable to find", "Exception", "Failed to call function", "Input session step skipped",
            "The slider has neither" }))
            return 1;
        fprintf(stderr, "e2e: the slider stepped to three quarters and the list picked the other language\n");
        return 0;
    }
}

TEST(PlayerUIChoicesEndToEnd, TheSessionDragsTheSliderAndPicksTheOtherLanguage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string home = ::testing::TempDir() + "e2e-ui-choices-data";
            if (system(("rm -rf '" + home + "'").c_str()) != 0)
                fprintf(stderr, "could not clear %s\n", home.c_str());
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            RunSamplePlayerAndExit(kRun, 100, nullptr, WithSampleSteppedClock(SampleUISessionArguments()), &CheckTheChoiceLines);
        },
        ::testing::ExitedWithCode(0), "e2e: the slider stepped to three quarters and the list picked the other language");
}
