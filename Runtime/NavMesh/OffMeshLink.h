/*
 * Declares the component that stands for one off-mesh link and the order in which its fields are
 * stored. The link is known by its handle, which the serialized data carries along with the
 * activation and cost that loading applies to the mesh.
 */
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/NavMesh/Library/NavMeshTypes.h"

class Transform;

// The scene-side owner of one off-mesh link baked into the mesh: claims the link when loaded and
// switches it on and off.
class OffMeshLink : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(OffMeshLink, Kesto::Component, 191, false)
public:
    OffMeshLink(MemoryLabel label, ObjectCreationMode mode);
    ~OffMeshLink() override;

    void AwakeAfterLoad(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool on);
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    // Whether an agent is crossing the link in the crowd's mesh.
    bool GetOccupied() const;

    dtPolyHandle GetLinkHandle() const { return m_DtPolyRef; }
    // Stores the handle without telling the mesh; the link is claimed at the next AwakeAfterLoad.
    void SetLinkHandle(dtPolyHandle handle) { m_DtPolyRef = handle; }

private:
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer;
    // 0 while no link is assigned.
    uint32_t m_DtPolyRef;
    // Starts at -1 in the constructor.
    float m_CostOverride;
    bool m_BiDirectional;
    bool m_Activated;
};

template<class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // A remap pass is concerned with object references, so it skips the plain layer number, visits
    // m_Start and m_End and then leaves. Other passes go through all fields, and their order here
    // is the order in the stored data.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.TransferWithTypeString(m_NavMeshLayer, "m_NavMeshLayer", "UInt32");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", 1);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
}

void RegisterClass_OffMeshLink();
