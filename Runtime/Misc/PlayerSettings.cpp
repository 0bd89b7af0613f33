#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/CursorState.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Utilities/LogAssert.h"

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), AndroidProfiler(false), defaultScreenOrientation(0), targetDevice(2), targetGlesGraphics(1),
      targetResolution(0), accelerometerFrequency(60), cursorHotspot(0.0f, 0.0f), defaultScreenWidth(1024),
      defaultScreenHeight(768), defaultScreenWidthWeb(960), defaultScreenHeightWeb(600), m_RenderingPath(1),
      m_ActiveColorSpace(0), m_MTRendering(true), m_UseDX11(false), iosShowActivityIndicatorOnLoading(-1),
      androidShowActivityIndicatorOnLoading(-1), displayResolutionDialog(1), allowedAutorotateToPortrait(true),
      allowedAutorotateToPortraitUpsideDown(true), allowedAutorotateToLandscapeRight(true),
      allowedAutorotateToLandscapeLeft(true), useOSAutorotation(true), use32BitDisplayBuffer(true),
      use24BitDepthBuffer(false), defaultIsFullScreen(true), defaultIsNativeResolution(true), runInBackground(false),
      captureSingleScreen(false), overrideIPodMusic(false), prepareIOSForRecording(false), enableHWStatistics(true),
      usePlayerLog(true), stripPhysics(false), forceSingleInstance(false), resizableWindow(false), gpuSkinning(true),
      xboxEnableAvatar(false), xboxEnableKinect(false), xboxEnableKinectAutoTracking(false), xboxEnableFitness(false),
      macFullscreenMode(2), xboxSpeechDB(0), xboxEnableHeadOrientation(false), wiiHio2Usage(-1),
      wiiLoadingScreenRectPlacement(0), wiiLoadingScreenBackground(1.0f, 1.0f, 1.0f, 1.0f), wiiLoadingScreenPeriod(1000),
      wiiLoadingScreenRect(0.0f, 0.0f, 0.0f, 0.0f), iPhoneBundleIdentifier("com.Company.ProductName")
{
}

void PlayerSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (::GetActiveColorSpace() == kColorSpaceUninitialized)
        SetActiveColorSpace(GetActiveColorSpace());
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = m_RenderingPath < 0 ? 0 : (m_RenderingPath > 2 ? 2 : m_RenderingPath);
    m_ActiveColorSpace = m_ActiveColorSpace < 0 ? 0 : (m_ActiveColorSpace > 1 ? 1 : m_ActiveColorSpace);
}

bool PlayerSettings::GetAutorotationAllowed(int orientation) const
{
    switch (orientation)
    {
    case 0: return allowedAutorotateToPortrait;
    case 1: return allowedAutorotateToPortraitUpsideDown;
    case 2: return allowedAutorotateToLandscapeRight;
    case 3: return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetActiveColorSpace() const
{
    return GetGraphicsCaps().hasSRGB ? m_ActiveColorSpace : kGammaColorSpace;
}

int PlayerSettings::GetStartupScreenOrientation() const
{
    switch (defaultScreenOrientation)
    {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    case 4: return 5;
    default: return 0;
    }
}

void PlayerSettings::ApplyStartupOrientation() const
{
    // Orientations 0..3 are the screen manager's bits portrait, upside down, landscape right, left.
    static const int kOrientationBits[4] = { 1, 2, 8, 4 };
    ScreenManager& screen = GetScreenManager();
    for (int orientation = 0; orientation < 4; ++orientation)
        screen.SetAutorotateOrientation(kOrientationBits[orientation], GetAutorotationAllowed(orientation));
    screen.SetScreenOrientation(GetStartupScreenOrientation());
}

void PlayerSettings::InitializeClass()
{
    RegisterBuiltinNameConversions(GetClassStringStatic());
}

void PlayerSettings::PostInitializeClass()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    Object* texture = nullptr;
    if (settings->defaultCursor.instanceID != 0)
    {
        texture = Object::FindByInstanceID(settings->defaultCursor.instanceID);
        if (texture == nullptr)
            texture = Object::LoadByInstanceID(settings->defaultCursor.instanceID);
    }
    CursorState::SetDefaultCursor(texture, settings->cursorHotspot.x, settings->cursorHotspot.y);
}

PlayerSettings* GetPlayerSettingsPtr()
{
    Object* manager = GetManagerByIndex(kPlayerSettings);
    return manager != nullptr && manager->IsDerivedFrom(PlayerSettings::GetClassIDStatic()) ? static_cast<PlayerSettings*>(manager) : nullptr;
}

PlayerSettings& GetPlayerSettings()
{
    return *GetPlayerSettingsPtr();
}

KESTO_IMPLEMENT_OBJECT_CLASS(PlayerSettings)
namespace
{
void NoCleanup()
{
}
} // namespace

KESTO_IMPLEMENT_CLASS_REGISTRATION(PlayerSettings, &PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass, &NoCleanup)
