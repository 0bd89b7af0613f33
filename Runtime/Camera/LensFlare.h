/*
 * Declares a component that holds the settings of one flare and passes them on through
 * UpdateFlare, and a marker component that adds no stored data of its own. The inline setters
 * write their field first and then call UpdateFlare, so the update already sees the new value.
 */
#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/BitField.h"

class Flare;
struct MessageData;

// A flare source at its game object (or, directional, infinitely far along its forward axis).
class LensFlare : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(LensFlare, Behaviour, 123, false)
public:
    LensFlare(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetBrightness(float brightness);
    void SetColor(const ColorRGBA& color);
    void SetFlare(PPtr<Flare> flare);
    void SetDirectional(bool directional) { m_Directional = directional; UpdateFlare(); }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; UpdateFlare(); }
    float GetBrightness() const { return m_Brightness; }
    const ColorRGBA& GetColor() const { return m_Color; }
    PPtr<Flare> GetFlare() const { return m_Flare; }
    int GetHandle() const { return m_Handle; }

    void UpdateFlare();
    void OnTransformChanged(MessageData& data);
    static void InitializeClass();

private:
    PPtr<Flare> m_Flare;
    ColorRGBA m_Color;
    float m_Brightness;
    BitField m_IgnoreLayers;
    // Runtime state: Transfer leaves it out, so it is neither saved nor loaded with the settings.
    int m_Handle;
    bool m_Directional;
};

// Marks a camera that draws flares.
class FlareLayer : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(FlareLayer, Behaviour, 124, false)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// The flare reference goes first because a remapping pass is only about object references: for
// such a pass the function returns right after it, and colour, brightness, ignored layers and the
// directional flag are skipped. A further reference field has to be placed before that return, or
// remapping would miss it.
template<class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", 0x800);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
}

void RegisterClass_LensFlare();
void RegisterClass_FlareLayer();
