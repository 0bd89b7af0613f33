/*
 * Keeps a list of sized buffer records and hands them out by id, reusing a free one only when
 * width and height both match. Acquiring and releasing stamp the current frame, and the collection
 * pass advances that frame and drops free records that have aged out. The free functions work on
 * one shared manager and, apart from creation, tolerate its absence.
 */
#include "Runtime/GfxDevice/RenderBufferManager.h"

#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    RenderBufferManager* s_Manager = nullptr;
}

int RenderBufferManager::GetTempBuffer(int width, int height)
{
    for (Entry& entry : m_Entries)
        if (!entry.inUse && entry.width == width && entry.height == height)
        {
            entry.inUse = true;
            entry.lastUsedFrame = m_Frame;
            return entry.id;
        }
    Entry entry = { m_NextID++, width, height, m_Frame, true };
    m_Entries.push_back(entry);
    return entry.id;
}

void RenderBufferManager::ReleaseTempBuffer(int id)
{
    for (Entry& entry : m_Entries)
        if (entry.id == id)
        {
            entry.inUse = false;
            entry.lastUsedFrame = m_Frame;
        }
}

void RenderBufferManager::GarbageCollect()
{
    // The frame advances before ages are tested: a buffer released in frame 10 survives frame 25
    // (10 + 15 is not below 25) and goes in frame 26.
    ++m_Frame;
    for (size_t i = 0; i < m_Entries.size();)
    {
        const Entry& entry = m_Entries[i];
        bool stale = entry.lastUsedFrame + kUnusedFramesBeforeRelease < m_Frame || entry.lastUsedFrame > m_Frame;
        if (!entry.inUse && stale)
        {
            // The last entry fills the gap, so i stays put to test it next; list order is not
            // kept.
            m_Entries[i] = m_Entries.back();
            m_Entries.pop_back();
        }
        else
            ++i;
    }
}

void RenderBufferManager::ReleaseAll()
{
    // Drops entries still in use too; m_NextID is not reset, so old ids never match later buffers.
    m_Entries.clear();
}

void CreateRenderBufferManager()
{
    if (s_Manager == nullptr)
        s_Manager = KESTO_NEW(RenderBufferManager, kMemGfxDevice)();
}

void DeleteRenderBufferManager()
{
    if (s_Manager == nullptr)
        return;
    s_Manager->ReleaseAll();
    KESTO_DELETE(s_Manager, kMemGfxDevice);
}

RenderBufferManager* GetRenderBufferManagerPtr()
{
    return s_Manager;
}

void ReleaseUnusedRenderBuffers()
{
    if (s_Manager != nullptr)
        s_Manager->GarbageCollect();
}

void ReleaseAllRenderBuffers()
{
    if (s_Manager != nullptr)
        s_Manager->ReleaseAll();
}
