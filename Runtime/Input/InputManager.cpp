/*
 * Turns raw key, mouse and joystick state into named virtual axes and buttons. The setters record
 * the state, ProcessInput merges the joysticks and steps each axis, and InputEndFrame clears what
 * belongs to a single frame, so feeding comes first, then ProcessInput, then the queries, then
 * InputEndFrame. Two file-level maps translate between key codes and names. They must exist before
 * the default axes are made, because those look up their buttons by name.
 */
#include "Runtime/Input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
typedef std::map<int, EngineString, std::less<int>, stl_allocator<std::pair<const int, EngineString> > > CodeToNameMap;
typedef std::map<EngineString, int, std::less<EngineString>, stl_allocator<std::pair<const EngineString, int> > > NameToCodeMap;

CodeToNameMap* s_KeyCodeToName = nullptr;
NameToCodeMap* s_KeyNameToKeyCode = nullptr;
InputDeltaTimeFunction* s_DeltaTimeFunction = nullptr;

// One shared empty string lets KeyCodeToName return a reference even when it finds nothing.
const EngineString& EmptyName()
{
    static const EngineString s_Empty;
    return s_Empty;
}

void AddKey(int code, const char* name)
{
    (*s_KeyCodeToName)[code] = EngineString(name);
}

void FillKeyNames()
{
    AddKey(8, "backspace");
    AddKey(9, "tab");
    AddKey(12, "clear");
    AddKey(13, "return");
    AddKey(19, "pause");
    AddKey(27, "escape");
    AddKey(32, "space");
    char text[64];
    // Here and in the next loop the code is the ASCII value of the one-character name: 97 is "a".
    // The capitals, 65 to 90, and 37 get no name, so looking up "A" gives 0.
    for (int code = 33; code <= 64; ++code)
    {
        if (code == 37)
            continue;
        text[0] = char(code);
        text[1] = 0;
        AddKey(code, text);
    }
    for (int code = 91; code <= 122; ++code)
    {
        text[0] = char(code);
        text[1] = 0;
        AddKey(code, text);
    }
    AddKey(127, "delete");
    for (int n = 0; n <= 95; ++n)
    {
        snprintf(text, sizeof(text), "world %d", n);
        AddKey(160 + n, text);
    }
    for (int n = 0; n <= 9; ++n)
    {
        snprintf(text, sizeof(text), "[%d]", n);
        AddKey(256 + n, text);
    }
    static const char* const kNamed[] = {
        "[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", // 266..272
        "up", "down", "right", "left", "insert", "home", "end", "page up", "page down", // 273..281
    };
    // Index 0 is 266, "[.]", and index 7 is 273, "up". Inserting a name in the middle of the table
    // would shift the codes of all names after it.
    for (int i = 0; i < int(sizeof(kNamed) / sizeof(kNamed[0])); ++i)
        AddKey(266 + i, kNamed[i]);
    for (int n = 1; n <= 15; ++n)
    {
        snprintf(text, sizeof(text), "f%d", n);
        AddKey(281 + n, text);
    }
    static const char* const kModifiers[] = {
        "numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl", "right alt",
        "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose", "help",
        "print screen", "sys req", "break", "menu", "power", "euro", "undo", // 300..322
    };
    for (int i = 0; i < int(sizeof(kModifiers) / sizeof(kModifiers[0])); ++i)
        AddKey(300 + i, kModifiers[i]);
    for (int n = 0; n <= 6; ++n)
    {
        snprintf(text, sizeof(text), "mouse %d", n);
        AddKey(kMouseButton0 + n, text);
    }
    // Each joystick row takes 20 codes: "joystick button 3" is 333, "joystick 1 button 0" is 350,
    // and the last, "joystick 11 button 19", is 330 + 220 + 19 = 569, the highest valid code.
    for (int joystick = 0; joystick < kJoystickRowCount; ++joystick)
        for (int button = 0; button < kJoystickButtonCount; ++button)
        {
            if (joystick == 0)
                snprintf(text, sizeof(text), "joystick button %d", button);
            else
                snprintf(text, sizeof(text), "joystick %d button %d", joystick, button);
            AddKey(kFirstJoystickButton + kJoystickButtonCount * joystick + button, text);
        }
}

