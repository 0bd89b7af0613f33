#pragma once

// The engine as the shell drives it. The built-in entries are the player's own start-up, loop,
// pause and shutdown functions and the scripting runtime's start; tests may put others in place.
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
// Back to the built-in player, with the driver's state reset.
void ResetShellPlayer();

// The driver around the built-in player (the shell's command line sets it). The settings are
// copied from the loaded player settings each time the shell reads them.
ShellPlayerSettings& GetHeadlessPlayerSettings();
// After this many frames of PlayerLoop the input manager's quit flag is set; 0 never. A
// "-screenshot PATH" argument is captured on the last of those frames (the first without a count).
void SetHeadlessPlayerQuitAfterFrames(unsigned long long frames);
unsigned long long GetHeadlessPlayerFrameCount();
// A frame the shell draws itself while the engine is paused (a full-screen movie) counts as a
// frame of the driver: Begin asks for the command-line screenshot as a loop frame would, End
// counts it and answers true when the frames to quit after are reached.
void BeginHeadlessPlayerShellFrame();
bool EndHeadlessPlayerShellFrame();
// After this many frames (0 never) recreate runs once, before the next frame: the shell replaces
// the GL context there, as a device does when it takes the context away.
void SetHeadlessPlayerContextRecreation(unsigned long long afterFrames, bool (*recreate)());
void SetHeadlessPlayerTargetFrameRate(int rate);
// The anti-aliasing comes from the quality settings; kept for the shell's option table.
void SetHeadlessPlayerQualityAntiAliasing(int samples);
