/*
 * Builds a D6 joint with no freedom left, using the shared creation and frame helpers of the base
 * class and adding only the six locks.
 */
#include "Runtime/Physics/FixedJoint.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"

namespace Kesto
{
    FixedJoint::FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    FixedJoint::~FixedJoint() = default;

    void FixedJoint::Create()
    {
        // Leaving one motion out would keep its descriptor default instead of a lock.
        CreateKitJoint<PhysicsKit::D6JointDesc>([](PhysicsKit::D6JointDesc& desc) {
            desc.xMotion = desc.yMotion = desc.zMotion = PhysicsKit::kD6Locked;
            desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kD6Locked;
        });
    }

    // Axis and anchor free no motion here, but they are still part of the joint's frame.
    void FixedJoint::SetAxis(const Vector3f& axis) { StoreAxis<PhysicsKit::D6JointDesc>(axis); }
    void FixedJoint::SetAnchor(const Vector3f& anchor) { StoreAnchor<PhysicsKit::D6JointDesc>(anchor); }

    KESTO_IMPLEMENT_OBJECT_CLASS(FixedJoint)
}

using Kesto::FixedJoint;
KESTO_IMPLEMENT_CLASS_REGISTRATION(FixedJoint, nullptr, nullptr, nullptr)
