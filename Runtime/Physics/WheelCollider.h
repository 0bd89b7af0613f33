#pragma once

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/JointRecords.h"

namespace PhysicsKit
{
    class WheelShape;
}

// A tire's friction over its slip, copied as a block into the kit's tire function and into
// scripts: five floats.
struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    bool operator==(const WheelFrictionCurve& o) const
    {
        return extremumSlip == o.extremumSlip && extremumValue == o.extremumValue && asymptoteSlip == o.asymptoteSlip &&
            asymptoteValue == o.asymptoteValue && stiffnessFactor == o.stiffnessFactor;
    }

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(extremumValue, "extremumValue", 0x800);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
    }
};
static_assert(sizeof(WheelFrictionCurve) == 20, "WheelFrictionCurve is copied as five floats");

// The ground contact of a wheel, laid out like the script-side structure.
struct WheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

// A ray-cast wheel on the nearest rigid body: a suspension spring, tire friction forward and
// sideways, a wheel mass, and motor torque, brake torque and steering kept by the kit shape alone.
class WheelCollider : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(WheelCollider, Collider, 146, false)
public:
    WheelCollider(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    void ResetFromContext() override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose) override;
    void SyncStaticShapePose() override;
    void TransformChanged(int mask) override;

    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetSuspensionDistance(float distance);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionSpring(const JointSpring& spring);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetMotorTorque(float torque);
    float GetMotorTorque() const;
    void SetBrakeTorque(float torque);
    float GetBrakeTorque() const;
    // Degrees.
    void SetSteerAngle(float degrees);
    float GetSteerAngle() const;
    bool IsGrounded() const;
    bool GetGroundHit(WheelHit& hit) const;
    float GetRpm() const;
    float GetScaledRadius();
    float GetScaledSuspensionDistance();

    static void InitializeClass();
    static void CleanupClass() {}

private:
    PhysicsKit::WheelShape* Wheel() const;
    void WakeActor();

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius;
    float m_SuspensionDistance;
    float m_Mass;
};

template<class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // The collider's material and trigger flag are not stored for wheels.
    Kesto::Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 2048);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 2048);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction", 2048);
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction", 2048);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}

void RegisterClass_WheelCollider();
