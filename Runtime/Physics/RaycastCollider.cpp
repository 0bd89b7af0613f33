/*
 * Builds the capsule shape that stands in for a downward ray and keeps it in step with the
 * component's length, centre, scale and pose. Create sets the height and radius, and later changes
 * go to the existing shape through ScaleChanged and TransformChanged. ShapeCenter and the half
 * turn about X are shared by the pose methods, so a static shape and one on a body are placed by
 * the same rule. Without a shape, the setters change only the fields, which the next Create reads.
 */
#include "Runtime/Physics/RaycastCollider.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PrimitiveColliderUtility.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    // Turns the kit's Y-axis capsule so the ray points along -Y.
    const Quaternionf kHalfTurnAboutX(1, 0, 0, -4.371139e-8f);
    const float kTriggerRadius = 0.05f;
}

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Center(0, 0, 0), m_Length(1.0f)
{
}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Length = 1.0f;
}

void RaycastCollider::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    // Without bounds to fit, the ray falls back to the length and centre that Reset gives.
    if (go != nullptr && CalculateLocalAABB(*go, bounds))
    {
        SetLength(bounds.GetExtent().y);
        SetCenter(bounds.GetCenter());
    }
    else
    {
        SetLength(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void RaycastCollider::AwakeAfterLoad(int mode)
{
    // A shape that outlived the load still has the old height and pose, so both are refreshed from
    // the loaded fields.
    if (m_Shape != nullptr)
    {
        ScaleChanged();
        TransformChanged(kPositionChanged | kRotationChanged);
    }
    Super::AwakeAfterLoad(mode);
}

float RaycastCollider::GetScaledLength()
{
    Transform* transform = GetTransformPtr();
    const float sy = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    // Mirrored scale still gives a positive height: length 2 at y scale -3 gives 6. A zero scale
    // gives 1e-5 instead of an empty capsule.
    return std::max(kMinimumColliderSize, std::fabs(m_Length * sy));
}

Vector3f RaycastCollider::ShapeCenter() const
{
    // The length stays unscaled because the point is in local space, and GetGlobalPose scales it
    // through TransformPoint. Centre (1, 0, 0) with length 2 gives (1, -1, 0).
    return Vector3f(m_Center.x, m_Center.y - 0.5f * m_Length, m_Center.z);
}

Matrix4x4f RaycastCollider::GetGlobalPose()
{
    Matrix4x4f pose;
    if (Transform* transform = GetTransformPtr())
        pose.SetTR(transform->TransformPoint(ShapeCenter()), transform->GetRotation() * kHalfTurnAboutX);
    return pose;
}

void RaycastCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    PhysicsKit::CapsuleShapeDesc desc;
    desc.height = GetScaledLength();
    // The radius is picked only here, so a change of the trigger setting shows once the shape is
    // created again.
    desc.radius = m_IsTrigger ? kTriggerRadius : kMinimumColliderSize;
    desc.flags |= PhysicsKit::kCapsuleSweptShape;
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->isCapsule()->setHeight(GetScaledLength());
}

void RaycastCollider::SetLength(float length)
{
    if (length == m_Length)
        return;
    m_Length = length;
    ScaleChanged();
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

bool RaycastCollider::GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose)
{
    return GetCenteredPoseRelativeToBody(own, body, ShapeCenter(), kHalfTurnAboutX, pose);
}

void RaycastCollider::TransformChanged(int mask)
{
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetAttachedRigidbody();
    Transform* transform = GetTransformPtr();
    // On a body the shape takes a pose relative to that body; otherwise it is posed in the world.
    if (body != nullptr && transform != nullptr)
    {
        Transform* bodyTransform = ComponentTransform(*body);
        Matrix4x4f pose;
        if (bodyTransform != nullptr && GetPoseRelativeToBody(*transform, *bodyTransform, pose))
            m_Shape->setLocalPose(KitPose(pose));
    }
    else
        SyncStaticShapePose();
    if (mask & kScaleChanged)
        ScaleChanged();
}

void RaycastCollider::SyncStaticShapePose()
{
    SyncCenteredStaticShapePose(ShapeCenter(), kHalfTurnAboutX);
}

KESTO_IMPLEMENT_OBJECT_CLASS(RaycastCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(RaycastCollider, &RaycastCollider::InitializeClass, nullptr, &RaycastCollider::CleanupClass)
