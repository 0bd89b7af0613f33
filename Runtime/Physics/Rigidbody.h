#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"

namespace PhysicsKit
{
    class Actor;
}
struct AnimatorMoveData;

// A moving body of the physics kit; the colliders below it without a nearer body are its shapes.
class Rigidbody : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(Rigidbody, Kesto::Component, 54, false)
public:
    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    // A mass not above 1e-07 (NaN too) becomes 1e-07.
    void CheckConsistency() override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(int mode) override;

    void Create(bool active);
    void ReleaseActor(bool recreateColliders);
    PhysicsKit::Actor* GetActor() const { return m_Actor; }

    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    float GetDrag() const;
    void SetAngularDrag(float drag);
    float GetAngularDrag() const;
    void SetUseGravity(bool use);
    bool GetUseGravity() const;
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const;
    void SetConstraints(int constraints);
    int GetConstraints() const;
    void SetFreezeRotation(bool freeze);
    bool GetFreezeRotation() const;
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(int mode);
    int GetInterpolation() const { return m_Interpolate; }
    void UpdateMassDistribution();
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetCenterOfMass() const;
    Vector3f GetWorldCenterOfMass() const;
    void SetInertiaTensor(const Vector3f& tensor);
    Vector3f GetInertiaTensor() const;
    // The orientation of the mass frame (the inertia tensor's axes).
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    Quaternionf GetInertiaTensorRotation() const;
    void SetDensity(float density);

    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    // Both parts of the simulated pose. The kit's pose is read and converted once for each of
    // its changes (a step, a teleport): later reads under the same pose stamp reuse it.
    void GetPose(Vector3f& position, Quaternionf& rotation) const;
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    void SyncPoseFromTransform();
    void TransformChanged(int flags);
    // True when TransformChanged does nothing: no actor, or, while the physics manager has the
    // collider transform messages off, an awake dynamic body (it ignores the moves the manager
    // makes itself).
    bool IgnoresTransformChanged(bool colliderMessagesOff) const;
    // The animator's root motion moves the body instead of the transform.
    void ApplyBuiltinRootMotion(AnimatorMoveData& motion);

    // Forces skip kinematic bodies.
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);

    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    // The velocity of a point of the body, given in world space or in the body's space.
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    void SetMaxAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const;
    // Held as the actor flag 32, true while it is clear (like detectCollisions).
    void SetUseConeFriction(bool use);
    bool GetUseConeFriction() const;

    // The actor's own solver and sleep settings; a new actor takes the manager's.
    void SetSolverIterationCount(int count);
    int GetSolverIterationCount() const;
    void SetSleepVelocity(float velocity);
    float GetSleepVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetSleepAngularVelocity() const;

    Vector3f ClosestPointOnBounds(const Vector3f& position, float* sqrDistance = nullptr) const;
    bool SweepTest(const Vector3f& direction, RaycastHit& hit, float distance);
    const dynamic_array<RaycastHit>& SweepTestAll(const Vector3f& direction, float distance);

    bool IsDrivenByTransform() const { return m_DrivenByTransform != 0; }
    InterpolationRecord* GetInterpolationRecord() const { return m_Interpolation; }
    RigidbodyOrderingEntry& GetOrderingEntry() { return m_OrderingEntry; }

    static void InitializeClass();
    static void CleanupClass() {}

private:
    void UpdateInterpolationRecord();
    void FileIntoDepthList();
    // A move a script asked for wakes a sleeping dynamic body (the kit's pose setters leave sleep
    // as it is, as the physics manager's own moves need).
    void WakeAfterMove();

    RigidbodyOrderingEntry m_OrderingEntry;
    PhysicsKit::Actor* m_Actor;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_ActorIsActive;
    bool m_AutomaticMassDistribution;
    bool m_UseGravity;
    bool m_IsKinematic;
    int m_Constraints;
    int m_CollisionDetection;
    int m_AppliedCollisionDetection;
    uint8_t m_Interpolate;
    int m_DrivenByTransform;
    InterpolationRecord* m_Interpolation;
    // The last pose read from the actor and the actor's pose stamp then (0: none).
    struct PoseRead
    {
        const PhysicsKit::Actor* actor = nullptr;
        uint64_t stamp = 0;
        Vector3f position;
        Quaternionf rotation;
    };
    mutable PoseRead m_PoseRead;
};

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_Drag, "m_Drag", 2048);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 2048);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 2048);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

void RegisterClass_Rigidbody();
