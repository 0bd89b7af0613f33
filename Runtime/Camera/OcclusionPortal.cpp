/*
 * Combines a portal's own flag with its object's active state and pushes the result to the culling
 * scene. Loading, SetOpen and Deactivate each push, but not while the index is -1, which means the
 * portal has none.
 */
#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/CullingScene.h"

OcclusionPortal::OcclusionPortal(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Center(0, 0, 0), m_Size(1, 1, 1), m_PortalIndex(-1), m_Open(true)
{
}

bool OcclusionPortal::IsOpenEffective()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go == nullptr || !go->IsActive() || m_Open;
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    if (m_PortalIndex != -1)
        GetScene().SetPortalOpen(m_PortalIndex, IsOpenEffective());
}

void OcclusionPortal::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_PortalIndex != -1)
        GetScene().SetPortalOpen(m_PortalIndex, IsOpenEffective());
}

void OcclusionPortal::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // Pushes true instead of IsOpenEffective(), so a closed portal stops blocking whatever the
    // active state reads at this point.
    if (m_PortalIndex != -1)
        GetScene().SetPortalOpen(m_PortalIndex, true);
}

KESTO_IMPLEMENT_OBJECT_CLASS(OcclusionPortal)
KESTO_IMPLEMENT_CLASS_REGISTRATION(OcclusionPortal, nullptr, nullptr, nullptr)
