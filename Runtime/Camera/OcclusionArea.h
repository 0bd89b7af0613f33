/*
 * Keeps a centre, a size, a target resolution and two flags in a component, and passes them
 * through one Transfer template whatever the kind of transfer. Centre and size have setters; the
 * resolution and the flags have getters only, so after construction they change through Reset or
 * Transfer.
 */
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"

// A box that was used when the scene's visibility data was made; the running game only keeps
// its values.
class OcclusionArea : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(OcclusionArea, Kesto::Component, 192, false)
public:
    OcclusionArea(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    int GetTargetResolution() const { return m_TargetResolution; }
    bool IsViewVolume() const { return m_IsViewVolume; }
    bool IsTargetVolume() const { return m_IsTargetVolume; }

    static void InitializeClass();

private:
    Vector3f m_Size;
    Vector3f m_Center;
    int m_TargetResolution;
    bool m_IsViewVolume;
    bool m_IsTargetVolume;
};

template<class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    transfer.Transfer(m_IsTargetVolume, "m_IsTargetVolume");
    // The two flags before this are bools, so the stream is padded here ahead of the int. Moving a
    // field across this call changes the layout of the saved data.
    transfer.Align();
    transfer.Transfer(m_TargetResolution, "m_TargetResolution");
}

void RegisterClass_OcclusionArea();
