/*
 * Checks that the engine's preferences and the shell's class share one store after
 * InstallPlayerPrefsBackend, first from C++ and then through managed test classes. Both tests
 * begin by emptying the store and end by removing the backend, since store and backend are global
 * and would carry over into other tests.
 */
#include "Runtime/iPhone/iPhonePlayerPrefs.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Platform/Shell/UserDefaults.h"
#include <gtest/gtest.h>
#include "Runtime/Mono/ManagedTestSupport.h"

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

    // Floats keep their kind both ways; '@' keys name the same preference in both.
    PlayerPrefs::SetFloat("volume@music", 0.5f);
    EXPECT_EQ(0.5f, iPhone::PlayerPrefs::GetFloat("volume_music", -1.0f));
    // Stored as a float, the value has no integral type code, so GetInt falls back to -1.
    EXPECT_EQ(-1, iPhone::PlayerPrefs::GetInt("volume_music", -1));
    iPhone::PlayerPrefs::SetFloat("fromScriptsFloat", 2.5f);
    EXPECT_EQ(2.5f, PlayerPrefs::GetFloat("fromScriptsFloat", -1.0f));
    EXPECT_EQ(-1.0f, PlayerPrefs::GetFloat("fromScripts", -1.0f)) << "an integer is not a float";
    ASSERT_TRUE(PlayerPrefs::Sync());
    // Sync has to come first, so that the file holds the value before the reload.
    Platform::UserDefaults::Standard().Reload();
    EXPECT_EQ(0.5f, PlayerPrefs::GetFloat("volume@music", -1.0f)) << "read back from the file";
    SetPlayerPrefsBackend(nullptr);
}

TEST(PlayerPrefsBackend, ScriptsUseTheShellStoreOnceInstalled)
{
    Platform::UserDefaults::Standard().Reload();
    iPhone::PlayerPrefs::DeleteAll();
    InstallPlayerPrefsBackend();
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("PlayerPrefsTests");

    // Written past the preferences class, so the managed tests meet kinds that its setters never
    // store: a double and a bool.
    Platform::UserDefaults::Standard().SetDouble("otherCode", 1.5);
    Platform::UserDefaults::Standard().SetBool("otherBool", true);
    ScriptingTests::RunManagedTestClass("PlayerPrefsShellStoreTests");
    iPhone::PlayerPrefs::DeleteAll();
    SetPlayerPrefsBackend(nullptr);
}
