#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"

// A box that blocks visibility while it is closed (a door). The culling scene gives it its
// portal index when it builds its portal list; the portal pushes its state to the scene
// whenever it changes.
class OcclusionPortal : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(OcclusionPortal, Kesto::Component, 41, false)
public:
    OcclusionPortal(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // An inactive portal never blocks.
    bool IsOpenEffective();
    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open);
    int GetPortalIndex() const { return m_PortalIndex; }
    void SetPortalIndex(int index) { m_PortalIndex = index; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }

private:
    Vector3f m_Center;
    Vector3f m_Size;
    int m_PortalIndex;
    bool m_Open;
};

template<class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Size, "m_Size");
}

void RegisterClass_OcclusionPortal();
