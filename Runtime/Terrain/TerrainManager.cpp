/*
 * Answers a height query by turning the world position into fractions of the terrain's extent, and
 * fills or empties the terrain-manager slot.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/MemoryManager.h"

bool TerrainManager::GetInterpolatedHeight(const Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
    float& height) const
{
    // The class test must precede the static_cast, which checks nothing itself.
    if (object == nullptr || !object->IsDerivedFrom(TerrainData::GetClassIDStatic()))
        return false;
    const Heightmap& heightmap = static_cast<const TerrainData*>(object)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (worldPosition.x - terrainPosition.x) / size.x;
    const float v = (worldPosition.z - terrainPosition.z) / size.z;
    // Also refuses NaN (a terrain of zero size).
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    // Written only on success, so a refusal leaves the caller's value alone.
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

void CreateTerrainManager()
{
    if (GetTerrainManager() == nullptr)
        SetTerrainManager(KESTO_NEW(TerrainManager, kMemTerrain)());
}

void DestroyTerrainManager()
{
    ITerrainManager* manager = GetTerrainManager();
    // Emptied before the delete, so the slot never holds a freed manager.
    SetTerrainManager(nullptr);
    KESTO_DELETE(manager, kMemTerrain);
}
