#pragma once

#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(SphereCollider, Collider, 135, false)
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void ResetFromContext() override;
    void AwakeAfterLoad(int mode) override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    AABB GetBounds() override;
    bool GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose) override;
    void TransformChanged(int mask) override;
    void SyncStaticShapePose() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetScaledRadius();

    static void InitializeClass() {}
    static void CleanupClass() {}

private:
    float m_Radius;
    Vector3f m_Center;
};

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_SphereCollider();
