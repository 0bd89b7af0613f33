#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/iPhone/EngineEntry.h"

namespace
{
    struct HeadlessState
    {
        int pauseMode = 0;
        bool quit = false;
        bool initialised = false;
        bool shutDown = false;
        unsigned long long frames = 0;
        unsigned long long quitAfterFrames = 0;
        int targetFrameRate = -1;
        int antiAliasing = 0;
    };
    HeadlessState s_Headless;
    ShellPlayerSettings s_HeadlessSettings;

    void HeadlessRunOnceInit()
    {
        if (s_Headless.initialised)
            return;
        s_Headless.initialised = true;
    }
    void HeadlessRunOnceShutdown()
    {
        if (!s_Headless.initialised || s_Headless.shutDown)
            return;
        s_Headless.shutDown = true;
    }
    bool HeadlessStartScripting(const char*, const char*) { return true; }
    bool HeadlessInitNoGraphics(const char*, const char*) { return true; }
    bool HeadlessInitializeGfxDevice() { return CreateGfxDevice() != nullptr; }
    bool HeadlessInitGraphics() { return true; }
    void HeadlessStartFirstScene() {}
    void HeadlessLoop()
    {
        ++s_Headless.frames;
        ClearAndPresentMainDevice();
        if (s_Headless.quitAfterFrames != 0 && s_Headless.frames >= s_Headless.quitAfterFrames)
            s_Headless.quit = true;
    }
    int HeadlessSetPause(int mode)
    {
        int previous = s_Headless.pauseMode;
        if (mode == previous || (mode == 1 && previous == 2))
            return previous;
        s_Headless.pauseMode = mode;
        return previous;
    }
    bool HeadlessCleanup(bool, bool)
    {
        HeadlessSetPause(2);
        return true;
    }
    int HeadlessGetPause() { return s_Headless.pauseMode; }
    bool HeadlessQuitRequested() { return s_Headless.quit; }
    int HeadlessTargetFrameRate() { return s_Headless.targetFrameRate; }
    int HeadlessAntiAliasing() { return s_Headless.antiAliasing; }
    bool HeadlessScreenshotPending() { return false; }
    void HeadlessCaptureScreenshot() {}
    const ShellPlayerSettings* HeadlessSettings() { return &s_HeadlessSettings; }
    void HeadlessRegisterAOTModule(const char*) {}

    const ShellPlayer kHeadlessPlayer = {
        HeadlessRunOnceInit, HeadlessRunOnceShutdown, HeadlessStartScripting, HeadlessInitNoGraphics,
        HeadlessInitializeGfxDevice, HeadlessInitGraphics, HeadlessStartFirstScene, HeadlessLoop,
        HeadlessCleanup, HeadlessSetPause, HeadlessGetPause, HeadlessQuitRequested, HeadlessTargetFrameRate,
        HeadlessAntiAliasing, HeadlessScreenshotPending, HeadlessCaptureScreenshot, HeadlessSettings,
        HeadlessRegisterAOTModule,
    };

    ShellPlayer s_Player = kHeadlessPlayer;

    template<class F>
    void Take(F& target, F given, F fallback)
    {
        target = given != nullptr ? given : fallback;
    }
}

ShellPlayer& GetShellPlayer()
{
    return s_Player;
}

void SetShellPlayer(const ShellPlayer& p)
{
    const ShellPlayer& d = kHeadlessPlayer;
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
    s_Player = kHeadlessPlayer;
    s_Headless = HeadlessState();
    s_HeadlessSettings = ShellPlayerSettings();
}

ShellPlayerSettings& GetHeadlessPlayerSettings() { return s_HeadlessSettings; }
void SetHeadlessPlayerQuitAfterFrames(unsigned long long frames) { s_Headless.quitAfterFrames = frames; }
unsigned long long GetHeadlessPlayerFrameCount() { return s_Headless.frames; }
void SetHeadlessPlayerTargetFrameRate(int rate) { s_Headless.targetFrameRate = rate; }
void SetHeadlessPlayerQualityAntiAliasing(int samples) { s_Headless.antiAliasing = samples; }
