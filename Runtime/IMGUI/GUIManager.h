#pragma once

// The immediate-mode GUI's frame: the events the shell queues, each run as a layout step and
// then as itself through the behaviours with OnGUI in depth order with the windows in between,
// and the repaint after the cameras.
#include <deque>
#include <list>
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Mono/MonoBehaviourCallbackList.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Utilities/MemoryPool.h"

class GUIWindowSet;

// What survives from one pass to the next: keyboard control, whether keyboard focus is shown,
// the window set and the named controls (the last two owned while they are here).
class GUISavedState
{
public:
    GUISavedState();
    ~GUISavedState();
    GUISavedState(const GUISavedState&) = delete;
    GUISavedState& operator=(const GUISavedState&) = delete;

    void LoadIntoGUIState(GUIState& state);
    void SaveFromGUIState(GUIState& state);

    int m_KeyboardControl = 0;
    bool m_KeyboardFocusShown = true;
    GUIWindowSet* m_Windows = nullptr;
    NamedControls* m_NamedControls = nullptr;
};

class GUIManager : public IGUIManager
{
public:
    GUIManager();
    ~GUIManager() override;

    // Appends a behaviour's node to the scripts with OnGUI; unlinking the node removes it. The
    // manager unlinks every node when it goes.
    void AddGUIScript(BehaviourListNode& node) { m_GUIScripts.Add(node); }
    MonoBehaviourCallbackList& GetGUIScripts() { return m_GUIScripts; }

    // Mouse moves are only remembered; Ignore is dropped; presses, releases and key presses
    // record the input time.
    void QueueEvent(const InputEvent& event) override;
    // Runs the front event while the queue is not empty (events queued meanwhile run too).
    void DispatchQueuedEvents() override;
    bool GetMouseUsed() const override { return m_MouseUsed; }
    // The last event as a repaint; the text-field-input flag is cleared first.
    void Repaint() override;
    // One pass of the event through every behaviour with OnGUI and the windows.
    void DoGUIEvent(const InputEvent& event, bool eventPass);

    float GetLastInputEventTime() const { return m_LastInputEventTime; }
    void SetDidGUIWindowsEatLastEvent(bool eaten) { m_WindowsAteLastEvent = eaten; }
    size_t GetQueuedEventCount() const { return m_Events.size(); }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    GUISavedState& GetSavedState() { return m_SavedState; }

private:
    struct LayoutEntry
    {
        int depth;
        int instanceID;
    };
    typedef std::list<LayoutEntry, StaticPoolAllocator<LayoutEntry> > LayoutList;

    void RunWindowsAroundEventPass(GUIState& state, bool hasModal, bool& used);
    void RunRepaintPass(GUIState& state, bool hasModal);

    MonoBehaviourCallbackList m_GUIScripts;
    std::deque<InputEvent> m_Events;
    bool m_MouseUsed = false;
    LayoutList m_LayoutList;
    float m_LastInputEventTime = 0.0f;
    InputEvent m_LastEvent;
    GUISavedState m_SavedState;
    bool m_WindowsAteLastEvent = false;
};

// Made by the engine's core start-up, with the GUI state and the default font.
void InitGUIManager();
// The GUI state, the saved state and the queued events go; the materials are forgotten.
void CleanupGUIManager();
GUIManager& GetGUIManager();
GUIManager* GetGUIManagerIfExists();
