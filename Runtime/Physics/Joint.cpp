#include "Runtime/Physics/Joint.h"

#include <limits>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

float KitBreakLimit(float limit)
{
    return limit == std::numeric_limits<float>::infinity() ? 3.4028235e38f : limit;
}

namespace Kesto
{
    Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_Joint(nullptr), m_Anchor(0, 0, 0), m_Axis(1, 0, 0), m_FramesSetUp(false),
          m_BreakForce(std::numeric_limits<float>::infinity()), m_BreakTorque(std::numeric_limits<float>::infinity())
    {
    }

    Joint::~Joint()
    {
        Cleanup();
    }

    void Joint::AwakeAfterLoad(int mode)
    {
        Super::AwakeAfterLoad(mode);
        if (IsActive())
            Create();
        else
            Cleanup();
    }

    void Joint::Deactivate(int mode)
    {
        Super::Deactivate(mode);
        Cleanup();
    }

    void Joint::Reset()
    {
        Super::Reset();
        AABB bounds;
        Kesto::GameObject* go = GetGameObjectPtr();
        if (go != nullptr && CalculateLocalAABB(*go, bounds))
            m_Anchor = Vector3f(0, bounds.GetCenter().y + bounds.GetExtent().y, 0);
        else
            m_Anchor = Vector3f(0, 0, 0);
        m_Axis = Vector3f(1, 0, 0);
    }

    void Joint::CheckConsistency()
    {
        Super::CheckConsistency();
        Rigidbody* connected = m_ConnectedBody;
        if (connected != nullptr && connected == GetOwnBody())
            m_ConnectedBody = PPtr<Rigidbody>();
    }

    Transform* Joint::GetTransformPtr()
    {
        return ComponentTransform(*this);
    }

    Rigidbody* Joint::GetOwnBody()
    {
        Kesto::GameObject* go = GetGameObjectPtr();
        return go != nullptr ? static_cast<Rigidbody*>(go->QueryComponentDerivedFrom(Rigidbody::GetClassIDStatic())) : nullptr;
    }

    Rigidbody* Joint::GetActiveConnectedBody()
    {
        Rigidbody* connected = m_ConnectedBody;
        Kesto::GameObject* go = connected != nullptr ? connected->GetGameObjectPtr() : nullptr;
        return go != nullptr && go->IsActive() ? connected : nullptr;
    }

    void Joint::SetConnectedBody(PPtr<Rigidbody> body)
    {
        if (body != m_ConnectedBody)
            m_ConnectedBody = body;
        if (IsActive())
            Create();
    }

    void Joint::SetBreakForce(float force)
    {
        m_BreakForce = force;
        if (m_Joint != nullptr)
            m_Joint->setBreakable(KitBreakLimit(force), KitBreakLimit(m_BreakTorque));
    }

