/*
 * Connects the shell to the engine: it starts the player, drives its frames, pauses and ends it,
 * and answers the shell's questions about settings and screen. InstallShellGfxDevice registers the
 * callbacks first; StartEngine then brings up scripting, the engine core, the graphics device and
 * the main surface in that order, and LoadFirstScene and PlayerTick follow. The graphics device is
 * made in CreatePlatformGfxDevice, which the engine calls back, and is released by
 * DestroyEngineGfxDevice. File-level state without locks holds the progress flags, the gyroscope
 * values and the device pointer, so calls belong on the main thread.
 */
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/iPhone/WindowRect.h"
#include "Runtime/iPhone/iPhonePlayerPrefs.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Classes/KestoAppController.h"
#include "Classes/MainDisplay.h"
#include "Classes/ShellServices.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/PlatformLog.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/iPhone/SystemInfoIPhone.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstring>

namespace
{
    // Progress of the start-up and shutdown. ResetEngineEntryState assigns a fresh object, so the
    // initial values here are also the reset values.
    struct EntryState
    {
        float mainScreenScale = 1.0f;
        bool firstSceneStarted = false;
        bool graphicsReady = false;
        bool surfaceRecreation = false;
        bool engineShutDown = false;  // nothing ticks once the player is cleaned up
    };
    EntryState s_State;

    // Last values written by the gyroscope setters, kept until the next write. The attitude starts
    // as the identity quaternion (0, 0, 0, 1), so a reader gets a valid "no rotation" before the
    // first sample arrives.
    struct GyroStore
    {
        GyroVector3 rotationRate { 0, 0, 0 };
        GyroVector3 gravity { 0, 0, 0 };
        GyroVector3 rotationRateUnbiased { 0, 0, 0 };
        GyroVector3 userAcceleration { 0, 0, 0 };
        GyroQuaternion attitude { 0, 0, 0, 1 };
    };
    GyroStore s_Gyro;

    // Looks the settings up on each call, so settings that the player loads later are picked up.
    // Until the player has some, the default-constructed set answers, which lets the getters below
    // work before start-up.
    const ShellPlayerSettings& Settings()
    {
        const ShellPlayerSettings* settings = GetShellPlayer().getPlayerSettings();
        static const ShellPlayerSettings s_Defaults;
        return settings != nullptr ? *settings : s_Defaults;
    }

    // The device made by CreatePlatformGfxDevice and freed by DestroyEngineGfxDevice. It can
    // differ from the installed device, which is why the two are compared before uninstalling.
    GfxDevice* s_EngineDevice = nullptr;

    bool IsNonMainMultisampleFramebuffer(unsigned framebuffer) { return IsMSAAResolveTarget(framebuffer); }
    bool ResolveMainSurfaceToTarget(unsigned framebuffer, unsigned colorTexture, unsigned colorRB, unsigned depthTexture,
        unsigned depthRB)
    {
        return ResolveMainMSAAInto(framebuffer, colorTexture, colorRB, depthTexture, depthRB);
    }

    // The render manager keeps the window rectangle the screen manager and the display set.
    void ForwardWindowRect(const ShellWindowRect& rect)
    {
        GetRenderManager().SetWindowRect(Rectf(rect.x, rect.y, rect.width, rect.height));
    }
    bool IsRenderTextureActive() { return RenderTexture::GetActive() != nullptr; }
    // The display's lower-resolution image goes onto the screen through the blit material.
    void BlitOntoCurrentFramebuffer(Texture& texture) { ImageFilters::Blit(&texture, nullptr); }
    // Reports the window rectangle as x, y, width and height in whole pixels. The vertical flip
    // depends on the device, so without one the rectangle is returned unflipped.
    void BackBufferViewport(int viewport[4])
    {
        IntViewport rect = RectfToViewport(GetRenderManager().GetWindowRect());
        if (HasGfxDevice())
            FlipViewportY(GetGfxDevice(), rect);
        viewport[0] = rect.x;
        viewport[1] = rect.y;
        viewport[2] = int(rect.width);
        viewport[3] = int(rect.height);
    }
    // Both pointers are written without a check and must not be null.
    void GetWindowOrigin(float* x, float* y)
    {
        const Rectf& window = GetRenderManager().GetWindowRect();
        *x = window.x;
        *y = window.y;
    }

