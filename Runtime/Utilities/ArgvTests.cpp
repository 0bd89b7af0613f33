/*
 * Exercises the command-line queries and the bool preferences, which are stored as the strings
 * "yes" and "no". The last test swaps in a fake preference backend to show that the bool helpers
 * reach storage through it.
 */
#include <gtest/gtest.h>
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    struct ArgvFixture : ::testing::Test
    {
        // The tests pass local arrays and SetupArgv keeps the pointer, so without this reset it
        // would dangle after each test.
        void TearDown() override { SetupArgv(0, nullptr); }
    };
}

TEST_F(ArgvFixture, FlagsAreFoundWithoutLetterCase)
{
    const char* args[] = { "player", "-BatchMode", "-AUTOMATED" };
    SetupArgv(3, args);
    EXPECT_TRUE(IsBatchmode());
    EXPECT_TRUE(IsAutomatedRun());
    EXPECT_FALSE(IsInteractiveRun());
    EXPECT_TRUE(HasARGV("batchmode"));
    EXPECT_FALSE(HasARGV("batch"));

    // Neither argument counts: the first has no dash, and the second still reads "-automated"
    // after its one dash is skipped.
    const char* plain[] = { "player", "batchmode", "--automated" };
    SetupArgv(3, plain);
    EXPECT_FALSE(IsBatchmode());
    EXPECT_FALSE(IsAutomatedRun());
    EXPECT_TRUE(IsInteractiveRun());
}

TEST_F(ArgvFixture, ValuesFollowTheirFlag)
{
    // "-bar" ends the values of "-foo", and the later "-FOO" is not merged in, so "z" is not
    // returned.
    const char* args[] = { "player", "-foo", "a", "b", "-bar", "c", "-FOO", "z" };
    SetupArgv(8, args);
    dynamic_array<EngineString> foo = GetValuesForARGV("foo");
    ASSERT_EQ(foo.size(), 2u);
    EXPECT_EQ(foo[0], "a");
    EXPECT_EQ(foo[1], "b");
    EXPECT_EQ(GetFirstValueForARGV("bar"), "c");
    EXPECT_TRUE(GetValuesForARGV("baz").empty());
    EXPECT_EQ(GetFirstValueForARGV("baz"), "");
    EXPECT_EQ(GetFirstValueForARGV("player"), ""); // the program name has no dash
}

TEST(BoolPref, OnlyExactYesAndNoCount)
{
    SetBoolPref("test.flag.a", true);
    EXPECT_TRUE(GetBoolPref("test.flag.a", false));
    SetBoolPref("test.flag.a", false);
    EXPECT_FALSE(GetBoolPref("test.flag.a", true));

    // The capital letter makes this neither "yes" nor "no", so the caller's default decides both
    // results below.
    PlayerPrefs::SetString("test.flag.b", "Yes");
    EXPECT_FALSE(GetBoolPref("test.flag.b", false));
    EXPECT_TRUE(GetBoolPref("test.flag.b", true));
    EXPECT_TRUE(GetBoolPref("test.flag.missing", true));

    PlayerPrefs::SetInt("test.flag.c", 1); // not a string
    EXPECT_FALSE(GetBoolPref("test.flag.c", false));
    EXPECT_EQ(PlayerPrefs::GetInt("test.flag.c", 5), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("test.flag.b", 5), 5);
}

namespace
{
    // One slot serves every key, which is why reading "other" below sees what was written for
    // "anything".
    EngineString gFakeValue;
    void FakeGetString(EngineString& out, const EngineString&, const EngineString&) { out = gFakeValue; }
    bool FakeSetString(const EngineString&, const EngineString& value) { gFakeValue = value; return true; }
    int FakeGetInt(const EngineString&, int defaultValue) { return defaultValue; }
    bool FakeSetInt(const EngineString&, int) { return true; }
    bool FakeHasKey(const EngineString&) { return true; }
    void FakeDeleteKey(const EngineString&) {}
    void FakeDeleteAll() {}
    bool FakeSync() { return true; }
}

TEST(BoolPref, GoesThroughTheRegisteredBackend)
{
    const PlayerPrefsBackend fake = { FakeGetString, FakeSetString, FakeGetInt, FakeSetInt, FakeHasKey, FakeDeleteKey, FakeDeleteAll, FakeSync, nullptr, nullptr };
    SetPlayerPrefsBackend(&fake);
    SetBoolPref("anything", true);
    EXPECT_EQ(gFakeValue, "yes");
    gFakeValue = "no";
    EXPECT_FALSE(GetBoolPref("other", true));
    // The fake table is local to this test, so the default store is put back before it goes out of
    // scope.
    SetPlayerPrefsBackend(nullptr);
    EXPECT_TRUE(GetBoolPref("other", true)); // back on the shell's own store, where it is unset
}
