#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/MemoryPool.h"

class RenderTexture;

// Hands the nodes of one container out of a memory pool of the node's size, made on first use.
template<class T>
class RenderBufferPoolAllocator
{
public:
    typedef T value_type;

    explicit RenderBufferPoolAllocator(MemoryPool** pool) : m_Pool(pool) {}
    template<class U>
    RenderBufferPoolAllocator(const RenderBufferPoolAllocator<U>& other) : m_Pool(other.m_Pool) {}

    T* allocate(size_t count)
    {
        if (count == 1)
        {
            if (*m_Pool == nullptr)
                *m_Pool = KESTO_NEW(MemoryPool, kMemPoolAlloc)(true, "mempoolalloc", int(sizeof(T)), 32 * 1024);
            if ((*m_Pool)->GetBlockSize() >= int(sizeof(T)))
                if (void* block = (*m_Pool)->Allocate(sizeof(T)))
                    return static_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* pointer, size_t count)
    {
        if (count == 1 && *m_Pool != nullptr && (*m_Pool)->GetBlockSize() >= int(sizeof(T)))
            (*m_Pool)->Deallocate(pointer);
        else
            ::operator delete(pointer);
    }
    template<class U>
    bool operator==(const RenderBufferPoolAllocator<U>& other) const { return m_Pool == other.m_Pool; }
    template<class U>
    bool operator!=(const RenderBufferPoolAllocator<U>& other) const { return m_Pool != other.m_Pool; }

    MemoryPool** m_Pool;
};

// The process-wide pool of temporary render textures. A released buffer waits in the free list
// for the next request with the same description and is destroyed when nobody asked for it for
// more than 15 frames.
class RenderBufferManager
{
public:
    enum { kUnusedFramesBeforeRelease = 15 };
    // Request flags.
    enum { kRBCubemap = 1, kRBCreatedFromScript = 2, kRBSampleOnlyDepth = 4 };

    RenderBufferManager();
    ~RenderBufferManager();

    // A width or height of -1 takes the current camera's pixel size. Null for an impossible
    // request (bad anti-aliasing, a cube that is not a square power of two, no size and no camera).
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite,
        int antiAliasing);
    void ReleaseTempBuffer(RenderTexture* texture);
    // Once per frame.
    void GarbageCollectTempBuffers();
    // Destroys every buffer, taken or free.
    void Cleanup();

    int GetFrameCount() const { return m_CurrentFrame; }
    int GetCreatedCount() const { return m_TempBuffers; }
    size_t GetFreeCount() const { return m_FreeTextures.size(); }
    size_t GetTakenCount() const { return m_TakenTextures.size(); }
    bool IsTaken(const RenderTexture* texture) const;

    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

private:
    struct FreeEntry
    {
        int32_t frame;
        PPtr<RenderTexture> texture;
    };
    typedef std::list<FreeEntry, RenderBufferPoolAllocator<FreeEntry> > FreeList;
    typedef std::set<int32_t, std::less<int32_t>, RenderBufferPoolAllocator<int32_t> > TakenSet;

    MemoryPool* m_FreePool;
    MemoryPool* m_TakenPool;
    FreeList m_FreeTextures;
    TakenSet m_TakenTextures;
    int32_t m_TempBuffers;
    int32_t m_CurrentFrame;
};

RenderBufferManager& GetRenderBufferManager();
// Null before CreateRenderBufferManager and after DeleteRenderBufferManager.
RenderBufferManager* GetRenderBufferManagerPtr();
void CreateRenderBufferManager();
// Destroys every buffer and the manager.
void DeleteRenderBufferManager();
// The player loop's per-frame step.
void ReleaseUnusedRenderBuffers();
void ReleaseAllRenderBuffers();
// Called when the pool is about to destroy every buffer (the grab passes forget theirs).
void SetRenderBufferPoolClearedHook(void (*hook)());
