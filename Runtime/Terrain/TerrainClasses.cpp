/*
 * Connects four terrain classes to the engine's class registration by handing over, for each, its
 * class ID, its stub and its static register function.
 */
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
    // All stubs share one type, so the compiler accepts a stub that belongs to another class than
    // T.
    template<class T>
    void InstallClass(void (*stub)())
    {
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }
}

void InstallTerrainClassImplementations()
{
    InstallClass<TerrainData>(&RegisterClass_TerrainData);
    InstallClass<TerrainCollider>(&RegisterClass_TerrainCollider);
    InstallClass<WindZone>(&RegisterClass_WindZone);
    InstallClass<Tree>(&RegisterClass_Tree);
}
