#include "Runtime/iPhone/iPhoneBindings.h"

#include <string>
#include "Classes/FullScreenMovie.h"
#include "Platform/Shell/Device.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/DeviceIdentifiers.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/InputBindings.h"
#include "Runtime/iPhone/LocationService.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneMotion.h"

namespace
{
// The managed records, field for field.
struct ManagedColor { float r, g, b, a; };
struct ManagedVector3 { float x, y, z; };

MonoString* Text(const char* utf8) { return CreateScriptingStringOrEmpty(utf8 != nullptr ? utf8 : ""); }
MonoString* Text(const EngineString& text) { return CreateScriptingStringFromStdString(text); }

bool PlayMovie(MonoString* path, const ManagedColor* background, int controlMode, int scalingMode)
{
    const ManagedColor c = background != nullptr ? *background : ManagedColor {0, 0, 0, 1};
    const ColorRGBA32 rgba = ColorToColorRGBA32(ColorRGBA(c.r, c.g, c.b, c.a));
    const unsigned char bytes[4] = {rgba.r, rgba.g, rgba.b, rgba.a};
    return PlayMovieFromPathOrURL(ScriptingStringToStdString(path).c_str(), bytes, controlMode, scalingMode);
}

// The loaded player settings when there are any; the shell's own copy otherwise.
bool GetUse32Bit()
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        return settings->GetUse32BitDisplayBuffer();
    return GetHeadlessPlayerSettings().use32BitDisplayBuffer;
}

void SetUse32Bit(bool use)
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->SetUse32BitDisplayBuffer(use);
    GetHeadlessPlayerSettings().use32BitDisplayBuffer = use;
}

int GetIndicatorStyle()
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        return settings->GetIOSShowActivityIndicatorOnLoading();
    return GetHeadlessPlayerSettings().iosShowActivityIndicatorOnLoading;
}

void SetIndicatorStyle(int style)
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->SetIOSShowActivityIndicatorOnLoading(style);
    GetHeadlessPlayerSettings().iosShowActivityIndicatorOnLoading = style;
}

// Handheld

MonoBoolean Handheld_INTERNAL_CALL_PlayFullScreenMovie(MonoString* path, ManagedColor* background, int controlMode, int scalingMode)
{
    return PlayMovie(path, background, controlMode, scalingMode);
}

void Handheld_Vibrate() { Vibrate(); }
MonoBoolean Handheld_get_use32BitDisplayBuffer() { return GetUse32Bit(); }
void Handheld_set_use32BitDisplayBuffer(MonoBoolean use) { SetUse32Bit(use != 0); }
void Handheld_SetActivityIndicatorStyleImpl(int style) { SetIndicatorStyle(style); }
int Handheld_GetActivityIndicatorStyle() { return GetIndicatorStyle(); }
void Handheld_ClearShaderCache() {}

// iPhone

int IPhone_get_generation() { return GetDeviceGeneration(); }
void IPhone_SetNoBackupFlag(MonoString* path) { SetNoBackupFlag(ScriptingStringToStdString(path).c_str()); }
void IPhone_ResetNoBackupFlag(MonoString* path) { ResetNoBackupFlag(ScriptingStringToStdString(path).c_str()); }
MonoString* IPhone_get_vendorIdentifier() { return Text(GetVendorIdentifier()); }
MonoString* IPhone_get_advertisingIdentifier() { return Text(GetAdvertisingIdentifier()); }
MonoBoolean IPhone_get_advertisingTrackingEnabled() { return IsAdvertisingTrackingEnabled(); }

// iPhoneInput

Touch IPhoneInput_GetTouch(int index) { return ReadScriptTouch(index); }

int IPhoneInput_get_touchCount() { return int(GetActiveTouchCount()); }
MonoBoolean IPhoneInput_get_multiTouchEnabled() { return GetMultiTouchEnabled(); }
void IPhoneInput_set_multiTouchEnabled(MonoBoolean enabled) { SetMultiTouchEnabled(enabled != 0); }

AccelerationEvent IPhoneInput_GetAccelerationEvent(int index) { return ReadScriptAccelerationEvent(index); }

int IPhoneInput_get_accelerationEventCount() { return int(GetAccelerationEventCount()); }

ManagedVector3 IPhoneInput_get_acceleration()
{
    Vector3f a = GetAcceleration();
    return ManagedVector3 {a.x, a.y, a.z};
}

int IPhoneInput_get_orientation() { return GetDeviceOrientation(); }

LocationInfo IPhoneInput_get_lastLocation() { return ReadScriptLastLocation(); }

// iPhoneSettings

int IPhoneSettings_get_screenOrientation()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetScreenOrientation() : 0;
}

// Applied by the screen manager before the next frame.
void IPhoneSettings_set_screenOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetRequestedOrientation(orientation);
}

MonoBoolean IPhoneSettings_get_verticalOrientation() { return IPhoneSettings_get_screenOrientation() == 1; }

void IPhoneSettings_set_verticalOrientation(MonoBoolean vertical)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetScreenOrientation(vertical ? 1 : 3);
}

