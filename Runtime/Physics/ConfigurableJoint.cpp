/*
 * Turns the joint's stored settings into a D6 descriptor and keeps the kit joint in step with
 * them. Create starts from the descriptor of a simulating joint if there is one, lays the values
 * of FillDescriptor over it, has FinalizeCreate complete it and commits the result. Later changes
 * take a lighter route where they can: UpdateKitJoint rewrites the settings of the existing joint,
 * and the target setters pass on a single value. A setting made while there is no kit joint stays
 * in its field until the next Create picks it up.
 */
#include "Runtime/Physics/ConfigurableJoint.h"

#include <utility>
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace Kesto
{
    // All six motions start at 2, free, so a new joint restrains no axis until one is limited or
    // locked. Limits and drives are not listed here and take the values of their own default
    // constructors.
    ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_XMotion(2), m_YMotion(2), m_ZMotion(2), m_AngularXMotion(2), m_AngularYMotion(2),
          m_AngularZMotion(2), m_ProjectionMode(0), m_ProjectionDistance(0.1f), m_ProjectionAngle(5), m_RotationDriveMode(0),
          m_ConfiguredInWorldSpace(false), m_SwapBodies(false), m_TargetPosition(0, 0, 0), m_TargetRotation(Quaternionf::identity()),
          m_TargetVelocity(0, 0, 0), m_TargetAngularVelocity(0, 0, 0), m_SecondaryAxis(0, 0, 0)
    {
    }

    ConfigurableJoint::~ConfigurableJoint() = default;

    void ConfigurableJoint::Reset()
    {
        Super::Reset();
        // These fields are assigned directly and not through Store, so the assignments do not each
        // push a descriptor into a live kit joint.
        m_XMotion = m_YMotion = m_ZMotion = m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
        m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
        m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive();
        m_ProjectionMode = 0;
        m_ProjectionDistance = 0.1f;
        m_ProjectionAngle = 5;
        m_RotationDriveMode = 0;
        m_ConfiguredInWorldSpace = false;
        m_SwapBodies = false;
        m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
        m_TargetRotation = Quaternionf::identity();
        // Differs from the constructor, which leaves this axis at zero: the Y direction is there
        // only after a Reset or once Transfer has read a value.
        m_SecondaryAxis = Vector3f(0, 1, 0);
    }

    // Clamps the index, so the result can always be dereferenced: -1 gives m_XMotion and 9 gives
    // m_AngularZMotion. The array order is what defines the index numbers used by GetMotion and
    // SetMotion.
    int* ConfigurableJoint::MotionSlot(ConfigurableJoint* joint, int index)
    {
        int* slots[6] = { &joint->m_XMotion, &joint->m_YMotion, &joint->m_ZMotion, &joint->m_AngularXMotion, &joint->m_AngularYMotion,
            &joint->m_AngularZMotion };
        return slots[index < 0 ? 0 : (index > 5 ? 5 : index)];
    }

    void ConfigurableJoint::SetMotion(int index, int motion)
    {
        // Rejected here because MotionSlot would clamp: without this test SetMotion(9, 0) would
        // lock angular Z instead of doing nothing.
        if (index < 0 || index > 5)
            return;
        Store(*MotionSlot(this, index), motion);
    }

    // LocalFrame supplies the anchor and the two directions. Without a transform the method
    // returns early and leaves axis and normal as the caller passed them.
    void ConfigurableJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
    {
        Vector3f a, s;
        Transform* transform = LocalFrame(&m_SecondaryAxis, a, s, anchor);
        if (transform == nullptr)
            return;
        // Axes configured in world space are already world directions; turning them by the
        // transform would rotate them a second time.
        if (m_ConfiguredInWorldSpace)
        {
            axis = a;
            normal = s;
            return;
        }
        axis = transform->TransformDirection(a);
        normal = transform->TransformDirection(s);
    }

    // Writes settings only and leaves bodies, anchors, axes and normals alone. Create and
    // UpdateKitJoint rely on that when they lay these values over a descriptor read back from the
    // kit.
    void ConfigurableJoint::FillDescriptor(PhysicsKit::D6JointDesc& desc) const
    {
        desc.xMotion = m_XMotion;
        desc.yMotion = m_YMotion;
        desc.zMotion = m_ZMotion;
        // The kit names angular motions by role: twist is the turn about X, swing1 about Y and
        // swing2 about Z. The limits below follow the same mapping and must change together with
        // it.
        desc.swing1Motion = m_AngularYMotion;
        desc.swing2Motion = m_AngularZMotion;
        desc.twistMotion = m_AngularXMotion;
        desc.linearLimit = KitSoftLimit(m_LinearLimit, false);
        desc.swing1Limit = KitSoftLimit(m_AngularYLimit, true);
        desc.swing2Limit = KitSoftLimit(m_AngularZLimit, true);
        // Twist is the one angular motion with separate low and high limits; each swing has a
        // single limit.
        desc.twistLimit = KitTwistLimits(m_LowAngularXLimit, m_HighAngularXLimit);
        desc.xDrive = KitDrive(m_XDrive, uint32_t(m_XDrive.mode));
        desc.yDrive = KitDrive(m_YDrive, uint32_t(m_YDrive.mode));
        desc.zDrive = KitDrive(m_ZDrive, uint32_t(m_ZDrive.mode));
        desc.swingDrive = KitDrive(m_AngularYZDrive, uint32_t(m_AngularYZDrive.mode));
        desc.twistDrive = KitDrive(m_AngularXDrive, uint32_t(m_AngularXDrive.mode));
        desc.slerpDrive = KitDrive(m_SlerpDrive, uint32_t(m_SlerpDrive.mode));
        desc.projectionMode = m_ProjectionMode;
        desc.projectionDistance = m_ProjectionDistance;
        // The field is in degrees and the kit takes radians, so the default of 5 becomes about
        // 0.087.
        desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
        // Any mode other than 0 selects the slerp drive. All the rotation drives are filled in
        // above whatever the mode, so a change of mode needs no other value rewritten.
        desc.flags = m_RotationDriveMode != 0 ? PhysicsKit::kD6SlerpDrive : 0;
        desc.drivePosition = ToKit(m_TargetPosition);
        desc.driveOrientation = ToKit(m_TargetRotation);
        desc.driveLinearVelocity = ToKit(m_TargetVelocity);
        desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    }

    void ConfigurableJoint::UpdateKitJoint()
    {
        PhysicsKit::D6Joint* joint = GetD6();
        if (joint == nullptr || joint->getState() == PhysicsKit::kJointBroken)
            return;
        PhysicsKit::D6JointDesc desc;
        // Reading the current descriptor first keeps what FillDescriptor does not set, such as the
        // local frames; loading a new descriptor without it would replace them with defaults.
        joint->saveToDesc(desc);
        FillDescriptor(desc);
        joint->loadFromDesc(desc);
    }

    void ConfigurableJoint::Create()
    {
        PhysicsKit::D6JointDesc desc;
        // Only a simulating joint is read back. Otherwise the descriptor starts from its defaults
        // and FinalizeCreate has to provide the frames.
        if (m_Joint != nullptr && m_Joint->getState() == PhysicsKit::kJointSimulating)
            SaveDesc(desc);
        FillDescriptor(desc);
        const bool fresh = FinalizeCreate(desc, m_SwapBodies ? 1 : 0);
        // Each body gets its own frame; frames read back from the kit joint are swapped already.
        if (m_SwapBodies && fresh)
        {
            std::swap(desc.localNormal[0], desc.localNormal[1]);
            std::swap(desc.localAxis[0], desc.localAxis[1]);
            std::swap(desc.localAnchor[0], desc.localAnchor[1]);
        }
        CommitDesc(desc);
        // A joint still broken after the commit is dropped, and the same descriptor is committed
        // once more.
        if (m_Joint != nullptr && m_Joint->getState() == PhysicsKit::kJointBroken)
        {
            Cleanup();
            CommitDesc(desc);
        }
    }

    // For settings that shape the frames or the order of the bodies. UpdateKitJoint would not do
    // for them, since it carries the old frames over unchanged.
    void ConfigurableJoint::Rebuild()
    {
        Cleanup();
        Create();
    }

    void ConfigurableJoint::SetConfiguredInWorldSpace(bool world)
    {
        m_ConfiguredInWorldSpace = world;
        Rebuild();
    }

    void ConfigurableJoint::SetSwapBodies(bool swap)
    {
        m_SwapBodies = swap;
        Rebuild();
    }

    // Sends just this value to the kit, which spares the save and load of a whole descriptor when
    // a target changes often. The other three target setters work the same way.
    void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
    {
        m_TargetPosition = position;
        if (PhysicsKit::D6Joint* joint = GetD6())
            joint->setDrivePosition(ToKit(position));
    }

    void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
    {
        m_TargetRotation = rotation;
        if (PhysicsKit::D6Joint* joint = GetD6())
            joint->setDriveOrientation(ToKit(rotation));
    }

    void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
    {
        m_TargetVelocity = velocity;
        if (PhysicsKit::D6Joint* joint = GetD6())
            joint->setDriveLinearVelocity(ToKit(velocity));
    }

    void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
    {
        m_TargetAngularVelocity = velocity;
        if (PhysicsKit::D6Joint* joint = GetD6())
            joint->setDriveAngularVelocity(ToKit(velocity));
    }

    void ConfigurableJoint::SetAxis(const Vector3f& axis) { StoreAxis<PhysicsKit::D6JointDesc>(axis); }
    void ConfigurableJoint::SetAnchor(const Vector3f& anchor) { StoreAnchor<PhysicsKit::D6JointDesc>(anchor); }

    void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
    {
        m_SecondaryAxis = axis;
        // The secondary axis belongs to the frames, which FillDescriptor does not write, so it
        // goes through UpdateKitFrames. The callback is empty because no other setting changes
        // with it.
        UpdateKitFrames<PhysicsKit::D6JointDesc>(1, [](PhysicsKit::D6JointDesc&) {});
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(ConfigurableJoint)
}

using Kesto::ConfigurableJoint;
KESTO_IMPLEMENT_CLASS_REGISTRATION(ConfigurableJoint, nullptr, nullptr, nullptr)
