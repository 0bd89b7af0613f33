#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The UI sample's kept text entry in the real player, driven by its input session: a tap focuses
// the entry, which opens the on-screen keyboard; "kesto" typed on it changes the entry, and Done
// submits it. A second run on the same user-data folder starts with the kept text.
namespace
{
    const char* const kFirstRun = "e2e-ui-entry-first";
    const char* const kSecondRun = "e2e-ui-entry-second";

    std::string SessionFile()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        return std::string(source != nullptr ? source : ".") + "/tools/sample-data/SampleUIEntrySession.plist";
    }

    void UseTheRunsDataHome(bool fresh)
    {
        const std::string home = ::testing::TempDir() + "e2e-ui-entry-data";
        if (fresh && system(("rm -rf '" + home + "'").c_str()) != 0)
            fprintf(stderr, "could not clear %s\n", home.c_str());
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }

    // The run's "ui entry" and "ui label" lines, without their sources, against the expected ones.
    int CheckTheEntryLines(const char* run, const std::string& expected)
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(run));
        std::string messages;
        for (const char* prefix : { "ui label ", "ui entry " })
            messages += MessagesStartingWith(log, prefix);
        if (messages != expected)
        {
            fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", messages.c_str(), expected.c_str());
            return 1;
        }
        if (LogReportsAny(log, { "Unable to find", "Exception", "UITextFont:", "UIPersistentTextEntry:", "the sample glyph texture or its table is missing" }))
            return 1;
        fprintf(stderr, "e2e: the %s run submitted kesto\n", run == kFirstRun ? "first" : "second");
        return 0;
    }

    const char* const kLabels = "ui label kesto printed=2.375x1\nui label built-in size=24 scale=24 usable=True wide=True\n";

    int CheckTheFirstRun()
    {
        return CheckTheEntryLines(kFirstRun, std::string(kLabels) +
            "ui entry box=180x16\nui entry start text=\nui entry changed text=kesto\nui entry submit kesto\n");
    }

    // The keyboard opens with the kept text, so typing the same text changes nothing.
    int CheckTheSecondRun()
    {
        return CheckTheEntryLines(kSecondRun, std::string(kLabels) + "ui entry box=180x16\nui entry start text=kesto\nui entry submit kesto\n");
    }
}

TEST(PlayerUITextEntryEndToEnd, TheSessionTypesIntoTheEntryAndTheNextRunStartsWithTheKeptText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseTheRunsDataHome(true);
            RunSamplePlayerAndExit(kFirstRun, 40, nullptr,
                WithSampleSteppedClock({ "-datafolder", SampleUIDataFolder(), "-devicesettings", SessionFile() }),
                &CheckTheFirstRun);
        },
        ::testing::ExitedWithCode(0), "e2e: the first run submitted kesto");
    EXPECT_EXIT(
        {
            UseTheRunsDataHome(false);
            RunSamplePlayerAndExit(kSecondRun, 40, nullptr,
                WithSampleSteppedClock({ "-datafolder", SampleUIDataFolder(), "-devicesettings", SessionFile() }),
                &CheckTheSecondRun);
        },
        ::testing::ExitedWithCode(0), "e2e: the second run submitted kesto");
}