    // The display's buffers become device surfaces (the same records whatever the context's API).
    RenderSurfaceES2* WrapDisplayColor(int, RenderSurfaceES2* reuse, unsigned texture, unsigned renderbuffer, int width,
        int height, bool is32Bit)
    {
        return WrapDisplayColorBuffer(reuse, texture, renderbuffer, width, height, is32Bit);
    }
    RenderSurfaceES2* WrapDisplayDepth(int, RenderSurfaceES2* reuse, unsigned texture, unsigned renderbuffer, int width,
        int height, bool is24Bit)
    {
        return WrapDisplayDepthBuffer(reuse, texture, renderbuffer, width, height, is24Bit);
    }
}

void DestroyEngineGfxDevice()
{
    // Uninstalls before the delete, so that the current-device pointer does not refer to freed
    // memory. If another device is installed by now, it stays in place and only the engine's own
    // one is freed.
    if (GetCurrentGfxDevice() == s_EngineDevice)
        SetGfxDevice(nullptr);
    KESTO_DELETE(s_EngineDevice, kMemGfxDevice);
    // Both the ES 2.0 and the ES 1.1 default framebuffer are reset, whichever API the freed device
    // used, so the next device does not start with a framebuffer name from the old one.
    ResetDefaultFramebufferGLES20();
    ResetDefaultFramebufferGLES();
}

namespace
{
    // The shell's display slots reach whichever OpenGL ES device is installed.
    void SetDefaultFramebufferOfDevices(unsigned framebuffer)
    {
        // The name is handed to both device kinds without asking which is installed; the depth
        // test below, in contrast, goes to just one of them.
        SetDefaultFramebufferFromShell(framebuffer);
        SetDefaultFramebufferGLES(framebuffer);
    }

    void DisableDepthTestOfDevices()
    {
        // An installed ES 1.1 device takes the call itself; in its absence the ES 2.0 route is
        // used.
        if (GfxDeviceGLES* device = GetInstalledGfxDeviceGLES())
            device->DisableDepthTest();
        else
            DisableDepthTestFromShell();
    }

    // Returns -1 while there are no player settings, so the reader can tell that from a real
    // colour space.
    int PlayerSettingsColorSpace()
    {
        PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetActiveColorSpace() : -1;
    }
}

void InstallDisplaySurfaceSlots()
{
    ShellGfxServices gfx = {};
    gfx.createColorSurface = &WrapDisplayColor;
    gfx.createDepthSurface = &WrapDisplayDepth;
    gfx.destroySurface = &FreeDisplaySurface;
    SetShellGfxServices(gfx);
}

