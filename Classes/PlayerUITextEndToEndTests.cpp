#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The UI sample's language texts in the real player: its script translates three keys through
// the UI kit's catalog, switches the language and translates them again, and a receiver below a
// screen root hears each change. A second run on the same user-data folder starts in the language
// the first one chose.
namespace
{
    const char* const kFirstRun = "e2e-ui-text-first";
    const char* const kSecondRun = "e2e-ui-text-second";

    const char* const kEnglish = "title=Kesto Sample start=Tap to start menu.missing=menu.missing language=English";
    const char* const kDeutsch = "title=Kesto Beispiel start=Zum Starten tippen menu.missing=menu.missing language=Deutsch";

    // Both runs keep their preferences in this folder only.
    void UseTheRunsDataHome(bool fresh)
    {
        const std::string home = ::testing::TempDir() + "e2e-ui-text-data";
        if (fresh && system(("rm -rf '" + home + "'").c_str()) != 0)
            fprintf(stderr, "could not clear %s\n", home.c_str());
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }

    // The run's "ui text" lines, in order, against the expected ones, and a log without errors.
    int CheckTheTextLines(const char* run, const char* startLanguage, const char* startTexts, const char* switchedLanguage,
        const char* switchedTexts)
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(run));
        // Each log line carries its source after the message.
        const std::string messages = MessagesStartingWith(log, "ui text ");
        const std::string expected = std::string("ui text changed language=") + startLanguage + " heard by Sample Language Receiver\n" +
            "ui text start " + startTexts + "\n" +
            "ui text changed language=" + switchedLanguage + " heard by Sample Language Receiver\n" +
            "ui text switched " + switchedTexts + "\n";
        if (messages != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", messages.c_str(), expected.c_str());
            return 1;
        }
        if (LogReportsAny(log, { "Unable to find", "Exception", "UIScreenRoot.Broadcast" }))
            return 1;
        fprintf(stderr, "e2e: the %s run started in %s\n", run == kFirstRun ? "first" : "second", startLanguage);
        return 0;
    }

    int CheckTheFirstRun() { return CheckTheTextLines(kFirstRun, "English", kEnglish, "Deutsch", kDeutsch); }
    int CheckTheSecondRun() { return CheckTheTextLines(kSecondRun, "Deutsch", kDeutsch, "English", kEnglish); }
}

TEST(PlayerUITextEndToEnd, TheCatalogTranslatesSwitchesAndRemembersTheLanguageForTheNextRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseTheRunsDataHome(true);
            RunSamplePlayerAndExit(kFirstRun, 5, nullptr, { "-datafolder", SampleUIDataFolder() }, &CheckTheFirstRun);
        },
        ::testing::ExitedWithCode(0), "e2e: the first run started in English");
    EXPECT_EXIT(
        {
            UseTheRunsDataHome(false);
            RunSamplePlayerAndExit(kSecondRun, 5, nullptr, { "-datafolder", SampleUIDataFolder() }, &CheckTheSecondRun);
        },
        ::testing::ExitedWithCode(0), "e2e: the second run started in Deutsch");
}
