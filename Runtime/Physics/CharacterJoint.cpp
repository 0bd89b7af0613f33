/*
 * Builds and updates a ragdoll joint on top of a six-axis kit joint. The members hold the settings
 * in degrees and Create turns them into a kit descriptor. Later setters store the new value first
 * and then, if a kit joint exists, pass it on by reading the joint's descriptor, changing one part
 * and loading it back. CalculateWorldFrame also records m_FrameOffset, which SetTargetRotation
 * needs to express a target rotation in the joint's own frame, so the frame has to be worked out
 * before a target is set.
 */
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace Kesto
{
    // Only the limit itself depends on angular: 90 degrees becomes about 1.571 radians, while with
    // angular false the number passes through. Bounciness, spring and damper are copied in both
    // cases.
    PhysicsKit::JointLimitSoftDesc KitSoftLimit(const SoftJointLimit& limit, bool angular)
    {
        PhysicsKit::JointLimitSoftDesc kit;
        kit.value = angular ? JointDegreesToRadians(limit.limit) : limit.limit;
        kit.restitution = limit.bounciness;
        kit.spring = limit.spring;
        kit.damping = limit.damper;
        return kit;
    }

    PhysicsKit::JointDriveDesc KitDrive(const JointDrive& drive, uint32_t type)
    {
        PhysicsKit::JointDriveDesc kit;
        kit.driveType = type;
        kit.spring = drive.positionSpring;
        kit.damping = drive.positionDamper;
        kit.forceLimit = drive.maximumForce;
        return kit;
    }

    // The swap moves whole descriptors, so each spring, damping and restitution stays with its own
    // angle. Low 30 and high -10 give the kit low -10 and high 30, each with the softness it was
    // set with; the arguments keep their order, so the getters still return what was stored.
    PhysicsKit::JointLimitSoftPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high)
    {
        PhysicsKit::JointLimitSoftPairDesc pair;
        pair.low = KitSoftLimit(low, true);
        pair.high = KitSoftLimit(high, true);
        if (pair.low.value > pair.high.value)
            std::swap(pair.low, pair.high);
        return pair;
    }

    namespace
    {
        // Sets the angle alone; the other fields keep the values a new SoftJointLimit starts with.
        SoftJointLimit Limit(float value)
        {
            SoftJointLimit limit;
            limit.limit = value;
            return limit;
        }

        // Shared by creation and by the later descriptor updates, so a reloaded joint has the same
        // three angular motions as a new one.
        void LimitAngularMotions(PhysicsKit::D6JointDesc& desc)
        {
            desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kD6Limited;
        }
    }

    CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_RotationDriveEnabled(false), m_TargetRotation(Quaternionf::identity()),
          m_TargetAngularVelocity(0, 0, 0), m_FrameOffset(Quaternionf::identity()), m_SwingAxis(0, 1, 0),
          m_LowTwistLimit(Limit(-20)), m_HighTwistLimit(Limit(70)), m_Swing1Limit(Limit(40)), m_Swing2Limit(Limit(0))
    {
        // Reset repeats these drive values and the four default limits, so a changed default has
        // to be changed in both places.
        m_RotationDrive.positionSpring = 50;
        m_RotationDrive.positionDamper = 5;
        m_RotationDrive.maximumForce = 20;
    }

    CharacterJoint::~CharacterJoint() = default;

    void CharacterJoint::Reset()
    {
        Super::Reset();
        m_RotationDrive.positionSpring = 50;
        m_RotationDrive.positionDamper = 5;
        m_RotationDrive.maximumForce = 20;
        m_LowTwistLimit = Limit(-20);
        m_HighTwistLimit = Limit(70);
        m_Swing1Limit = Limit(40);
        m_Swing2Limit = Limit(0);
    }

    void CharacterJoint::CheckConsistency()
    {
        Super::CheckConsistency();
        // The constant is the first argument of std::max, so a NaN compares false and ends as the
        // lower bound, here -180 and for the swings 0. Low is not compared with high at this
        // point; KitTwistLimits settles their order when the kit values are made.
        m_LowTwistLimit.limit = std::min(180.0f, std::max(-180.0f, m_LowTwistLimit.limit));
        m_HighTwistLimit.limit = std::min(180.0f, std::max(-180.0f, m_HighTwistLimit.limit));
        m_Swing1Limit.limit = std::min(180.0f, std::max(0.0f, m_Swing1Limit.limit));
        m_Swing2Limit.limit = std::min(180.0f, std::max(0.0f, m_Swing2Limit.limit));
    }

    void CharacterJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
    {
        Vector3f a, s;
        // A null transform ends the method before axis, normal and m_FrameOffset are written, so
        // the offset of the last successful call stays in force.
        Transform* transform = LocalFrame(&m_SwingAxis, a, s, anchor);
        if (transform == nullptr)
            return;
        axis = transform->TransformDirection(a);
        normal = transform->TransformDirection(s);
        // The cross product supplies the third axis of the joint frame, at right angles to the
        // other two, as the quaternion conversion needs a full 3x3 basis.
        const Vector3f third = Cross(axis, normal);
        const Matrix3x3f rows(axis.x, axis.y, axis.z, normal.x, normal.y, normal.z, third.x, third.y, third.z);
        Quaternionf q;
        MatrixToQuaternion(rows, q);
        // The frame's rotation relative to the transform: for a unit rotation r, r * m_FrameOffset
        // gives q back. Being relative, it does not change when the object turns together with its
        // joint axes.
        m_FrameOffset = Conjugate(transform->GetRotation()) * q;
    }

    // Inverts the target and re-expresses it through the frame offset. For unit quaternions, a
    // target of 30 degrees about v becomes -30 degrees about v turned by the offset; an identity
    // offset leaves just the conjugate, and an identity target gives identity.
    Quaternionf CharacterJoint::DriveOrientation(const Quaternionf& frameOffset, const Quaternionf& target)
    {
        return frameOffset * Conjugate(target) * Conjugate(frameOffset);
    }

    void CharacterJoint::FillTwist(PhysicsKit::D6JointDesc& desc) const
    {
        desc.twistLimit = KitTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    }

    void CharacterJoint::FillDrives(PhysicsKit::D6JointDesc& desc) const
    {
        const uint32_t type = m_RotationDriveEnabled ? PhysicsKit::kD6DrivePosition : 0;
        // One descriptor goes to slerp, twist and swing alike, so the three cannot disagree on
        // spring, damping or force limit. A type of 0 still carries those numbers along.
        desc.slerpDrive = desc.twistDrive = desc.swingDrive = KitDrive(m_RotationDrive, type);
    }

    void CharacterJoint::Create()
    {
        CreateKitJoint<PhysicsKit::D6JointDesc>([this](PhysicsKit::D6JointDesc& desc) {
            desc.xMotion = desc.yMotion = desc.zMotion = PhysicsKit::kD6Locked;
            // The angular limits are read from the members here, which is how values set before
            // the kit joint existed reach it.
            FillTwist(desc);
            desc.swing1Limit = KitSoftLimit(m_Swing1Limit, true);
            desc.swing2Limit = KitSoftLimit(m_Swing2Limit, true);
            LimitAngularMotions(desc);
            desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
            desc.flags = PhysicsKit::kD6SlerpDrive;
            FillDrives(desc);
        });
        // Has to follow CreateKitJoint, because SetTargetRotation does nothing until m_Joint is
        // there. It makes the object's present rotation the target, replacing the one held before.
        if (Transform* transform = GetTransformPtr())
            SetTargetRotation(transform->GetRotation());
    }

    // Takes the joint's present descriptor, lets change edit it and loads the result, so settings
    // that change does not touch keep their values. With no joint, or one that is not a D6 joint,
    // it returns and the caller's stored member waits for Create.
    template<class Change>
    void CharacterJoint::UpdateAngular(Change change)
    {
        PhysicsKit::D6Joint* joint = m_Joint != nullptr ? m_Joint->isD6Joint() : nullptr;
        if (joint == nullptr)
            return;
        PhysicsKit::D6JointDesc desc;
        joint->saveToDesc(desc);
        LimitAngularMotions(desc);
        change(desc);
        joint->loadFromDesc(desc);
    }

    void CharacterJoint::SetAxis(const Vector3f& axis)
    {
        m_Axis = axis;
        // The frame depends on the axis, so this goes through UpdateKitFrames and not
        // UpdateAngular; the callback sets the angular motions as UpdateAngular does.
        UpdateKitFrames<PhysicsKit::D6JointDesc>(1, LimitAngularMotions);
    }

    void CharacterJoint::SetAnchor(const Vector3f& anchor)
    {
        m_Anchor = anchor;
        UpdateKitFrames<PhysicsKit::D6JointDesc>(2, LimitAngularMotions);
    }

    void CharacterJoint::SetSwingAxis(const Vector3f& axis)
    {
        m_SwingAxis = axis;
        UpdateKitFrames<PhysicsKit::D6JointDesc>(1, LimitAngularMotions);
    }

    void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
    {
        m_LowTwistLimit = limit;
        // Both twist setters send the pair together, since a new low value can change which of the
        // two limits is the lower one.
        UpdateAngular([this](PhysicsKit::D6JointDesc& desc) { FillTwist(desc); });
    }

    void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
    {
        m_HighTwistLimit = limit;
        UpdateAngular([this](PhysicsKit::D6JointDesc& desc) { FillTwist(desc); });
    }

    void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
    {
        m_Swing1Limit = limit;
        UpdateAngular([this](PhysicsKit::D6JointDesc& desc) { desc.swing1Limit = KitSoftLimit(m_Swing1Limit, true); });
    }

    void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
    {
        m_Swing2Limit = limit;
        UpdateAngular([this](PhysicsKit::D6JointDesc& desc) { desc.swing2Limit = KitSoftLimit(m_Swing2Limit, true); });
    }

    void CharacterJoint::SetRotationDrive(const JointDrive& drive)
    {
        m_RotationDrive = drive;
        UpdateAngular([this](PhysicsKit::D6JointDesc& desc) { FillDrives(desc); });
    }

    void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
    {
        PhysicsKit::D6Joint* joint = m_Joint != nullptr ? m_Joint->isD6Joint() : nullptr;
        if (joint == nullptr)
            return;
        // The target is stored at unit length, as the conjugates in DriveOrientation act as
        // inverses only then. A length under 0.00001 would make the division meaningless, so
        // identity is used instead.
        const float length = Magnitude(rotation);
        m_TargetRotation = length < 0.00001f ? Quaternionf::identity() : rotation / length;
        joint->setDriveOrientation(ToKit(DriveOrientation(m_FrameOffset, m_TargetRotation)));
    }

    void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
    {
        // Stored even without a joint, unlike the target rotation; Create copies it into the
        // descriptor.
        m_TargetAngularVelocity = velocity;
        if (PhysicsKit::D6Joint* joint = m_Joint != nullptr ? m_Joint->isD6Joint() : nullptr)
            joint->setDriveAngularVelocity(ToKit(velocity));
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(CharacterJoint)
}

using Kesto::CharacterJoint;
KESTO_IMPLEMENT_CLASS_REGISTRATION(CharacterJoint, nullptr, nullptr, nullptr)
