#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PrimitiveColliderUtility.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const float kPi = 3.1415927f;
    const float kWakeCounter = 0.4f;
    const WheelFrictionCurve kResetCurve = { 1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f };

    PhysicsKit::TireFunctionDesc TireFunction(const WheelFrictionCurve& curve)
    {
        PhysicsKit::TireFunctionDesc f;
        f.extremumSlip = curve.extremumSlip;
        f.extremumValue = curve.extremumValue;
        f.asymptoteSlip = curve.asymptoteSlip;
        f.asymptoteValue = curve.asymptoteValue;
        f.stiffnessFactor = curve.stiffnessFactor;
        return f;
    }

    PhysicsKit::SpringDesc Suspension(const JointSpring& spring)
    {
        PhysicsKit::SpringDesc s;
        s.spring = spring.spring;
        s.damper = spring.damper;
        s.targetValue = spring.targetPosition;
        return s;
    }

    bool Differs(const Vector3f& a, const Vector3f& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }
    bool Differs(const JointSpring& a, const JointSpring& b)
    {
        return a.spring != b.spring || a.damper != b.damper || a.targetPosition != b.targetPosition;
    }

    void OnWheelTransformChanged(Object* receiver, int, MessageData& data)
    {
        static_cast<WheelCollider*>(receiver)->TransformChanged(data.GetInt());
    }
}

WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Center(0, 0, 0), m_Radius(1), m_SuspensionDistance(0.1f), m_Mass(1)
{
    m_SuspensionSpring.spring = 1;
}

PhysicsKit::WheelShape* WheelCollider::Wheel() const
{
    return m_Shape != nullptr ? m_Shape->isWheel() : nullptr;
}

void WheelCollider::WakeActor()
{
    if (m_Shape != nullptr && m_Shape->getActor().isDynamic())
        m_Shape->getActor().wakeUp(kWakeCounter);
}

float WheelCollider::GetScaledRadius()
{
    Transform* transform = GetTransformPtr();
    const float sy = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(kMinimumColliderSize, std::fabs(m_Radius * sy));
}

float WheelCollider::GetScaledSuspensionDistance()
{
    Transform* transform = GetTransformPtr();
    const float sy = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(kMinimumColliderSize, std::fabs(m_SuspensionDistance * sy));
}

void WheelCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    PhysicsKit::WheelShapeDesc desc;
    desc.radius = GetScaledRadius();
    desc.suspensionTravel = GetScaledSuspensionDistance();
    desc.suspension = Suspension(m_SuspensionSpring);
    desc.longitudalTireForceFunction = TireFunction(m_ForwardFriction);
    desc.lateralTireForceFunction = TireFunction(m_SidewaysFriction);
    desc.inverseWheelMass = 1.0f / std::max(kMinimumColliderSize, m_Mass);
    desc.wheelFlags = PhysicsKit::kWheelInputLateralSlipVelocity | PhysicsKit::kWheelInputLongitudinalSlipVelocity;
    desc.motorTorque = 0;
    desc.brakeTorque = 0;
    desc.steerAngle = 0;
    desc.materialIndex = 2;
    m_IsTrigger = false;
    if (FindNewAttachedRigidbody(ignoreRigidbody) == nullptr)
    {
        ErrorStringWithInstanceID("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinalizeCreate(desc, false, ignoreRigidbody);
}

void WheelCollider::ScaleChanged()
{
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setRadius(GetScaledRadius());
        wheel->setSuspensionTravel(GetScaledSuspensionDistance());
        WakeActor();
    }
}

bool WheelCollider::GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose)
{
    return GetCenteredPoseRelativeToBody(own, body, m_Center, Quaternionf::identity(), pose);
}

void WheelCollider::SyncStaticShapePose()
{
    SyncCenteredStaticShapePose(m_Center, Quaternionf::identity());
}

