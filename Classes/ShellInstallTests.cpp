/*
 * Checks that installs into the process-wide service and hook tables add up instead of replacing
 * one another. Each test first resets the tables it studies, runs its installs, and then reads
 * back which entries still hold their default, since such an entry was either not installed or was
 * undone. The tables outlive a test, so each test also makes clean-up calls before it ends.
 */
#include "Classes/AdBanner.h"
#include "Classes/DisplayServices.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/Orientation.h"
#include "Classes/ShellServices.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Runtime/iPhone/iPhoneNotifications.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // Keeps the collected entries that start with the table's name and a dot, and returns them
    // without that prefix: for "ShellServices", the 14 characters "ShellServices." are cut and
    // "updateMotionData" remains. A misspelt table name gives an empty list, which looks the same
    // as a table with every entry installed.
    std::vector<std::string> AtDefault(const char* table)
    {
        std::vector<std::string> entries;
        const std::string prefix = std::string(table) + ".";
        for (const EngineString& entry : CollectDefaultHookEntries())
            if (std::string(entry.c_str()).rfind(prefix, 0) == 0)
                entries.push_back(entry.c_str() + prefix.size());
        return entries;
    }

    bool Has(const std::vector<std::string>& entries, const char* name)
    {
        return std::find(entries.begin(), entries.end(), name) != entries.end();
    }
}

TEST(ShellInstall, EachInstallSetsItsEntriesAndKeepsTheOthers)
{
    // Starts from defaults, and the assertion below proves that the listing works; without it the
    // EXPECT_FALSE checks could pass on a list that is empty for another reason.
    ResetShellServices();
    ResetOrientationState();
    ASSERT_TRUE(Has(AtDefault("ShellServices"), "updateMotionData")) << "a fresh table reports its defaults";

    // Motion first, then the keyboard, the touch table, the views and the notifications: the
    // later installs leave the earlier entries in place.
    InstallMotionShellServices();
    InstallKeyboardShellServices();
    InstallTouchInputServices();
    InstallDisplayServices();
    InstallNotificationShellServices();
    const std::vector<std::string> shell = AtDefault("ShellServices");
    for (const char* entry : { "updateMotionData", "startMotionSensors", "releaseMotionSensors", "stopGyroAndDeviceMotion",
             "loadGameControllerFramework", "initializeKeyboard", "initializeDisplayManager", "ageTouches",
             "presentAllButMain", "stopMovie", "onLocalNotification", "onDeviceToken", "onRegistrationFailed" })
        EXPECT_FALSE(Has(shell, entry)) << entry << " was undone by a later install";
    // Stricter than the loop above: the five installs together must fill the whole table, so a new
    // service entry that none of them sets fails here.
    EXPECT_TRUE(shell.empty()) << "left: " << (shell.empty() ? "" : shell.front());

    const std::vector<std::string> rotation = AtDefault("OrientationServices");
    EXPECT_FALSE(Has(rotation, "startKeyboardReorientation")) << "the keyboard's rotation steps survive the display install";
    EXPECT_FALSE(Has(rotation, "attemptRotationToDeviceOrientation"));
    EXPECT_NE(nullptr, GetLevelLoadingHooks().hideKeyboard);
    EXPECT_NE(nullptr, GetPlayerHooks().resetTouchInput);
    EXPECT_FALSE(Has(AtDefault("TouchInput"), "guiEventQueue"));

    UninstallDisplayServices();
    ResetMovieHostServices();
    ResetAdHostServices();
    SetGUIEventQueue(nullptr);
    SetPlayerHooks(nullptr);
    ResetOrientationState();
    ResetKeyboardState();
    ResetMotionState();
}

// The device's slots of the display surfaces and of the platform layer: the gfx install fills
// its entries and the display install its present, and neither undoes the other.
TEST(ShellInstall, TheGraphicsSlotsKeepWhatTheOtherInstallSet)
{
    ResetShellGfxServices();
    ResetGfxDevicePlatformServices();
    ASSERT_TRUE(Has(AtDefault("ShellGfxServices"), "setDefaultFramebuffer"));
    ASSERT_TRUE(Has(AtDefault("GfxDevicePlatformServices"), "presentGLSurface"));
    InstallDisplayServices();
    InstallShellGfxDevice();
    // The full list must be empty, which needs both installs; the other table is checked only for
    // named entries.
    EXPECT_EQ(std::vector<std::string>(), AtDefault("GfxDevicePlatformServices"));
    const std::vector<std::string> gfx = AtDefault("ShellGfxServices");
    EXPECT_FALSE(Has(gfx, "setDefaultFramebuffer"));
    EXPECT_FALSE(Has(gfx, "disableDepthTest"));
    for (const char* slot : { "createColorSurface", "createDepthSurface", "destroySurface" })
        EXPECT_FALSE(Has(gfx, slot)) << slot;
    // A later install of other entries keeps these.
    ShellGfxServices other = {};
    // The other members are null from the empty braces, so this install also hands over a null
    // setDefaultFramebuffer, which must not clear the installed one.
    other.getWindowRect = GetShellWindowRect;
    SetShellGfxServices(other);
    EXPECT_FALSE(Has(AtDefault("ShellGfxServices"), "setDefaultFramebuffer"));
    UninstallDisplayServices();
    ResetShellGfxServices();
    ResetGfxDevicePlatformServices();
}

TEST(ShellInstall, PlayerHooksMergeTheGivenEntriesAndNullClearsThem)
{
    // A null pointer clears the hooks, while a null member inside a table leaves its hook alone.
    SetPlayerHooks(nullptr);
    PlayerHooks first = {};
    first.audioUpdate = [] {};
    SetPlayerHooks(&first);
    PlayerHooks second = {};
    second.guiRepaint = [] {};
    SetPlayerHooks(&second);
    // The second call carried a null audioUpdate, so equality with the first pointer shows a merge
    // and not a copy of the whole table.
    EXPECT_EQ(first.audioUpdate, GetPlayerHooks().audioUpdate);
    EXPECT_EQ(second.guiRepaint, GetPlayerHooks().guiRepaint);
    const std::vector<std::string> left = AtDefault("PlayerHooks");
    EXPECT_FALSE(Has(left, "audioUpdate"));
    // Neither call gave this entry, so it must still count as default.
    EXPECT_TRUE(Has(left, "renderCameras"));
    SetPlayerHooks(nullptr);
    EXPECT_EQ(nullptr, GetPlayerHooks().audioUpdate);
    EXPECT_TRUE(Has(AtDefault("PlayerHooks"), "audioUpdate"));
}
