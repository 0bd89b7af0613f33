#pragma once

#include "Runtime/Utilities/EngineString.h"

// Device state services: orientation, language, reachability, model and generation, density,
// system names and versions, the idle timer, the standard folders and the startup clock.
// Answers that cannot change are computed once and cached.

int GetDeviceOrientation();
void StopOrientationNotifications();

// Language code of the first preferred language ("AppleLanguages"); 40 when unknown.
int GetSystemLanguage();
// The code of a language tag such as "en-GB" (the first two letters, without regard to case).
int LanguageCodeFromTag(const char* tag);

// Sets or removes the backup-exclusion attribute; the platform call's result, unchanged.
int SetNoBackupFlag(const char* path);
int ResetNoBackupFlag(const char* path);

// 0 not reachable, 1 over the carrier network, 2 over a local network.
int GetInternetReachability();
// The same from reachability flags (2 reachable, 4 connection required, 0x40000 WWAN); a failed
// query is flagsValid false.
int InternetReachabilityFromFlags(bool flagsValid, unsigned flags);

const EngineString& GetDeviceModel();
int GetDeviceGeneration();
int DeviceGenerationFromModel(const char* model);
float GetScreenDPI();
float ScreenDPIFromModel(const char* model, int generation, float screenScale);
int GetProcessorCountIPhone();
// lower <= system version < upper, compared numerically.
bool IsSystemVersionInRange(const char* lower, const char* upper);
bool IsIPhone();
const EngineString& GetDeviceName();
const EngineString& GetSystemName();
const EngineString& GetSystemVersion();

bool GetScreenCanDarken();
void SetScreenCanDarken(bool canDarken);

// Seconds since the first call, on the monotonic clock; any thread.
double GetTimeSinceStartup();

void Vibrate();
unsigned GetVibrateCount();

// The documents, Library and caches folders, created on first use.
void GetDocumentsPath(EngineString& out);
void GetLibraryPath(EngineString& out);
void GetCachesPath(EngineString& out);

void SetScreenManagerSize(int width, int height);
EngineString GetBundlePath();

// Forgets every cached answer (tests change the simulated device).
void ResetDeviceStateCaches();
