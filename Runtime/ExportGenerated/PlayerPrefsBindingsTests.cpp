/*
 * Tests the PlayerPrefs bindings from managed code through to the store. One test swaps in a
 * backend that refuses each write and lets a managed test class check the outcome; the other runs
 * a managed scenario and reads the resulting file through a second store. Both need the scripting
 * runtime to be up first.
 */
#include <gtest/gtest.h>

#include <string>
#include "Platform/Shell/PreferencesStore.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Utilities/PlayerPrefs.h"

KESTO_MANAGED_TEST_CLASS(PlayerPrefsTests)

namespace
{
void NoString(EngineString& out, const EngineString&, const EngineString& defaultValue) { out = defaultValue; }
bool Refuse(const EngineString&, const EngineString&) { return false; }
int NoInt(const EngineString&, int defaultValue) { return defaultValue; }
bool RefuseInt(const EngineString&, int) { return false; }
bool NoKey(const EngineString&) { return false; }
void Nothing(const EngineString&) {}
void NothingAtAll() {}
bool Synced() { return true; }
float NoFloat(const EngineString&, float defaultValue) { return defaultValue; }
bool RefuseFloat(const EngineString&, float) { return false; }
} // namespace

TEST(PlayerPrefsBindings, SettersRaiseWhenTheStoreRefusesTheValue)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // The initialiser is positional, so the functions must follow the field order of
    // PlayerPrefsBackend.
    const PlayerPrefsBackend refusing = { NoString, Refuse, NoInt, RefuseInt, NoKey, Nothing, NothingAtAll, Synced,
        NoFloat, RefuseFloat };
    SetPlayerPrefsBackend(&refusing);
    ScriptingTests::RunManagedTestClass("PlayerPrefsRefusedWriteTests");
    // The table is a local of this test, so it must be uninstalled before the function returns.
    SetPlayerPrefsBackend(nullptr);
}

TEST(PlayerPrefsBindings, SaveWritesTheStoreToDisk)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoImage* image = ScriptingTests::GetManagedTestImage();
    ASSERT_NE(nullptr, image);
    MonoClass* scenario = mono_class_from_name(image, "KestoEngineTests", "PlayerPrefsSaveScenario");
    ASSERT_NE(nullptr, scenario);
    MonoMethod* store = mono_class_get_method_from_name(scenario, "Store", 0);
    ASSERT_NE(nullptr, store);
    MonoObject* exception = nullptr;
    // The null target means Store is a static method. A managed exception lands in the last
    // argument, which the next check reads.
    mono_runtime_invoke(store, nullptr, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);

    // A second store over the same file sees what the script saved, with its kinds.
    PlatformShell::PreferencesStore reread(PlatformShell::GetPlayerPreferencesStore().GetPath());
    long long number = 0;
    float real = 0.0f;
    std::string text;
    ASSERT_TRUE(reread.GetInt("saved_int", number));
    EXPECT_EQ(42, number);
    EXPECT_FALSE(reread.HasKey("saved@int"));
    ASSERT_TRUE(reread.GetFloat("saved.float", real));
    // 1.25 has an exact binary form, so a strict comparison is valid after the trip through the
    // file.
    EXPECT_EQ(1.25f, real);
    ASSERT_TRUE(reread.GetString("saved.string", text));
    EXPECT_EQ("tab\there", text);
    // Empties the store and writes that out, so the saved keys do not carry over into later runs.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Sync();
}
