/*
 * Connects the managed input, touch, gyroscope, compass and location classes to the engine.
 * RegisterInputBindings walks a table of names and function addresses; after that, a script call
 * lands directly in one of the small functions here. Each converts its arguments, asks the input
 * manager or a device function, and returns plain structs laid out like the managed types. Bad
 * indices, key codes and key names raise script exceptions, while a missing input manager gives
 * neutral values. AddInputBindingsRegistration queues the registration and has to run before the
 * runtime makes its internal calls known.
 */
#include "Runtime/iPhone/InputBindings.h"

#include <vector>
#include "Classes/Orientation.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/GameControllers.h"

namespace
{
// The managed value types, field for field.
struct ManagedVector2 { float x, y; };
struct ManagedVector3 { float x, y, z; };
struct ManagedQuaternion { float x, y, z, w; };

ManagedVector3 ToManaged(const GyroVector3& v) { return ManagedVector3 {v.x, v.y, v.z}; }

// The sign is tested before the cast, since -1 as unsigned would be a huge index. A count of 0
// rejects every index.
bool IndexInRange(int index, uint32_t count)
{
    if (index < 0 || uint32_t(index) >= count)
    {
        RaiseKestoException("Index out of bounds.");
        return false;
    }
    return true;
}

// Key codes 1..569 test their bit; 0 is no key; anything else is a script error.
bool KeyCodeInRange(int code, bool& valid)
{
    // One unsigned comparison covers both ends. Code 569 becomes 568, the largest value allowed,
    // and 570 becomes 569 and fails; 0 and negative codes wrap to values far above the limit.
    valid = uint32_t(code) - 1u <= uint32_t(kKeyCodeCount - 2);
    if (valid || code == 0)
        return true;
    RaiseKestoException("Invalid KeyCode enum.");
    return false;
}

// 0 after raising for a name the key table does not hold.
int KeyCodeOfName(MonoString* name)
{
    EngineString text = ScriptingStringToStdString(name);
    int code = KeyNameToKeyCode(text);
    if (code == 0)
        RaiseKestoException("Input Key named: %s is unknown", text.c_str());
    return code;
}

// 323 + button, or 0 when that is no key code (nothing overflows for any button).
int MouseButtonKeyCode(int button)
{
    // Added in 64 bits, so even the largest button cannot wrap round into the valid range. Button
    // 0 gives 323 and button 246 gives 569, the last code; 247 gives 570 and therefore 0.
    int64_t code = int64_t(kMouseButton0) + button;
    return code >= 1 && code < kKeyCodeCount ? int(code) : 0;
}

// Touch and sensor classes

MonoObject* Touch_Internal_GetPtr(void* pointer)
{
    if (pointer == nullptr)
        return nullptr;
    // Only an address the object table holds is taken for an engine object.
    dynamic_array<Object*> objects(kMemTempAlloc);
    // The given pointer is only compared and not read through, so a stale address simply matches
    // nothing. The walk covers the whole object table, so its cost grows with the number of
    // objects.
    Object::FindAllDerivedObjectPointers(Object::GetClassIDStatic(), &objects, false);
    for (Object* object : objects)
        if (object == pointer)
            return ScriptingObjectOfObject(object);
    return nullptr;
}

// The int that the managed side passes is ignored here, as in the other gyroscope calls. The
// vector starts at zero, which is what the script reads if the getter writes nothing.
ManagedVector3 Gyroscope_rotationRate_Internal(int)
{
    GyroVector3 v {};
    GetGyroRotationRate(v);
    return ToManaged(v);
}

ManagedVector3 Gyroscope_rotationRateUnbiased_Internal(int)
{
    GyroVector3 v {};
    GetGyroRotationRateUnbiased(v);
    return ToManaged(v);
}

ManagedVector3 Gyroscope_gravity_Internal(int)
{
    GyroVector3 v {};
    GetGyroGravity(v);
    return ToManaged(v);
}

ManagedVector3 Gyroscope_userAcceleration_Internal(int)
{
    GyroVector3 v {};
    GetGyroUserAcceleration(v);
    return ToManaged(v);
}

// Copied member by member, so the managed layout does not depend on the order of fields in the
// engine's quaternion.
ManagedQuaternion Gyroscope_attitude_Internal(int)
{
    GyroQuaternion q {};
    GetGyroAttitude(q);
    return ManagedQuaternion {q.x, q.y, q.z, q.w};
}

MonoBoolean Gyroscope_getEnabled_Internal(int) { return IsGyroEnabled(); }
void Gyroscope_setEnabled_Internal(int, MonoBoolean enabled) { SetGyroscopeEnabled(enabled != 0); }
float Gyroscope_getUpdateInterval_Internal(int) { return GetGyroUpdateInterval(); }
// A NaN would pass the clamp unchanged and reach the motion manager; it is ignored.
void Gyroscope_setUpdateInterval_Internal(int, float seconds)
{
    if (seconds == seconds)
        SetGyroUpdateInterval(seconds);
}

MonoBoolean LocationService_get_isEnabledByUser(MonoObject*) { return IsLocationServiceEnabledByUser(); }
int LocationService_get_status(MonoObject*) { return GetLocationStatus(); }
// Goes through the shared reader below, which also prints a warning when the service is not
// running.
LocationInfo LocationService_get_lastData(MonoObject*) { return ReadScriptLastLocation(); }

// Accuracy and distance filter are set first, so the service starts with the values of this call
// and not those of an earlier one.
void LocationService_Start(MonoObject*, float accuracy, float distance)
{
    SetLocationDesiredAccuracy(accuracy);
    SetLocationDistanceFilter(distance);
    StartLocationService();
}

void LocationService_Stop(MonoObject*) { StopLocationService(); }

// Each compass property fetches the data anew, so two properties read one after the other may come
// from different samples.
float Compass_get_magneticHeading(MonoObject*) { return GetCompassData().magneticHeading; }
float Compass_get_trueHeading(MonoObject*) { return GetCompassData().trueHeading; }

ManagedVector3 Compass_get_rawVector(MonoObject*)
{
    // Fetched once, so the three components belong to one reading.
    CompassData data = GetCompassData();
    return ManagedVector3 {data.rawX, data.rawY, data.rawZ};
}

double Compass_get_timestamp(MonoObject*) { return GetCompassData().timestamp; }
MonoBoolean Compass_get_enabled(MonoObject*) { return IsCompassEnabled(); }
void Compass_set_enabled(MonoObject*, MonoBoolean enabled) { SetCompassEnabled(enabled != 0); }

// Input: keys, buttons and axes. Without an input manager every key reads as up.

InputManager* Manager() { return GetInputManagerPtr(); }

// The query is a template argument, so GetKey, GetKeyDown and GetKeyUp share one set of checks.
// The code is checked before the manager is looked up, so an invalid one raises even without a
// manager.
template<bool (InputManager::*Query)(int) const>
MonoBoolean KeyByCode(int code)
{
    bool valid = false;
    // Two cases end here: an invalid code, which has already raised, and code 0, which passes the
    // check with valid left false and reads as up without an error.
    if (!KeyCodeInRange(code, valid) || !valid)
        return false;
    InputManager* input = Manager();
    return input != nullptr && (input->*Query)(code);
}

// The name is resolved first, so an unknown key raises whether or not a manager exists.
template<bool (InputManager::*Query)(int) const>
MonoBoolean KeyByName(MonoString* name)
{
    int code = KeyCodeOfName(name);
    if (code == 0)
        return false;
    InputManager* input = Manager();
    return input != nullptr && (input->*Query)(code);
}

// Unlike a bad key code, a button that maps to no key code raises nothing and reads as up.
template<bool (InputManager::*Query)(int) const>
MonoBoolean MouseButton(int button)
{
    int code = MouseButtonKeyCode(button);
    InputManager* input = Manager();
    return code != 0 && input != nullptr && (input->*Query)(code);
}

// Button names are not checked against the key table here; the name goes to the manager as it is.
template<bool (InputManager::*Query)(const EngineString&) const>
MonoBoolean Button(MonoString* name)
{
    InputManager* input = Manager();
    return input != nullptr && (input->*Query)(ScriptingStringToStdString(name));
}

// The wrappers from here on give each template instance a plain name of the form Class_Method,
// which the binding macro needs to build its entry.
MonoBoolean Input_GetKeyInt(int code) { return KeyByCode<&InputManager::GetKey>(code); }
MonoBoolean Input_GetKeyDownInt(int code) { return KeyByCode<&InputManager::GetKeyDown>(code); }
MonoBoolean Input_GetKeyUpInt(int code) { return KeyByCode<&InputManager::GetKeyUp>(code); }
MonoBoolean Input_GetKeyString(MonoString* name) { return KeyByName<&InputManager::GetKey>(name); }
MonoBoolean Input_GetKeyDownString(MonoString* name) { return KeyByName<&InputManager::GetKeyDown>(name); }
MonoBoolean Input_GetKeyUpString(MonoString* name) { return KeyByName<&InputManager::GetKeyUp>(name); }

float Input_GetAxis(MonoString* name)
{
    InputManager* input = Manager();
    return input != nullptr ? input->GetAxis(ScriptingStringToStdString(name)) : 0.0f;
}

float Input_GetAxisRaw(MonoString* name)
{
    InputManager* input = Manager();
    return input != nullptr ? input->GetAxisRaw(ScriptingStringToStdString(name)) : 0.0f;
}

MonoBoolean Input_GetButton(MonoString* name) { return Button<&InputManager::GetButton>(name); }
MonoBoolean Input_GetButtonDown(MonoString* name) { return Button<&InputManager::GetButtonDown>(name); }
MonoBoolean Input_GetButtonUp(MonoString* name) { return Button<&InputManager::GetButtonUp>(name); }

MonoBoolean Input_get_anyKey()
{
    InputManager* input = Manager();
    return input != nullptr && input->GetAnyKey();
}

MonoBoolean Input_get_anyKeyDown()
{
    InputManager* input = Manager();
    return input != nullptr && input->GetAnyKeyThisFrame();
}

// Nothing to reset on this platform.
void Input_ResetInputAxes() {}

// Names come in controller order, so array position 0 is joystick 1. The list is empty when no
// controller framework is loaded.
MonoArray* Input_GetJoystickNames()
{
    std::vector<EngineString> names;
    GetJoystickNames(names);
    // The names are copied because the array builder is given the engine's own container and not a
    // std::vector.
    dynamic_array<EngineString> strings(kMemTempAlloc);
    for (const EngineString& name : names)
        strings.push_back(name);
    return StringVectorToScriptingArray(strings);
}

// Input: mouse and touches

MonoBoolean Input_GetMouseButton(int button) { return MouseButton<&InputManager::GetKey>(button); }
MonoBoolean Input_GetMouseButtonDown(int button) { return MouseButton<&InputManager::GetKeyDown>(button); }
MonoBoolean Input_GetMouseButtonUp(int button) { return MouseButton<&InputManager::GetKeyUp>(button); }

ManagedVector3 Input_get_mousePosition()
{
    InputManager* input = Manager();
    if (input == nullptr)
        return ManagedVector3 {0.0f, 0.0f, 0.0f};
    Vector3f p = input->GetMousePosition();
    // Only x and y are passed on; z is fixed at 0, as it is without a manager.
    return ManagedVector3 {p.x, p.y, 0.0f};
}

// True even without an input manager, so scripts cannot use it to find out whether a mouse is
// attached.
MonoBoolean Input_get_mousePresent() { return true; }

MonoBoolean Input_get_simulateMouseWithTouches()
{
    InputManager* input = Manager();
    return input != nullptr && input->GetSimulateMouseWithTouches();
}

// Without a manager the new value is dropped, and the getter goes on returning false.
void Input_set_simulateMouseWithTouches(MonoBoolean simulate)
{
    if (InputManager* input = Manager())
        input->SetSimulateMouseWithTouches(simulate != 0);
}

int Input_get_touchCount() { return int(GetActiveTouchCount()); }
// An index outside the active touches raises an exception, so scripts should stay below
// touchCount.
Touch Input_GetTouch(int index) { return ReadScriptTouch(index); }
MonoBoolean Input_get_multiTouchEnabled() { return GetMultiTouchEnabled(); }
void Input_set_multiTouchEnabled(MonoBoolean enabled) { SetMultiTouchEnabled(enabled != 0); }

// Input: sensors

int Input_mainGyroIndex_Internal() { return GetMainGyroIndex(); }
MonoBoolean Input_get_isGyroAvailable() { return IsGyroscopeAvailable(); }
MonoBoolean Input_get_compensateSensors() { return GetCompensateSensors(); }
void Input_set_compensateSensors(MonoBoolean compensate) { SetCompensateSensors(compensate != 0); }

ManagedVector3 Input_get_acceleration()
{
    Vector3f a = GetAcceleration();
    return ManagedVector3 {a.x, a.y, a.z};
}

int Input_get_accelerationEventCount() { return int(GetAccelerationEventCount()); }
// Shares its range rule with touches, but a sample that vanishes during the call is not treated as
// an error.
AccelerationEvent Input_GetAccelerationEvent(int index) { return ReadScriptAccelerationEvent(index); }
int Input_get_deviceOrientation() { return GetDeviceOrientation(); }

// Input: text and input method

MonoString* Input_get_inputString()
{
    InputManager* input = Manager();
    return input != nullptr ? CreateScriptingStringFromStdString(input->GetInputString()) : CreateScriptingStringOrEmpty("");
}

MonoBoolean Input_get_eatKeyPressOnTextFieldFocus()
{
    InputManager* input = Manager();
    return input != nullptr && input->GetEatKeyPressOnTextFieldFocus();
}

void Input_set_eatKeyPressOnTextFieldFocus(MonoBoolean eat)
{
    if (InputManager* input = Manager())
        input->SetEatKeyPressOnTextFieldFocus(eat != 0);
}

// Reads 0 without a manager, whatever mode was set before.
int Input_get_imeCompositionMode()
{
    InputManager* input = Manager();
    return input != nullptr ? input->GetIMECompositionMode() : 0;
}

void Input_set_imeCompositionMode(int mode)
{
    if (InputManager* input = Manager())
        input->SetIMECompositionMode(mode);
}

MonoString* Input_get_compositionString()
{
    InputManager* input = Manager();
    return input != nullptr ? CreateScriptingStringFromStdString(input->GetCompositionString()) : CreateScriptingStringOrEmpty("");
}

MonoBoolean Input_get_imeIsSelected()
{
    InputManager* input = Manager();
    return input != nullptr && input->GetIMEIsSelected();
}

// The result is written through a pointer instead of being returned. A null pointer is ignored,
// and without a manager the script receives (0, 0).
void Input_INTERNAL_get_compositionCursorPos(ManagedVector2* out)
{
    if (out == nullptr)
        return;
    InputManager* input = Manager();
    Vector2f p = input != nullptr ? input->GetCompositionCursorPos() : Vector2f(0.0f, 0.0f);
    *out = ManagedVector2 {p.x, p.y};
}

void Input_INTERNAL_set_compositionCursorPos(const ManagedVector2* position)
{
    InputManager* input = Manager();
    // Both pointers are tested, so a call with no position or no manager changes nothing.
    if (position != nullptr && input != nullptr)
        input->SetCompositionCursorPos(Vector2f(position->x, position->y));
}

// One internal call: the full managed name and the address of the function behind it.
struct Binding
{
    const char* name;
    // The type is lost in the cast, so the compiler cannot compare a signature with its managed
    // declaration. Changing parameters or a return type here means changing the managed side as
    // well.
    const void* function;
};

// Builds both halves from the same two words: Touch and Internal_GetPtr give the name
// "KestoEngine.Touch::Internal_GetPtr" and the function Touch_Internal_GetPtr. Renaming a function
// therefore also changes the managed name it answers to.
#define KESTO_BIND(klass, name) { "KestoEngine." #klass "::" #name, (const void*)&klass##_##name }

// A new function is reachable from scripts only once it has an entry here. Instance methods such
// as those of Compass take the managed object as their first parameter, while the Input calls are
// static and have none.
const Binding kBindings[] = {
    KESTO_BIND(Touch, Internal_GetPtr),

    KESTO_BIND(Gyroscope, rotationRate_Internal),
    KESTO_BIND(Gyroscope, rotationRateUnbiased_Internal),
    KESTO_BIND(Gyroscope, gravity_Internal),
    KESTO_BIND(Gyroscope, userAcceleration_Internal),
    KESTO_BIND(Gyroscope, attitude_Internal),
    KESTO_BIND(Gyroscope, getEnabled_Internal),
    KESTO_BIND(Gyroscope, setEnabled_Internal),
    KESTO_BIND(Gyroscope, getUpdateInterval_Internal),
    KESTO_BIND(Gyroscope, setUpdateInterval_Internal),

    KESTO_BIND(LocationService, get_isEnabledByUser),
    KESTO_BIND(LocationService, get_status),
    KESTO_BIND(LocationService, get_lastData),
    KESTO_BIND(LocationService, Start),
    KESTO_BIND(LocationService, Stop),

    KESTO_BIND(Compass, get_magneticHeading),
    KESTO_BIND(Compass, get_trueHeading),
    KESTO_BIND(Compass, get_rawVector),
    KESTO_BIND(Compass, get_timestamp),
    KESTO_BIND(Compass, get_enabled),
    KESTO_BIND(Compass, set_enabled),

    KESTO_BIND(Input, GetKeyInt),
    KESTO_BIND(Input, GetKeyDownInt),
    KESTO_BIND(Input, GetKeyUpInt),
    KESTO_BIND(Input, GetKeyString),
    KESTO_BIND(Input, GetKeyDownString),
    KESTO_BIND(Input, GetKeyUpString),
    KESTO_BIND(Input, GetAxis),
    KESTO_BIND(Input, GetAxisRaw),
    KESTO_BIND(Input, GetButton),
    KESTO_BIND(Input, GetButtonDown),
    KESTO_BIND(Input, GetButtonUp),
    KESTO_BIND(Input, get_anyKey),
    KESTO_BIND(Input, get_anyKeyDown),
    KESTO_BIND(Input, ResetInputAxes),
    KESTO_BIND(Input, GetJoystickNames),

    KESTO_BIND(Input, GetMouseButton),
    KESTO_BIND(Input, GetMouseButtonDown),
    KESTO_BIND(Input, GetMouseButtonUp),
    KESTO_BIND(Input, get_mousePosition),
    KESTO_BIND(Input, get_mousePresent),
    KESTO_BIND(Input, get_simulateMouseWithTouches),
    KESTO_BIND(Input, set_simulateMouseWithTouches),
    KESTO_BIND(Input, get_touchCount),
    KESTO_BIND(Input, GetTouch),
    KESTO_BIND(Input, get_multiTouchEnabled),
    KESTO_BIND(Input, set_multiTouchEnabled),

    KESTO_BIND(Input, mainGyroIndex_Internal),
    KESTO_BIND(Input, get_isGyroAvailable),
    KESTO_BIND(Input, get_compensateSensors),
    KESTO_BIND(Input, set_compensateSensors),
    KESTO_BIND(Input, get_acceleration),
    KESTO_BIND(Input, get_accelerationEventCount),
    KESTO_BIND(Input, GetAccelerationEvent),
    KESTO_BIND(Input, get_deviceOrientation),

    KESTO_BIND(Input, get_inputString),
    KESTO_BIND(Input, get_eatKeyPressOnTextFieldFocus),
    KESTO_BIND(Input, set_eatKeyPressOnTextFieldFocus),
    KESTO_BIND(Input, get_imeCompositionMode),
    KESTO_BIND(Input, set_imeCompositionMode),
    KESTO_BIND(Input, get_compositionString),
    KESTO_BIND(Input, get_imeIsSelected),
    KESTO_BIND(Input, INTERNAL_get_compositionCursorPos),
    KESTO_BIND(Input, INTERNAL_set_compositionCursorPos),
};

#undef KESTO_BIND
} // namespace

