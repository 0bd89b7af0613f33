/*
 * Gives each navigation class its registration stub and its static register function, filed under
 * its class ID. One template does the work, so adding a navigation class takes one more line in
 * the list.
 */
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"

namespace
{
    template<class T>
    void InstallClass(void (*stub)())
    {
        // T supplies both the ID and the register function, so the stub is the one argument that
        // has to be matched to T by hand.
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }
}

void InstallNavMeshClassImplementations()
{
    InstallClass<NavMeshLayers>(&RegisterClass_NavMeshLayers);
    InstallClass<NavMesh>(&RegisterClass_NavMesh);
    InstallClass<NavMeshAgent>(&RegisterClass_NavMeshAgent);
    InstallClass<NavMeshSettings>(&RegisterClass_NavMeshSettings);
    InstallClass<OffMeshLink>(&RegisterClass_OffMeshLink);
    InstallClass<NavMeshObstacle>(&RegisterClass_NavMeshObstacle);
}
