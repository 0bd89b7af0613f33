/*
 * Declares a box-shaped collider described by a center and a size, and overrides the collider
 * hooks for creation, scaling, pose and continuous collision. Both vectors are stored through
 * Transfer, after the base class data.
 */
#pragma once

#include "Runtime/Physics/Collider.h"

class BoxCollider : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(BoxCollider, Collider, 65, false)
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void ResetFromContext() override;
    void AwakeAfterLoad(int mode) override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose) override;
    void TransformChanged(int mask) override;
    void SyncStaticShapePose() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    /* Returns a reference to the member itself, so it shows later changes and is valid only as
       long as the collider lives. */
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    Vector3f GetScaledHalfExtents();

    static void InitializeClass() {}
    static void CleanupClass() {}

private:
    Vector3f m_Center;
    Vector3f m_Size;
};

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    /* Reading and writing both run this template, so the order of the calls here is the order of
       the fields in either direction. */
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", 2048);
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_BoxCollider();