// Must run before StartEngine creates its graphics device, since the engine reaches
// CreatePlatformGfxDevice through the factory registered here. Each service table is zeroed first,
// so a slot that is not assigned is null.
void InstallShellGfxDevice()
{
    SetPlatformGfxDeviceFactory(&CreatePlatformGfxDevice);
    GfxDeviceServices services = {};
    services.getPhysicalMemoryMB = &GetPhysicalMemoryMB;
    services.getTimeSinceStartup = &GetTimeSinceStartup;
    services.getPlayerSettingsColorSpace = &PlayerSettingsColorSpace;
    services.releaseAllRenderTextures = &RenderTexture::ReleaseAll;
    SetGfxDeviceServices(services);
    LevelLoadingHooks loading = {};
    loading.releaseAllRenderTextures = &RenderTexture::ReleaseAll;
    SetLevelLoadingHooks(loading);

    GfxDevicePlatformServices platform = {};
    platform.getDeviceGeneration = &GetDeviceGeneration;
    platform.isSystemVersionInRange = &IsSystemVersionInRange;
    platform.isNonMainMultisampleFramebuffer = &IsNonMainMultisampleFramebuffer;
    platform.resolveMainSurfaceToTarget = &ResolveMainSurfaceToTarget;
    SetGfxDevicePlatformServices(platform);

    // The display surfaces name the device's back buffer and switch its depth test off.
    ShellGfxServices gfx = {};
    gfx.setDefaultFramebuffer = &SetDefaultFramebufferOfDevices;
    gfx.disableDepthTest = &DisableDepthTestOfDevices;
    gfx.blit = &BlitOntoCurrentFramebuffer;
    SetShellGfxServices(gfx);
    InstallDisplaySurfaceSlots();
    // The hook reports later changes; the call after it passes on the rectangle that is already
    // set, which the render manager would otherwise miss until the next change.
    SetWindowRectHook(&ForwardWindowRect);
    ForwardWindowRect(GetShellWindowRect());
    Texture2DReadPixelsHooks readPixels = {};
    readPixels.isRenderTextureActive = &IsRenderTextureActive;
    readPixels.getWindowOrigin = &GetWindowOrigin;
    SetTexture2DReadPixelsHooks(readPixels);
    SetBackBufferViewportHook(&BackBufferViewport);
}

// The order of the steps matters: each stage uses what the earlier ones made, and a failure stops
// the sequence, leaving the later stages undone. A null bundle path is treated as an empty one.
bool StartEngine(const char* bundlePath)
{
    EngineString bundle(bundlePath != nullptr ? bundlePath : "");
    // A bundle at "/apps/Game.app" gives "/apps/Game.app/Data" for the data and
    // "/apps/Game.app/Data/Managed" for the assemblies.
    EngineString dataPath = AppendPathName(bundle, EngineString("Data"));
    EngineString assemblyFolder = AppendPathName(dataPath, EngineString("Managed"));
    ShellPlayer& player = GetShellPlayer();

    if (!player.startScriptingRuntime(assemblyFolder.c_str(), assemblyFolder.c_str()))
    {
        PrintConsole("   mono intialization failed\n");
        Platform::Exit(1);
        return false;
    }
    if (!player.playerInitEngineNoGraphics(dataPath.c_str(), bundle.c_str()))
    {
        PrintConsole("   engine intialization failed\n");
        Platform::Exit(1);
        return false;
    }
    // The engine's core initialisation makes the screen manager (here when a stand-in engine did not).
    ScreenManagerIPhone& screen = CreateScreenManager();
    // Needs the screen manager from the line above, as it does nothing without one. The
    // permissions go in before the requested orientation, so they are already in place when that
    // request is made.
    ApplyAutorotationSettings();
    screen.SetRequestedOrientation(ScreenOrientationFromDefaultSetting(Settings().defaultScreenOrientation));

    if (!player.initializeGfxDevice())
    {
        PrintConsole("   gfx device intialization failed\n");
        Platform::Exit(1);
        return false;
    }
    // Comes after the device exists, because it sets the viewport on the current device, and
    // before the engine's graphics start, so that these find a bound main framebuffer.
    InitMainGLSurface();
    if (!player.playerInitEngineGraphics())
    {
        PrintConsole("   gfx intialization failed\n");
        Platform::Exit(1);
        return false;
    }
    // A movie's frames become textures: none larger than the device takes is decoded.
    Platform::SetMovieFrameSizeLimit(GetGraphicsCaps().maxTextureSize);
    GetShellServices().startMotionSensors();
    GetShellServices().initTouches();
    return true;
}

void LoadFirstScene()
{
    // The flag is set last. While the first scene is still loading, GetMSAASampleCount therefore
    // keeps returning the caller's default instead of the quality setting.
    GetShellPlayer().playerStartFirstScene();
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->BeginFrameStats();
    s_State.firstSceneStarted = true;
}

