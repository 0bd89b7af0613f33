#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// The process entry (the composition root): the player's options, the shell's installs, the
// platform-version flags and the console hook, the engine's run-once set-up with the command
// line, the ahead-of-time module registration, then the application runner with the
// "KestoAppController" delegate.
int KestoMain(int argc, char** argv);

void InitShellEnvironment();
void ShellConsoleHook(int level, const char* format, va_list args);
// Always true.
bool InitEngineProcess(int argc, char** argv);
// Adds the internal calls of the shell and the device layer (once each); part of
// InitEngineProcess, before the runtime starts.
void AddShellInternalCallRegistrations();
void RegisterAOTModules();
// The capture devices the device settings allow at start ("AuthorizedAtStart", both by
// default) become the authorization manager's grants; part of InitEngineProcess.
void ApplyAuthorizationsAtStart();

bool IsSystemVersion5OrLater();
bool IsSystemVersion6OrLater();
bool IsSystemVersion7OrLater();
// Whether the motion services may start gyroscope and device-motion updates: the platform setting
// "GyroscopeInUse", false unless set.
bool IsGyroscopeInUse();
// Whether the console hook was installed by InitShellEnvironment.
bool IsShellConsoleHookInstalled();

// The ahead-of-time modules in registration order, and those registered so far.
const std::vector<std::string>& GetAOTModuleNames();
const std::vector<std::string>& GetRegisteredAOTModules();

void ResetProcessEntryState();
