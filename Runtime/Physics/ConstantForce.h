/*
 * Stores the pushes as plain values that the next fixed step reads, so a setter takes effect
 * without any call to the physics kit. A new value replaces the old one and stays in force until
 * it is set again.
 */
#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Math/Vector3.h"

// Pushes the game object's rigid body with the same forces and torques at every fixed step.
class ConstantForce : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(ConstantForce, Behaviour, 75, false)
public:
    ConstantForce(MemoryLabel label, ObjectCreationMode mode);
    ~ConstantForce() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

private:
    Vector3f m_Force;
    // Follows the body's own axes, so its world direction turns with the body.
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    // Bound to this object in the constructor and linked only between AddToManager and
    // RemoveFromManager.
    BehaviourListNode m_FixedUpdateNode;
};

template<class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The four vectors hold no object references, so a pass that only remaps references has
    // nothing to do here beyond the base class.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

void RegisterClass_ConstantForce();
