/*
 * Maps the hinge's limits, motor and spring onto a revolute kit joint, with degrees on the engine
 * side and radians on the kit side. The fields keep the values as the user gave them, and
 * conversion happens each time they are sent, in Create or in a setter. Setters store first and
 * then touch the kit joint only if GetRevolute finds one.
 */
#include "Runtime/Physics/HingeJoint.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Kesto
{
    HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
    {
    }

    HingeJoint::~HingeJoint() = default;

    PhysicsKit::RevoluteJoint* HingeJoint::GetRevolute() const
    {
        return m_Joint != nullptr ? m_Joint->isRevoluteJoint() : nullptr;
    }

    // Limits of 400 and -90, for example, log one error, become 360 and -90 degrees and leave as
    // about -1.57 for low and 6.28 for high. The caller's limits are not altered, so out-of-range
    // values are reported again at the next conversion.
    PhysicsKit::JointLimitPairDesc HingeJoint::ConvertLimits(const JointLimits& limits)
    {
        PhysicsKit::JointLimitPairDesc pair;
        pair.low = { limits.min, limits.minBounce, limits.minHardness };
        pair.high = { limits.max, limits.maxBounce, limits.maxHardness };
        for (float* value : { &pair.low.value, &pair.high.value })
        {
            const float clamped = *value < -360.0f ? -360.0f : (*value > 360.0f ? 360.0f : *value);
            // Logged once for each end that is out of range; exactly -360 and 360 are accepted.
            if (clamped != *value)
                ErrorString("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.");
            *value = JointDegreesToRadians(clamped);
        }
        // Whole entries are exchanged, so bounce and hardness stay with the angle they were given
        // for.
        if (pair.low.value > pair.high.value)
            std::swap(pair.low, pair.high);
        return pair;
    }

    PhysicsKit::MotorDesc HingeJoint::KitMotor(const JointMotor& motor)
    {
        PhysicsKit::MotorDesc kit;
        // Only the speed is an angle and needs converting; the force passes through unchanged.
        kit.velTarget = JointDegreesToRadians(motor.targetVelocity);
        kit.maxForce = motor.force;
        kit.freeSpin = motor.freeSpin != 0;
        return kit;
    }

    PhysicsKit::SpringDesc HingeJoint::KitSpring(const JointSpring& spring)
    {
        PhysicsKit::SpringDesc kit;
        kit.spring = spring.spring;
        kit.damper = spring.damper;
        // The target is an angle in degrees, while spring and damper are passed on as they are.
        kit.targetValue = JointDegreesToRadians(spring.targetPosition);
        return kit;
    }

    void HingeJoint::Create()
    {
        CreateKitJoint<PhysicsKit::RevoluteJointDesc>([this](PhysicsKit::RevoluteJointDesc& desc) {
            // Motor, limits and spring are written even when they are switched off. The flags
            // below decide which are active, so switching one on later only takes a flag.
            desc.motor = KitMotor(m_Motor);
            desc.limit = ConvertLimits(m_Limits);
            desc.spring = KitSpring(m_Spring);
            desc.flags = (m_UseMotor ? PhysicsKit::kRevoluteMotorEnabled : 0) | (m_UseLimits ? PhysicsKit::kRevoluteLimitEnabled : 0) |
                (m_UseSpring ? PhysicsKit::kRevoluteSpringEnabled : 0);
        });
    }

    void HingeJoint::SetAxis(const Vector3f& axis) { StoreAxis<PhysicsKit::RevoluteJointDesc>(axis); }
    void HingeJoint::SetAnchor(const Vector3f& anchor) { StoreAnchor<PhysicsKit::RevoluteJointDesc>(anchor); }

    // Changes one bit and keeps the others, so turning the motor off leaves limits and spring as
    // they were. Without a revolute joint it does nothing, and the caller's stored bool takes
    // effect in Create.
    void HingeJoint::SetKitFlag(uint32_t flag, bool on)
    {
        if (PhysicsKit::RevoluteJoint* joint = GetRevolute())
            joint->setFlags(on ? (joint->getFlags() | flag) : (joint->getFlags() & ~flag));
    }

    void HingeJoint::SetUseLimits(bool use)
    {
        m_UseLimits = use;
        SetKitFlag(PhysicsKit::kRevoluteLimitEnabled, use);
    }

    void HingeJoint::SetUseMotor(bool use)
    {
        m_UseMotor = use;
        SetKitFlag(PhysicsKit::kRevoluteMotorEnabled, use);
    }

    void HingeJoint::SetUseSpring(bool use)
    {
        m_UseSpring = use;
        SetKitFlag(PhysicsKit::kRevoluteSpringEnabled, use);
    }

    // Does not enable the motor; that depends on SetUseMotor alone.
    void HingeJoint::SetMotor(const JointMotor& motor)
    {
        m_Motor = motor;
        if (PhysicsKit::RevoluteJoint* joint = GetRevolute())
            joint->setMotor(KitMotor(motor));
    }

    void HingeJoint::SetSpring(const JointSpring& spring)
    {
        m_Spring = spring;
        if (PhysicsKit::RevoluteJoint* joint = GetRevolute())
            joint->setSpring(KitSpring(spring));
    }

    void HingeJoint::SetLimits(const JointLimits& limits)
    {
        m_Limits = limits;
        if (PhysicsKit::RevoluteJoint* joint = GetRevolute())
        {
            // Limits are sent whether or not they are in use, so a later SetUseLimits(true) finds
            // the current ones.
            joint->setLimits(ConvertLimits(limits));
            joint->setMotor(KitMotor(m_Motor));
        }
    }

    // In degrees. Zero also stands for having no kit joint, so a caller cannot tell that from a
    // hinge at rest in its zero position; GetVelocity has the same convention.
    float HingeJoint::GetAngle() const
    {
        PhysicsKit::RevoluteJoint* joint = GetRevolute();
        return joint != nullptr ? JointRadiansToDegrees(joint->getAngle()) : 0.0f;
    }

    float HingeJoint::GetVelocity() const
    {
        PhysicsKit::RevoluteJoint* joint = GetRevolute();
        return joint != nullptr ? JointRadiansToDegrees(joint->getVelocity()) : 0.0f;
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(HingeJoint)
}

using Kesto::HingeJoint;
KESTO_IMPLEMENT_CLASS_REGISTRATION(HingeJoint, nullptr, nullptr, nullptr)
