#pragma once

// Everything the immediate-mode GUI's code reads and writes during a pass: the colours and
// flags of the GUI, the hot and keyboard controls, control IDs, named controls, tooltips, the
// current event, the clip stack and the window set. One state for the process, reached through
// GetGUIState.
#include <map>
#include "Runtime/Input/IMGUI/GUIClip.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ObjectGUIState;
class GUIWindowSet;

// The event types the native GUI code tests.
enum GUIEventType
{
    kGUIEventMouseDown = 0,
    kGUIEventMouseUp = 1,
    kGUIEventMouseMove = 2,
    kGUIEventMouseDrag = 3,
    kGUIEventKeyDown = 4,
    kGUIEventKeyUp = 5,
    kGUIEventScrollWheel = 6,
    kGUIEventRepaint = 7,
    kGUIEventLayout = 8,
    kGUIEventDragUpdated = 9,
    kGUIEventDragPerform = 10,
    kGUIEventIgnore = 11,
    kGUIEventUsed = 12,
    kGUIEventDragExited = 15,
};

// Whether a control takes keyboard focus: only kFocusKeyboard does.
enum GUIFocusType
{
    kFocusNative = 0,
    kFocusKeyboard = 1,
    kFocusPassive = 2,
};

// Shared by the whole GUI, created on first use and kept for the process: control IDs never
// repeat in a run.
struct GUIControlState
{
    int nextPermanentControlID = 1;
    int hotControl = 0;
    // False while a window under the mouse hides the hover of controls behind it.
    bool mouseHoverAllowed = true;
};
GUIControlState& GetGUIControlState();

struct NamedControl
{
    int controlID = 0;
    int windowID = -1;
};
typedef std::map<EngineString, NamedControl> NamedControls;

class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Around each OnGUI: the behaviour's own state in, colours white, enabled, unchanged,
    // depth 1; out again with the per-call values (next control name, tooltips) cleared.
    void BeginOnGUI(ObjectGUIState* objectState);
    void EndOnGUI();

    // The next control ID for a hint; outside OnGUI a fresh permanent ID, -1 while the event
    // is used. The rectangle form stores the control's rectangle for focusable controls.
    int GetControlID(int hint, int focusType);
    int GetControlID(int hint, int focusType, const Rectf& rect);
    int GetPermanentControlID();

    // Named controls (the window is the one whose callback is running, else -1).
    void SetNextControlName(const EngineString& name);
    void RegisterControlName(const EngineString& name, int controlID, int windowID);
    EngineString GetNameOfFocusedControl() const;
    // The named control gets keyboard focus and its window the window focus; an unknown name
    // removes both.
    void FocusKeyboardControl(const EngineString& name);

    // The first focusable control after (or before) the focused one over the candidates, in
    // their order and wrapping; 0 when none is focusable.
    static int CycleKeyboardFocus(const dynamic_array<ObjectGUIState*>& candidates, bool forward);

    // The type the running GUI code may see of an event of the given raw type.
    int GetEventTypeForGUI(int rawType) const;
    // The same, as it applies to one control while another may be hot.
    int GetTypeForControl(int rawType, int controlID) const;

    // Tooltips of the running OnGUI: the mouse one, else the keyboard one, else null.
    const UTF16String* GetTooltip() const;
    const UTF16String* GetMouseTooltip() const { return m_HasMouseTooltip ? &m_MouseTooltip : nullptr; }
    const UTF16String* GetKeyboardTooltip() const { return m_HasKeyboardTooltip ? &m_KeyboardTooltip : nullptr; }
    void SetTooltip(const UTF16String& text);
    void SetMouseTooltip(const UTF16String& text);
    void SetKeyboardTooltip(const UTF16String& text);

    // The event record the GUI works on: the one made current, else the state's own.
    void SetEvent(InputEvent* event) { m_CurrentEvent = event; }
    InputEvent* GetCurrentEvent() const { return m_CurrentEvent; }
    InputEvent& GetEvent() { return m_CurrentEvent != nullptr ? *m_CurrentEvent : m_OwnedEvent; }
    const InputEvent& GetEvent() const { return m_CurrentEvent != nullptr ? *m_CurrentEvent : m_OwnedEvent; }

    int GetHotControl() const { return m_ControlState->hotControl; }
    void SetHotControl(int id) { m_ControlState->hotControl = id; }
    GUIControlState& GetControlState() { return *m_ControlState; }
    bool HasModalWindow() const;
    // The window whose callback is running, -1 outside windows.
    int GetCurrentWindowID() const;

    int m_KeyboardControl = 0;
    // Owned; absent until the first name is registered.
    NamedControls* m_NamedControls = nullptr;
    // Owned; absent until the first window.
    GUIWindowSet* m_Windows = nullptr;
    ColorRGBA m_Color;
    ColorRGBA m_BackgroundColor;
    ColorRGBA m_ContentColor;
    bool m_Enabled = true;
    bool m_Changed = false;
    int m_Depth = 0;
    // True outside windows; inside a window's callback only for the focused window.
    bool m_KeyboardFocusShown = true;
    ObjectGUIState* m_ObjectGUIState = nullptr;
    GUIClipState m_ClipState;
    bool m_MouseUsed = false;
    // Number of OnGUI calls in progress.
    int m_OnGUIDepth = 0;

private:
    int NextControlID(int hint, int focusType, const Rectf* rect);

    bool m_HasNextControlName = false;
    EngineString m_NextControlName;
    bool m_HasMouseTooltip = false;
    bool m_HasKeyboardTooltip = false;
    UTF16String m_MouseTooltip;
    UTF16String m_KeyboardTooltip;
    GUIControlState* m_ControlState;
    InputEvent* m_CurrentEvent;
    InputEvent m_OwnedEvent;
};

// Made on first use (or by InitGUIState) and destroyed by CleanupGUIState.
GUIState& GetGUIState();
GUIState* GetGUIStatePtr();
void InitGUIState();
void CleanupGUIState();
