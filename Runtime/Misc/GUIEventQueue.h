#pragma once

#include <deque>
#include "Runtime/Input/InputEvent.h"

// The immediate-mode GUI's side of the frame until the GUI exists: the queue of input events
// the shell posts, handed out once per frame, and the flag telling whether the GUI used the
// mouse this frame.
class GUIEventQueue
{
public:
    typedef void EventHandler(const InputEvent& event, void* userData);

    void QueueEvent(const InputEvent& event);
    size_t GetQueuedEventCount() const { return m_Events.size(); }
    // Gives every queued event, in order, to the handler (dropped without one) and empties the
    // queue; events queued meanwhile wait for the next frame.
    void DispatchQueuedEvents();
    void SetEventHandler(EventHandler* handler, void* userData);

    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetMouseUsed(bool used) { m_MouseUsed = used; }

private:
    std::deque<InputEvent> m_Events;
    EventHandler* m_Handler = nullptr;
    void* m_HandlerUserData = nullptr;
    bool m_MouseUsed = false;
};

void CreateGUIManager();
void DeleteGUIManager();
// Null outside the engine's lifetime.
GUIEventQueue* GetGUIManagerPtr();
