#pragma once

// The engine as the shell drives it. The player runtime and the scripting runtime fill these
// entries when they exist; until then (and in tests) the built-in headless player answers: it
// keeps a pause mode, counts frames and asks to quit after a set number of frames.
// A null entry given to SetShellPlayer keeps the built-in one.

// Player settings the shell reads (by their serialized names).
struct ShellPlayerSettings
{
    int defaultScreenOrientation = 0;   // 0 portrait, 1 upside down, 2 landscape right, 3 landscape left, 4 auto
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    int targetGlesGraphics = 1;          // 0: OpenGL ES 1.1 only; greater: OpenGL ES 2.0
    int targetResolution = 0;
    int accelerometerFrequency = 60;
    int iosShowActivityIndicatorOnLoading = -1;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
};

struct ShellPlayer
{
    void (*engineRunOnceInit)();
    void (*engineRunOnceShutdown)();
    // The assembly folder is both the search directory and the configuration directory.
    bool (*startScriptingRuntime)(const char* assemblyFolder, const char* configFolder);
    bool (*playerInitEngineNoGraphics)(const char* dataPath, const char* bundlePath);
    // Creates the graphics device (through CreateGfxDevice) and makes it current.
    bool (*initializeGfxDevice)();
    bool (*playerInitEngineGraphics)();
    void (*playerStartFirstScene)();
    void (*playerLoop)();
    bool (*playerCleanup)(bool full, bool forced);
    // Returns the previous mode; an unchanged mode, or 1 while in 2, does nothing.
    int (*setPlayerPause)(int mode);
    int (*getPlayerPause)();
    bool (*isQuitRequested)();
    int (*getTargetFrameRate)();        // -1 until a script sets it
    int (*getQualityAntiAliasing)();
    bool (*isScreenshotPending)();
    void (*capturePendingScreenshot)();
    const ShellPlayerSettings* (*getPlayerSettings)();
    // Registers one ahead-of-time module by assembly name (no-op without a scripting runtime).
    void (*registerAOTModule)(const char* assemblyName);
};

ShellPlayer& GetShellPlayer();
void SetShellPlayer(const ShellPlayer& player);
// Back to the built-in headless player, with its state reset.
void ResetShellPlayer();

// The built-in headless player.
ShellPlayerSettings& GetHeadlessPlayerSettings();
// After this many frames of PlayerLoop the quit flag is set; 0 never.
void SetHeadlessPlayerQuitAfterFrames(unsigned long long frames);
unsigned long long GetHeadlessPlayerFrameCount();
void SetHeadlessPlayerTargetFrameRate(int rate);
void SetHeadlessPlayerQualityAntiAliasing(int samples);