// Compares the lengths first, so memcmp never reads past the shorter string; the match is
// case-sensitive.
bool SameName(const EngineString& a, const EngineString& b)
{
    return a.size() == b.size() && memcmp(a.data(), b.data(), a.size()) == 0;
}

InputAxis MakeKeyAxis(const char* name, const char* positive, const char* negative, const char* altPositive,
    const char* altNegative, float gravity, float sensitivity, bool snap)
{
    InputAxis axis;
    axis.m_Name = name;
    // An empty or unknown name gives code 0, which the key queries reject, so an unused button
    // slot never reads as pressed.
    axis.positiveButton = KeyNameToKeyCode(positive);
    axis.negativeButton = KeyNameToKeyCode(negative);
    axis.altPositiveButton = KeyNameToKeyCode(altPositive);
    axis.altNegativeButton = KeyNameToKeyCode(altNegative);
    axis.type = kKeyOrButtonAxis;
    axis.gravity = gravity;
    axis.dead = 0.001f;
    axis.sensitivity = sensitivity;
    axis.snap = snap;
    return axis;
}

InputAxis MakeMotionAxis(const char* name, int type, int axisIndex, float dead, float sensitivity, bool invert)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.type = type;
    axis.axis = axisIndex;
    // Gravity plays no part in mouse and joystick axes; their value is computed anew from the
    // device at each update.
    axis.gravity = 0.0f;
    axis.dead = dead;
    axis.sensitivity = sensitivity;
    axis.invert = invert;
    return axis;
}
} // namespace

void BuildKeyNameMaps()
{
    ClearKeyNameMaps();
    s_KeyCodeToName = KESTO_NEW(CodeToNameMap, kMemSTL)();
    s_KeyNameToKeyCode = KESTO_NEW(NameToCodeMap, kMemSTL)();
    FillKeyNames();
    // The reverse map is derived from the first one, so a name added in FillKeyNames works in both
    // directions.
    for (const auto& entry : *s_KeyCodeToName)
        (*s_KeyNameToKeyCode)[entry.second] = entry.first;
}

void ClearKeyNameMaps()
{
    KESTO_DELETE(s_KeyCodeToName, kMemSTL);
    KESTO_DELETE(s_KeyNameToKeyCode, kMemSTL);
    // With null pointers, later lookups fall back to code 0 and the empty name instead of reaching
    // into deleted maps.
    s_KeyCodeToName = nullptr;
    s_KeyNameToKeyCode = nullptr;
}

int KeyNameToKeyCode(const EngineString& name)
{
    if (s_KeyNameToKeyCode == nullptr || name.empty())
        return 0;
    NameToCodeMap::const_iterator found = s_KeyNameToKeyCode->find(name);
    return found != s_KeyNameToKeyCode->end() ? found->second : 0;
}

// The reference points into the map or at the shared empty string; one into the map is valid only
// until the maps are cleared or rebuilt.
const EngineString& KeyCodeToName(int code)
{
    if (s_KeyCodeToName == nullptr)
        return EmptyName();
    CodeToNameMap::const_iterator found = s_KeyCodeToName->find(code);
    return found != s_KeyCodeToName->end() ? found->second : EmptyName();
}

void SetInputDeltaTimeFunction(InputDeltaTimeFunction* function)
{
    s_DeltaTimeFunction = function;
}

// ---- InputAxis

