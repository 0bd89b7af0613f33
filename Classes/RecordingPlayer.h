#pragma once

#include "Runtime/iPhone/ShellPlayer.h"
#include <string>
#include <vector>

// Test support: a player and shell services that record every call into one trace, so tests pin
// the order of the start-up, the tick and the life cycle.
struct RecordingPlayerOptions
{
    const char* failStep = nullptr;   // "startScriptingRuntime", "playerInitEngineNoGraphics", "initializeGfxDevice", "playerInitEngineGraphics"
    bool useRealGfxDevice = false;    // initializeGfxDevice calls CreateGfxDevice
    int targetFrameRate = -1;
    int antiAliasing = 0;
};

std::vector<std::string>& Trace();
// Installs the recording player and services and resets the shell's state; the platform clock
// becomes manual.
void InstallRecordingPlayer(const RecordingPlayerOptions& options = RecordingPlayerOptions());
// Restores the built-in player and services and resets the shell's state.
void UninstallRecordingPlayer();

ShellPlayerSettings& RecordingPlayerSettings();
int RecordingPlayerPauseMode();
int RecordingPlayerPauseChanges();
void SetRecordingPlayerQuit(bool quit);

// The trace entries from the first one equal to marker (exclusive) on.
std::vector<std::string> TraceAfter(const std::string& marker);
// Drives the main run loop on the manual clock: advances by seconds and handles what is due.
void RunMainLoopFor(double seconds);

// The exit code seen by the intercepting exit handler (-1 none).
int InterceptedExitCode();
