/*
 * Represents a moving obstacle as an upright cylinder in the crowd. The component keeps its own
 * radius, height and velocity, and copies position and scaled size to a crowd slot whenever it has
 * one. Being registered with the manager and holding a slot are separate: an obstacle enabled
 * without a mesh is just registered, and gets its slot when the manager loads one. Transform and
 * velocity messages keep the slot current in between.
 */
#include "Runtime/NavMesh/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/NavMesh/NavMeshManager.h"

namespace
{
    const float kMinimumSize = 1e-5f;

    float AtLeastMinimumSize(float value)
    {
        // Zero and negative values become the minimum, and so does NaN, since a comparison with
        // NaN is false.
        return value > kMinimumSize ? value : kMinimumSize;
    }

    // Gives the crowd only while it has a query, which the manager treats as the sign of a loaded
    // mesh. Callers take null to mean there is nothing to update.
    dtAgentCrowd* CrowdWithQuery()
    {
        NavMeshManager* manager = GetNavMeshManagerPtr();
        dtAgentCrowd* crowd = manager != nullptr ? manager->GetCrowd() : nullptr;
        return crowd != nullptr && crowd->GetQuery() != nullptr ? crowd : nullptr;
    }

    void OnTransformChangedMessage(Object* receiver, int, MessageData& data)
    {
        // The cast relies on InitializeClass registering this callback under the obstacle's own
        // class ID.
        static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(data.GetInt());
    }

    void OnDidVelocityChangeMessage(Object* receiver, int, MessageData& data)
    {
        // A message without a velocity attached is ignored.
        if (const Vector3f* velocity = reinterpret_cast<const Vector3f*>(data.data))
            static_cast<NavMeshObstacle*>(receiver)->OnDidVelocityChange(*velocity);
    }
}

NavMeshObstacle::NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CrowdIndex(-1), m_ManagerIndex(-1), m_Radius(0.5f), m_Height(2.0f), m_Velocity(0, 0, 0)
{
}

NavMeshObstacle::~NavMeshObstacle()
{
}

void NavMeshObstacle::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnTransformChangedMessage, MessageIdentifier::kIntParameter);
    RegisterMessageCallback(GetClassIDStatic(), kOnDidVelocityChange, &OnDidVelocityChangeMessage, MessageIdentifier::kVelocityParameter);
}

// The crowd slot stays: a component added to an active object is reset once it is in the crowd.
void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_Velocity = Vector3f(0, 0, 0);
    m_Radius = 0.5f;
    m_Height = 2.0f;
}

void NavMeshObstacle::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateRendererLocalAABB(*go, bounds))
    {
        // The radius reaches from the object's origin, not from the middle of the bounds: a centre
        // x of 0.25 with an extent of 0.5 gives 0.75, if z is no larger. Going through the setters
        // applies the minimum and updates the crowd.
        const Vector3f top = bounds.m_Center + bounds.m_Extent;
        SetRadius(std::max(top.x, top.z));
        SetHeight(2.0f * top.y);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    // Applies the setters' minimum to values that were written straight into the fields, but sends
    // nothing to the crowd.
    m_Radius = AtLeastMinimumSize(m_Radius);
    m_Height = AtLeastMinimumSize(m_Height);
}

void NavMeshObstacle::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // An obstacle already in the crowd sends its values again, as they may have changed. One
    // without a slot sends them when it is added.
    if (m_CrowdIndex != -1 && CrowdWithQuery() != nullptr)
        PushPositionAndSize();
}

void NavMeshObstacle::AddToManager()
{
    // Registration does not depend on a mesh. It is what lets a later load find this obstacle and
    // add it, even when AddToCrowd can do nothing now.
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->RegisterObstacle(*this, m_ManagerIndex);
    AddToCrowd();
}

void NavMeshObstacle::RemoveFromManager()
{
    // The manager sets m_ManagerIndex back to -1 through the reference it receives.
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterObstacle(m_ManagerIndex);
    RemoveFromCrowd();
}

