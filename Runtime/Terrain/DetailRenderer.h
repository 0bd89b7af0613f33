#pragma once

#include <map>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Utilities/MemoryPool.h"

class Camera;
class Mesh;
class TerrainData;
namespace Kesto { class Material; }

// The nodes of the detail caches, from one pool of blocks of the node's size made on first use.
template<class T>
class DetailCacheAllocator
{
public:
    typedef T value_type;

    DetailCacheAllocator() {}
    template<class U>
    DetailCacheAllocator(const DetailCacheAllocator<U>&) {}

    T* allocate(size_t count)
    {
        MemoryPool& pool = Pool();
        if (count == 1 && pool.GetBlockSize() >= int(sizeof(T)))
            if (void* block = pool.Allocate(sizeof(T)))
                return static_cast<T*>(block);
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* pointer, size_t count)
    {
        if (count == 1 && Pool().GetBlockSize() >= int(sizeof(T)))
            Pool().Deallocate(pointer);
        else
            ::operator delete(pointer);
    }
    template<class U>
    bool operator==(const DetailCacheAllocator<U>&) const { return true; }
    template<class U>
    bool operator!=(const DetailCacheAllocator<U>&) const { return false; }

private:
    // Kept to the end of the process: caches of renderers destroyed at exit still return blocks.
    static MemoryPool& Pool()
    {
        static MemoryPool* s_Pool = KESTO_NEW(MemoryPool, kMemPoolAlloc)(true, "detail cache", int(sizeof(T)), 32 * 1024);
        return *s_Pool;
    }
};

// Draws the detail objects of one terrain per camera: builds the meshes of the patches within
// the view distance on first use, keeps them while they stay in range, and queues one one-frame
// draw per visible patch mesh with the waving-grass values as draw properties.
class DetailRenderer
{
public:
    struct CacheEntry
    {
        OwnedObject<Mesh> mesh;
        bool visible = false;
        bool empty = false;
        bool initialized = false;
        int lastUsed = 0;
        int x = 0, z = 0;
    };
    typedef std::map<int, CacheEntry, std::less<int>, DetailCacheAllocator<std::pair<const int, CacheEntry> > > Cache;

    DetailRenderer(PPtr<TerrainData> terrain, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Render(Camera& camera, float viewDistance, int layer, float density);
    void ReloadAllDetails();
    // Drops the meshes of dirty patches, and any entry that no longer names a patch of the grid.
    void ReloadDirtyDetails();
    void Dispose();

    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    float GetWaveTime() const { return m_WaveTime; }
    int GetRenderCount() const { return m_RenderCount; }
    const Cache& GetCache(int mode) const { return m_Caches[mode]; }
    Kesto::Material* GetMaterial(int mode) const;

private:
    static void DropEntry(Cache& cache, Cache::iterator it);

    OwnedObject<Kesto::Material> m_Materials[kDetailRenderModeCount];
    PPtr<TerrainData> m_Terrain;
    Vector3f m_Size;
    int m_LightmapIndex;
    Cache m_Caches[kDetailRenderModeCount];
    Vector3f m_Position;
    int m_RenderCount;
    float m_WaveTime;
    MaterialPropertyBlock m_Properties;
};
