/*
 * Keeps a box's centre and size and turns them into a physics shape whose half extents include the
 * transform's world scale. Create builds the shape and ScaleChanged resizes it, both through
 * GetScaledHalfExtents, so they agree. Pose work goes to shared helpers, which get the centre and
 * an identity rotation.
 */
#include "Runtime/Physics/BoxCollider.h"

#include <cmath>
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Physics/PrimitiveColliderUtility.h"

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Center(0, 0, 0), m_Size(1, 1, 1)
{
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

// Fits the box to the object's local bounds; extents are half sizes, hence the factor 2. Without
// bounds it becomes a unit cube.
void BoxCollider::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalAABB(*go, bounds))
    {
        SetSize(bounds.GetExtent() * 2.0f);
        SetCenter(bounds.GetCenter());
    }
    else
    {
        SetSize(Vector3f(1, 1, 1));
        SetCenter(Vector3f(0, 0, 0));
    }
}

void BoxCollider::AwakeAfterLoad(int mode)
{
    PushGeometryToShape();
    Super::AwakeAfterLoad(mode);
}

// A mirrored transform has negative scale, so the signs are dropped: size 2 at scale -3 gives a
// half extent of 3.
Vector3f BoxCollider::GetScaledHalfExtents()
{
    Transform* transform = GetTransformPtr();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const Vector3f e = Scale(m_Size, scale) * 0.5f;
    return Vector3f(std::fabs(e.x), std::fabs(e.y), std::fabs(e.z));
}

void BoxCollider::Create(Rigidbody* ignoreRigidbody)
{
    // An existing shape is removed first, so the collider does not end up with two.
    if (m_Shape != nullptr)
        Cleanup();
    PhysicsKit::BoxShapeDesc desc;
    const Vector3f extents = GetScaledHalfExtents();
    desc.dimensions = PhysicsKit::Vec3(extents.x, extents.y, extents.z);
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void BoxCollider::ScaleChanged()
{
    // Without a shape nothing is lost, as Create reads the scale itself.
    if (m_Shape == nullptr)
        return;
    const Vector3f extents = GetScaledHalfExtents();
    m_Shape->isBox()->setDimensions(PhysicsKit::Vec3(extents.x, extents.y, extents.z));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    SetSizeField(m_Size, size);
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    SetCenterField(m_Center, center);
}

bool BoxCollider::GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose)
{
    return GetCenteredPoseRelativeToBody(own, body, m_Center, Quaternionf::identity(), pose);
}

void BoxCollider::TransformChanged(int mask)
{
    CenteredTransformChanged(mask, m_Center, Quaternionf::identity());
}

void BoxCollider::SyncStaticShapePose()
{
    SyncCenteredStaticShapePose(m_Center, Quaternionf::identity());
}

PhysicsKit::CCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const Vector3f e = GetScaledHalfExtents() * scale;
    // The corner number encodes the signs: 4 stands for negative x, 2 for positive y, 1 for
    // positive z. Corner 5 is therefore (-x, -y, +z), and corners 0 to 3 form the positive x face.
    const Vector3f vertices[8] = { Vector3f(e.x, -e.y, -e.z), Vector3f(e.x, -e.y, e.z), Vector3f(e.x, e.y, -e.z),
        Vector3f(e.x, e.y, e.z), Vector3f(-e.x, -e.y, -e.z), Vector3f(-e.x, -e.y, e.z), Vector3f(-e.x, e.y, -e.z),
        Vector3f(-e.x, e.y, e.z) };
    // Two triangles for each of the six faces, as indices into vertices; reordering the corners
    // would break them.
    static const uint32_t kTriangles[36] = { 0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3, 4, 6, 7, 4, 7, 5,
        1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6 };
    return CreateSkeleton(vertices, 8, kTriangles, 12);
}

KESTO_IMPLEMENT_OBJECT_CLASS(BoxCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(BoxCollider, &BoxCollider::InitializeClass, nullptr, &BoxCollider::CleanupClass)
