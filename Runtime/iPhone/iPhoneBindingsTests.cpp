/*
 * Exposes native probe functions to managed tests as internal calls of
 * KestoEngineTests.DeviceProbe, so that managed code can put the simulated device into a known
 * state, feed it input and read back what the bindings did. The probes go in through the same
 * registration step as the bindings, during static initialisation, because the runtime has to find
 * them when it starts. Reset probes come first in a test, then the ones that feed input, then the
 * ones that read. Apart from the probes, a native test compares the layout of records that cross
 * the managed boundary by value.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/xattr.h>
#include "Classes/FullScreenMovie.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/LocationManager.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/DeviceIdentifiers.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/LocationService.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneBindings.h"
#include "Runtime/iPhone/iPhoneMotion.h"

namespace
{
std::string Utf8(MonoString* s) { return ToStdString(ScriptingStringToStdString(s)); }

// Starts from default settings, so nothing a previous test set survives. The advertising
// identifier is derived from the vendor one, for example "V1" gives "AD-V1", which keeps the two
// distinguishable in a result.
void Probe_ResetDevice(MonoString* model, MonoString* systemVersion, MonoString* vendor, MonoBoolean adSupport, MonoBoolean tracking)
{
    Platform::ResetPlatformSettings();
    Platform::PlatformSettings& settings = Platform::GetPlatformSettings();
    settings.model = Utf8(model);
    settings.systemVersion = Utf8(systemVersion);
    settings.vendorIdentifier = Utf8(vendor);
    settings.advertisingIdentifier = "AD-" + Utf8(vendor);
    settings.capabilities["AdSupport"] = adSupport != 0;
    SetSimulatedAdvertisingTracking(tracking != 0);
    // The caches are dropped after the settings are written, so that later queries work from the
    // new values and not from ones remembered earlier.
    ResetDeviceStateCaches();
    ResetDeviceIdentifierCaches();
}

int Probe_VibrateCount() { return int(GetVibrateCount()); }

// True only for an attribute of exactly one byte with the value 1. A missing file or attribute
// makes getxattr return -1, and so does a longer value, because the buffer holds one byte; both
// read as false.
MonoBoolean Probe_HasNoBackupFlag(MonoString* path)
{
    unsigned char value = 0;
    ssize_t size = getxattr(Utf8(path).c_str(), "user.com.apple.MobileBackup", &value, 1);
    return size == 1 && value == 1;
}

// Finds out by trying: not every file system accepts user attributes, so a throwaway one is
// written to the file and removed again. The file has to exist, otherwise the answer is false.
MonoBoolean Probe_AttributesSupported(MonoString* path)
{
    unsigned char one = 1;
    std::string file = Utf8(path);
    bool supported = setxattr(file.c_str(), "user.kesto.probe", &one, 1, 0) == 0;
    removexattr(file.c_str(), "user.kesto.probe");
    return supported;
}

// The screen manager, created when missing.
void Probe_SetScreenOrientation(int orientation)
{
    ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
    if (screen == nullptr)
        screen = &CreateScreenManager();
    screen->SetScreenOrientation(orientation);
    // Clears the request after the orientation is set, so a nonzero value read later by
    // Probe_RequestedOrientation comes from a call made after this setup.
    screen->SetRequestedOrientation(0);
}

// Gives -1 without a screen manager, which stays distinct from the 0 stored by
// Probe_SetScreenOrientation.
int Probe_RequestedOrientation()
{
    ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
    return screen != nullptr ? screen->GetRequestedOrientation() : -1;
}

// The view is 320x480 while Screen640x960 reports twice that on both axes, so a test can tell view
// points from screen pixels.
Platform::View s_TouchView(Platform::ViewRect { 0, 0, 320, 480 });
// Kept at file scope because UpdateTouches receives its address; the same object stands for the
// finger in each Probe_TouchDown.
Platform::Touch s_Finger;
void Screen640x960(int& w, int& h) { w = 640; h = 960; }

void Probe_ResetTouches()
{
    SetTouchScreenSizeFunction(Screen640x960);
    InitTouches();
}

// One finger down at a view point, then one ageing pass.
void Probe_TouchDown(float x, float y, int tapCount)
{
    s_Finger = Platform::Touch();
    // The previous position equals the current one, so the new touch carries no movement.
    s_Finger.x = s_Finger.previousX = x;
    s_Finger.y = s_Finger.previousY = y;
    s_Finger.tapCount = tapCount;
    s_Finger.view = &s_TouchView;
    s_Finger.timestamp = 5.0;
    std::vector<Platform::Touch*> touches {&s_Finger};
    UpdateTouches(touches, touches);
    AgeTouches();
}

// Empties the queue but keeps the last timestamp, so the next sample's deltaTime still counts from
// the sample before the reset.
void Probe_ResetAcceleration() { ClearAccelerations(); }
// Feeds the queue directly and so skips the orientation compensation that OnAccelerometerData
// applies; the values come out as given.
void Probe_AddAcceleration(float x, float y, float z, double timestamp) { AddAcceleration(Vector3f(x, y, z), timestamp); }

void Probe_ResetLocation() { ResetLocationServiceState(); }
MonoBoolean Probe_PostLocation(double latitude, double longitude, double timestamp)
{
    Platform::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    location.timestamp = timestamp;
    location.horizontalAccuracy = 5;
    return GetLocationManager().PostLocation(location);
}
double Probe_LocationAccuracy() { return GetLocationManager().GetDesiredAccuracy(); }
double Probe_LocationDistanceFilter() { return GetLocationManager().GetDistanceFilter(); }

std::string s_Console;
ConsoleOutputHook s_PreviousConsoleHook = nullptr;
// Appends each formatted message without a separator. Output longer than 1023 characters is cut by
// vsnprintf, which still terminates the buffer.
void CaptureConsole(int, const char* format, va_list args)
{
    char line[1024];
    vsnprintf(line, sizeof(line), format, args);
    s_Console += line;
}
// Has to be paired with Probe_EndConsoleCapture. A second begin before the end would store
// CaptureConsole itself as the previous hook, and the end would then put that back.
void Probe_BeginConsoleCapture()
{
    s_Console.clear();
    s_PreviousConsoleHook = GetConsoleOutputHook();
    SetConsoleOutputHook(CaptureConsole);
}
MonoString* Probe_EndConsoleCapture()
{
    // The earlier hook returns before the string is created, so output from that step no longer
    // lands in the captured text.
    SetConsoleOutputHook(s_PreviousConsoleHook);
    return CreateScriptingStringOrEmpty(s_Console.c_str());
}

void Probe_ResetKeyboard()
{
    ResetKeyboardState();
    // A pass with zero timeout lets work already queued on the main loop run now instead of in the
    // middle of the next test.
    Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0, false);
}
void Probe_KeyboardReturn() { KeyboardDelegate::Instance().TextFieldShouldReturn(); }
void Probe_KeyboardCancel() { KeyboardDelegate::Instance().TextInputCancel(); }
// The control that matches the keyboard's mode, text view for multiline and text field otherwise.
// It is null while no keyboard exists, and the readers below turn that into -1, "?" or false.
const KeyboardInputControl* Input()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr)
        return nullptr;
    return keyboard->IsMultiline() ? &keyboard->GetTextView() : &keyboard->GetTextField();
}
int Probe_KeyboardType() { return Input() != nullptr ? Input()->keyboardType : -1; }
// The platform's autocorrection type: 0 on, 1 off.
int Probe_KeyboardAutocorrection() { return Input() != nullptr ? Input()->autocorrectionType : -1; }
// "?" marks a missing keyboard, since an empty string is a valid placeholder.
MonoString* Probe_KeyboardPlaceholder() { return CreateScriptingStringOrEmpty(Input() != nullptr ? Input()->placeholder.c_str() : "?"); }
MonoBoolean Probe_KeyboardSecure() { return Input() != nullptr && Input()->secure; }
MonoBoolean Probe_KeyboardMultiline() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Instance().IsMultiline(); }

// "r,g,b,a control scaling cancel" of the playing movie, "none" without one; stops it.
MonoString* Probe_TakeMovie()
{
    std::string text = "none";
    // The text is built before StopCurrentMovie, while the context can still be read.
    if (MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext())
    {
        char line[128];
        const ColorRGBAf& c = context->backgroundColor;
        // Colour channels become bytes by rounding: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
        // 255.5, cut to 255.
        std::snprintf(line, sizeof(line), "%d,%d,%d,%d %d %d %d", int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f),
            int(c.b * 255.0f + 0.5f), int(c.a * 255.0f + 0.5f), context->movieControlMode, context->scalingMode, context->cancelOnTouch ? 1 : 0);
        text = line;
    }
    StopCurrentMovie();
    Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0, false);
    return CreateScriptingStringOrEmpty(text.c_str());
}

void Probe_ResetPlayerSettings() { GetHeadlessPlayerSettings() = ShellPlayerSettings(); }

bool RegisterProbe()
{
    const char* const prefix = "KestoEngineTests.DeviceProbe::";
    // The names have to match the managed declarations. The casts drop the function types, so the
    // compiler can't notice a parameter list that differs from the managed side; change both
    // together.
    struct { const char* name; const void* function; } calls[] = {
        {"ResetDevice", (const void*)&Probe_ResetDevice},
        {"VibrateCount", (const void*)&Probe_VibrateCount},
        {"HasNoBackupFlag", (const void*)&Probe_HasNoBackupFlag},
        {"AttributesSupported", (const void*)&Probe_AttributesSupported},
        {"SetScreenOrientation", (const void*)&Probe_SetScreenOrientation},
        {"RequestedOrientation", (const void*)&Probe_RequestedOrientation},
        {"ResetTouches", (const void*)&Probe_ResetTouches},
        {"TouchDown", (const void*)&Probe_TouchDown},
        {"ResetAcceleration", (const void*)&Probe_ResetAcceleration},
        {"AddAcceleration", (const void*)&Probe_AddAcceleration},
        {"ResetLocation", (const void*)&Probe_ResetLocation},
        {"PostLocation", (const void*)&Probe_PostLocation},
        {"LocationAccuracy", (const void*)&Probe_LocationAccuracy},
        {"LocationDistanceFilter", (const void*)&Probe_LocationDistanceFilter},
        {"BeginConsoleCapture", (const void*)&Probe_BeginConsoleCapture},
        {"EndConsoleCapture", (const void*)&Probe_EndConsoleCapture},
        {"ResetKeyboard", (const void*)&Probe_ResetKeyboard},
        {"KeyboardReturn", (const void*)&Probe_KeyboardReturn},
        {"KeyboardCancel", (const void*)&Probe_KeyboardCancel},
        {"KeyboardType", (const void*)&Probe_KeyboardType},
        {"KeyboardSecure", (const void*)&Probe_KeyboardSecure},
        {"KeyboardAutocorrection", (const void*)&Probe_KeyboardAutocorrection},
        {"KeyboardPlaceholder", (const void*)&Probe_KeyboardPlaceholder},
        {"KeyboardMultiline", (const void*)&Probe_KeyboardMultiline},
        {"TakeMovie", (const void*)&Probe_TakeMovie},
        {"ResetPlayerSettings", (const void*)&Probe_ResetPlayerSettings},
    };
    // The call stands before "&& ok", so one failed registration doesn't stop the remaining ones
    // from being tried, yet the result stays false.
    bool ok = true;
    for (const auto& call : calls)
        ok = RegisterInternalCall((std::string(prefix) + call.name).c_str(), call.function) && ok;
    return ok;
}

// Added before the runtime starts.
const bool s_Registered = (AddIPhoneBindingsRegistration(), AddInternalCallRegistration(RegisterProbe), true);
} // namespace

KESTO_MANAGED_TEST_CLASS(IPhoneDeviceTests)
KESTO_MANAGED_TEST_CLASS(IPhoneInputTests)
KESTO_MANAGED_TEST_CLASS(HandheldTests)
KESTO_MANAGED_TEST_CLASS(TouchScreenKeyboardTests)

namespace
{
// Offset of a managed value type's field within the value (without the object header).
int ManagedOffset(MonoClass* klass, const char* field)
{
    // Mono counts field offsets from the start of the boxed object. With a 16-byte header on a
    // 64-bit build, a first field reported at 16 gives 0. An unknown name fails the expectation
    // and yields -1, which no offsetof can equal.
    MonoClassField* f = mono_class_get_field_from_name(klass, field);
    EXPECT_NE(nullptr, f) << field;
    return f != nullptr ? int(mono_field_get_offset(f)) - int(sizeof(MonoObject)) : -1;
}

MonoClass* EngineValueClass(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass(name) : nullptr;
}
}

// The records returned by value must match the managed structs field for field.
TEST(IPhoneRecordLayout, NativeRecordsMatchTheManagedStructs)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* touch = EngineValueClass("iPhoneTouch");
    MonoClass* acceleration = EngineValueClass("iPhoneAccelerationEvent");
    MonoClass* location = EngineValueClass("LocationInfo");
    // Stops here if a class is missing, because the Mono calls below need valid class pointers.
    ASSERT_TRUE(touch && acceleration && location);

    // The size is compared as well as the offsets, which also catches a field added at the end of
    // one side only.
    EXPECT_EQ(int(sizeof(::Touch)), mono_class_value_size(touch, nullptr));
    EXPECT_EQ(int(offsetof(::Touch, id)), ManagedOffset(touch, "m_FingerId"));
    // The managed position is one vector field, so its offset is compared with that of the first
    // native component.
    EXPECT_EQ(int(offsetof(::Touch, posX)), ManagedOffset(touch, "m_Position"));
    EXPECT_EQ(int(offsetof(::Touch, deltaPosX)), ManagedOffset(touch, "m_PositionDelta"));
    EXPECT_EQ(int(offsetof(::Touch, deltaTime)), ManagedOffset(touch, "m_TimeDelta"));
    EXPECT_EQ(int(offsetof(::Touch, tapCount)), ManagedOffset(touch, "m_TapCount"));
    EXPECT_EQ(int(offsetof(::Touch, phase)), ManagedOffset(touch, "m_Phase"));

    // Four floats: x, y and z at 0, 4 and 8, deltaTime at 12, 16 bytes in total. Reordering either
    // side would hand scripts swapped values without any error.
    EXPECT_EQ(int(sizeof(AccelerationEvent)), mono_class_value_size(acceleration, nullptr));
    EXPECT_EQ(int(offsetof(AccelerationEvent, x)), ManagedOffset(acceleration, "m_Acceleration"));
    EXPECT_EQ(int(offsetof(AccelerationEvent, deltaTime)), ManagedOffset(acceleration, "m_TimeDelta"));

    EXPECT_EQ(int(sizeof(::LocationInfo)), mono_class_value_size(location, nullptr));
    EXPECT_EQ(int(offsetof(::LocationInfo, timestamp)), ManagedOffset(location, "m_Timestamp"));
    EXPECT_EQ(int(offsetof(::LocationInfo, latitude)), ManagedOffset(location, "m_Latitude"));
    EXPECT_EQ(int(offsetof(::LocationInfo, longitude)), ManagedOffset(location, "m_Longitude"));
    EXPECT_EQ(int(offsetof(::LocationInfo, altitude)), ManagedOffset(location, "m_Altitude"));
    EXPECT_EQ(int(offsetof(::LocationInfo, horizontalAccuracy)), ManagedOffset(location, "m_HorizontalAccuracy"));
    EXPECT_EQ(int(offsetof(::LocationInfo, verticalAccuracy)), ManagedOffset(location, "m_VerticalAccuracy"));
}
