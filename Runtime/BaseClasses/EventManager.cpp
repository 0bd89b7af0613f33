/*
 * Manages singly linked lists of event callbacks whose entries come from one shared pool. Callers
 * own the list heads: AddEvent and RemoveEvent return the head to store, and InvokeEvents walks a
 * list from it.
 */
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"

namespace
{
    EventManager* s_EventManager = nullptr;
    RegisterRuntimeInitializeAndCleanup s_EventManagerInitializer(&EventManager::StaticInitialize, &EventManager::StaticDestroy);
}

EventManager::EventManager() : m_Pool(false, "EventManager", int(sizeof(EventEntry)), kBubbleSize, kMemPoolAlloc) {}

EventManager::~EventManager() {}

void EventManager::StaticInitialize()
{
    if (s_EventManager == nullptr)
        s_EventManager = KESTO_NEW(EventManager, kMemManager)();
}

void EventManager::StaticDestroy()
{
    KESTO_DELETE(s_EventManager, kMemManager);
}

EventManager& GetEventManager()
{
    // Creates the manager on first use, for callers that run before the registered initialiser.
    if (s_EventManager == nullptr)
        EventManager::StaticInitialize();
    return *s_EventManager;
}

void EventManager::FreeEntry(EventEntry* entry)
{
    m_Pool.Deallocate(entry);
}

// Puts the entry at the front, so the newest callback runs first. If the pool gives no block, the
// old head comes back and nothing is registered.
EventEntry* EventManager::AddEvent(ObjectEventCallback* callback, void* userData, EventEntry* head)
{
    EventEntry* entry = static_cast<EventEntry*>(m_Pool.AllocateBlock());
    if (entry == nullptr)
        return head;
    entry->userData = userData;
    entry->next = head;
    entry->callback = callback;
    return entry;
}

EventEntry* EventManager::RemoveEvent(EventEntry* head, ObjectEventCallback* callback, void* userData)
{
    // Points at whichever pointer leads to the entry, so removing the head needs no special case.
    // Only the first match goes.
    EventEntry** link = &head;
    for (EventEntry* entry = head; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            FreeEntry(entry);
            break;
        }
        link = &entry->next;
    }
    return head;
}

void EventManager::FreeEvents(EventEntry* head)
{
    while (head)
    {
        // Read before the entry returns to the pool.
        EventEntry* next = head->next;
        FreeEntry(head);
        head = next;
    }
}

void EventManager::InvokeEvents(EventEntry* head, void* sender, int eventType)
{
    EventEntry* entry = head;
    while (entry)
    {
        // Saved before the call, so a callback may remove its own entry.
        EventEntry* next = entry->next;
        if (entry->callback)
            entry->callback(entry->userData, sender, eventType);
        entry = next;
    }
}