void PlayerTick()
{
    ShellPlayer& player = GetShellPlayer();
    // Checked before the loop, so a paused player runs no frame and a quit request waits until the
    // player resumes.
    if (s_State.engineShutDown || player.getPlayerPause() != 0)
        return;
    player.playerLoop();
    // Looked at after the frame, so the frame in which quitting was requested is completed. If the
    // exit is intercepted, the flag set by ShutdownEngine keeps later ticks from running.
    if (player.isQuitRequested())
    {
        ShutdownEngine();
        Platform::Exit(0);
    }
}

void PreFrameInputUpdate()
{
    // While paused, touches do not age and motion data is not refreshed, so both stay as they were
    // when the pause began.
    if (GetShellPlayer().getPlayerPause() != 0)
        return;
    GetShellServices().updateMotionData();
    GetShellServices().ageTouches();
}

void PausePlayer(bool pause)
{
    // Pause level 2 or 0 is set here, and PlayerTick stops on any value other than 0.
    GetShellPlayer().setPlayerPause(pause ? 2 : 0);
    iPhone::PlayerPrefs::Sync();
}

void ShutdownEngine()
{
    if (s_State.engineShutDown)
        return;
    // Set before the clean-up, so a call that comes back here during it returns at once instead of
    // cleaning up twice.
    s_State.engineShutDown = true;
    GetShellPlayer().playerCleanup(true, true);
    GetShellPlayer().engineRunOnceShutdown();
}

void FinishGfxRendering()
{
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->FinishRendering();
}

// Creates the context first and the device second, since the device is chosen by the API that the
// context got. The screen manager and the window rectangle receive the new size before the device
// is built.
GfxDevice* CreatePlatformGfxDevice()
{
    void* window = nullptr;
    int width = 0, height = 0, api = 0;
    CreateMainGLContext(&window, &width, &height, &api);
    GetShellServices().setRootView();
    SetScreenManagerSize(width, height);
    ShellWindowRect rect;
    rect.width = (float)width;
    rect.height = (float)height;
    SetShellWindowRect(rect);

    // An unknown API ends the call before the old device is touched: that one stays installed,
    // although the size and the window rectangle have already been updated.
    if (api != PlatformGL::kGLESAPI1 && api != PlatformGL::kGLESAPI2)
        return nullptr;
    // The previous device goes before its successor is made, so the two never exist side by side
    // and the framebuffer reset cannot hit the new one.
    DestroyEngineGfxDevice();
    s_EngineDevice = api == PlatformGL::kGLESAPI1 ? CreateGfxDeviceGLES() : CreateGfxDeviceGLES20();
    // The capabilities are read after the new device is created, so the manager is told what this
    // device supports and not what the last one did.
    if (ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr())
        manager->SetNPOTRenderTargetsSupported(GetGraphicsCaps().npotRenderTextureSupport != 0);
    return s_EngineDevice;
}

// Modes 3 and 4 scale the screen by a factor that depends on the device generation, modes 5 to 7
// return a fixed size and ignore the screen, and other values keep the full size. Mode 3 on
// generation 8 with a 640 by 960 screen uses 0.6 and gives 384 by 576; on generation 11 it uses
// 0.75 and gives 480 by 720.
void ComputeRenderSize(int targetResolution, int generation, int screenWidth, int screenHeight, int& width, int& height)
{
    float scale = 1.0f;
    switch (targetResolution)
    {
    case 3: scale = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f; break;
    case 4: scale = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f; break;
    case 5: width = 320; height = 480; return;
    case 6: width = 640; height = 960; return;
    case 7: width = 768; height = 1024; return;
    default: break;
    }
    // The casts cut off the fraction, so a scaled size is rounded down to whole pixels.
    width = (int)(screenWidth * scale);
    height = (int)(screenHeight * scale);
}

// Each output pointer may be null if the caller does not need the value. The result is true in
// every case, so callers must judge success by the API number, as CreatePlatformGfxDevice does.
bool CreateMainGLContext(void** window, int* width, int* height, int* api)
{
    MainDisplay& display = GetMainDisplay();
    int w = 0, h = 0;
    ComputeRenderSize(GetTargetResolution(), GetDeviceGeneration(), display.screenWidth, display.screenHeight, w, h);
    int made = CreateMainDisplayContext();
    // The display records the render size, which can be smaller than its screen size when a target
    // resolution scales it down.
    display.framebufferWidth = w;
    display.framebufferHeight = h;
    if (display.context != nullptr)
        display.context->MakeCurrent();
    if (window != nullptr)
        *window = &display;
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    if (api != nullptr)
        *api = made;
    return true;
}

