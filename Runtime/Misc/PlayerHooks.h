#pragma once

// What the player's start-up, frame and shutdown call in subsystems that live above this
// library or do not exist yet (rendering, GUI, particles, animation, physics kit, audio,
// networking, procedural materials, video, the shell's screen and touch services). A null entry
// is a subsystem that is absent: its step does nothing. The shell and the later subsystems fill
// the entries they provide.
struct PlayerHooks
{
    // Procedural materials; substanceSystemExists null or false: no system.
    bool (*substanceSystemExists)();
    void (*substanceUpdateMainThread)(bool force);
    void (*initializeShaderLang)();
    void (*createErrorShader)();
    void (*cleanupShaderSystem)();
    void (*clearShaderStateCache)();
    // Every material releases its property sheet and leaves its shader.
    void (*releaseMaterialsForCleanup)();

    // Culling scene and rendering.
    void (*updateVisibilityStates)();
    void (*cullingSceneEndFrame)();
    void (*renderOffscreenCameras)();
    void (*renderCameras)();
    void (*updateAllSkinnedMeshes)();
    void (*updatePendingRendererRegistrations)();
    void (*updateVideoTextures)();
    void (*stopAllVideoTextures)();

    // Immediate-mode GUI and text: the GUI manager made by the engine's core start-up and
    // destroyed at its clean-up, and the repaint after the cameras.
    void (*initGUIManager)();
    void (*cleanupGUIManager)();
    void (*guiRepaint)();
    void (*trimTextMeshCache)();
    void (*clearTextMeshCache)();
    // Managed mouse events (mouse used by the GUI 0/1, 1).
    void (*doSendMouseEvents)(int mouseUsedByGUI, int one);

    // Animation.
    void (*animatorFixedUpdateEvaluate)(float deltaTime);
    void (*animatorFixedUpdateWrite)(float deltaTime);
    void (*animatorUpdateEvaluate)(float deltaTime);
    void (*animatorUpdateWrite)(float deltaTime);
    void (*animationUpdate)();

    // Particles.
    void (*particleBeginUpdateAll)();
    void (*particleEndUpdateAll)();
    void (*particleSyncJobs)();
    void (*updateLegacyParticleEmitters)();

    // Audio.
    void (*audioFixedUpdate)();
    void (*audioUpdate)();
    void (*audioSetPause)(bool pause);

    // Web bundle streams.
    void (*pumpWebStreams)();

    // The shell.
    void (*deliverQueuedSendMessages)();
    void (*deliverOneGameCenterCallback)();
    void (*resetTouchInput)();
    void (*syncPlayerPrefs)();
    // The hardware statistics report (sends nothing unless the shell installs a sender).
    void (*startHardwareStatisticsReport)();
    void (*releaseStatisticsRequest)();
    // Shuts the scripting runtime down at the end of the player clean-up.
    void (*shutdownScriptingRuntime)();

    // The screen manager (the shell's): created by the engine's core start-up.
    void (*createScreenManager)();
    void (*deleteScreenManager)();
    // Applies a pending resolution or orientation request.
    void (*screenManagerUpdate)();
    void (*setCursorInside)(bool inside);
    void (*setCursorLock)(bool locked);
    int (*getScreenWidth)();
    int (*getScreenHeight)();
};

// The installed hooks (all null until something installs them).
PlayerHooks& GetPlayerHooks();
// Sets the entries the table gives; its null entries keep what is installed. Null clears every
// entry.
void SetPlayerHooks(const PlayerHooks* hooks);

// Calls an entry when it is installed.
#define KESTO_PLAYER_HOOK(name, ...) \
    do { \
        if (GetPlayerHooks().name != nullptr) \
            GetPlayerHooks().name(__VA_ARGS__); \
    } while (0)