InputAxis::InputAxis()
    : positiveButton(0), negativeButton(0), altPositiveButton(0), altNegativeButton(0), joyNum(0), type(0),
      value(0.0f), rawValue(0.0f), axis(0), gravity(0.0f), dead(0.001f), sensitivity(0.1f), snap(false), invert(false)
{
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // Between updates the value is stored already inverted. It is flipped back here so that the
    // stepping, snapping and clamping below work in the direction of the buttons, and flipped
    // again at the end.
    if (invert)
        value = -value;

    switch (type)
    {
    case kKeyOrButtonAxis:
    {
        bool pos = input.IsHeld(positiveButton) || input.IsHeld(altPositiveButton);
        bool neg = input.IsHeld(negativeButton) || input.IsHeld(altNegativeButton);
        rawValue = 0.0f;
        // With both directions held the raw value is 0 but the smoothed value stays where it was,
        // without falling back by gravity.
        if (pos && neg)
            break;
        if (pos)
        {
            // Snap spends this step on jumping to 0, and growth starts with the next one. Without
            // snap, gravity helps while the value is still on the wrong side: at -0.5 with dt 0.1
            // and both rates 3, the value goes to -0.2 and then to 0.1.
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += dt * sensitivity;
                if (value < 0.0f)
                    value += dt * gravity;
            }
            value = std::min(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (neg)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= dt * sensitivity;
                if (value > 0.0f)
                    value -= dt * gravity;
            }
            value = std::max(value, -1.0f);
            rawValue = -1.0f;
        }
        else if (gravity != 0.0f)
        {
            if (value > 0.0f)
            {
                // The check for passing 0 keeps the value from swinging around the centre: 0.2
                // less a step of 0.3 would be -0.1 and becomes 0. With gravity 0 the value stays
                // put after release.
                value -= dt * gravity;
                if (value < 0.0f)
                    value = 0.0f;
            }
            else if (value < 0.0f)
            {
                value += dt * gravity;
                if (value > 0.0f)
                    value = 0.0f;
            }
        }
        break;
    }
    case kMouseMovementAxis:
    {
        // The delta is accumulated movement for the frame and not a rate, so dt is not applied,
        // and the result is not clamped to -1..1.
        const Vector3f& delta = input.GetMouseDelta();
        float d = axis == 0 ? delta.x : (axis == 1 ? delta.y : delta.z);
        rawValue = d;
        value = d * sensitivity;
        break;
    }
    case kJoystickAxis:
    {
        float p = input.GetJoystickPosition(joyNum, axis);
        rawValue = p;
        // Sensitivity is applied before the dead zone. What lies outside the zone is rescaled so
        // the value starts at 0 at its edge instead of jumping: with dead 0.19 and sensitivity 1,
        // a position of 0.595 gives 0.405 / 0.81 = 0.5. The raw value keeps the unscaled position.
        float v = p * sensitivity;
        if (v > 1.0f)
            value = 1.0f;
        else if (v < -1.0f)
            value = -1.0f;
        else if (-dead < v && v < dead)
            value = 0.0f;
        else if (v > 0.0f)
            value = (v - dead) / (1.0f - dead);
        else
            value = -((-v - dead) / (1.0f - dead));
        break;
    }
    default:
        break;
    }

    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

// ---- InputManager

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Axes(stl_allocator<InputAxis>(label)), m_MouseDelta(0.0f, 0.0f, 0.0f), m_MousePos(0.0f, 0.0f),
      m_CompositionCursorPos(0.0f, 0.0f), m_TextFieldInput(false), m_EatKeyPressOnTextFieldFocus(true),
      m_IMECompositionMode(0), m_IMEIsSelected(false), m_ShouldQuit(false), m_SimulateMouseWithTouches(true)
{
    // These are plain arrays that start out uninitialised; key queries would otherwise read random
    // bits.
    memset(m_CurrentKeyState, 0, sizeof(m_CurrentKeyState));
    memset(m_ThisFrameKeyDown, 0, sizeof(m_ThisFrameKeyDown));
    memset(m_ThisFrameKeyUp, 0, sizeof(m_ThisFrameKeyUp));
    memset(m_JoystickPos, 0, sizeof(m_JoystickPos));
    MakeDefaultAxes();
}

InputManager::~InputManager()
{
}