MonoBoolean IPhoneSettings_get_screenCanDarken() { return GetScreenCanDarken(); }
void IPhoneSettings_set_screenCanDarken(MonoBoolean canDarken) { SetScreenCanDarken(canDarken != 0); }
MonoString* IPhoneSettings_get_uniqueIdentifier() { return Text(GetDeviceUniqueIdentifier()); }
MonoString* IPhoneSettings_get_name() { return Text(GetDeviceName()); }
MonoString* IPhoneSettings_get_model() { return Text(GetDeviceModel()); }
MonoString* IPhoneSettings_get_systemName() { return Text(GetSystemName()); }
MonoString* IPhoneSettings_get_systemVersion() { return Text(GetSystemVersion()); }
int IPhoneSettings_get_internetReachability() { return GetInternetReachability(); }
int IPhoneSettings_get_generation() { return GetDeviceGeneration(); }
int IPhoneSettings_get_locationServiceStatus() { return GetLocationStatus(); }
MonoBoolean IPhoneSettings_get_locationServiceEnabledByUser() { return IsLocationServiceEnabledByUser(); }

void IPhoneSettings_StartLocationServiceUpdates(float accuracy, float distance)
{
    SetLocationDesiredAccuracy(accuracy);
    SetLocationDistanceFilter(distance);
    StartLocationService();
}

void IPhoneSettings_StopLocationServiceUpdates() { StopLocationService(); }

// iPhoneUtils

void IPhoneUtils_INTERNAL_CALL_PlayMovie(MonoString* path, ManagedColor* background, int controlMode, int scalingMode)
{
    PlayMovie(path, background, controlMode, scalingMode);
}

void IPhoneUtils_INTERNAL_CALL_PlayMovieURL(MonoString* url, ManagedColor* background, int controlMode, int scalingMode)
{
    PlayMovie(url, background, controlMode, scalingMode);
}

void IPhoneUtils_Vibrate() { Vibrate(); }

struct Binding
{
    const char* name;
    const void* function;
};

#define KESTO_BIND(klass, prefix, name) { "KestoEngine." #klass "::" #name, (const void*)&prefix##_##name }

const Binding kBindings[] = {
    KESTO_BIND(Handheld, Handheld, INTERNAL_CALL_PlayFullScreenMovie),
    KESTO_BIND(Handheld, Handheld, Vibrate),
    KESTO_BIND(Handheld, Handheld, get_use32BitDisplayBuffer),
    KESTO_BIND(Handheld, Handheld, set_use32BitDisplayBuffer),
    KESTO_BIND(Handheld, Handheld, SetActivityIndicatorStyleImpl),
    KESTO_BIND(Handheld, Handheld, GetActivityIndicatorStyle),
    // StartActivityIndicator and StopActivityIndicator live with the display services.
    KESTO_BIND(Handheld, Handheld, ClearShaderCache),

    KESTO_BIND(iPhone, IPhone, get_generation),
    KESTO_BIND(iPhone, IPhone, SetNoBackupFlag),
    KESTO_BIND(iPhone, IPhone, ResetNoBackupFlag),
    KESTO_BIND(iPhone, IPhone, get_vendorIdentifier),
    KESTO_BIND(iPhone, IPhone, get_advertisingIdentifier),
    KESTO_BIND(iPhone, IPhone, get_advertisingTrackingEnabled),

    KESTO_BIND(iPhoneInput, IPhoneInput, GetTouch),
    KESTO_BIND(iPhoneInput, IPhoneInput, get_touchCount),
    KESTO_BIND(iPhoneInput, IPhoneInput, get_multiTouchEnabled),
    KESTO_BIND(iPhoneInput, IPhoneInput, set_multiTouchEnabled),
    KESTO_BIND(iPhoneInput, IPhoneInput, GetAccelerationEvent),
    KESTO_BIND(iPhoneInput, IPhoneInput, get_accelerationEventCount),
    KESTO_BIND(iPhoneInput, IPhoneInput, get_acceleration),
    KESTO_BIND(iPhoneInput, IPhoneInput, get_orientation),
    KESTO_BIND(iPhoneInput, IPhoneInput, get_lastLocation),

    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_screenOrientation),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, set_screenOrientation),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_verticalOrientation),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, set_verticalOrientation),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_screenCanDarken),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, set_screenCanDarken),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_uniqueIdentifier),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_name),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_model),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_systemName),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_systemVersion),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_internetReachability),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_generation),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_locationServiceStatus),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, get_locationServiceEnabledByUser),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, StartLocationServiceUpdates),
    KESTO_BIND(iPhoneSettings, IPhoneSettings, StopLocationServiceUpdates),

    KESTO_BIND(iPhoneUtils, IPhoneUtils, INTERNAL_CALL_PlayMovie),
    KESTO_BIND(iPhoneUtils, IPhoneUtils, INTERNAL_CALL_PlayMovieURL),
    KESTO_BIND(iPhoneUtils, IPhoneUtils, Vibrate),
};

#undef KESTO_BIND
} // namespace

bool RegisterIPhoneBindings()
{
    bool ok = true;
    for (const Binding& binding : kBindings)
        ok = RegisterInternalCall(binding.name, binding.function) && ok;
    return ok;
}

void AddIPhoneBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        AddInternalCallRegistration(RegisterIPhoneBindings);
        AddInternalCallRegistration(RegisterKeyboardBindings);
    }
    s_Added = true;
}