void WheelCollider::TransformChanged(int mask)
{
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetAttachedRigidbody();
    Transform* transform = GetTransformPtr();
    if (body != nullptr && transform != nullptr)
    {
        Transform* bodyTransform = ComponentTransform(*body);
        Matrix4x4f pose;
        if (bodyTransform != nullptr && GetPoseRelativeToBody(*transform, *bodyTransform, pose))
            m_Shape->setLocalPose(KitPose(pose));
    }
    else
        SyncStaticShapePose();
    if (mask & kScaleChanged)
        ScaleChanged();
    WakeActor();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    if (Differs(center, m_Center))
        m_Center = center;
    if (m_Shape != nullptr)
    {
        TransformChanged(kPositionChanged | kRotationChanged);
        WakeActor();
    }
}

void WheelCollider::SetRadius(float radius)
{
    if (radius != m_Radius)
        m_Radius = radius;
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setRadius(GetScaledRadius());
        WakeActor();
    }
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (distance != m_SuspensionDistance)
        m_SuspensionDistance = distance;
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setSuspensionTravel(GetScaledSuspensionDistance());
        WakeActor();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (Differs(spring, m_SuspensionSpring))
        m_SuspensionSpring = spring;
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setSuspension(Suspension(m_SuspensionSpring));
        WakeActor();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (!(curve == m_ForwardFriction))
        m_ForwardFriction = curve;
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setLongitudalTireForceFunction(TireFunction(m_ForwardFriction));
        WakeActor();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!(curve == m_SidewaysFriction))
        m_SidewaysFriction = curve;
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setLateralTireForceFunction(TireFunction(m_SidewaysFriction));
        WakeActor();
    }
}

void WheelCollider::SetMass(float mass)
{
    if (mass != m_Mass)
        m_Mass = std::max(kMinimumColliderSize, mass);
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setInverseWheelMass(1.0f / m_Mass);
        WakeActor();
    }
}

void WheelCollider::SetMotorTorque(float torque)
{
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setMotorTorque(torque);
        WakeActor();
    }
}

float WheelCollider::GetMotorTorque() const
{
    PhysicsKit::WheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getMotorTorque() : 0.0f;
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setBrakeTorque(torque);
        WakeActor();
    }
}

float WheelCollider::GetBrakeTorque() const
{
    PhysicsKit::WheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getBrakeTorque() : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (PhysicsKit::WheelShape* wheel = Wheel())
    {
        wheel->setSteerAngle(degrees / 360.0f * 2.0f * kPi);
        WakeActor();
    }
}

float WheelCollider::GetSteerAngle() const
{
    PhysicsKit::WheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getSteerAngle() * 0.5f / kPi * 360.0f : 0.0f;
}

bool WheelCollider::IsGrounded() const
{
    PhysicsKit::WheelShape* wheel = Wheel();
    PhysicsKit::WheelContactData contact;
    return wheel != nullptr && wheel->getContact(contact) != nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    PhysicsKit::WheelShape* wheel = Wheel();
    if (wheel == nullptr)
        return false;
    PhysicsKit::WheelContactData contact;
    PhysicsKit::Shape* touched = wheel->getContact(contact);
    if (touched == nullptr)
        return false;
    hit.point = FromKit(contact.contactPoint);
    hit.normal = FromKit(contact.contactNormal);
    hit.forwardDir = FromKit(contact.longitudalDirection);
    hit.sidewaysDir = FromKit(contact.lateralDirection);
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    hit.collider = static_cast<Collider*>(touched->userData);
    return true;
}

float WheelCollider::GetRpm() const
{
    PhysicsKit::WheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getAxleSpeed() / 6.2831855f * 60.0f : 0.0f;
}

void WheelCollider::AwakeAfterLoad(int mode)
{
    if (m_Shape != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::AwakeAfterLoad(mode);
}

void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_SuspensionSpring = JointSpring();
    m_SuspensionSpring.spring = 1;
    m_ForwardFriction = kResetCurve;
    m_SidewaysFriction = kResetCurve;
    m_Radius = 1;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1;
}

void WheelCollider::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalAABB(*go, bounds))
    {
        SetCenter(bounds.GetCenter());
        SetRadius(bounds.GetExtent().y);
        SetSuspensionDistance(bounds.GetExtent().y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(kResetCurve);
    SetSidewaysFriction(kResetCurve);
}

void WheelCollider::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnWheelTransformChanged, MessageIdentifier::kIntParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(WheelCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(WheelCollider, &WheelCollider::InitializeClass, nullptr, &WheelCollider::CleanupClass)