void InputManager::Reset()
{
    Super::Reset();
    // MakeDefaultAxes appends, so the old axes have to go first or the defaults would be added
    // after them.
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputManager::InitializeClass()
{
    BuildKeyNameMaps();
}

void InputManager::CleanupClass()
{
    ClearKeyNameMaps();
}

// Requires the key name maps: without them each key axis would get button codes of 0. Names may
// repeat, as "Horizontal" does for keys and joystick, because the queries look at all axes with a
// name.
void InputManager::MakeDefaultAxes()
{
    m_Axes.push_back(MakeKeyAxis("Horizontal", "right", "left", "d", "a", 3.0f, 3.0f, true));
    m_Axes.push_back(MakeKeyAxis("Vertical", "up", "down", "w", "s", 3.0f, 3.0f, true));
    // A rate of 1000 makes the axis act as a switch: at dt 0.016 one step is 16, clamped to 1, and
    // release drops it to 0 just as fast.
    m_Axes.push_back(MakeKeyAxis("Fire1", "left ctrl", "", "mouse 0", "", 1000.0f, 1000.0f, false));
    m_Axes.push_back(MakeKeyAxis("Fire2", "left alt", "", "mouse 1", "", 1000.0f, 1000.0f, false));
    m_Axes.push_back(MakeKeyAxis("Fire3", "left cmd", "", "mouse 2", "", 1000.0f, 1000.0f, false));
    m_Axes.push_back(MakeKeyAxis("Jump", "space", "", "", "", 1000.0f, 1000.0f, false));
    m_Axes.push_back(MakeMotionAxis("Mouse X", kMouseMovementAxis, 0, 0.0f, 0.1f, false));
    m_Axes.push_back(MakeMotionAxis("Mouse Y", kMouseMovementAxis, 1, 0.0f, 0.1f, false));
    m_Axes.push_back(MakeMotionAxis("Mouse ScrollWheel", kMouseMovementAxis, 2, 0.0f, 0.1f, false));
    m_Axes.push_back(MakeMotionAxis("Horizontal", kJoystickAxis, 0, 0.19f, 1.0f, false));
    m_Axes.push_back(MakeMotionAxis("Vertical", kJoystickAxis, 1, 0.19f, 1.0f, true));
    m_Axes.push_back(MakeKeyAxis("Fire1", "joystick button 0", "", "", "", 1000.0f, 1000.0f, false));
    m_Axes.push_back(MakeKeyAxis("Fire2", "joystick button 1", "", "", "", 1000.0f, 1000.0f, false));
    m_Axes.push_back(MakeKeyAxis("Fire3", "joystick button 2", "", "", "", 1000.0f, 1000.0f, false));
    m_Axes.push_back(MakeKeyAxis("Jump", "joystick button 3", "", "", "", 1000.0f, 1000.0f, false));
}

// A key pressed and released between two frames is gone from the current state, yet its down bit
// keeps it held until InputEndFrame, so a short tap is not lost.
bool InputManager::IsHeld(int code) const
{
    return IsValidCode(code) && (TestBit(m_CurrentKeyState, code) || TestBit(m_ThisFrameKeyDown, code));
}

bool InputManager::GetKey(int code) const
{
    return IsHeld(code);
}

bool InputManager::GetKeyDown(int code) const
{
    return IsValidCode(code) && TestBit(m_ThisFrameKeyDown, code);
}

bool InputManager::GetKeyUp(int code) const
{
    return IsValidCode(code) && TestBit(m_ThisFrameKeyUp, code);
}

// The predicate is also called with 0 for empty button slots and has to answer false for it, as
// IsHeld, GetKeyDown and GetKeyUp do. With keyAxesOnly, buttons set on mouse and joystick axes are
// ignored.
template<class Predicate>
bool InputManager::AnyButtonOfAxis(const EngineString& name, bool keyAxesOnly, Predicate predicate) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (!SameName(axis.m_Name, name) || (keyAxesOnly && axis.type != kKeyOrButtonAxis))
            continue;
        if (predicate(axis.positiveButton) || predicate(axis.negativeButton) || predicate(axis.altPositiveButton)
            || predicate(axis.altNegativeButton))
            return true;
    }
    return false;
}

bool InputManager::GetButton(const EngineString& name) const
{
    return AnyButtonOfAxis(name, false, [this](int code) { return IsHeld(code); });
}

bool InputManager::GetButtonDown(const EngineString& name) const
{
    return AnyButtonOfAxis(name, true, [this](int code) { return GetKeyDown(code); });
}

bool InputManager::GetButtonUp(const EngineString& name) const
{
    return AnyButtonOfAxis(name, true, [this](int code) { return GetKeyUp(code); });
}

// Among axes sharing a name the one furthest from 0 wins, sign included: keys at 0.5 and a stick
// at -0.8 give -0.8. A tie goes to the earlier axis, and an unknown name gives 0.
float InputManager::GetAxis(const EngineString& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
        if (SameName(axis.m_Name, name) && std::fabs(axis.GetValue()) > std::fabs(result))
            result = axis.GetValue();
    return result;
}

float InputManager::GetAxisRaw(const EngineString& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (!SameName(axis.m_Name, name))
            continue;
        // Only key axes give their unsmoothed value; mouse and joystick axes still have
        // sensitivity, and for joysticks the dead zone, applied.
        float v = axis.type == kKeyOrButtonAxis ? axis.GetRawValue() : axis.GetValue();
        if (std::fabs(v) > std::fabs(result))
            result = v;
    }
    return result;
}

