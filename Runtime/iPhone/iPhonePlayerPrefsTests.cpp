#include "Runtime/iPhone/iPhonePlayerPrefs.h"
#include "Platform/Shell/UserDefaults.h"
#include <gtest/gtest.h>

using iPhone::PlayerPrefs;

namespace
{
    class PlayerPrefsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Platform::UserDefaults::Standard().Reload();
            PlayerPrefs::DeleteAll();
        }
    };
}

TEST_F(PlayerPrefsTest, ReadsAnswerTheDefaultForAnotherKind)
{
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.75f);
    PlayerPrefs::SetString("s", "text");
    Platform::UserDefaults::Standard().SetDouble("d", 1.5);
    Platform::UserDefaults::Standard().SetBool("b", true);

    EXPECT_EQ(7, PlayerPrefs::GetInt("i", -1));
    EXPECT_EQ(-1.0f, PlayerPrefs::GetFloat("i", -1.0f)) << "an integer is not a float";
    EXPECT_EQ(-1, PlayerPrefs::GetInt("f", -1)) << "no truncated float";
    EXPECT_EQ(2.75f, PlayerPrefs::GetFloat("f", 0.0f));
    EXPECT_EQ(1.5f, PlayerPrefs::GetFloat("d", 0.0f)) << "a double is narrowed";
    EXPECT_EQ(1, PlayerPrefs::GetInt("b", 0)) << "a boolean has an integral type code";
    EXPECT_EQ(-1, PlayerPrefs::GetInt("s", -1));

    EngineString out;
    PlayerPrefs::GetString(out, "i", "fallback");
    EXPECT_EQ("fallback", out) << "a number is not a string";
    PlayerPrefs::GetString(out, "s", "fallback");
    EXPECT_EQ("text", out);
    PlayerPrefs::GetString(out, "missing");
    EXPECT_EQ("", out);
}

TEST_F(PlayerPrefsTest, AtSignsAreStoredAsUnderscores)
{
    EXPECT_EQ("a_b__c", PlayerPrefsKeyToNSString("a@b@_c"));
    PlayerPrefs::SetInt("user@host", 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("user@host"));
    EXPECT_TRUE(PlayerPrefs::HasKey("user_host"));
    EXPECT_EQ(3, PlayerPrefs::GetInt("user_host", 0));
    PlayerPrefs::DeleteKey("user_host");
    EXPECT_FALSE(PlayerPrefs::HasKey("user@host"));
}

TEST_F(PlayerPrefsTest, DeleteAllKeepsTheLanguagesAndSyncPersists)
{
    PlayerPrefs::SetInt("KestoGraphicsQuality", 2);
    PlayerPrefs::SetString("StatsDone", "yes");
    ASSERT_TRUE(PlayerPrefs::Sync());
    Platform::UserDefaults::Standard().Reload();
    EXPECT_EQ(2, PlayerPrefs::GetInt("KestoGraphicsQuality", 0));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone"));
    EXPECT_TRUE(PlayerPrefs::HasKey("AppleLanguages"));
    ASSERT_TRUE(PlayerPrefs::Sync());
    Platform::UserDefaults::Standard().Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("KestoGraphicsQuality"));
}
