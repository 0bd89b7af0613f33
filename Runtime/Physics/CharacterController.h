/*
 * Declares a collider that is moved by calls instead of by the simulation. Its fields fall into
 * stored settings, which Transfer reads and writes, and the state of the current motion, which
 * starts at zero and is carried from one move to the next.
 */
#pragma once

#include "Runtime/Physics/Collider.h"

namespace PhysicsKit
{
    class Controller;
}
struct AnimatorMoveData;

// A capsule moved by the kit's controller instead of simulated: it slides along obstacles,
// climbs steps, refuses steep slopes and tells its scripts what it hit.
class CharacterController : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(CharacterController, Collider, 143, false)
public:
    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    void ResetFromContext() override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int mask) override;

    // Returns the collision flags: 1 sides, 2 above, 4 below.
    uint32_t Move(const Vector3f& displacement);
    // Takes units per second, applies gravity itself and returns whether the controller is
    // grounded.
    bool SimpleMove(const Vector3f& speed);
    void ApplyRootMotion(AnimatorMoveData& motion);
    // Kit radius and cylinder height from the sizes and the lossy world scale.
    void GetKitSize(float& radius, float& height);

    // Tells the outcome of the last completed move, not a fresh test of the ground.
    bool IsGrounded() const { return (m_CollisionFlags & 4) != 0; }
    uint32_t GetCollisionFlags() const { return m_CollisionFlags; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float limit);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    float GetSkinWidth() const { return m_SkinWidth; }
    // The width is read when Create fills its descriptor, so a live controller takes it on at its
    // next rebuild.
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    // Needs no call to the kit, as Move passes the value along each time.
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }
    PhysicsKit::Controller* GetKitController() const { return m_Controller; }

    static void InitializeClass();
    static void CleanupClass() {}

private:
    void ApplyKitSize();

    // Null while inactive, disabled or refused by the kit, so every use checks it first. Cleanup
    // gives it back to the controller manager.
    PhysicsKit::Controller* m_Controller;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;
    float m_VerticalSpeed;
    Vector3f m_Velocity;
    // The last speed used on the ground; SimpleMove takes X and Z from it while airborne.
    Vector3f m_WalkingSpeed;
    uint32_t m_CollisionFlags;
};

template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // Component's Transfer is called here, not Collider's, so a field added to Collider's data
    // does not reach this class by itself.
    Kesto::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_CharacterController();
