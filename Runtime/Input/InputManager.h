/*
 * Declares the per-frame input state and the virtual axes computed from it. Keys, mouse buttons
 * and joystick buttons share one range of codes, kept in three bitsets: held now, went down and
 * went up. Axes refer to buttons by code in memory but by name in saved data, so loading them
 * depends on the name maps being built. Axis values change only in ProcessInput and
 * ResetInputAxes, so queries in between see the same numbers.
 */
#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"

class InputManager;

enum
{
    // One past the last joystick button: 330 + 12 * 20 = 570. Changing the joystick rows or
    // buttons means changing this too.
    kKeyCodeCount = 570,
    kMouseButton0 = 323,
    kFirstJoystickButton = 330,
    // Row 0 holds the merged value of the other 11 rows.
    kJoystickRowCount = 12,
    kJoystickAxisCount = 20,
    kJoystickButtonCount = 20,
};

// Key names; case-sensitive. Built by the InputManager class initialisation.
int KeyNameToKeyCode(const EngineString& name);
// "" for a code without a name.
const EngineString& KeyCodeToName(int code);
void BuildKeyNameMaps();
void ClearKeyNameMaps();

// Where the axes take their frame delta time from (the time manager installs it); 0 without one.
typedef float InputDeltaTimeFunction();
// There is a single slot: a new function replaces the old one, and null empties it.
void SetInputDeltaTimeFunction(InputDeltaTimeFunction* function);

enum InputAxisType
{
    kKeyOrButtonAxis = 0,
    kMouseMovementAxis = 1,
    kJoystickAxis = 2,
};

// One named virtual axis or button.
class InputAxis
{
public:
    InputAxis();
    virtual ~InputAxis() {}

    virtual void Update(const InputManager& input, float deltaTime);

    float GetValue() const { return value; }
    float GetRawValue() const { return rawValue; }
    void ResetValue() { value = 0.0f; rawValue = 0.0f; }

    static const char* GetTypeString() { return "InputAxis"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    EngineString m_Name;
    EngineString descriptiveName;
    EngineString descriptiveNegativeName;
    // Key codes, 0 for none. The main and alternative button of a direction are equal; either one
    // drives the axis.
    int positiveButton;
    int negativeButton;
    int altPositiveButton;
    int altNegativeButton;
    // Row of the joystick table; 0 reads whichever joystick is pushed furthest.
    int joyNum;
    // An InputAxisType value; it decides which of the other fields Update uses.
    int type;
    // Kept between updates because a key axis steps on from it; already negated when invert is
    // set.
    float value;
    float rawValue;
    // Mouse axes take 0 as x, 1 as y and anything else as z; joystick axes use it as the column, 0
    // to 19, and read 0 outside that.
    int axis;
    // Units per second at which a released key axis returns to 0: at 3, going from 1 to 0 takes a
    // third of a second.
    float gravity;
    // Half-width of the zone around 0 that a joystick axis reports as 0; Update ignores it for the
    // other types.
    float dead;
    // Units per second for key axes, a plain multiplier for mouse and joystick axes.
    float sensitivity;
    bool snap;
    bool invert;
};

// Keys, virtual axes and buttons, joystick values and the mouse, fed by the shell every frame.
class InputManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager, 13, false)
public:
    typedef std::vector<InputAxis, stl_allocator<InputAxis> > Axes;
    // Rounds up: 601 / 32 gives 18 words, so the last codes, 544 to 569, have a word as well.
    enum { kKeyWords = (kKeyCodeCount + 31) / 32 };

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    void CheckConsistency() override { ResetInputAxes(); }
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    void MakeDefaultAxes();
    Axes& GetAxes() { return m_Axes; }
    const Axes& GetAxes() const { return m_Axes; }

    // Key queries; codes outside 1..569 answer false.
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    // Meant for buttons 0 to 6; 323 + 7 is already the first joystick button.
    bool GetMouseButton(int button) const { return GetKey(kMouseButton0 + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kMouseButton0 + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kMouseButton0 + button); }
    bool GetButton(const EngineString& name) const;
    bool GetButtonDown(const EngineString& name) const;
    bool GetButtonUp(const EngineString& name) const;
    float GetAxis(const EngineString& name) const;
    float GetAxisRaw(const EngineString& name) const;
    bool GetAnyKey() const;
    bool GetAnyKeyThisFrame() const;
    float GetJoystickPosition(int joystick, int axis) const;

    // Codes outside 1..569 are ignored.
    void SetKeyState(int code, bool down);
    void SetJoystickPosition(int joystick, int axis, float value);
    void ProcessInput();
    void InputEndFrame();
    void ResetInputAxes();

    Vector3f GetMousePosition() const { return Vector3f(m_MousePos.x, m_MousePos.y, 0.0f); }
    void SetMousePosition(const Vector2f& position) { m_MousePos = position; }
    const Vector3f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector3f& delta) { m_MouseDelta = delta; }
    const EngineString& GetInputString() const { return m_InputString; }
    // The characters typed this frame; cleared when the frame ends.
    void SetInputString(const EngineString& text) { m_InputString = text; }
    const EngineString& GetCompositionString() const { return m_CompositionString; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    bool GetEatKeyPressOnTextFieldFocus() const;
    void SetEatKeyPressOnTextFieldFocus(bool eat) { m_EatKeyPressOnTextFieldFocus = eat; }
    int GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    bool GetIMEIsSelected() const { return m_IMEIsSelected; }
    bool GetShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }

    // Held: the bit is set now or went down this frame.
    bool IsHeld(int code) const;

