#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Color.h"

struct MessageData;

// A soft glowing disc around its game object, drawn by the scene's halo manager.
class Halo : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(Halo, Behaviour, 122, false)
public:
    Halo(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; UpdateHalo(); }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; UpdateHalo(); }
    int GetHandle() const { return m_Handle; }

    void OnTransformChanged(MessageData& data);
    static void InitializeClass();

private:
    void UpdateHalo();

    ColorRGBA32 m_Color;
    float m_Size;
    int m_Handle;
};

// A marker component of cameras; it has no behaviour of its own.
class HaloLayer : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(HaloLayer, Behaviour, 125, false)
public:
    HaloLayer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

template<class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Color, "m_Color", 2048);
    transfer.Transfer(m_Size, "m_Size", 2048);
}

void RegisterClass_Halo();
void RegisterClass_HaloLayer();