// Tests 32 codes at a time. Mouse and joystick buttons share the bitset, so they count as keys
// here.
bool InputManager::GetAnyKey() const
{
    for (int i = 0; i < kKeyWords; ++i)
        if ((m_CurrentKeyState[i] | m_ThisFrameKeyDown[i]) != 0)
            return true;
    return false;
}

bool InputManager::GetAnyKeyThisFrame() const
{
    for (int i = 0; i < kKeyWords; ++i)
        if (m_ThisFrameKeyDown[i] != 0)
            return true;
    return false;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickPos[joystick][axis];
}

bool InputManager::GetEatKeyPressOnTextFieldFocus() const
{
    // An open modal window turns this on whatever the stored flag says.
    return m_EatKeyPressOnTextFieldFocus || GetGUIState().HasModalWindow();
}

void InputManager::SetKeyState(int code, bool down)
{
    // Code 0 is "no key" (an unknown button name maps to it); out-of-range codes own no bit.
    if (!IsValidCode(code))
        return;
    // Both edge tests compare with the previous state, so the current bit must be written last.
    // Repeated downs of a held key set no new down bit, while a press and release in one frame
    // leave both edge bits set.
    if (down && !TestBit(m_CurrentKeyState, code))
        SetBit(m_ThisFrameKeyDown, code, true);
    if (!down && TestBit(m_CurrentKeyState, code))
        SetBit(m_ThisFrameKeyUp, code, true);
    SetBit(m_CurrentKeyState, code, down);
}

void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_JoystickPos[joystick][axis] = value;
}

void InputManager::ProcessInput()
{
    // Row 0 is rebuilt from the other rows, keeping for each axis the value furthest from 0: 0.3
    // and -0.7 give -0.7. This overwrites whatever was set in row 0 and must precede the axis
    // updates, which read it when joyNum is 0.
    for (int i = 0; i < kJoystickAxisCount; ++i)
        m_JoystickPos[0][i] = 0.0f;
    for (int row = 1; row < kJoystickRowCount; ++row)
        for (int i = 0; i < kJoystickAxisCount; ++i)
            if (std::fabs(m_JoystickPos[row][i]) > std::fabs(m_JoystickPos[0][i]))
                m_JoystickPos[0][i] = m_JoystickPos[row][i];

    // With a dt of 0, key axes neither grow nor fall back; mouse and joystick axes do not use dt.
    float dt = s_DeltaTimeFunction != nullptr ? s_DeltaTimeFunction() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

// Held keys, joystick positions and the mouse position persist into the next frame; only edges,
// movement and typed text are dropped.
void InputManager::InputEndFrame()
{
    memset(m_ThisFrameKeyDown, 0, sizeof(m_ThisFrameKeyDown));
    memset(m_ThisFrameKeyUp, 0, sizeof(m_ThisFrameKeyUp));
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.ResetValue();
    // A key that is physically down counts as released from here on, without an up edge; the next
    // SetKeyState with down set registers as a new press.
    memset(m_CurrentKeyState, 0, sizeof(m_CurrentKeyState));
    memset(m_ThisFrameKeyDown, 0, sizeof(m_ThisFrameKeyDown));
    memset(m_ThisFrameKeyUp, 0, sizeof(m_ThisFrameKeyUp));
    memset(m_JoystickPos, 0, sizeof(m_JoystickPos));
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
}

InputManager* GetInputManagerPtr()
{
    Object* manager = GetManagerByIndex(kInputManager);
    // The type check makes a missing manager, or one of another class, come back as null.
    return manager != nullptr && manager->IsDerivedFrom(InputManager::GetClassIDStatic()) ? static_cast<InputManager*>(manager) : nullptr;
}

InputManager& GetInputManager()
{
    // Requires the manager to exist; callers that may run without one use GetInputManagerPtr.
    return *GetInputManagerPtr();
}

KESTO_IMPLEMENT_OBJECT_CLASS(InputManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(InputManager, &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass)

namespace
{
    void ListInputSlotsAtDefault(dynamic_array<const char*>& out)
    {
        // Reports the slot by name only while no delta time function is installed.
        if (s_DeltaTimeFunction == nullptr)
            out.push_back("deltaTime");
    }
    KESTO_REGISTER_HOOK_TABLE(InputSlots, ListInputSlotsAtDefault);
}
