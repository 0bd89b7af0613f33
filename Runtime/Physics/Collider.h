#pragma once

#include "Platform/PhysicsKit/Descriptors.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/RaycastHit.h"

namespace PhysicsKit
{
    class Shape;
    class CCDSkeleton;
}
class Rigidbody;
class Transform;
struct Collision;

// Transform-change bit the colliders send themselves when their own geometry moved.
static const int kColliderGeometryChanged = int(0x80000000u);

// A surface in the physics world: one kit shape, on the nearest rigidbody up the hierarchy or
// on a static actor of its own. Subclasses give the shape's geometry.
class Collider : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(Collider, Kesto::Component, 56, true)
public:
    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(int mode) override;

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual AABB GetBounds();
    virtual void Create(Rigidbody* ignoreRigidbody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    virtual bool GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose);
    virtual void TransformChanged(int mask);
    virtual void SyncStaticShapePose();
    virtual PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) { return nullptr; }
    // The texture coordinate of a ray hit on this collider: (0, 0) unless the surface has one.
    virtual Vector2f GetHitTextureCoord(const Vector2f& barycentric, const Vector3f& point, uint32_t faceID, int uvChannel)
    {
        return Vector2f(0, 0);
    }

    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    Rigidbody* GetAttachedRigidbody() const;
    PhysicsKit::Shape* GetShape() const { return m_Shape; }
    PhysicsKit::Shape* CreateShapeIfNeeded();
    void CreateIgnoringRigidbody(Rigidbody* ignore);
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignore);
    void UpdateBodyMassDistribution();
    void UpdateLayer();
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance);
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

    static void InitializeClass();
    static void CleanupClass() {}

protected:
    // Shared by the subclasses' Create: the shape on the body or on a new static actor.
    void FinalizeCreate(PhysicsKit::ShapeDesc& desc, bool useMaterial, Rigidbody* ignoreRigidbody);
    // Pose of a centred shape: the transformed centre and the world rotation.
    bool GetCenteredPoseRelativeToBody(Transform& own, Transform& body, const Vector3f& center,
        const Quaternionf& turn, Matrix4x4f& pose);
    void SyncCenteredStaticShapePose(const Vector3f& center, const Quaternionf& turn);
    // The pose and mass updates of the box, sphere and capsule after a transform change.
    void CenteredTransformChanged(int mask, const Vector3f& center, const Quaternionf& turn);
    Transform* GetTransformPtr();
    // A shape made before the fields were read takes their size and pose.
    void PushGeometryToShape();
    // The setters of the primitive sizes and centres: store a changed value, then update the shape.
    template<class T>
    void SetSizeField(T& field, const T& value)
    {
        if (value == field)
            return;
        field = value;
        if (m_Shape == nullptr)
            return;
        ScaleChanged();
        UpdateBodyMassDistribution();
    }
    void SetCenterField(Vector3f& field, const Vector3f& value);

    PPtr<PhysicMaterial> m_Material;
    PhysicsKit::Shape* m_Shape;
    bool m_IsTrigger;
    bool m_Enabled;
};

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material", 2048);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 2048);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}


void RegisterClass_Collider();
