#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

// A stored reference to a Texture2D (the texture class lives in the graphics layer).
struct Texture2DReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return "PPtr<Texture2D>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPPtrInstanceID(instanceID, transfer); }
};

// Which screen aspect ratios the (desktop) player offers; stored only.
struct AspectRatios
{
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool others = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(ratio4x3, "4:3");
        transfer.Transfer(ratio5x4, "5:4");
        transfer.Transfer(ratio16x10, "16:10");
        transfer.Transfer(ratio16x9, "16:9");
        transfer.Transfer(others, "Others");
        transfer.Align();
    }
};

// The project's player configuration, read first from the global managers file.
class PlayerSettings : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager, 129, false)
public:
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void PostInitializeClass();

    // Orientation 0..3; anything else logs "orientation out of range" and answers false.
    bool GetAutorotationAllowed(int orientation) const;
    int GetDesiredColorSpace() const { return m_ActiveColorSpace; }
    // The stored colour space when sRGB textures can be read and written, else gamma.
    int GetActiveColorSpace() const;
    // The screen orientation requested at start-up for defaultScreenOrientation.
    int GetStartupScreenOrientation() const;
    // Start-up orientation: the auto-rotation bits, then the requested orientation.
    void ApplyStartupOrientation() const;

    int GetDefaultScreenOrientation() const { return defaultScreenOrientation; }
    int GetTargetGlesGraphics() const { return targetGlesGraphics; }
    int GetTargetResolution() const { return targetResolution; }
    int GetAccelerometerFrequency() const { return accelerometerFrequency; }
    bool GetUseOSAutorotation() const { return useOSAutorotation; }
    bool GetUse32BitDisplayBuffer() const { return use32BitDisplayBuffer; }
    void SetUse32BitDisplayBuffer(bool use) { use32BitDisplayBuffer = use; }
    bool GetUse24BitDepthBuffer() const { return use24BitDepthBuffer; }
    int GetIOSShowActivityIndicatorOnLoading() const { return iosShowActivityIndicatorOnLoading; }
    void SetIOSShowActivityIndicatorOnLoading(int style) { iosShowActivityIndicatorOnLoading = style; }
    bool GetRunInBackground() const { return runInBackground; }
    void SetRunInBackground(bool run) { runInBackground = run; }
    bool GetOverrideIPodMusic() const { return overrideIPodMusic; }
    bool GetPrepareIOSForRecording() const { return prepareIOSForRecording; }
    bool GetEnableHWStatistics() const { return enableHWStatistics; }
    bool GetGPUSkinning() const { return gpuSkinning; }
    int GetRenderingPath() const { return m_RenderingPath; }
    const EngineString& GetBundleIdentifier() const { return iPhoneBundleIdentifier; }
    const EngineString& GetCompanyName() const { return companyName; }
    const EngineString& GetProductName() const { return productName; }
    const EngineString& GetAbsoluteURL() const { return m_AbsoluteURL; }
    const EngineString& GetSrcValue() const { return m_SrcValue; }
    int32_t GetDefaultCursorInstanceID() const { return defaultCursor.instanceID; }
    const Vector2f& GetCursorHotspot() const { return cursorHotspot; }

    // The stored fields, in file order.
    bool AndroidProfiler;
    int defaultScreenOrientation;
    int targetDevice;
    int targetGlesGraphics;
    int targetResolution;
    int accelerometerFrequency;
    EngineString companyName;
    EngineString productName;
    Texture2DReference defaultCursor;
    Vector2f cursorHotspot;
    int defaultScreenWidth;
    int defaultScreenHeight;
    int defaultScreenWidthWeb;
    int defaultScreenHeightWeb;
    int m_RenderingPath;
    int m_ActiveColorSpace;
    bool m_MTRendering;
    bool m_UseDX11;
    int iosShowActivityIndicatorOnLoading;
    int androidShowActivityIndicatorOnLoading;
    int displayResolutionDialog;
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;
    bool use32BitDisplayBuffer;
    bool use24BitDepthBuffer;
    bool defaultIsFullScreen;
    bool defaultIsNativeResolution;
    bool runInBackground;
    bool captureSingleScreen;
    bool overrideIPodMusic;
    bool prepareIOSForRecording;
    bool enableHWStatistics;
    bool usePlayerLog;
    bool stripPhysics;
    bool forceSingleInstance;
    bool resizableWindow;
    bool gpuSkinning;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    bool xboxEnableFitness;
    int macFullscreenMode;
    uint32_t xboxSpeechDB;
    bool xboxEnableHeadOrientation;
    int wiiHio2Usage;
    int wiiLoadingScreenRectPlacement;
    ColorRGBA wiiLoadingScreenBackground;
    int wiiLoadingScreenPeriod;
    EngineString wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect;
    AspectRatios m_SupportedAspectRatios;
    EngineString iPhoneBundleIdentifier;

