#pragma once

class GfxDevice;

// The plain functions through which the shell drives the engine, and the settings and screen
// queries the shell reads. Main thread only.

// Starts scripting, the engine and graphics from the bundle folder ("<bundle>/Data",
// "<bundle>/Data/Managed"). A failure prints its line and exits with code 1; false is returned
// only when that exit was intercepted (tests).
bool StartEngine(const char* bundlePath);
void LoadFirstScene();
// One frame unless paused or shut down; after a quit request: forced clean-up, static
// tear-down, exit code 0.
void PlayerTick();
void PreFrameInputUpdate();
// true: deep pause; false: running. The preferences are written either way.
void PausePlayer(bool pause);
// Forced clean-up and static tear-down, without ending the process. Once: later calls, and
// every later PlayerTick, do nothing.
void ShutdownEngine();
void FinishGfxRendering();

// The platform's device entry, called back by the engine's CreateGfxDevice: makes the main GL
// context and the device for its API; null without a context of a known API.
GfxDevice* CreatePlatformGfxDevice();
// Installs the entry and the platform services the device base reads (start-up).
void InstallShellGfxDevice();
// The display surfaces' record slots alone: the display's buffers become device surfaces.
void InstallDisplaySurfaceSlots();
bool CreateMainGLContext(void** window, int* width, int* height, int* api);
void InitMainGLSurface();
// Uninstalls and frees the engine's device.
void DestroyEngineGfxDevice();
// Clears the main framebuffer and presents (the headless player's frame).
void ClearAndPresentMainDevice();

// The tables of the start-up.
int ScreenOrientationFromDefaultSetting(int defaultScreenOrientation);
// Copies the four auto-rotation permissions into the screen manager.
void ApplyAutorotationSettings();
// Render size from targetResolution and the screen size in pixels.
void ComputeRenderSize(int targetResolution, int deviceGeneration, int screenWidth, int screenHeight, int& width, int& height);

// Settings and screen queries.
int GetTargetResolution();
bool GetUse32BitDisplayBuffer();
bool GetUse24BitDepthBuffer();
bool GetUseOSAutorotation();
int GetActivityIndicatorStyle();
int GetAccelerometerFrequency();
bool IsGLAPIAllowed(int api);
int GetMSAASampleCount(int defaultCount);
int GetStartupTargetFrameRate();
int GetRequestedOrientation();
bool IsAutorotationAllowed(unsigned mask);
void NotifyOrientation(int orientation);
void GetCurrentScreenSize(int* width, int* height);
float GetScreenManagerDPI();
bool HasGLExtension(const char* name);
void RequestScreenResolution(unsigned width, unsigned height);

// State of the entry layer.
float GetMainScreenScale();
void SetMainScreenScale(float scale);
bool IsFirstSceneStarted();
bool IsGraphicsReady();
bool IsSurfaceRecreationInProgress();
void SetSurfaceRecreationInProgress(bool inProgress);

// The gyroscope values the managed Gyroscope reads.
struct GyroVector3 { float x, y, z; };
struct GyroQuaternion { float x, y, z, w; };
void GetGyroRotationRate(GyroVector3& out);
void GetGyroRotationRateUnbiased(GyroVector3& out);
void GetGyroGravity(GyroVector3& out);
void GetGyroUserAcceleration(GyroVector3& out);
void GetGyroAttitude(GyroQuaternion& out);
void SetGyroRotationRate(float x, float y, float z);
void SetGyroRotationRateUnbiased(float x, float y, float z);
void SetGyroGravity(float x, float y, float z);
void SetGyroUserAcceleration(float x, float y, float z);
void SetGyroAttitude(float x, float y, float z, float w);
int GetMainGyroIndex();
// The managed Gyroscope's enabled flag: true starts the motion sensors, false stops the gyroscope
// and device-motion updates.
void SetGyroscopeEnabled(bool enabled);

// Back to the state before start-up (tests).
void ResetEngineEntryState();
