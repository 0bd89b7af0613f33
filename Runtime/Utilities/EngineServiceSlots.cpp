/*
 * Keeps process-wide service pointers and the colour space in file-local globals behind plain
 * getters and setters. A setter overwrites its slot without deleting what was there, so ownership
 * stays with the caller, and no lock orders access between threads.
 */
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
INavMeshManager* s_NavMeshManager = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
IGUIManager* s_GUIManager = nullptr;
int32_t s_ActiveColorSpace = kColorSpaceUninitialized;
} // namespace

INavMeshManager* GetNavMeshManager()
{
    return s_NavMeshManager;
}

void SetNavMeshManager(INavMeshManager* manager)
{
    s_NavMeshManager = manager;
}

IGUIManager* GetGUIManagerPtr()
{
    return s_GUIManager;
}

void SetGUIManagerPtr(IGUIManager* manager)
{
    s_GUIManager = manager;
}

ITerrainManager* GetTerrainManager()
{
    return s_TerrainManager;
}

void SetTerrainManager(ITerrainManager* manager)
{
    s_TerrainManager = manager;
}

int32_t GetActiveColorSpace()
{
    return s_ActiveColorSpace;
}

void SetActiveColorSpace(int32_t colorSpace)
{
    s_ActiveColorSpace = colorSpace;
}
