/*
 * Declares the capsule collider and its stored fields. The fields and their getters hold unscaled
 * local values, while GetScaledRadiusAndHeight and GetGlobalPose work out what the physics kit and
 * the bounds need from the current transform.
 */
#pragma once

#include "Runtime/Physics/Collider.h"

// A capsule along local X, Y or Z; m_Height is the total height, caps included.
class CapsuleCollider : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(CapsuleCollider, Collider, 136, false)
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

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
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    // Setting the current direction again does nothing; a new one is passed on as a geometry
    // change.
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Kit radius and distance between the cap centres.
    void GetScaledRadiusAndHeight(float& radius, float& height);
    Matrix4x4f GetGlobalPose();
    // The turn from the kit's Y-axis capsule to the chosen axis.
    static Quaternionf DirectionTurn(int direction);

    static void InitializeClass() {}
    static void CleanupClass() {}

private:
    float m_Radius;
    float m_Height;
    // 0 is X and 2 is Z; DirectionTurn treats every other value as Y.
    int m_Direction;
    Vector3f m_Center;
};

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Height, "m_Height", 2048);
    // The direction is stored as a plain integer, so renumbering the axes would turn capsules in
    // data already saved.
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_CapsuleCollider();