void InitMainGLSurface()
{
    // The three extensions the surfaces use are read (and cached) here.
    HasGLExtension("GL_EXT_discard_framebuffer");
    HasGLExtension("GL_APPLE_framebuffer_multisample");
    HasGLExtension("GL_OES_packed_depth_stencil");
    // Set before the surface is recreated, so code reached from that call already sees
    // IsGraphicsReady as true.
    s_State.graphicsReady = true;
    GetShellServices().recreateSurface();
    // Fetched after the recreation, so the pointer and the target size used below belong to the
    // new surface. It may still be null, in which case the viewport is left alone.
    KestoRenderingSurface* surface = GetMainRenderingSurface();
    if (surface != nullptr)
        surface->allowScreenshot = true;
    GetShellServices().bindMainFramebuffer();
    GfxDevice* device = GetCurrentGfxDevice();
    if (surface != nullptr && device != nullptr)
        device->SetViewport(0, 0, int(surface->targetW), int(surface->targetH));
}

void ClearAndPresentMainDevice()
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    const float color[4] = { 0.19f, 0.3f, 0.47f, 1.0f };
    device->Clear(7, color, 1.0f, 0);
    device->PresentFrame();
}

// Settings 2 and 3 cross over: 2 becomes orientation 4 and 3 becomes orientation 3. Only setting 4
// gives 5, and a value outside 0 to 4 gives 0.
int ScreenOrientationFromDefaultSetting(int setting)
{
    switch (setting)
    {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    case 4: return 5;
    default: return 0;
    }
}

void ApplyAutorotationSettings()
{
    ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr();
    if (manager == nullptr)
        return;
    const ShellPlayerSettings& s = Settings();
    // The first arguments are single bits (1, 2, 4, 8), unlike the orientation numbers 0 to 5 from
    // ScreenOrientationFromDefaultSetting. Landscape right is 8 and landscape left is 4, so the
    // two must not be swapped.
    manager->SetAutorotateOrientation(1, s.allowedAutorotateToPortrait);
    manager->SetAutorotateOrientation(2, s.allowedAutorotateToPortraitUpsideDown);
    manager->SetAutorotateOrientation(8, s.allowedAutorotateToLandscapeRight);
    manager->SetAutorotateOrientation(4, s.allowedAutorotateToLandscapeLeft);
}

int GetTargetResolution() { return Settings().targetResolution; }
bool GetUse32BitDisplayBuffer() { return Settings().use32BitDisplayBuffer; }
bool GetUse24BitDepthBuffer() { return Settings().use24BitDepthBuffer; }
bool GetUseOSAutorotation() { return Settings().useOSAutorotation; }
int GetActivityIndicatorStyle() { return Settings().iosShowActivityIndicatorOnLoading; }
int GetAccelerometerFrequency() { return Settings().accelerometerFrequency; }

// The choice is exclusive: a target of 0 allows only API 1 and a target above 0 only API 2. A
// negative target allows neither, and an API number other than 1 or 2 is refused.
bool IsGLAPIAllowed(int api)
{
    int target = Settings().targetGlesGraphics;
    if (api == 2)
        return target > 0;
    if (api == 1)
        return target == 0;
    return false;
}

// Before the first scene has started the caller's default is returned unclamped. After that the
// quality setting counts, limited to 0 to 4: a setting of 8 gives 4 and -1 gives 0.
int GetMSAASampleCount(int defaultCount)
{
    if (!s_State.firstSceneStarted)
        return defaultCount;
    int samples = GetShellPlayer().getQualityAntiAliasing();
    return samples < 0 ? 0 : samples > 4 ? 4 : samples;
}

