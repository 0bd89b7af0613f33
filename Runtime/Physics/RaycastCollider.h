#pragma once

#include "Runtime/Physics/Collider.h"

// A ray pointing down the transform's -Y from the centre, made as a thin swept capsule; it adds
// nothing to its body's mass.
class RaycastCollider : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(RaycastCollider, Collider, 140, false)
public:
    RaycastCollider(MemoryLabel label, ObjectCreationMode mode);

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

    float GetLength() const { return m_Length; }
    void SetLength(float length);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetScaledLength();
    Matrix4x4f GetGlobalPose();

    static void InitializeClass() {}
    static void CleanupClass() {}

private:
    // The shape's centre: the ray's middle, half the unscaled length below m_Center.
    Vector3f ShapeCenter() const;

    Vector3f m_Center;
    float m_Length;
};

template<class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Center, "m_Center", 2048);
    transfer.Transfer(m_Length, "m_Length", 2048);
}

void RegisterClass_RaycastCollider();