private:
    // Excludes 0, the code for no key, and guards the bit helpers below, which do no range check
    // of their own.
    static bool IsValidCode(int code) { return code > 0 && code < kKeyCodeCount; }
    // Code 323 is bit 3 of word 10.
    static bool TestBit(const uint32_t* bits, int code) { return (bits[code / 32] & (1u << (code % 32))) != 0; }
    static void SetBit(uint32_t* bits, int code, bool on)
    {
        if (on)
            bits[code / 32] |= 1u << (code % 32);
        else
            bits[code / 32] &= ~(1u << (code % 32));
    }
    template<class Predicate>
    bool AnyButtonOfAxis(const EngineString& name, bool keyAxesOnly, Predicate predicate) const;

    Axes m_Axes;
    uint32_t m_CurrentKeyState[kKeyWords];
    // Edges set by SetKeyState; they last until InputEndFrame or ResetInputAxes.
    uint32_t m_ThisFrameKeyDown[kKeyWords];
    uint32_t m_ThisFrameKeyUp[kKeyWords];
    Vector3f m_MouseDelta;
    Vector2f m_MousePos;
    float m_JoystickPos[kJoystickRowCount][kJoystickAxisCount];
    EngineString m_InputString;
    EngineString m_CompositionString;
    Vector2f m_CompositionCursorPos;
    bool m_TextFieldInput;
    bool m_EatKeyPressOnTextFieldFocus;
    int m_IMECompositionMode;
    bool m_IMEIsSelected;
    bool m_ShouldQuit;
    bool m_SimulateMouseWithTouches;
};

InputManager& GetInputManager();
InputManager* GetInputManagerPtr();

void RegisterClass_InputManager();

// Saves a key by name, so stored data does not depend on the numbering. The name is looked up
// before the transfer when writing and the code after it when reading. A code without a name is
// written as an empty string and reads back as 0, as does an unknown name.
template<class TransferFunction>
void TransferKeyCodeAsName(int& code, const char* name, int metaFlags, TransferFunction& transfer)
{
    EngineString keyName;
    if (!transfer.IsReading())
        keyName = KeyCodeToName(code);
    transfer.Transfer(keyName, name, metaFlags);
    if (transfer.IsReading())
        code = KeyNameToKeyCode(keyName);
}

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    // The value and raw value are left out, being results that Update computes.
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKeyCodeAsName(negativeButton, "negativeButton", 0x800, transfer);
    TransferKeyCodeAsName(positiveButton, "positiveButton", 0x800, transfer);
    TransferKeyCodeAsName(altNegativeButton, "altNegativeButton", 0, transfer);
    TransferKeyCodeAsName(altPositiveButton, "altPositiveButton", 0, transfer);
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 0x800);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    // The two bools above take less than a full word, so the stream is aligned before the integers
    // that follow.
    transfer.Align();
    transfer.Transfer(type, "type", 0x800);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Axes hold only names, numbers and flags, so a pass that remaps object references has nothing
    // to visit in them.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Axes, "m_Axes", 0x800);
        if (transfer.IsReading())
            m_Axes.shrink_to_fit();
    }
}
