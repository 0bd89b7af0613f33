#pragma once

#include "Runtime/Physics/Joint.h"

namespace Kesto
{
    // Keeps the anchor within a distance range of the connected body with a spring.
    class SpringJoint : public Joint
    {
        KESTO_DECLARE_OBJECT_CLASS(SpringJoint, Kesto::Joint, 145, false)
    public:
        SpringJoint(MemoryLabel label, ObjectCreationMode mode);
        ~SpringJoint() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void Reset() override;
        void SetAxis(const Vector3f& axis) override;
        void SetAnchor(const Vector3f& anchor) override;
        void Create() override;

        float GetSpring() const { return m_Spring; }
        void SetSpring(float spring);
        float GetDamper() const { return m_Damper; }
        void SetDamper(float damper);
        float GetMinDistance() const { return m_MinDistance; }
        void SetMinDistance(float distance);
        float GetMaxDistance() const { return m_MaxDistance; }
        void SetMaxDistance(float distance);

    private:
        // The range from the smaller to the larger of the two distances.
        void FillRange(PhysicsKit::DistanceJointDesc& desc) const;
        template<class Change>
        void UpdateKitJoint(Change change);

        float m_MinDistance;
        float m_MaxDistance;
        float m_Spring;
        float m_Damper;
    };

    template<class TransferFunction>
    void SpringJoint::Transfer(TransferFunction& transfer)
    {
        TransferHead(transfer, true, false);
        transfer.Transfer(m_Spring, "m_Spring", 0x800);
        transfer.Transfer(m_Damper, "m_Damper", 0x800);
        transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
        transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
        TransferTail(transfer);
    }
}

void RegisterClass_SpringJoint();
