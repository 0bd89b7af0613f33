/*
 * Declares the ragdoll joint and the helpers that turn its limits and drives into kit descriptors.
 * Angles are kept in degrees as they were set, and conversion and ordering happen only on the way
 * to the kit. The setters work with or without a kit joint, except that a target rotation needs
 * one, while Create builds a joint from the stored members.
 */
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"

namespace Kesto
{
    // The ragdoll joint: positions locked, rotation within a twist range about the axis and two
    // swing limits, with a rotation drive toward a target rotation.
    class CharacterJoint : public Joint
    {
        KESTO_DECLARE_OBJECT_CLASS(CharacterJoint, Kesto::Joint, 144, false)
    public:
        CharacterJoint(MemoryLabel label, ObjectCreationMode mode);
        ~CharacterJoint() override;

        // Defined below in the header so that each transfer type can instantiate it.
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void Reset() override;
        // Twist limits within [-180, 180], swing limits within [0, 180].
        void CheckConsistency() override;
        void SetAxis(const Vector3f& axis) override;
        void SetAnchor(const Vector3f& anchor) override;
        void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
        void Create() override;
        virtual void SetSwingAxis(const Vector3f& axis);

        const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
        const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
        void SetLowTwistLimit(const SoftJointLimit& limit);
        // Returns the value as stored, which can lie below the low limit even though the kit
        // received the pair in ascending order.
        const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
        void SetHighTwistLimit(const SoftJointLimit& limit);
        const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
        void SetSwing1Limit(const SoftJointLimit& limit);
        const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
        void SetSwing2Limit(const SoftJointLimit& limit);
        const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
        void SetRotationDrive(const JointDrive& drive);
        const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
        // Dropped without a kit joint.
        void SetTargetRotation(const Quaternionf& rotation);
        const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
        void SetTargetAngularVelocity(const Vector3f& velocity);
        const Quaternionf& GetFrameOffset() const { return m_FrameOffset; }

        // The kit's drive orientation o * conj(t) * conj(o).
        static Quaternionf DriveOrientation(const Quaternionf& frameOffset, const Quaternionf& target);

    private:
        void FillTwist(PhysicsKit::D6JointDesc& desc) const;
        void FillDrives(PhysicsKit::D6JointDesc& desc) const;
        // Its body is in the source file, so only code there can instantiate it; change receives
        // the descriptor by reference.
        template<class Change>
        void UpdateAngular(Change change);

        bool m_RotationDriveEnabled;
        // Unit length: identity at first, then normalised by SetTargetRotation.
        Quaternionf m_TargetRotation;
        Vector3f m_TargetAngularVelocity;
        // Joint frame relative to the transform, written by CalculateWorldFrame and read whenever
        // a target rotation is set.
        Quaternionf m_FrameOffset;
        // Second axis of the joint frame; the third one is derived from it and the main axis.
        Vector3f m_SwingAxis;
        JointDrive m_RotationDrive;
        SoftJointLimit m_LowTwistLimit;
        SoftJointLimit m_HighTwistLimit;
        SoftJointLimit m_Swing1Limit;
        SoftJointLimit m_Swing2Limit;
    };

    template<class TransferFunction>
    void CharacterJoint::Transfer(TransferFunction& transfer)
    {
        // The swing axis and limits sit between the base class's head and tail, so their order and
        // names are part of the stored layout. The target rotation, target velocity and frame
        // offset are not passed here, as they are runtime state.
        TransferHead(transfer, true, true);
        transfer.Transfer(m_SwingAxis, "m_SwingAxis");
        transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
        transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
        transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
        transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
        TransferTail(transfer);
    }

    // A kit soft limit from a limit in degrees (or unconverted).
    PhysicsKit::JointLimitSoftDesc KitSoftLimit(const SoftJointLimit& limit, bool angular);
    PhysicsKit::JointDriveDesc KitDrive(const JointDrive& drive, uint32_t type);
    // The whole twist pair, exchanged when the low value is above the high one.
    PhysicsKit::JointLimitSoftPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high);
}

void RegisterClass_CharacterJoint();
