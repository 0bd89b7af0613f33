/*
 * Connects the shell to the engine through one table of function pointers: the shell calls what
 * GetShellPlayer returns, and the built-in entries forward to the player's start-up, loop, pause
 * and clean-up functions. The run-once entry has to come before the engine starts, since it
 * installs the hooks by which the engine reaches the shell's screen size, web streams, Game Center
 * queue and graphics device. Beside the table sits a driver state, a frame count with limits for
 * quitting, context replacement and the command-line screenshot, shared by Loop and the headless
 * functions. The settings live in one struct, refreshed from the engine's once those are loaded.
 */
#include "Runtime/iPhone/ShellPlayer.h"
#include <GLES2/gl2.h>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Platform/Net/HTTPTransfer.h"
#include "Platform/Shell/GameKitPlatform.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Scripting/NativePluginMessages.h"
#include "Runtime/iPhone/GameCenterCallbackQueue.h"
#include "Runtime/iPhone/HardwareStatistics.h"
#include "Classes/KestoAppController.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/ExportGenerated/SendMouseEventsBindings.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoAOTModules.h"
#include "Runtime/Mono/CrashReporter.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    // The member defaults are the "nothing asked for" state: ResetShellPlayer assigns a fresh
    // DriverState, so a new field needs a default that switches its feature off.
    struct DriverState
    {
        // Finished frames, counted by Loop and by EndHeadlessPlayerShellFrame alike. The limits
        // below are compared with this total, not with the frames since they were set.
        unsigned long long frames = 0;
        unsigned long long quitAfterFrames = 0;
        unsigned long long recreateContextAfterFrames = 0;
        bool (*recreateContext)() = nullptr;
        // Set once the command-line screenshot has been asked for; until a reset no second request
        // is made.
        bool screenshotRequested = false;
    };
    DriverState s_Driver;
    // Written from two sides: by callers through GetHeadlessPlayerSettings, and by Settings, which
    // overwrites the fields once the engine has its own player settings.
    ShellPlayerSettings s_Settings;

    // The screen manager is the shell's; the engine creates and deletes it through these.
    void CreateShellScreenManager() { CreateScreenManager(); }
    void DeleteShellScreenManager() { DestroyScreenManager(); }
    // Answers 0 while there is no screen manager, so the engine can ask for the size before
    // creation or after deletion.
    int ScreenWidth() { return GetScreenManagerIPhonePtr() != nullptr ? GetScreenManagerIPhonePtr()->GetWidth() : 0; }
    int ScreenHeight() { return GetScreenManagerIPhonePtr() != nullptr ? GetScreenManagerIPhonePtr()->GetHeight() : 0; }
    void UpdateScreenManager() { GetScreenManager().Update(); }

    // Web bundle streams, and downloads served by the built-in local download class.
    void PumpWebStreams()
    {
        UpdateAllWebStreams();
        UpdateLocalDownloads();
    }

    // The statistics report's pending download, held between the graphics start-up and the
    // clean-up. The report itself decides whether anything is sent.
    WWW* s_StatisticsRequest = nullptr;
    // glGetString returns null on an error, and building a std::string from a null pointer is
    // undefined, so null becomes an empty text. The GL context must be current on the calling
    // thread.
    std::string GLText(GLenum name)
    {
        const GLubyte* text = glGetString(name);
        return text != nullptr ? std::string((const char*)text) : std::string();
    }
    // Reads its texts straight from GL, so it can only run after the graphics device is up and its
    // context is current.
    void StartStatisticsReport()
    {
        HardwareStatisticsGraphics graphics;
        graphics.name = GLText(GL_RENDERER);
        graphics.vendor = GLText(GL_VENDOR);
        graphics.version = GLText(GL_VERSION);
        SendHardwareStatistics(s_StatisticsRequest, graphics);
    }
    void ReleaseStatisticsRequest() { ReleaseStatsRequest(s_StatisticsRequest); }

    // One queued Game Center result a frame; then the game service finishes what was asked of it
    // during the frame, so its answers reach scripts in a later frame, as on a device.
    void DeliverGameCenterFrame()
    {
        DispatchNextGameCenterCallback();
        Platform::GameKitPlatform& service = Platform::GameKitPlatform::Get();
        if (service.PendingCount() > 0)
            service.RunCompletions();
    }

    void InstallShellServices()
    {
        // Starts from the hooks already in place, so entries not assigned below keep what they had
        // instead of being cleared.
        PlayerHooks hooks = GetPlayerHooks();
        hooks.createScreenManager = &CreateShellScreenManager;
        hooks.deleteScreenManager = &DeleteShellScreenManager;
        hooks.getScreenWidth = &ScreenWidth;
        hooks.getScreenHeight = &ScreenHeight;
        hooks.shutdownScriptingRuntime = &StopScriptingRuntime;
        hooks.pumpWebStreams = &PumpWebStreams;
        hooks.deliverQueuedSendMessages = &DeliverQueuedNativeMessages;
        hooks.doSendMouseEvents = &DoSendMouseEvents;
        hooks.deliverOneGameCenterCallback = &DeliverGameCenterFrame;
        hooks.startHardwareStatisticsReport = &StartStatisticsReport;
        hooks.releaseStatisticsRequest = &ReleaseStatisticsRequest;
        hooks.screenManagerUpdate = &UpdateScreenManager;
        SetPlayerHooks(&hooks);
        SetDisplayLinkFrameRateHook(&SetDisplayLinkFrameRate);
        InstallShellGfxDevice();
    }

    void EngineRunOnceInit()
    {
        PlayerStaticInitialize();
        InstallScriptingClassImplementations();
        InstallScriptComponentHooks();
        InstallShellServices();
    }

    void EngineRunOnceShutdown()
    {
        PlayerStaticCleanup();
    }

    bool StartScripting(const char* assemblyFolder, const char* configFolder)
    {
        dynamic_array<EngineString> folders;
        // A null folder is passed on as an empty string, so no string is built from a null
        // pointer.
        folders.push_back(EngineString(assemblyFolder != nullptr ? assemblyFolder : ""));
        // The runtime chains its signal handlers to the crash reporter's, so it goes first.
        InstallCrashReporter();
        return StartScriptingRuntime(folders, EngineString(configFolder != nullptr ? configFolder : ""));
    }

    bool InitNoGraphics(const char* dataPath, const char* bundlePath)
    {
        return PlayerInitEngineNoGraphics(EngineString(dataPath), EngineString(bundlePath));
    }

    bool InitializeDevice()
    {
        return CreateGfxDevice();
    }

    bool InitGraphics() { return PlayerInitEngineGraphics(); }
    void StartFirstScene() { PlayerStartFirstScene(); }

    // Called at the start of each frame, before the frame is counted, so frames + 1 is the number
    // of the frame about to run. With a quit count of 5, the calls made at 0 to 3 finished frames
    // return early, and the one at 4 asks for the screenshot, on the fifth and last frame. With no
    // quit count the first call gets through.
    void RequestCommandLineScreenshot()
    {
        if (s_Driver.screenshotRequested)
            return;
        EngineString path = GetFirstValueForARGV("screenshot");
        if (path.empty())
            return;
        // A relative name on the command line means the working directory (the engine's own
        // relative names mean the data folder).
        if (path[0] != '/')
        {
            // With a null buffer getcwd allocates the result itself, so it has to be freed here,
            // after its text has been copied. If it fails, the name goes on as it was given.
            if (char* cwd = getcwd(nullptr, 0))
            {
                EngineString absolute(cwd);
                free(cwd);
                path = AppendPathName(absolute, path);
            }
        }
        // Taken on the last frame before a quit after a frame count, else on the first.
        if (s_Driver.quitAfterFrames != 0 && s_Driver.frames + 1 < s_Driver.quitAfterFrames)
            return;
        // Marked along with the request, so the following frames return at the top and the file is
        // asked for once.
        s_Driver.screenshotRequested = true;
        RequestScreenshotAtPath(path, 0);
    }

    void Loop()
    {
        // The count only grows, so the equality holds for a single Loop call: with 3, the callback
        // runs at the start of the call that finds three frames finished, before anything of the
        // new frame is drawn.
        if (s_Driver.recreateContext != nullptr && s_Driver.recreateContextAfterFrames != 0 &&
            s_Driver.frames == s_Driver.recreateContextAfterFrames)
            s_Driver.recreateContext();
        // Has to come before PlayerLoop, so that the request is already there for the frame it is
        // meant for.
        RequestCommandLineScreenshot();
        // Downloads whose transfers ended this frame turn done here, on the main thread.
        PlatformNet::DeliverFinishedTransfers();
        // Before the engine has loaded its managers (a shell driven without a data folder) the
        // frame is only cleared and presented.
        if (GetPlayerSettingsPtr() != nullptr)
        {
            // Objects whose managed wrappers the collector finalized are released here, on the
            // main thread: coroutines and downloads, then everything else queued.
            ReleaseQueuedCoroutines();
            ReleaseObjectsQueuedForMainThread();
            PlayerLoop();
        }
        else
            ClearAndPresentMainDevice();
        // Counted after the frame's work, because the checks above take the value as the number of
        // frames already finished. A frame that was only cleared and presented counts too.
        ++s_Driver.frames;
        // With a count of 3, the third call raises frames to 3 and sets the flag. Since the test
        // is >=, later frames set it again even if something cleared it in between.
        if (s_Driver.quitAfterFrames != 0 && s_Driver.frames >= s_Driver.quitAfterFrames)
            if (InputManager* input = GetInputManagerPtr())
                input->SetShouldQuit(true);
    }

    bool Cleanup(bool, bool)
    {
        // A download whose transfer ended in the last frame still has its worker thread: joined
        // and delivered here, as a frame would, while the engine is whole.
        PlatformNet::DeliverFinishedTransfers();
        // Comes after the delivery above because it takes down the engine that the delivered
        // downloads still need. The two flags of the table's signature make no difference here.
        PlayerCleanup();
        return true;
    }

    // Mode 2 outranks 1. From 0, SetPause(2) returns 0 and takes effect; SetPause(1) then returns
    // 2 and leaves 2 in place; SetPause(0) returns 2 and resumes. The result is the old mode in
    // either case, so a caller who needs to know whether the change was made must ask GetPause.
    int SetPause(int mode)
    {
        int previous = GetPlayerPause();
        if (mode == previous || (mode == 1 && previous == 2))
            return previous;
        SetPlayerPause(mode);
        return previous;
    }

    int GetPause() { return GetPlayerPause(); }
    // Reads the flag as it stands now, so a quit that was set and cancelled before this call is
    // not seen. Without an input manager the answer is no.
    bool QuitRequested()
    {
        InputManager* input = GetInputManagerPtr();
        return input != nullptr && input->GetShouldQuit();
    }
    int TargetFrameRate() { return GetTargetFrameRate(); }
    // Follows the quality level in use at the time of the call; 0 while the quality settings are
    // not loaded.
    int AntiAliasing()
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    }
    bool ScreenshotPending() { return IsScreenshotPending(); }
    void CaptureScreenshot() { CaptureScreenshotNow(); }

    // Before the engine has player settings this returns the defaults, or whatever was written
    // through GetHeadlessPlayerSettings. Afterwards each call copies the engine's values over
    // them. The pointer is to the shared struct, so it stays valid, but its contents change with
    // later calls.
    const ShellPlayerSettings* Settings()
    {
        if (PlayerSettings* p = GetPlayerSettingsPtr())
        {
            s_Settings.defaultScreenOrientation = p->defaultScreenOrientation;
            s_Settings.allowedAutorotateToPortrait = p->allowedAutorotateToPortrait;
            s_Settings.allowedAutorotateToPortraitUpsideDown = p->allowedAutorotateToPortraitUpsideDown;
            s_Settings.allowedAutorotateToLandscapeRight = p->allowedAutorotateToLandscapeRight;
            s_Settings.allowedAutorotateToLandscapeLeft = p->allowedAutorotateToLandscapeLeft;
            s_Settings.targetGlesGraphics = p->targetGlesGraphics;
            s_Settings.targetResolution = p->targetResolution;
            s_Settings.accelerometerFrequency = p->accelerometerFrequency;
            s_Settings.iosShowActivityIndicatorOnLoading = p->iosShowActivityIndicatorOnLoading;
            s_Settings.useOSAutorotation = p->useOSAutorotation;
            s_Settings.use32BitDisplayBuffer = p->use32BitDisplayBuffer;
            s_Settings.use24BitDepthBuffer = p->use24BitDepthBuffer;
        }
        return &s_Settings;
    }

    void RegisterAOTModule(const char* assemblyName) { RegisterAOTModuleOfAssembly(assemblyName); }

    // Filled by position, so the order must match the declaration in ShellPlayer. Several entries
    // share a signature, such as GetPause, TargetFrameRate and AntiAliasing, and swapping two of
    // those would still compile.
    const ShellPlayer kEnginePlayer = {
        EngineRunOnceInit, EngineRunOnceShutdown, StartScripting, InitNoGraphics, InitializeDevice, InitGraphics,
        StartFirstScene, Loop, Cleanup, SetPause, GetPause, QuitRequested, TargetFrameRate, AntiAliasing,
        ScreenshotPending, CaptureScreenshot, Settings, RegisterAOTModule,
    };

    // The table in use, a copy that can be changed while kEnginePlayer stays intact as the source
    // of fallbacks.
    ShellPlayer s_Player = kEnginePlayer;

    // F is deduced from all three arguments, so an entry and its fallback must have exactly the
    // same function type.
    template<class F>
    void Take(F& target, F given, F fallback)
    {
        target = given != nullptr ? given : fallback;
    }
}

