#pragma once

class InputEvent;

// The part of the immediate-mode GUI state that the input manager and the event bindings use:
// the modal-window record, the enabled and clip-enabled flags, the hot and keyboard controls
// and the current event. The GUI subsystem owns the real state; until it exists no modal window
// is ever shown and nothing else sets these members.
struct GUIModalWindow
{
    int windowID = 0;
    bool hasWindow = false;
};

struct GUIState
{
    GUIModalWindow* m_ModalWindow = nullptr;
    bool m_Enabled = true;
    bool m_ClipEnabled = true;
    int m_HotControl = 0;
    int m_KeyboardControl = 0;
    // Not owned: the record of the managed event made current, or the GUI pass's own.
    InputEvent* m_CurrentEvent = nullptr;

    // The record exists and has a window set.
    bool HasModalWindow() const { return m_ModalWindow != nullptr && m_ModalWindow->hasWindow; }

    void SetEvent(InputEvent* event) { m_CurrentEvent = event; }
    InputEvent* GetCurrentEvent() const { return m_CurrentEvent; }

    // The type the running GUI code may see of an event of the given raw type.
    int GetEventType(int rawType) const;
    // The same, as it applies to one control while another may be hot.
    int GetEventTypeForControl(int rawType, int controlID) const;
};

GUIState& GetGUIState();
