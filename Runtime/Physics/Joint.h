#pragma once

#include "Platform/PhysicsKit/Joint.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/JointRecords.h"
#include "Runtime/Physics/Rigidbody.h"

class Rigidbody;
class Transform;

namespace Kesto
{
    // Ties the game object's rigid body to a connected body or to the world through one kit
    // joint in the main scene, kept in step with the settings.
    class Joint : public Kesto::Component
    {
        KESTO_DECLARE_OBJECT_CLASS(Joint, Kesto::Component, 57, true)
    public:
        Joint(MemoryLabel label, ObjectCreationMode mode);
        ~Joint() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void AwakeAfterLoad(int mode) override;
        void Deactivate(int mode) override;
        void Reset() override;
        void CheckConsistency() override;

        virtual void SetAxis(const Vector3f& axis) = 0;
        virtual void SetAnchor(const Vector3f& anchor) = 0;
        // World anchor, axis and normal of the joint.
        virtual void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
        virtual void Create() = 0;

        PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
        void SetConnectedBody(PPtr<Rigidbody> body);
        const Vector3f& GetAxis() const { return m_Axis; }
        const Vector3f& GetAnchor() const { return m_Anchor; }
        float GetBreakForce() const { return m_BreakForce; }
        void SetBreakForce(float force);
        float GetBreakTorque() const { return m_BreakTorque; }
        void SetBreakTorque(float torque);

        void Cleanup();
        // Kit frames from the world frame: bit 1 axis and normal, bit 2 anchor.
        void SetupFrames(PhysicsKit::JointDesc& desc, int flags);
        // True when the frames were computed afresh.
        bool FinalizeCreate(PhysicsKit::JointDesc& desc, int bodyIndex);

        PhysicsKit::Joint* GetKitJoint() const { return m_Joint; }
        // The kit broke the joint and releases it itself.
        void ForgetBrokenKitJoint() { m_Joint = nullptr; }

    protected:
        template<class TransferFunction>
        void TransferHead(TransferFunction& transfer, bool anchor, bool axis);
        template<class TransferFunction>
        void TransferTail(TransferFunction& transfer);

        Transform* GetTransformPtr();
        // The local axis (x when too short) and the second direction (the axis crossed with the
        // anchor without one) made orthonormal, and the world anchor; null without a transform.
        Transform* LocalFrame(const Vector3f* second, Vector3f& axis, Vector3f& normal, Vector3f& anchor);
        Rigidbody* GetOwnBody();
        // The connected body when it exists on an active game object.
        Rigidbody* GetActiveConnectedBody();
        void SaveDesc(PhysicsKit::RevoluteJointDesc& desc) const;
        void SaveDesc(PhysicsKit::DistanceJointDesc& desc) const;
        void SaveDesc(PhysicsKit::D6JointDesc& desc) const;
        // Writes the description into the kit joint, or creates the joint without one.
        void CommitDesc(const PhysicsKit::JointDesc& desc);

        // The shared sequence of Create: read back, fill, bind the bodies, commit.
        template<class Desc, class Fill>
        void CreateKitJoint(Fill fill)
        {
            Desc desc;
            if (m_Joint != nullptr && m_Joint->getState() == PhysicsKit::kJointSimulating)
                SaveDesc(desc);
            fill(desc);
            FinalizeCreate(desc, 0);
            CommitDesc(desc);
        }
        // The setters of the axis and anchor: store, then new frames for a live kit joint.
        template<class Desc, class Extra>
        void UpdateKitFrames(int flags, Extra extra)
        {
            if (!IsActive() || m_Joint == nullptr)
                return;
            Desc desc;
            SaveDesc(desc);
            extra(desc);
            SetupFrames(desc, flags);
            CommitDesc(desc);
        }
        template<class Desc>
        void StoreAxis(const Vector3f& axis)
        {
            m_Axis = axis;
            UpdateKitFrames<Desc>(1, [](Desc&) {});
        }
        template<class Desc>
        void StoreAnchor(const Vector3f& anchor)
        {
            m_Anchor = anchor;
            UpdateKitFrames<Desc>(2, [](Desc&) {});
        }

        PhysicsKit::Joint* m_Joint;
        Vector3f m_Anchor;
        Vector3f m_Axis;
        bool m_FramesSetUp;
        float m_BreakForce;
        float m_BreakTorque;
        PPtr<Rigidbody> m_ConnectedBody;
    };

    template<class TransferFunction>
    void Joint::TransferHead(TransferFunction& transfer, bool anchor, bool axis)
    {
        Kesto::Component::Transfer(transfer);
        transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
        if (anchor)
            transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
        if (axis)
            transfer.Transfer(m_Axis, "m_Axis", 0x800);
    }

    template<class TransferFunction>
    void Joint::TransferTail(TransferFunction& transfer)
    {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    }

    template<class TransferFunction>
    void Joint::Transfer(TransferFunction& transfer)
    {
        TransferHead(transfer, true, true);
        TransferTail(transfer);
    }
}

void RegisterClass_Joint();
// An infinite limit reaches the kit as the largest float.
float KitBreakLimit(float limit);
