/*
 * Keeps the single global GUIEventQueue, which exists from CreateGUIManager to DeleteGUIManager,
 * and implements its queueing and dispatch.
 */
#include "Runtime/Misc/GUIEventQueue.h"

#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    GUIEventQueue* s_Manager = nullptr;
}

void GUIEventQueue::QueueEvent(const InputEvent& event)
{
    m_Events.push_back(event);
}

void GUIEventQueue::DispatchQueuedEvents()
{
    std::deque<InputEvent> events;
    // Emptying m_Events before the first handler runs lets a handler queue more events without
    // invalidating the loop's iterators.
    events.swap(m_Events);
    for (const InputEvent& event : events)
        if (m_Handler != nullptr)
            m_Handler(event, m_HandlerUserData);
}

void GUIEventQueue::SetEventHandler(EventHandler* handler, void* userData)
{
    m_Handler = handler;
    m_HandlerUserData = userData;
}

void CreateGUIManager()
{
    if (s_Manager == nullptr)
        s_Manager = KESTO_NEW(GUIEventQueue, kMemManager)();
}

void DeleteGUIManager()
{
    if (s_Manager != nullptr)
        KESTO_DELETE(s_Manager, kMemManager);
}

GUIEventQueue* GetGUIManagerPtr()
{
    return s_Manager;
}
