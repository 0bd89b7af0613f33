#pragma once

#include "Runtime/Utilities/EngineString.h"

class ObjectAwakeQueue;

// Start-up and shutdown of the engine on the device, on the main thread. The shell calls, in
// order: PlayerStaticInitialize (process start), PlayerInitEngineNoGraphics, creates the
// graphics device, PlayerInitEngineGraphics, PlayerStartFirstScene; then one PlayerLoop per
// tick; PlayerCleanup and PlayerStaticCleanup when quitting.

enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPaused = 2,
};

extern const char* const kPlayerMainDataFile; // "mainData"

void PlayerStaticInitialize();
void PlayerStaticCleanup();

// False (with its console line) when the data folder has no "mainData", the engine could not
// be initialised or one of the five managers needed before graphics could not be loaded.
bool PlayerInitEngineNoGraphics(const EngineString& dataFolder, const EngineString& applicationFolder);
// False (with its console line) when a global manager is missing, duplicated or of the wrong
// class in "mainData".
bool PlayerInitEngineGraphics();
// Loads scene 0 synchronously.
void PlayerStartFirstScene();

bool InitializeEngine();
bool InitializeEngineGraphics();
void RegisterBuiltinResourcePaths(const EngineString& applicationFolder);

void PlayerPreloadGlobalManagers(EngineString& error, const char* fileName);
void PlayerLoadGlobalManagers(EngineString& error, const char* fileName);
void ValidateGlobalManagers(EngineString& text);
// Re-fills all 22 manager slots from the live objects, creating missing managers.
void ResetManagersFromLoadedObjects(ObjectAwakeQueue& queue);

void SetPlayerPause(int state);
int GetPlayerPause();
// Sends OnApplicationQuit and stops the engine's activity; the shutdown goes on regardless.
void NotifyPlayerQuit();
void PlayerCleanup();
void CleanupEngine();
void CleanupAllObjects();

bool GetPlayerRunInBackground();
void SetPlayerRunInBackground(bool run);
int GetTargetFrameRate();
void SetTargetFrameRate(int rate);
// The shell's display-link frame rate setter (null: nothing to tell).
typedef void DisplayLinkFrameRateFunction(int rate);
void SetDisplayLinkFrameRateHook(DisplayLinkFrameRateFunction* function);