private:
    // Run-time only: never stored.
    EngineString m_AbsoluteURL;
    EngineString m_SrcValue;
};

PlayerSettings& GetPlayerSettings();
// Null before the global managers are read.
PlayerSettings* GetPlayerSettingsPtr();

void RegisterClass_PlayerSettings();

// The stored resolution choices 2 and 1 read as 0 and 6.
inline int ConvertTargetResolution(int value)
{
    return value == 2 ? 0 : (value == 1 ? 6 : value);
}

template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // Only the cursor holds a reference; the resolution conversion runs in every visitor.
        targetResolution = ConvertTargetResolution(targetResolution);
        transfer.Transfer(defaultCursor, "defaultCursor");
        return;
    }
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    TRANSFER(defaultScreenOrientation);
    TRANSFER(targetDevice);
    TRANSFER(targetGlesGraphics);
    TRANSFER(targetResolution);
    targetResolution = ConvertTargetResolution(targetResolution);
    TRANSFER(accelerometerFrequency);
    transfer.Align();
    TRANSFER(companyName);
    TRANSFER(productName);
    TRANSFER(defaultCursor);
    transfer.Transfer(cursorHotspot, "cursorHotspot", 0x200000);
    TRANSFER(defaultScreenWidth);
    TRANSFER(defaultScreenHeight);
    TRANSFER(defaultScreenWidthWeb);
    TRANSFER(defaultScreenHeightWeb);
    TRANSFER(m_RenderingPath);
    TRANSFER(m_ActiveColorSpace);
    TRANSFER(m_MTRendering);
    TRANSFER(m_UseDX11);
    transfer.Align();
    TRANSFER(iosShowActivityIndicatorOnLoading);
    TRANSFER(androidShowActivityIndicatorOnLoading);
    TRANSFER(displayResolutionDialog);
    TRANSFER(allowedAutorotateToPortrait);
    TRANSFER(allowedAutorotateToPortraitUpsideDown);
    TRANSFER(allowedAutorotateToLandscapeRight);
    TRANSFER(allowedAutorotateToLandscapeLeft);
    TRANSFER(useOSAutorotation);
    TRANSFER(use32BitDisplayBuffer);
    TRANSFER(use24BitDepthBuffer);
    transfer.Align();
    TRANSFER(defaultIsFullScreen);
    TRANSFER(defaultIsNativeResolution);
    TRANSFER(runInBackground);
    TRANSFER(captureSingleScreen);
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    TRANSFER(enableHWStatistics);
    TRANSFER(usePlayerLog);
    TRANSFER(stripPhysics);
    TRANSFER(forceSingleInstance);
    TRANSFER(resizableWindow);
    TRANSFER(gpuSkinning);
    TRANSFER(xboxEnableAvatar);
    TRANSFER(xboxEnableKinect);
    TRANSFER(xboxEnableKinectAutoTracking);
    TRANSFER(xboxEnableFitness);
    transfer.Align();
    TRANSFER(macFullscreenMode);
    transfer.TransferWithTypeString(xboxSpeechDB, "xboxSpeechDB", "UInt32");
    TRANSFER(xboxEnableHeadOrientation);
    transfer.Align();
    TRANSFER(wiiHio2Usage);
    TRANSFER(wiiLoadingScreenRectPlacement);
    TRANSFER(wiiLoadingScreenBackground);
    TRANSFER(wiiLoadingScreenPeriod);
    TRANSFER(wiiLoadingScreenFileName);
    TRANSFER(wiiLoadingScreenRect);
    TRANSFER(m_SupportedAspectRatios);
    TRANSFER(iPhoneBundleIdentifier);
}
