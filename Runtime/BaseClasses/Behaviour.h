#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/GameObject.h"

// A component that can be switched on and off. It is added to its managers exactly while it
// is enabled and its game object is active.
class Behaviour : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(Behaviour, Kesto::Component, 8, true)
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    void AwakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAdded; }
    void UpdateEnabledState(bool active);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    uint8_t m_Enabled;
    bool m_IsAdded;
};

void RegisterClass_Behaviour();

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
