#pragma once

// The part of the immediate-mode GUI state the input manager reads: the modal-window record.
// The GUI subsystem owns the real state; until it exists no modal window is ever shown.
struct GUIModalWindow
{
    int windowID = 0;
    bool hasWindow = false;
};

struct GUIState
{
    GUIModalWindow* m_ModalWindow = nullptr;

    // The record exists and has a window set.
    bool HasModalWindow() const { return m_ModalWindow != nullptr && m_ModalWindow->hasWindow; }
};

GUIState& GetGUIState();