Transform* NavMeshObstacle::GetTransformPtr()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
}

Vector3f NavMeshObstacle::GetScaledDimensions()
{
    Transform* transform = GetTransformPtr();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // A cylinder has one radius, so the larger of the x and z scales counts, and mirrored scales
    // are made positive. A scale of (-2, 1.5, 1) with radius 0.5 and height 2 gives (1, 3, 1).
    const float radius = std::max(std::fabs(scale.x), std::fabs(scale.z)) * m_Radius;
    return Vector3f(radius, std::fabs(scale.y) * m_Height, radius);
}

void NavMeshObstacle::PushPositionAndSize()
{
    dtAgentCrowd* crowd = CrowdWithQuery();
    Transform* transform = GetTransformPtr();
    if (crowd == nullptr || m_CrowdIndex == -1)
        return;
    if (transform != nullptr)
    {
        const Vector3f position = transform->GetPosition();
        // The crowd takes a pointer to the first float, which relies on x, y and z lying next to
        // each other in Vector3f.
        crowd->SetObstaclePosition(m_CrowdIndex, &position.x);
    }
    PushSize();
}

void NavMeshObstacle::PushSize()
{
    dtAgentCrowd* crowd = m_CrowdIndex != -1 ? CrowdWithQuery() : nullptr;
    if (crowd == nullptr)
        return;
    const Vector3f size = GetScaledDimensions();
    crowd->SetObstacleSize(m_CrowdIndex, &size.x);
}

void NavMeshObstacle::AddToCrowd()
{
    dtAgentCrowd* crowd = CrowdWithQuery();
    // An obstacle that has a slot keeps it, so a repeated call cannot claim a second one.
    if (crowd == nullptr || m_CrowdIndex != -1)
        return;
    const int index = crowd->AddObstacle();
    // If the crowd gives out no slot, the obstacle stays registered with index -1, and the next
    // mesh load tries again.
    if (index == -1)
        return;
    m_CrowdIndex = index;
    PushPositionAndSize();
}

void NavMeshObstacle::RemoveFromCrowd()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager != nullptr && manager->GetCrowd() != nullptr)
        manager->GetCrowd()->RemoveObstacle(m_CrowdIndex);
    // Cleared even when there is no crowd, because AddToCrowd refuses an obstacle whose index is
    // not -1.
    m_CrowdIndex = -1;
}

void NavMeshObstacle::OnTransformChanged(int flags)
{
    if (m_CrowdIndex == -1)
        return;
    dtAgentCrowd* crowd = CrowdWithQuery();
    Transform* transform = GetTransformPtr();
    if (crowd == nullptr || transform == nullptr)
        return;
    // Position and size are sent separately, so a plain move does not recompute the size, and a
    // change with neither flag sends nothing.
    if ((flags & kPositionChanged) != 0)
    {
        const Vector3f position = transform->GetPosition();
        crowd->SetObstaclePosition(m_CrowdIndex, &position.x);
    }
    if ((flags & kScaleChanged) != 0)
        PushSize();
}

void NavMeshObstacle::SetVelocity(const Vector3f& velocity)
{
    // The velocity is kept here as well, so GetVelocity can answer without a crowd.
    m_Velocity = velocity;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager != nullptr && manager->GetCrowd() != nullptr)
        manager->GetCrowd()->SetObstacleVelocity(m_CrowdIndex, &velocity.x);
}

void NavMeshObstacle::SetRadius(float value)
{
    m_Radius = AtLeastMinimumSize(value);
    // Does nothing while the obstacle has no slot; the stored radius is then sent when it joins a
    // crowd.
    PushSize();
}

void NavMeshObstacle::SetHeight(float value)
{
    m_Height = AtLeastMinimumSize(value);
    PushSize();
}

// InitializeClass is handed to the registration here; without it the two message callbacks would
// not be set up.
KESTO_IMPLEMENT_OBJECT_CLASS(NavMeshObstacle)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NavMeshObstacle, &NavMeshObstacle::InitializeClass, nullptr, nullptr)
