#pragma once

#include "Runtime/Physics/Joint.h"

namespace Kesto
{
    // Locks the two bodies together in the pose they had when the frames were set up.
    class FixedJoint : public Joint
    {
        KESTO_DECLARE_OBJECT_CLASS(FixedJoint, Kesto::Joint, 138, false)
    public:
        FixedJoint(MemoryLabel label, ObjectCreationMode mode);
        ~FixedJoint() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TransferHead(transfer, false, false);
            TransferTail(transfer);
        }

        void SetAxis(const Vector3f& axis) override;
        void SetAnchor(const Vector3f& anchor) override;
        void Create() override;
    };
}

void RegisterClass_FixedJoint();
