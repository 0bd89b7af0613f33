#pragma once

#include <cstddef>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/MemoryPool.h"

// One entry of an object's event list (24 bytes on 64-bit).
struct EventEntry
{
    void* userData;
    EventEntry* next;
    ObjectEventCallback* callback;
};

// Owns the storage of every object's event-list entries: a pool of entry-sized blocks in
// 4096-byte bubbles. Main thread only.
class EventManager
{
public:
    EventManager();
    ~EventManager();

    // Prepends a new entry to the list whose head is given; returns the new head.
    EventEntry* AddEvent(ObjectEventCallback* callback, void* userData, EventEntry* head);
    // Removes the first (newest) entry matching both callback and user data; returns the new head.
    EventEntry* RemoveEvent(EventEntry* head, ObjectEventCallback* callback, void* userData);
    void FreeEvents(EventEntry* head);
    // Calls every entry's callback, newest first. Each entry's successor is read before its
    // callback runs, so a callback may remove its own entry.
    void InvokeEvents(EventEntry* head, void* sender, int eventType);

    size_t GetLiveEntryCount() const { return size_t(m_Pool.GetAllocatedCount()); }

    static void StaticInitialize();
    static void StaticDestroy();

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

private:
    enum { kBubbleSize = 4096 };
    void FreeEntry(EventEntry* entry);

    MemoryPool m_Pool;
};

EventManager& GetEventManager();
