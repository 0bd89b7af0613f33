/*
 * Feeds the input manager, touch table, motion and location state through probe functions that
 * managed code can call, and checks record layouts and object lookup from native code. A touch
 * goes through Probe_Finger, which fills a finger record and queues it, then Probe_Frame, which
 * hands the queue to UpdateTouches and runs one input frame. The finger records, held flags and
 * clock are globals that outlive a call, so a touch sequence should begin with Probe_Reset. The
 * probes are registered during static initialization, and the two native tests start the scripting
 * runtime themselves.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/LocationManager.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/InputBindings.h"
#include "Runtime/iPhone/LocationService.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneMotion.h"

namespace
{
// A 320 x 480 point view on a 640 x 960 pixel screen, and sixteen fingers the probe moves.
Platform::View s_View(Platform::ViewRect { 0, 0, 320, 480 });
// Probe_Frame matches queued touches to fingers by address, so a finger keeps its own slot for the
// whole run.
Platform::Touch s_Fingers[kMaxTouchCount];
// Remembers held fingers between frames, so a finger that reports nothing in a frame is still
// listed among all touches when another one changes.
bool s_Down[kMaxTouchCount];
std::vector<Platform::Touch*> s_Changed;
// Advances 0.25 per Probe_Frame and is not rewound by Probe_Reset: a finger reported before the
// first frame is stamped 10.0, one reported before the next 10.25.
double s_Clock = 10.0;
void Screen640x960(int& w, int& h) { w = 640; h = 960; }

// Creates the manager on first use and installs it in the manager slot, so probes work whether or
// not something else has already set one up.
InputManager& Input()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
    {
        EnsureTestClassesRegistered({ &RegisterClass_InputManager });
        input = NewTestObject<InputManager>();
        SetManagerByIndex(kInputManager, input);
    }
    return *input;
}

// A fresh input manager, an empty touch table and no queued samples.
void Probe_Reset()
{
    if (InputManager* input = GetInputManagerPtr())
    {
        // The slot is emptied before the object is destroyed, so nobody can fetch the dying
        // manager, and the Input() call below finds null and builds a new one.
        SetManagerByIndex(kInputManager, nullptr);
        DestroySingleObject(input);
    }
    Input();
    SetTouchScreenSizeFunction(Screen640x960);
    InitTouches();
    for (int i = 0; i < kMaxTouchCount; ++i)
    {
        s_Fingers[i] = Platform::Touch();
        s_Down[i] = false;
    }
    s_Changed.clear();
    ClearAccelerations();
}

// Reports a finger's phase at a view point in the coming frame.
void Probe_Finger(int finger, int phase, float x, float y, int tapCount)
{
    if (finger < 0 || finger >= kMaxTouchCount)
        return;
    Platform::Touch& t = s_Fingers[finger];
    // A touch that begins has no earlier position, so its previous point equals its current one
    // and its movement is zero. In other phases the old x and y are saved before being
    // overwritten: from 10 to 25, previousX is 10.
    t.previousX = phase == kTouchBegan ? x : t.x;
    t.previousY = phase == kTouchBegan ? y : t.y;
    t.x = x;
    t.y = y;
    t.phase = phase;
    t.tapCount = tapCount;
    t.view = &s_View;
    t.timestamp = s_Clock;
    // Queues the address, not a copy. Reporting one finger twice before a frame queues it twice,
    // and both entries show the last values.
    s_Changed.push_back(&t);
}

// Ends the previous frame and ages the touch table as the shell does before scripts run.
void Probe_Frame()
{
    Input().InputEndFrame();
    std::vector<Platform::Touch*> all;
    for (int i = 0; i < kMaxTouchCount; ++i)
    {
        bool changed = false;
        for (Platform::Touch* t : s_Changed)
            changed = changed || t == &s_Fingers[i];
        if (changed)
            s_Down[i] = true;
        if (s_Down[i])
            all.push_back(&s_Fingers[i]);
    }
    // A frame without reports skips the update, but still ages the table and processes input
    // below.
    if (!s_Changed.empty())
        UpdateTouches(s_Changed, all);
    // Lifted fingers are dropped only after the update, so the ended or canceled touch is still in
    // the list of all touches for the frame that reports it.
    for (int i = 0; i < kMaxTouchCount; ++i)
        if (s_Down[i] && (s_Fingers[i].phase == kTouchEnded || s_Fingers[i].phase == kTouchCanceled))
            s_Down[i] = false;
    s_Changed.clear();
    AgeTouches();
    Input().ProcessInput();
    s_Clock += 0.25;
}

void Probe_SetKey(int code, MonoBoolean down) { Input().SetKeyState(code, down != 0); }
// Advances key state alone: the touch table is not aged, queued fingers stay queued and the clock
// stands still.
void Probe_EndFrame() { Input().InputEndFrame(); Input().ProcessInput(); }

void Probe_AddAcceleration(float x, float y, float z, double timestamp) { AddAcceleration(Vector3f(x, y, z), timestamp); }

void Probe_SetMotion(float rate, float unbiased, float gravity, float user)
{
    // Each reading has its own axis (rate on x, unbiased rate on y, gravity on z), so readings
    // swapped with one another show up in a test. The attitude has unit length: 0.36 + 0.64 = 1.
    SetGyroRotationRate(rate, 0.0f, 0.0f);
    SetGyroRotationRateUnbiased(0.0f, unbiased, 0.0f);
    SetGyroGravity(0.0f, 0.0f, gravity);
    SetGyroUserAcceleration(user, user, user);
    SetGyroAttitude(0.0f, 0.6f, 0.0f, 0.8f);
}

// With the gyroscope in use, the motion services installed and no motion manager yet.
void Probe_ResetMotion(MonoBoolean gyroscopeInUse)
{
    ResetMotionState();
    // Set before the services are installed, so whatever reads the setting during installation
    // sees the requested value.
    Platform::GetPlatformSettings().gyroscopeInUse = gyroscopeInUse != 0;
    RegisterAOTModules();
    InstallMotionShellServices();
}

MonoBoolean Probe_HasMotionManager() { return GetMotionManager() != nullptr; }

void Probe_ResetLocation() { ResetLocationServiceState(); }

MonoBoolean Probe_PostLocation(double latitude, double longitude, double timestamp)
{
    Platform::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    location.timestamp = timestamp;
    // The accuracies and altitude are fixed but all different, so a binding that mixes up these
    // fields returns a visibly wrong number.
    location.horizontalAccuracy = 5;
    location.verticalAccuracy = 7;
    location.altitude = 12;
    return GetLocationManager().PostLocation(location);
}

MonoBoolean Probe_PostHeading(double magnetic, double trueHeading, double timestamp)
{
    Platform::Heading heading;
    heading.magneticHeading = magnetic;
    heading.trueHeading = trueHeading;
    heading.x = 1;
    heading.y = 2;
    heading.z = 3;
    heading.timestamp = timestamp;
    return GetLocationManager().PostHeading(heading);
}

void Probe_SetHeadingAvailable(MonoBoolean available) { Platform::GetLocationHardware().headingAvailable = available != 0; }

double Probe_LocationAccuracy() { return GetLocationManager().GetDesiredAccuracy(); }
double Probe_LocationDistanceFilter() { return GetLocationManager().GetDistanceFilter(); }

std::string s_Console;
ConsoleOutputHook s_PreviousConsoleHook = nullptr;
// Replaces the normal output while installed: nothing is passed on to the previous hook. A message
// longer than 1023 characters is cut by vsnprintf, and the pieces are joined without separators.
void CaptureConsole(int, const char* format, va_list args)
{
    char line[1024];
    vsnprintf(line, sizeof(line), format, args);
    s_Console += line;
}
void Probe_BeginConsoleCapture()
{
    s_Console.clear();
    // Begin and end must pair up. A second begin without an end would save CaptureConsole itself
    // as the hook to restore.
    s_PreviousConsoleHook = GetConsoleOutputHook();
    SetConsoleOutputHook(CaptureConsole);
}
MonoString* Probe_EndConsoleCapture()
{
    SetConsoleOutputHook(s_PreviousConsoleHook);
    return CreateScriptingStringOrEmpty(s_Console.c_str());
}

// Binds each function under its managed name, for example "KestoEngineTests.InputProbe::Reset" for
// Probe_Reset. The signatures are lost in the cast to const void*, so they must agree with the
// managed declarations by hand.
bool RegisterProbe()
{
    const char* const prefix = "KestoEngineTests.InputProbe::";
    struct { const char* name; const void* function; } calls[] = {
        {"Reset", (const void*)&Probe_Reset},
        {"Finger", (const void*)&Probe_Finger},
        {"Frame", (const void*)&Probe_Frame},
        {"SetKey", (const void*)&Probe_SetKey},
        {"EndFrame", (const void*)&Probe_EndFrame},
        {"AddAcceleration", (const void*)&Probe_AddAcceleration},
        {"SetMotion", (const void*)&Probe_SetMotion},
        {"ResetMotion", (const void*)&Probe_ResetMotion},
        {"HasMotionManager", (const void*)&Probe_HasMotionManager},
        {"ResetLocation", (const void*)&Probe_ResetLocation},
        {"PostLocation", (const void*)&Probe_PostLocation},
        {"PostHeading", (const void*)&Probe_PostHeading},
        {"SetHeadingAvailable", (const void*)&Probe_SetHeadingAvailable},
        {"LocationAccuracy", (const void*)&Probe_LocationAccuracy},
        {"LocationDistanceFilter", (const void*)&Probe_LocationDistanceFilter},
        {"BeginConsoleCapture", (const void*)&Probe_BeginConsoleCapture},
        {"EndConsoleCapture", (const void*)&Probe_EndConsoleCapture},
    };
    bool ok = true;
    // The call stands left of && so that one failure doesn't stop the remaining registrations.
    for (const auto& call : calls)
        ok = RegisterInternalCall((std::string(prefix) + call.name).c_str(), call.function) && ok;
    return ok;
}

// Added before the runtime starts.
const bool s_Registered = (AddInputBindingsRegistration(), AddInternalCallRegistration(RegisterProbe), true);
} // namespace

KESTO_MANAGED_TEST_CLASS(InputKeyTests)
KESTO_MANAGED_TEST_CLASS(InputTouchTests)
KESTO_MANAGED_TEST_CLASS(InputSensorTests)

namespace
{
// Offset of a managed value type's field within the value (without the object header).
int ManagedOffset(MonoClass* klass, const char* field)
{
    // For value types Mono reports offsets as if the value were boxed. With a 16-byte header, a
    // first field reported at 16 becomes 0. A missing field gives -1, which no offsetof equals.
    MonoClassField* f = mono_class_get_field_from_name(klass, field);
    EXPECT_NE(nullptr, f) << field;
    return f != nullptr ? int(mono_field_get_offset(f)) - int(sizeof(MonoObject)) : -1;
}

MonoClass* EngineClass(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass(name) : nullptr;
}
}

// The records returned by value must match the managed structs field for field.
TEST(InputRecordLayout, NativeRecordsMatchTheManagedStructs)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* touch = EngineClass("Touch");
    MonoClass* acceleration = EngineClass("AccelerationEvent");
    MonoClass* location = EngineClass("LocationInfo");
    ASSERT_TRUE(touch && acceleration && location);

    // The literal pins the size itself, so changing both sides together still fails: 4 for the id,
    // 8 each for position and delta, and 4 each for time, tap count and phase make 32.
    EXPECT_EQ(32, mono_class_value_size(touch, nullptr));
    EXPECT_EQ(int(sizeof(::Touch)), mono_class_value_size(touch, nullptr));
    EXPECT_EQ(int(offsetof(::Touch, id)), ManagedOffset(touch, "m_FingerId"));
    // The managed field is a vector, so its offset is compared with that of the first native
    // component.
    EXPECT_EQ(int(offsetof(::Touch, posX)), ManagedOffset(touch, "m_Position"));
    EXPECT_EQ(int(offsetof(::Touch, deltaPosX)), ManagedOffset(touch, "m_PositionDelta"));
    EXPECT_EQ(int(offsetof(::Touch, deltaTime)), ManagedOffset(touch, "m_TimeDelta"));
    EXPECT_EQ(int(offsetof(::Touch, tapCount)), ManagedOffset(touch, "m_TapCount"));
    EXPECT_EQ(int(offsetof(::Touch, phase)), ManagedOffset(touch, "m_Phase"));

    EXPECT_EQ(16, mono_class_value_size(acceleration, nullptr));
    EXPECT_EQ(int(sizeof(AccelerationEvent)), mono_class_value_size(acceleration, nullptr));
    EXPECT_EQ(int(offsetof(AccelerationEvent, x)), ManagedOffset(acceleration, "m_Acceleration"));
    EXPECT_EQ(int(offsetof(AccelerationEvent, deltaTime)), ManagedOffset(acceleration, "m_TimeDelta"));

    // No literal here: the size only has to agree on both sides.
    EXPECT_EQ(int(sizeof(::LocationInfo)), mono_class_value_size(location, nullptr));
    EXPECT_EQ(int(offsetof(::LocationInfo, timestamp)), ManagedOffset(location, "m_Timestamp"));
    EXPECT_EQ(int(offsetof(::LocationInfo, latitude)), ManagedOffset(location, "m_Latitude"));
    EXPECT_EQ(int(offsetof(::LocationInfo, verticalAccuracy)), ManagedOffset(location, "m_VerticalAccuracy"));
}

// The wrapper comes back only for an address the object table holds.
TEST(InputBindings, TouchGetPtrAnswersTheWrapperOfALiveObjectOnly)
{
    // Registered before the runtime maps the engine classes to their managed classes.
    if (!Object::IsClassRegistered(49))
    {
        // Too late to register: the engine classes are already mapped, so the test is skipped
        // rather than failed.
        if (GetMonoManagerPtr() != nullptr)
            GTEST_SKIP() << "the runtime started before the text asset class was registered (run this test alone)";
        EnsureTestClassesRegistered({ &RegisterClass_TextAsset });
    }
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Object* asset = Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow);
    ASSERT_NE(nullptr, asset);
    MonoClass* touch = EngineClass("Touch");
    MonoMethod* getPtr = touch != nullptr ? mono_class_get_method_from_name(touch, "Internal_GetPtr", 1) : nullptr;
    ASSERT_NE(nullptr, getPtr);

    auto call = [&](void* pointer) {
        // Mono takes a value-type argument as the address of the value, hence the address of the
        // pointer rather than the pointer itself.
        void* args[1] = { &pointer };
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(getPtr, nullptr, args, &exception);
        EXPECT_EQ(nullptr, exception);
        return result;
    };
    // Fetched first, so the next check can demand the same managed object and not merely some
    // wrapper.
    MonoObject* wrapper = ScriptingObjectOfObject(asset);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(wrapper, call(asset));
    // An address inside the live object must not match; only its exact start counts.
    EXPECT_EQ(nullptr, call(reinterpret_cast<char*>(asset) + 8));
    EXPECT_EQ(nullptr, call(nullptr));

    // From here on the address is just a number to look up, so the binding has to answer null
    // without reading the memory behind it.
    DestroySingleObject(asset);
    EXPECT_EQ(nullptr, call(asset)) << "a destroyed object's address";
}
