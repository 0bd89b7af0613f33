#pragma once

#include <cstdint>

// Optional services reached through process-wide slots: the service fills its slot when it is
// made and clears it when it goes; users test the slot and skip their work when it is empty.
class INavMeshManager
{
public:
    virtual ~INavMeshManager() {}
    virtual void Update() = 0;
};

class ITerrainManager
{
public:
    virtual ~ITerrainManager() {}
    // Interpolated terrain height at a world position.
    virtual float GetInterpolatedHeight(const float* worldPosition) const = 0;
};

INavMeshManager* GetNavMeshManager();
void SetNavMeshManager(INavMeshManager* manager);
ITerrainManager* GetTerrainManager();
void SetTerrainManager(ITerrainManager* manager);

enum
{
    kColorSpaceUninitialized = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// -1 until the graphics device or the player settings determine it.
int32_t GetActiveColorSpace();
void SetActiveColorSpace(int32_t colorSpace);
