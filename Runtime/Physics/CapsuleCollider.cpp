/*
 * Turns a radius, a total height, an axis and a center into a physics kit capsule and keeps that
 * shape in step with its transform. The kit's capsule stands on Y and measures its height between
 * the cap centres, so sizes pass through GetScaledRadiusAndHeight and the axis through
 * DirectionTurn before they are used. Create builds the shape from these values and ScaleChanged
 * resizes it in place. The pose methods hand the center and the turn to helpers shared with other
 * colliders.
 */
#include "Runtime/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Physics/PrimitiveColliderUtility.h"

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Radius(0.5f), m_Height(1.0f), m_Direction(1), m_Center(0, 0, 0)
{
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalAABB(*go, bounds))
    {
        const Vector3f& e = bounds.GetExtent();
        // An extent is half a side: extents of (0.5, 1, 0.25) give radius 0.5 and height 2. Taking
        // the larger of X and Z keeps the capsule from being narrower than the bounds on either.
        SetRadius(std::max(e.x, e.z));
        SetHeight(2.0f * e.y);
        SetCenter(bounds.GetCenter());
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void CapsuleCollider::AwakeAfterLoad(int mode)
{
    PushGeometryToShape();
    Super::AwakeAfterLoad(mode);
}

// Direction 0 is a quarter turn about Z and 2 a quarter turn about X. Any other value, 1 included,
// gives a half turn about X, which maps Y to -Y and leaves a symmetric capsule looking the same.
Quaternionf CapsuleCollider::DirectionTurn(int direction)
{
    if (direction == 0)
        return Quaternionf(0, 0, 0.70710677f, 0.70710677f);
    if (direction == 2)
        return Quaternionf(0.70710677f, 0, 0, 0.70710677f);
    return Quaternionf(1, 0, 0, -4.371139e-8f);
}

void CapsuleCollider::GetScaledRadiusAndHeight(float& radius, float& height)
{
    Transform* transform = GetTransformPtr();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const float m = std::max(std::fabs(s.x), std::fabs(s.z));
    radius = std::max(kMinimumColliderSize, m_Radius * m);
    // The caps are taken off the scaled total height: radius 0.5 and height 2 at scale 1 leave 2 -
    // 1 = 1. The default height of 1 leaves 0, which is raised to kMinimumColliderSize, so the
    // shape is practically a sphere.
    height = std::max(kMinimumColliderSize, std::max(kMinimumColliderSize, std::fabs(m_Height * s.y)) - 2.0f * m_Radius * m);
}

Matrix4x4f CapsuleCollider::GetGlobalPose()
{
    Matrix4x4f pose;
    // The pose holds no scale because the sizes that go with it are already scaled; adding it here
    // would apply it twice.
    if (Transform* transform = GetTransformPtr())
        pose.SetTR(transform->TransformPoint(m_Center), transform->GetRotation() * DirectionTurn(m_Direction));
    return pose;
}

void CapsuleCollider::Create(Rigidbody* ignoreRigidbody)
{
    // An existing shape is given up first, so calling Create again replaces it.
    if (m_Shape != nullptr)
        Cleanup();
    PhysicsKit::CapsuleShapeDesc desc;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    // Nothing is lost by returning here, since Create reads the current scale itself.
    if (m_Shape == nullptr)
        return;
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    m_Shape->isCapsule()->setRadius(radius);
    m_Shape->isCapsule()->setHeight(height);
}

AABB CapsuleCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    const Matrix4x4f pose = GetGlobalPose();
    // The ends of the capsule's inner segment are moved to world space and the box around them
    // grows by the radius. Upright at the origin with radius 0.5 and kit height 1, the ends are at
    // y -0.5 and 0.5 and the box runs from -1 to 1.
    const Vector3f a = pose.MultiplyPoint3(Vector3f(0, -height * 0.5f, 0));
    const Vector3f b = pose.MultiplyPoint3(Vector3f(0, height * 0.5f, 0));
    const Vector3f low(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::min(a.z, b.z) - radius);
    const Vector3f high(std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius, std::max(a.z, b.z) + radius);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void CapsuleCollider::SetRadius(float radius)
{
    SetSizeField(m_Radius, radius);
}

void CapsuleCollider::SetHeight(float height)
{
    SetSizeField(m_Height, height);
}

void CapsuleCollider::SetDirection(int direction)
{
    if (direction == m_Direction)
        return;
    // The field has to be set before the call below, because TransformChanged computes the turn
    // from m_Direction.
    m_Direction = direction;
    TransformChanged(kColliderGeometryChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    SetCenterField(m_Center, center);
}

bool CapsuleCollider::GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose)
{
    return GetCenteredPoseRelativeToBody(own, body, m_Center, DirectionTurn(m_Direction), pose);
}

void CapsuleCollider::TransformChanged(int mask)
{
    CenteredTransformChanged(mask, m_Center, DirectionTurn(m_Direction));
}

void CapsuleCollider::SyncStaticShapePose()
{
    SyncCenteredStaticShapePose(m_Center, DirectionTurn(m_Direction));
}

PhysicsKit::CCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    const float a = scale * radius, b = scale * height;
    // Vertex 0 is the bottom tip, 1 to 4 the lower ring, 5 to 8 the upper ring and 9 the top tip.
    const Vector3f vertices[10] = { Vector3f(0, -a - b, 0), Vector3f(-a, -b, 0), Vector3f(0, -b, -a), Vector3f(a, -b, 0),
        Vector3f(0, -b, a), Vector3f(-a, b, 0), Vector3f(0, b, -a), Vector3f(a, b, 0), Vector3f(0, b, a), Vector3f(0, a + b, 0) };
    // Four triangles close the bottom, eight form the sides and four close the top. CreateSkeleton
    // gets this count of 16, not the 48 indices, so a change to the table must change both.
    static const uint32_t kTriangles[48] = { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
        3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8 };
    return CreateSkeleton(vertices, 10, kTriangles, 16);
}

KESTO_IMPLEMENT_OBJECT_CLASS(CapsuleCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(CapsuleCollider, &CapsuleCollider::InitializeClass, nullptr, &CapsuleCollider::CleanupClass)
