#pragma once

#include "Runtime/Utilities/EngineServiceSlots.h"

// Terrain heights for code outside the terrain (the navigation height queries), through the
// terrain-manager slot.
class TerrainManager : public ITerrainManager
{
public:
    bool GetInterpolatedHeight(const Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
        float& height) const override;
};

// Fill and clear the slot: the terrain data class's initialisation and clean-up.
void CreateTerrainManager();
void DestroyTerrainManager();