// Returns the live table, not a copy: a kept reference sees later SetShellPlayer and
// ResetShellPlayer calls, as both assign in place.
ShellPlayer& GetShellPlayer()
{
    return s_Player;
}

void SetShellPlayer(const ShellPlayer& p)
{
    // Gaps are filled from the built-in table, not from the one in use, so calls don't add up:
    // after one call that gives playerLoop and a second that gives only setPlayerPause, playerLoop
    // is the built-in one again. A new entry in ShellPlayer needs its own line below, or it is
    // never replaced.
    const ShellPlayer& d = kEnginePlayer;
    Take(s_Player.engineRunOnceInit, p.engineRunOnceInit, d.engineRunOnceInit);
    Take(s_Player.engineRunOnceShutdown, p.engineRunOnceShutdown, d.engineRunOnceShutdown);
    Take(s_Player.startScriptingRuntime, p.startScriptingRuntime, d.startScriptingRuntime);
    Take(s_Player.playerInitEngineNoGraphics, p.playerInitEngineNoGraphics, d.playerInitEngineNoGraphics);
    Take(s_Player.initializeGfxDevice, p.initializeGfxDevice, d.initializeGfxDevice);
    Take(s_Player.playerInitEngineGraphics, p.playerInitEngineGraphics, d.playerInitEngineGraphics);
    Take(s_Player.playerStartFirstScene, p.playerStartFirstScene, d.playerStartFirstScene);
    Take(s_Player.playerLoop, p.playerLoop, d.playerLoop);
    Take(s_Player.playerCleanup, p.playerCleanup, d.playerCleanup);
    Take(s_Player.setPlayerPause, p.setPlayerPause, d.setPlayerPause);
    Take(s_Player.getPlayerPause, p.getPlayerPause, d.getPlayerPause);
    Take(s_Player.isQuitRequested, p.isQuitRequested, d.isQuitRequested);
    Take(s_Player.getTargetFrameRate, p.getTargetFrameRate, d.getTargetFrameRate);
    Take(s_Player.getQualityAntiAliasing, p.getQualityAntiAliasing, d.getQualityAntiAliasing);
    Take(s_Player.isScreenshotPending, p.isScreenshotPending, d.isScreenshotPending);
    Take(s_Player.capturePendingScreenshot, p.capturePendingScreenshot, d.capturePendingScreenshot);
    Take(s_Player.getPlayerSettings, p.getPlayerSettings, d.getPlayerSettings);
    Take(s_Player.registerAOTModule, p.registerAOTModule, d.registerAOTModule);
}

