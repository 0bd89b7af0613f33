/*
 * Applies four stored vectors, a force and a torque each in world and in body axes, to the rigid
 * body at every fixed step while the behaviour is registered. AddToManager and RemoveFromManager
 * link and unlink the list node through which FixedUpdate is reached.
 */
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Physics/Rigidbody.h"

ConstantForce::ConstantForce(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Force(0, 0, 0), m_RelativeForce(0, 0, 0), m_Torque(0, 0, 0), m_RelativeTorque(0, 0, 0),
      m_FixedUpdateNode(this)
{
}

ConstantForce::~ConstantForce()
{
    // The node lives inside this object, so the list would point into freed memory if it stayed
    // linked.
    m_FixedUpdateNode.RemoveFromList();
}

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::FixedUpdate()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    // Looked up again at each step, so a body added or removed between steps needs no
    // notification.
    Kesto::Component* found = go != nullptr ? go->QueryComponentDerivedFrom(Rigidbody::GetClassIDStatic()) : nullptr;
    if (found == nullptr)
    {
        ErrorStringWithInstanceID("ConstantForce requires a Rigidbody component, but non is present.", GetInstanceID());
        return;
    }
    Rigidbody& body = *static_cast<Rigidbody*>(found);
    body.AddForce(m_Force, PhysicsKit::kForce);
    body.AddRelativeForce(m_RelativeForce, PhysicsKit::kForce);
    body.AddTorque(m_Torque, PhysicsKit::kForce);
    body.AddRelativeTorque(m_RelativeTorque, PhysicsKit::kForce);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
}

KESTO_IMPLEMENT_OBJECT_CLASS(ConstantForce)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ConstantForce, nullptr, nullptr, nullptr)
