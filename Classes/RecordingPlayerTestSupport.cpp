#include "Classes/RecordingPlayer.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Classes/KestoAppController.h"
#include "Classes/MainDisplay.h"
#include "Classes/ProcessEntry.h"
#include "Classes/ShellServices.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Screen.h"
#include <cstdio>
#include <cstring>

namespace
{
    std::vector<std::string> s_Trace;
    RecordingPlayerOptions s_Options;
    ShellPlayerSettings s_Settings;
    int s_PauseMode = 0;
    int s_PauseChanges = 0;
    bool s_Quit = false;
    int s_ExitCode = -1;

    void Record(const std::string& entry) { s_Trace.push_back(entry); }
    // Step names are compared by content and must match exactly; a null failStep fails no step.
    bool Fails(const char* step) { return s_Options.failStep != nullptr && strcmp(s_Options.failStep, step) == 0; }

    void RunOnceInit() { Record("engineRunOnceInit"); }
    void RunOnceShutdown() { Record("engineRunOnceShutdown"); }
    bool StartScripting(const char* folder, const char* config)
    {
        // The entry is written before the answer is chosen, so a step told to fail still shows in
        // the trace.
        Record(std::string("startScriptingRuntime ") + folder + " " + config);
        return !Fails("startScriptingRuntime");
    }
    bool InitNoGraphics(const char* data, const char* bundle)
    {
        Record(std::string("playerInitEngineNoGraphics ") + data + " " + bundle);
        return !Fails("playerInitEngineNoGraphics");
    }
    // A requested failure wins over useRealGfxDevice. Without the real device the step reports
    // success and creates nothing; with it, the answer is that of CreateGfxDevice.
    bool InitGfx()
    {
        Record("initializeGfxDevice");
        if (Fails("initializeGfxDevice"))
            return false;
        if (!s_Options.useRealGfxDevice)
            return true;
        InstallShellGfxDevice();
        return CreateGfxDevice();
    }
    bool InitGraphics()
    {
        Record("playerInitEngineGraphics");
        return !Fails("playerInitEngineGraphics");
    }
    void StartFirstScene() { Record("playerStartFirstScene"); }
    void Loop() { Record("playerLoop"); }
    bool Cleanup(bool full, bool forced)
    {
        // A full cleanup that is not forced reads "playerCleanup full -".
        Record(std::string("playerCleanup ") + (full ? "full" : "-") + " " + (forced ? "forced" : "-"));
        return true;
    }
    // Traces each request, but changes the mode and the count only on a real transition; mode 2 is
    // not lowered to 1. From mode 0 the calls 1, 2, 1, 0 return 0, 1, 2, 2 and leave mode 0 with
    // three changes.
    int SetPause(int mode)
    {
        Record("setPlayerPause " + std::to_string(mode));
        int previous = s_PauseMode;
        if (mode == previous || (mode == 1 && previous == 2))
            return previous;
        s_PauseMode = mode;
        ++s_PauseChanges;
        return previous;
    }
    int GetPause() { return s_PauseMode; }
    bool QuitRequested() { return s_Quit; }
    int TargetFrameRate() { return s_Options.targetFrameRate; }
    int AntiAliasing() { return s_Options.antiAliasing; }
    bool ScreenshotPending() { return false; }
    void CaptureScreenshot() { Record("capturePendingScreenshot"); }
    // Points at the same object RecordingPlayerSettings gives to tests, so a test's edit after
    // installing shows through this pointer.
    const ShellPlayerSettings* Settings() { return &s_Settings; }
    void RegisterModule(const char* name) { Record(std::string("registerAOTModule ") + name); }

// Defines one Service_ function for each name in KESTO_SHELL_SERVICES, traced under the bare name.
// The install walks the same list, so a service added there is recorded without further code;
// those with arguments are written by hand below.
#define KESTO_RECORDER(name) void Service_##name() { Record(#name); }
    KESTO_SHELL_SERVICES(KESTO_RECORDER)
#undef KESTO_RECORDER
    void SetAnimations(bool enabled) { Record(std::string("setAnimationsEnabled ") + (enabled ? "yes" : "no")); }
    void ShowIndicator(int style) { Record("showActivityIndicator " + std::to_string(style)); }
    void LocalNotification(const Platform::PlatformValue& n) { Record("onLocalNotification " + n.GetString()); }
    void RemoteNotification(const Platform::PlatformValue& n) { Record("onRemoteNotification " + n.GetString()); }
    void DeviceToken(const std::vector<std::uint8_t>& t) { Record("onDeviceToken " + std::to_string(t.size())); }
    void RegistrationFailed(const char* e) { Record(std::string("onRegistrationFailed ") + e); }