// Raises for an index out of range, and also when a touch that was counted cannot be read. A
// zeroed touch is returned in both cases.
Touch ReadScriptTouch(int index)
{
    Touch touch {};
    if (!IndexInRange(index, GetActiveTouchCount()))
        return touch;
    if (!GetActiveTouch(uint32_t(index), touch))
    {
        RaiseKestoException("Internal error.");
        // A new value rather than the local one, which the failed read may have partly filled.
        return Touch {};
    }
    return touch;
}

// The range check still raises for a bad index; only a sample lost after that check is passed over
// quietly.
AccelerationEvent ReadScriptAccelerationEvent(int index)
{
    AccelerationEvent event {};
    if (!IndexInRange(index, GetAccelerationEventCount()))
        return event;
    // The motion thread may start a new queue between the count and the read; a sample gone by
    // then reads as zeros rather than failing the script's loop.
    if (!GetAccelerationEvent(uint32_t(index), event))
        return AccelerationEvent {};
    return event;
}

// A service that is not running leads to a console message and not an exception. The read goes
// ahead regardless, so a location stored earlier can still be returned, or zeros if nothing is
// written.
LocationInfo ReadScriptLastLocation()
{
    if (GetLocationStatus() != kLocationServiceRunning)
        PrintConsole("Location service updates are not enabled. Check Handheld.locationServiceStatus before querying last location.\n");
    LocationInfo info {};
    GetLastLocation(info);
    return info;
}

// Returns false if at least one entry failed, but still tries all the others.
bool RegisterInputBindings()
{
    bool ok = true;
    // The call stands to the left of && on purpose: with ok first, a single failure would skip
    // every later registration.
    for (const Binding& binding : kBindings)
        ok = RegisterInternalCall(binding.name, binding.function) && ok;
    return ok;
}

// Only hands over the callback; the bindings themselves are registered when that callback runs.
void AddInputBindingsRegistration()
{
    // Remembers the first call for the life of the process, so calling again does not queue the
    // table twice.
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterInputBindings);
    s_Added = true;
}
