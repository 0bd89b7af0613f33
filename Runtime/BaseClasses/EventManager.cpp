#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    EventManager* s_EventManager = nullptr;
}

EventManager::EventManager() : m_Bubbles(nullptr), m_FreeList(nullptr), m_LiveEntries(0) {}

EventManager::~EventManager()
{
    while (m_Bubbles)
    {
        Bubble* next = m_Bubbles->next;
        KESTO_FREE(kMemPoolAlloc, m_Bubbles);
        m_Bubbles = next;
    }
}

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
    if (s_EventManager == nullptr)
        EventManager::StaticInitialize();
    return *s_EventManager;
}

EventEntry* EventManager::AllocateEntry()
{
    if (m_FreeList == nullptr)
    {
        uint8_t* memory = static_cast<uint8_t*>(KESTO_MALLOC(kMemPoolAlloc, kBubbleSize));
        if (memory == nullptr)
            return nullptr;
        Bubble* bubble = reinterpret_cast<Bubble*>(memory);
        bubble->next = m_Bubbles;
        m_Bubbles = bubble;
        size_t first = (sizeof(Bubble) + alignof(EventEntry) - 1) / alignof(EventEntry) * alignof(EventEntry);
        for (size_t at = first; at + sizeof(EventEntry) <= kBubbleSize; at += sizeof(EventEntry))
        {
            EventEntry* entry = reinterpret_cast<EventEntry*>(memory + at);
            entry->next = m_FreeList;
            m_FreeList = entry;
        }
    }
    EventEntry* entry = m_FreeList;
    m_FreeList = entry->next;
    m_LiveEntries++;
    return entry;
}

void EventManager::FreeEntry(EventEntry* entry)
{
    entry->userData = nullptr;
    entry->callback = nullptr;
    entry->next = m_FreeList;
    m_FreeList = entry;
    m_LiveEntries--;
}

EventEntry* EventManager::AddEvent(ObjectEventCallback* callback, void* userData, EventEntry* head)
{
    EventEntry* entry = AllocateEntry();
    if (entry == nullptr)
        return head;
    entry->userData = userData;
    entry->next = head;
    entry->callback = callback;
    return entry;
}

EventEntry* EventManager::RemoveEvent(EventEntry* head, ObjectEventCallback* callback, void* userData)
{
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
        EventEntry* next = entry->next;
        if (entry->callback)
            entry->callback(entry->userData, sender, eventType);
        entry = next;
    }
}
