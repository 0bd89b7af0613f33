#include "Runtime/iPhone/iPhonePlayerPrefs.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Platform/Shell/UserDefaults.h"
#include <gtest/gtest.h>

TEST(PlayerPrefsBackend, TheEngineSharesTheShellStoreOnceInstalled)
{
    Platform::UserDefaults::Standard().Reload();
    iPhone::PlayerPrefs::DeleteAll();
    InstallPlayerPrefsBackend();

    PlayerPrefs::SetInt("KestoGraphicsQuality", 3);
    PlayerPrefs::SetString("name", "value");
    EXPECT_EQ(3, iPhone::PlayerPrefs::GetInt("KestoGraphicsQuality", -1));
    EngineString text;
    iPhone::PlayerPrefs::GetString(text, "name");
    EXPECT_EQ("value", text);

    iPhone::PlayerPrefs::SetInt("fromScripts", 9);
    EXPECT_EQ(9, PlayerPrefs::GetInt("fromScripts", -1));
    EXPECT_TRUE(PlayerPrefs::HasKey("fromScripts"));
    SetPlayerPrefsBackend(nullptr);
}
