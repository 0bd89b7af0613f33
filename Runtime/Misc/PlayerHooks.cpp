/*
 * Keeps one process-wide table of optional subsystem callbacks and handles it as a flat array of
 * function pointers, so that merging and reporting are plain loops. SetPlayerHooks copies a
 * caller's non-null entries into the table, and the registered lister names the entries that are
 * still null. The loops hold only while every member of the struct is a single function pointer.
 */
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include <cstring>

namespace
{
    PlayerHooks s_Hooks = {};

    // The entries in the order of the table; every entry is one function pointer.
    const char* const kEntryNames[] = {
        "substanceSystemExists", "substanceUpdateMainThread", "initializeShaderLang", "createErrorShader",
        "cleanupShaderSystem", "clearShaderStateCache", "releaseMaterialsForCleanup", "updateVisibilityStates",
        "cullingSceneEndFrame", "renderOffscreenCameras", "renderCameras", "updateAllSkinnedMeshes",
        "updatePendingRendererRegistrations", "updateVideoTextures", "stopAllVideoTextures", "initGUIManager",
        "cleanupGUIManager", "guiRepaint",
        "trimTextMeshCache", "clearTextMeshCache", "doSendMouseEvents", "animatorFixedUpdateEvaluate",
        "animatorFixedUpdateWrite", "animatorUpdateEvaluate", "animatorUpdateWrite", "animationUpdate",
        "particleBeginUpdateAll", "particleEndUpdateAll", "particleSyncJobs", "updateLegacyParticleEmitters",
        "audioFixedUpdate", "audioUpdate", "audioSetPause", "pumpWebStreams", "deliverQueuedSendMessages",
        "deliverOneGameCenterCallback", "resetTouchInput", "syncPlayerPrefs", "startHardwareStatisticsReport",
        "releaseStatisticsRequest", "shutdownScriptingRuntime", "createScreenManager", "deleteScreenManager",
        "screenManagerUpdate", "setCursorInside", "setCursorLock", "getScreenWidth", "getScreenHeight",
    };
    typedef void (*AnyEntry)();
    const size_t kEntryCount = sizeof(kEntryNames) / sizeof(kEntryNames[0]);
    // Only the size is compared: a missing name stops the build, but two swapped names compile and
    // the lister then reports the wrong hook.
    static_assert(sizeof(PlayerHooks) == kEntryCount * sizeof(AnyEntry), "every player hook needs its name above");

    AnyEntry EntryAt(const PlayerHooks& hooks, size_t index)
    {
        AnyEntry entry;
        // Copying the bytes avoids reading a member through a pointer to another function type.
        // With 8-byte pointers, index 3 covers bytes 24 to 31, which is createErrorShader.
        memcpy(&entry, reinterpret_cast<const char*>(&hooks) + index * sizeof(AnyEntry), sizeof(AnyEntry));
        return entry;
    }

    void SetEntryAt(PlayerHooks& hooks, size_t index, AnyEntry entry)
    {
        memcpy(reinterpret_cast<char*>(&hooks) + index * sizeof(AnyEntry), &entry, sizeof(AnyEntry));
    }

    void ListPlayerHooksAtDefault(dynamic_array<const char*>& out)
    {
        for (size_t i = 0; i < kEntryCount; ++i)
            if (EntryAt(s_Hooks, i) == nullptr)
                out.push_back(kEntryNames[i]);
    }
    KESTO_REGISTER_HOOK_TABLE(PlayerHooks, ListPlayerHooksAtDefault);
}

PlayerHooks& GetPlayerHooks()
{
    return s_Hooks;
}

void SetPlayerHooks(const PlayerHooks* hooks)
{
    if (hooks == nullptr)
    {
        s_Hooks = PlayerHooks {};
        return;
    }
    // Null entries are skipped, so several subsystems can each install their own part in turn. A
    // single entry cannot be removed this way.
    for (size_t i = 0; i < kEntryCount; ++i)
        if (AnyEntry entry = EntryAt(*hooks, i))
            SetEntryAt(s_Hooks, i, entry);
}
