/*
 * Connects the scene's mesh asset to the navigation manager. The class callbacks create and
 * destroy that manager, and a scene load hands it the asset's run-time mesh together with its
 * heightmaps. The off-mesh link setters look the run-time mesh up anew on each call, so they
 * follow a changed asset and do nothing while there is no mesh.
 */
#include "Runtime/NavMesh/NavMeshSettings.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"

NavMeshSettings::NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

NavMeshSettings::~NavMeshSettings()
{
}

void NavMeshSettings::InitializeClass()
{
    NavMeshManager::Create();
}

void NavMeshSettings::CleanupClass()
{
    NavMeshManager::Destroy();
}

void NavMeshSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Mode 0 stops here, so such an awake leaves the manager's current mesh in place.
    if (mode == 0)
        return;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr)
        return;
    // Without an asset the manager still gets a call, with nulls, so the mesh of an earlier scene
    // does not stay loaded.
    if (NavMesh* mesh = m_NavMesh)
    {
        // Must come before GetMesh, which would otherwise hand over a mesh not yet built from the
        // data just read.
        mesh->CreateIfNotBuiltSinceRead();
        manager->LoadData(mesh->GetMesh(), &mesh->GetHeightmaps());
    }
    else
        manager->LoadData(nullptr, nullptr);
}

dtTiledMesh* NavMeshSettings::GetRuntimeMesh() const
{
    NavMesh* mesh = m_NavMesh;
    return mesh != nullptr ? mesh->GetMesh() : nullptr;
}

void NavMeshSettings::SetOffMeshLinkActivated(dtPolyHandle link, bool on)
{
    if (dtTiledMesh* mesh = GetRuntimeMesh())
        mesh->SetOffMeshActivated(link, on);
}

void NavMeshSettings::SetOffMeshLinkOwner(dtPolyHandle link, int instanceID)
{
    // The cast keeps the bits of a negative id: -2 is stored as 4294967294.
    if (dtTiledMesh* mesh = GetRuntimeMesh())
        mesh->SetOffMeshOwnerId(link, uint32_t(instanceID));
}

void NavMeshSettings::SetOffMeshLinkCostOverride(dtPolyHandle link, float cost)
{
    if (dtTiledMesh* mesh = GetRuntimeMesh())
        mesh->SetOffMeshCostOverride(link, cost);
}

void NavMeshSettings::SetOffMeshLinkOccupied(dtPolyHandle link, bool on)
{
    if (dtTiledMesh* mesh = GetRuntimeMesh())
        mesh->SetOffMeshOccupied(link, on);
}

NavMeshSettings* GetNavMeshSettings()
{
    // A stand-in manager for libraries below navigation carries the same class id, so the id alone
    // does not make the object a NavMeshSettings.
    return dynamic_cast<NavMeshSettings*>(GetManagerByIndex(kNavMeshSettings));
}

KESTO_IMPLEMENT_OBJECT_CLASS(NavMeshSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NavMeshSettings, &NavMeshSettings::InitializeClass, nullptr, &NavMeshSettings::CleanupClass)