void ResetShellPlayer()
{
    // Covers only the table, the driver and the settings copy. The installed player hooks and a
    // target frame rate already passed to the engine are not touched here.
    s_Player = kEnginePlayer;
    s_Driver = DriverState();
    s_Settings = ShellPlayerSettings();
}

ShellPlayerSettings& GetHeadlessPlayerSettings() { return s_Settings; }
// Compared with the running total: a count of 5 given after ten frames is reached at the end of
// the next one.
void SetHeadlessPlayerQuitAfterFrames(unsigned long long frames) { s_Driver.quitAfterFrames = frames; }
unsigned long long GetHeadlessPlayerFrameCount() { return s_Driver.frames; }
void BeginHeadlessPlayerShellFrame() { RequestCommandLineScreenshot(); }
// Unlike Loop, this leaves the input manager's flag alone, so the caller has to act on the answer.
// With a quit count of 3 and two frames finished, the count becomes 3 and the result is true.
bool EndHeadlessPlayerShellFrame()
{
    ++s_Driver.frames;
    return s_Driver.quitAfterFrames != 0 && s_Driver.frames >= s_Driver.quitAfterFrames;
}
void SetHeadlessPlayerContextRecreation(unsigned long long afterFrames, bool (*recreate)())
{
    // Either a zero count or a null callback switches the replacement off, as Loop tests both.
    s_Driver.recreateContextAfterFrames = afterFrames;
    s_Driver.recreateContext = recreate;
}
void SetHeadlessPlayerTargetFrameRate(int rate) { SetTargetFrameRate(rate); }
void SetHeadlessPlayerQualityAntiAliasing(int) {}