    void Joint::SetBreakTorque(float torque)
    {
        m_BreakTorque = torque;
        if (m_Joint != nullptr)
            m_Joint->setBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(torque));
    }

    void Joint::Cleanup()
    {
        if (m_Joint == nullptr)
            return;
        PhysicsKit::Joint* joint = m_Joint;
        m_Joint = nullptr;
        if (!joint->isReleased())
            joint->getScene().releaseJoint(*joint);
    }

    Transform* Joint::LocalFrame(const Vector3f* second, Vector3f& axis, Vector3f& normal, Vector3f& anchor)
    {
        Transform* transform = GetTransformPtr();
        if (transform == nullptr)
            return nullptr;
        axis = m_Axis;
        if (Dot(axis, axis) < 0.00001f)
            axis = Vector3f(1, 0, 0);
        normal = second != nullptr ? *second : Cross(axis, m_Anchor);
        OrthoNormalize(&axis, &normal);
        anchor = transform->TransformPoint(m_Anchor);
        return transform;
    }

    void Joint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
    {
        Vector3f a, n;
        Transform* transform = LocalFrame(nullptr, a, n, anchor);
        if (transform == nullptr)
            return;
        axis = transform->TransformDirection(a);
        normal = transform->TransformDirection(n);
    }

    void Joint::SetupFrames(PhysicsKit::JointDesc& desc, int flags)
    {
        Transform* own = GetTransformPtr();
        if (own == nullptr)
            return;
        Vector3f anchor(0, 0, 0), axis(1, 0, 0), normal(0, 1, 0);
        CalculateWorldFrame(anchor, axis, normal);
        const Vector3f p0 = own->GetPosition();
        if (flags & 2)
            desc.localAnchor[0] = ToKit(own->InverseTransformDirection(anchor - p0));
        if (flags & 1)
        {
            desc.localNormal[0] = ToKit(own->InverseTransformDirection(normal));
            desc.localAxis[0] = ToKit(own->InverseTransformDirection(axis));
        }
        Rigidbody* connected = m_ConnectedBody;
        Transform* other = connected != nullptr ? ComponentTransform(*connected) : nullptr;
        if (other != nullptr)
        {
            const Vector3f p1 = other->GetPosition();
            if (flags & 2)
                desc.localAnchor[1] = ToKit(other->InverseTransformDirection(anchor - p1));
            if (flags & 1)
            {
                desc.localAxis[1] = ToKit(other->InverseTransformDirection(axis));
                desc.localNormal[1] = ToKit(other->InverseTransformDirection(normal));
            }
            return;
        }
        if (flags & 2)
            desc.localAnchor[1] = ToKit(anchor);
        if (flags & 1)
        {
            desc.localAxis[1] = ToKit(axis);
            desc.localNormal[1] = ToKit(normal);
        }
    }

    bool Joint::FinalizeCreate(PhysicsKit::JointDesc& desc, int bodyIndex)
    {
        desc.maxForce = KitBreakLimit(m_BreakForce);
        desc.maxTorque = KitBreakLimit(m_BreakTorque);
        desc.userData = this;
        bool changed = false;
        if (Rigidbody* own = GetOwnBody())
        {
            own->Create(true);
            own->SyncPoseFromTransform();
            if (desc.actor[bodyIndex] != own->GetActor())
            {
                desc.actor[bodyIndex] = own->GetActor();
                changed = true;
            }
        }
        PhysicsKit::Actor*& second = desc.actor[1 - bodyIndex];
        if (Rigidbody* connected = GetActiveConnectedBody())
        {
            connected->Create(true);
            connected->SyncPoseFromTransform();
            if (second != connected->GetActor())
            {
                second = connected->GetActor();
                changed = true;
            }
        }
        else if (second != nullptr)
        {
            second = nullptr;
            changed = true;
        }
        if (changed)
            Cleanup();
        if (m_FramesSetUp && m_Joint != nullptr)
            return false;
        SetupFrames(desc, 3);
        m_FramesSetUp = true;
        return true;
    }

    void Joint::SaveDesc(PhysicsKit::RevoluteJointDesc& desc) const
    {
        if (PhysicsKit::RevoluteJoint* joint = m_Joint != nullptr ? m_Joint->isRevoluteJoint() : nullptr)
            joint->saveToDesc(desc);
    }

    void Joint::SaveDesc(PhysicsKit::DistanceJointDesc& desc) const
    {
        if (PhysicsKit::DistanceJoint* joint = m_Joint != nullptr ? m_Joint->isDistanceJoint() : nullptr)
            joint->saveToDesc(desc);
    }

    void Joint::SaveDesc(PhysicsKit::D6JointDesc& desc) const
    {
        if (PhysicsKit::D6Joint* joint = m_Joint != nullptr ? m_Joint->isD6Joint() : nullptr)
            joint->saveToDesc(desc);
    }

    void Joint::CommitDesc(const PhysicsKit::JointDesc& desc)
    {
        if (m_Joint != nullptr)
        {
            if (PhysicsKit::RevoluteJoint* revolute = m_Joint->isRevoluteJoint())
                revolute->loadFromDesc(static_cast<const PhysicsKit::RevoluteJointDesc&>(desc));
            else if (PhysicsKit::DistanceJoint* distance = m_Joint->isDistanceJoint())
                distance->loadFromDesc(static_cast<const PhysicsKit::DistanceJointDesc&>(desc));
            else if (PhysicsKit::D6Joint* d6 = m_Joint->isD6Joint())
                d6->loadFromDesc(static_cast<const PhysicsKit::D6JointDesc&>(desc));
            return;
        }
        PhysicsKit::Scene* scene = GetDynamicsScene();
        m_Joint = scene != nullptr ? scene->createJoint(desc) : nullptr;
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(Joint)
}

using Kesto::Joint;
KESTO_IMPLEMENT_CLASS_REGISTRATION(Joint, nullptr, nullptr, nullptr)
