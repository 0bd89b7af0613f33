#pragma once

#include "Runtime/Physics/Joint.h"

namespace Kesto
{
    // A rotation about one axis with an optional spring, motor and angle limits.
    class HingeJoint : public Joint
    {
        KESTO_DECLARE_OBJECT_CLASS(HingeJoint, Kesto::Joint, 59, false)
    public:
        HingeJoint(MemoryLabel label, ObjectCreationMode mode);
        ~HingeJoint() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void SetAxis(const Vector3f& axis) override;
        void SetAnchor(const Vector3f& anchor) override;
        void Create() override;

        const JointMotor& GetMotor() const { return m_Motor; }
        void SetMotor(const JointMotor& motor);
        const JointLimits& GetLimits() const { return m_Limits; }
        void SetLimits(const JointLimits& limits);
        const JointSpring& GetSpring() const { return m_Spring; }
        void SetSpring(const JointSpring& spring);
        bool GetUseMotor() const { return m_UseMotor; }
        void SetUseMotor(bool use);
        bool GetUseLimits() const { return m_UseLimits; }
        void SetUseLimits(bool use);
        bool GetUseSpring() const { return m_UseSpring; }
        void SetUseSpring(bool use);
        // Degrees and degrees per second; 0 without a kit joint.
        float GetAngle() const;
        float GetVelocity() const;

        // The kit's limit pair of limits: clamped to +-360 degrees (with an error), in radians,
        // low and high exchanged when reversed.
        static PhysicsKit::JointLimitPairDesc ConvertLimits(const JointLimits& limits);

    private:
        PhysicsKit::RevoluteJoint* GetRevolute() const;
        void SetKitFlag(uint32_t flag, bool on);
        static PhysicsKit::MotorDesc KitMotor(const JointMotor& motor);
        static PhysicsKit::SpringDesc KitSpring(const JointSpring& spring);

        JointLimits m_Limits;
        JointSpring m_Spring;
        JointMotor m_Motor;
        bool m_UseLimits;
        bool m_UseMotor;
        bool m_UseSpring;
    };

    template<class TransferFunction>
    void HingeJoint::Transfer(TransferFunction& transfer)
    {
        TransferHead(transfer, true, true);
        transfer.Transfer(m_UseSpring, "m_UseSpring");
        transfer.Align();
        transfer.Transfer(m_Spring, "m_Spring");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(m_Limits, "m_Limits");
        TransferTail(transfer);
    }
}

void RegisterClass_HingeJoint();
