/*
 * Keeps one off-mesh link of the mesh in line with its component. Loading claims the link through
 * the scene's settings and pushes the stored state onto it, and the setters pass later changes on
 * the same way. Occupancy is not kept here but read from the manager's mesh.
 */
#include "Runtime/NavMesh/OffMeshLink.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

OffMeshLink::OffMeshLink(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_NavMeshLayer(0), m_DtPolyRef(0), m_CostOverride(-1.0f), m_BiDirectional(true), m_Activated(true)
{
}

OffMeshLink::~OffMeshLink()
{
}

void OffMeshLink::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Handle 0 means that no link is assigned, so there is nothing to claim.
    if (m_DtPolyRef == 0)
        return;
    NavMeshSettings* settings = GetNavMeshSettings();
    if (settings == nullptr)
        return;
    settings->SetOffMeshLinkOwner(m_DtPolyRef, GetInstanceID());
    // Occupancy has no field in the component, so it starts cleared, while activation and cost are
    // restored from stored values.
    settings->SetOffMeshLinkOccupied(m_DtPolyRef, false);
    settings->SetOffMeshLinkActivated(m_DtPolyRef, m_Activated);
    settings->SetOffMeshLinkCostOverride(m_DtPolyRef, m_CostOverride);
}

void OffMeshLink::SetActivated(bool on)
{
    if (on == m_Activated)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkActivated(m_DtPolyRef, on);
    // Stored even without settings; the next AwakeAfterLoad then applies it to the mesh.
    m_Activated = on;
}

void OffMeshLink::SetCostOverride(float cost)
{
    if (cost == m_CostOverride)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkCostOverride(m_DtPolyRef, cost);
    m_CostOverride = cost;
}

bool OffMeshLink::GetOccupied() const
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    const dtTiledMesh* mesh = manager != nullptr ? manager->GetNavMesh() : nullptr;
    uint16_t state = 0;
    // No manager, no mesh or a handle the mesh rejects all count as not occupied.
    if (mesh == nullptr || NavFailed(mesh->GetOffMeshLinkState(m_DtPolyRef, state)))
        return false;
    return (state & NAV_LINK_OCCUPIED) != 0;
}

KESTO_IMPLEMENT_OBJECT_CLASS(OffMeshLink)
KESTO_IMPLEMENT_CLASS_REGISTRATION(OffMeshLink, nullptr, nullptr, nullptr)
