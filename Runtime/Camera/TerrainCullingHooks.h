#pragma once

#include <cstdint>

class Camera;

// What a camera's culling does for the terrains when the managed terrain component, which
// normally draws them, is not there: filled by the terrain library.
struct TerrainCullingHooks
{
    void (*cullAllTerrains)(Camera& camera, uint32_t cullingMask);
};

void SetTerrainCullingHooks(const TerrainCullingHooks& hooks);
const TerrainCullingHooks& GetTerrainCullingHooks();
