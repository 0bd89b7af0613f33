#include "Runtime/Physics/SpringJoint.h"

#include <algorithm>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

namespace Kesto
{
    SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_MinDistance(0), m_MaxDistance(0.5f), m_Spring(2.0f), m_Damper(0.2f)
    {
    }

    SpringJoint::~SpringJoint() = default;

    void SpringJoint::Reset()
    {
        Super::Reset();
        m_MinDistance = 0;
        m_MaxDistance = 0.5f;
        m_Spring = 2.0f;
        m_Damper = 0.2f;
    }

    void SpringJoint::FillRange(PhysicsKit::DistanceJointDesc& desc) const
    {
        desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
        desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    }

    void SpringJoint::Create()
    {
        CreateKitJoint<PhysicsKit::DistanceJointDesc>([this](PhysicsKit::DistanceJointDesc& desc) {
            desc.spring.spring = m_Spring;
            desc.spring.damper = m_Damper;
            FillRange(desc);
            desc.flags |= PhysicsKit::kDistanceMaxEnabled | PhysicsKit::kDistanceMinEnabled | PhysicsKit::kDistanceSpringEnabled;
        });
    }

    template<class Change>
    void SpringJoint::UpdateKitJoint(Change change)
    {
        PhysicsKit::DistanceJoint* joint = m_Joint != nullptr ? m_Joint->isDistanceJoint() : nullptr;
        if (joint == nullptr)
            return;
        PhysicsKit::DistanceJointDesc desc;
        joint->saveToDesc(desc);
        change(desc);
        joint->loadFromDesc(desc);
    }

    void SpringJoint::SetSpring(float spring)
    {
        m_Spring = spring;
        UpdateKitJoint([spring](PhysicsKit::DistanceJointDesc& desc) { desc.spring.spring = spring; });
    }

    void SpringJoint::SetDamper(float damper)
    {
        m_Damper = damper;
        UpdateKitJoint([damper](PhysicsKit::DistanceJointDesc& desc) { desc.spring.damper = damper; });
    }

    void SpringJoint::SetMinDistance(float distance)
    {
        m_MinDistance = distance;
        UpdateKitJoint([this](PhysicsKit::DistanceJointDesc& desc) { FillRange(desc); });
    }

    void SpringJoint::SetMaxDistance(float distance)
    {
        m_MaxDistance = distance;
        UpdateKitJoint([this](PhysicsKit::DistanceJointDesc& desc) { FillRange(desc); });
    }

    void SpringJoint::SetAxis(const Vector3f& axis) { StoreAxis<PhysicsKit::DistanceJointDesc>(axis); }
    void SpringJoint::SetAnchor(const Vector3f& anchor) { StoreAnchor<PhysicsKit::DistanceJointDesc>(anchor); }

    KESTO_IMPLEMENT_OBJECT_CLASS(SpringJoint)
}

using Kesto::SpringJoint;
KESTO_IMPLEMENT_CLASS_REGISTRATION(SpringJoint, nullptr, nullptr, nullptr)