    // Returns instead of ending the process, so the test goes on. A second exit replaces the code,
    // while the trace keeps both.
    void InterceptExit(int code)
    {
        s_ExitCode = code;
        Record("exit " + std::to_string(code));
    }

    // Used by both install and uninstall, so a test starts from reset state even when the one
    // before it never uninstalled.
    void ResetShellState()
    {
        Platform::Application::Destroy();
        ResetAppControllerState();
        ResetEngineEntryState();
        ResetShellGfxServices();
        ResetGfxDevicePlatformServices();
        ResetMainDisplay();
        ResetDeviceStateCaches();
        ResetProcessEntryState();
        Platform::ResetPlatformSettings();
        Platform::ResetScreens();
        Platform::Device::Current().Reset();
        Platform::Bundle::Main().SetBundlePath("");
        // Drop what earlier tests left in the main loop.
        Platform::RunLoop::Main().RemoveAllSources();
    }
}

std::vector<std::string>& Trace() { return s_Trace; }
ShellPlayerSettings& RecordingPlayerSettings() { return s_Settings; }
int RecordingPlayerPauseMode() { return s_PauseMode; }
int RecordingPlayerPauseChanges() { return s_PauseChanges; }
void SetRecordingPlayerQuit(bool quit) { s_Quit = quit; }
int InterceptedExitCode() { return s_ExitCode; }

void InstallRecordingPlayer(const RecordingPlayerOptions& options)
{
    ResetShellState();
    // Cleared after the reset, since the teardown may still call a recording player left installed
    // and add entries.
    s_Trace.clear();
    s_Options = options;
    s_Settings = ShellPlayerSettings();
    s_PauseMode = 0;
    s_PauseChanges = 0;
    s_Quit = false;
    s_ExitCode = -1;
    Platform::SetClockKind(Platform::ClockKind::kManual);
    Platform::SetExitHandler(InterceptExit);

    // The functions are matched to members by position alone. Swapping two of the same signature,
    // such as RunOnceInit and RunOnceShutdown, would still compile and trace the wrong names.
    ShellPlayer player = {
        RunOnceInit, RunOnceShutdown, StartScripting, InitNoGraphics, InitGfx, InitGraphics, StartFirstScene,
        Loop, Cleanup, SetPause, GetPause, QuitRequested, TargetFrameRate, AntiAliasing, ScreenshotPending,
        CaptureScreenshot, Settings, RegisterModule,
    };
    SetShellPlayer(player);

    ShellServices services;
#define KESTO_INSTALL(name) services.name = Service_##name;
    KESTO_SHELL_SERVICES(KESTO_INSTALL)
#undef KESTO_INSTALL
    services.setAnimationsEnabled = SetAnimations;
    services.showActivityIndicator = ShowIndicator;
    services.onLocalNotification = LocalNotification;
    services.onRemoteNotification = RemoteNotification;
    services.onDeviceToken = DeviceToken;
    services.onRegistrationFailed = RegistrationFailed;
    SetShellServices(services);
    RegisterKestoAppController();
}

void UninstallRecordingPlayer()
{
    // Runs while the recording player and the interceptor are still in place, so an exit asked for
    // during the teardown does not end the test process.
    ResetShellState();
    ResetShellPlayer();
    ResetShellServices();
    Platform::SetExitHandler(nullptr);
    Platform::SetClockKind(Platform::ClockKind::kReal);
}

// With the trace a, b, a, c and the marker a, the result is b, a, c. A marker that is missing and
// one that is the last entry both give an empty list.
std::vector<std::string> TraceAfter(const std::string& marker)
{
    std::vector<std::string> out;
    bool found = false;
    for (const std::string& entry : s_Trace)
    {
        if (found)
            out.push_back(entry);
        else if (entry == marker)
            found = true;
    }
    return out;
}

void RunMainLoopFor(double seconds)
{
    // The clock jumps by the whole amount before the loop runs, with a zero time limit. A test
    // that wants to see states in between calls this several times with smaller steps.
    Platform::AdvanceManualClock(seconds);
    Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0.0, false);
}
