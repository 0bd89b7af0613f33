/*
 * Declares a component that stores reverb properties and a pointer to a kit reverb, and serializes
 * the properties through Transfer. SetProperty is the common path for script setters: it writes
 * one field, has the whole set clamped and then updates the reverb. The list node and the kit
 * reverb pointer are runtime state and stay out of the serialized data.
 */
#pragma once

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Utilities/LinkedList.h"

// A spherical reverb region: a kit reverb at its game object with a preset's or its own properties.
class AudioReverbZone : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(AudioReverbZone, Behaviour, 167, false)
public:
    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    AudioKit::ReverbProperties GetReverbProperties(int preset) const;
    void ApplyPreset();
    void ClampProperties();
    void ActivateReverb();
    void UpdateReverb();
    void ReleaseReverb();
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetReverbPreset(int preset);
    AudioKit::Reverb* GetKitReverb() const { return m_KitReverb; }

    // Script setters of the other properties store, clamp and update.
    template<class T>
    void SetProperty(T& field, T value)
    {
        // The raw value is stored first because ClampProperties takes no argument and can only
        // work on the fields. The update comes last, so the reverb is not handed a value from
        // before the clamp.
        field = value;
        ClampProperties();
        UpdateReverb();
    }

    float m_MinDistance;
    float m_MaxDistance;
    int m_ReverbPreset;
    int m_Room;
    int m_RoomHF;
    int m_RoomLF;
    float m_DecayTime;
    float m_DecayHFRatio;
    int m_Reflections;
    float m_ReflectionsDelay;
    int m_Reverb;
    float m_ReverbDelay;
    float m_HFReference;
    float m_LFReference;
    float m_RoomRolloffFactor;
    float m_Diffusion;
    float m_Density;

private:
    ListNode<AudioReverbZone> m_Node;
    AudioKit::Reverb* m_KitReverb;
};

template<class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remap pass is concerned with object references only. The fields below are plain numbers,
    // so the base class's part is enough.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    // These two stand at the end, apart from m_HFReference and m_RoomHF. Keep the order and the
    // name strings: data written by position depends on the first, data matched by name on the
    // second.
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

void RegisterClass_AudioReverbZone();
