#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Physics/PrimitiveColliderUtility.h"

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Radius(0.5f), m_Center(0, 0, 0)
{
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalAABB(*go, bounds))
    {
        const Vector3f& e = bounds.GetExtent();
        SetRadius(std::max(e.x, std::max(e.y, e.z)));
        SetCenter(bounds.GetCenter());
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void SphereCollider::AwakeAfterLoad(int mode)
{
    PushGeometryToShape();
    Super::AwakeAfterLoad(mode);
}

float SphereCollider::GetScaledRadius()
{
    Transform* transform = GetTransformPtr();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    return std::max(kMinimumColliderSize, std::fabs(m_Radius * largest));
}

void SphereCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    PhysicsKit::SphereShapeDesc desc;
    desc.radius = GetScaledRadius();
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->isSphere()->setRadius(GetScaledRadius());
}

AABB SphereCollider::GetBounds()
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    const float r = GetScaledRadius();
    return AABB(transform->TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::SetRadius(float radius)
{
    SetSizeField(m_Radius, radius);
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    SetCenterField(m_Center, center);
}

bool SphereCollider::GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose)
{
    return GetCenteredPoseRelativeToBody(own, body, m_Center, Quaternionf::identity(), pose);
}

void SphereCollider::TransformChanged(int mask)
{
    CenteredTransformChanged(mask, m_Center, Quaternionf::identity());
}

void SphereCollider::SyncStaticShapePose()
{
    SyncCenteredStaticShapePose(m_Center, Quaternionf::identity());
}

PhysicsKit::CCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    const float a = scale * GetScaledRadius();
    const Vector3f vertices[6] = { Vector3f(0, -a, 0), Vector3f(-a, 0, 0), Vector3f(0, 0, -a), Vector3f(a, 0, 0),
        Vector3f(0, 0, a), Vector3f(0, a, 0) };
    static const uint32_t kTriangles[24] = { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4 };
    return CreateSkeleton(vertices, 6, kTriangles, 8);
}

KESTO_IMPLEMENT_OBJECT_CLASS(SphereCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(SphereCollider, &SphereCollider::InitializeClass, nullptr, &SphereCollider::CleanupClass)