// A rate below 1 counts as unset and gives 30, so -1 becomes 30, while 120 is cut to 60 and 45
// passes through.
int GetStartupTargetFrameRate()
{
    int rate = GetShellPlayer().getTargetFrameRate();
    if (rate < 1)
        return 30;
    if (rate > 60)
        return 60;
    return rate;
}

// Returns 0 without a screen manager, the same value that an unknown default setting maps to.
int GetRequestedOrientation()
{
    ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr();
    return manager != nullptr ? manager->GetRequestedOrientation() : 0;
}

// One matching bit is enough: a mask of 12 is allowed when either landscape bit is set. Without a
// screen manager nothing is allowed.
bool IsAutorotationAllowed(unsigned mask)
{
    ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr();
    return manager != nullptr && (manager->GetAutorotationMask() & mask) != 0;
}

void NotifyOrientation(int orientation)
{
    if (ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr())
        manager->SetScreenOrientation(orientation);
}

// Gives 0 by 0 before the screen manager exists, so a caller has to be ready for an empty size.
// Either pointer may be null.
void GetCurrentScreenSize(int* width, int* height)
{
    ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr();
    int w = manager != nullptr ? manager->GetWidth() : 0;
    int h = manager != nullptr ? manager->GetHeight() : 0;
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

float GetScreenManagerDPI()
{
    ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr();
    // Falls back to the density worked out from the device model, so a usable value is available
    // before start-up.
    return manager != nullptr ? manager->GetDPI() : GetScreenDPI();
}

bool HasGLExtension(const char* name)
{
    return IsGLExtensionSupported(name);
}

void RequestScreenResolution(unsigned width, unsigned height)
{
    PrintConsole("Requesting Resolution: %ux%u\n", width, height);
    if (ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr())
        manager->RequestResolution((int)width, (int)height, true, -1);
}

float GetMainScreenScale() { return s_State.mainScreenScale; }
void SetMainScreenScale(float scale) { s_State.mainScreenScale = scale; }
bool IsFirstSceneStarted() { return s_State.firstSceneStarted; }
bool IsGraphicsReady() { return s_State.graphicsReady; }
bool IsSurfaceRecreationInProgress() { return s_State.surfaceRecreation; }
void SetSurfaceRecreationInProgress(bool inProgress) { s_State.surfaceRecreation = inProgress; }

void GetGyroRotationRate(GyroVector3& out) { out = s_Gyro.rotationRate; }
void GetGyroRotationRateUnbiased(GyroVector3& out) { out = s_Gyro.rotationRateUnbiased; }
void GetGyroGravity(GyroVector3& out) { out = s_Gyro.gravity; }
void GetGyroUserAcceleration(GyroVector3& out) { out = s_Gyro.userAcceleration; }
void GetGyroAttitude(GyroQuaternion& out) { out = s_Gyro.attitude; }
void SetGyroRotationRate(float x, float y, float z) { s_Gyro.rotationRate = { x, y, z }; }
void SetGyroRotationRateUnbiased(float x, float y, float z) { s_Gyro.rotationRateUnbiased = { x, y, z }; }
void SetGyroGravity(float x, float y, float z) { s_Gyro.gravity = { x, y, z }; }
void SetGyroUserAcceleration(float x, float y, float z) { s_Gyro.userAcceleration = { x, y, z }; }
void SetGyroAttitude(float x, float y, float z, float w) { s_Gyro.attitude = { x, y, z, w }; }
int GetMainGyroIndex() { return 0; }

void SetGyroscopeEnabled(bool enabled)
{
    if (enabled)
        GetShellServices().startMotionSensors();
    else
        GetShellServices().stopGyroAndDeviceMotion();
}

void ResetEngineEntryState()
{
    // The device is released before the flags and the screen manager are reset. Clearing the flags
    // also lifts the shutdown mark, so a later PlayerTick runs again.
    DestroyEngineGfxDevice();
    s_State = EntryState();
    s_Gyro = GyroStore();
    DestroyScreenManager();
}
