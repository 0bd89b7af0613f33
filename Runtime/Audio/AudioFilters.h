/*
 * Declares six audio filter components and defines how their settings are read and written. A
 * shared macro gives the classes the same set of members, so a class body mostly lists its
 * parameters. The Transfer templates sit in the header so that other source files can instantiate
 * them for their own transfer types. Each runs the base class's transfer first, stops there for a
 * pass that remaps object references, and otherwise hands over its fields by name in a fixed
 * order.
 */
#pragma once

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Audio/AudioFilter.h"

// Ends in a public section, so the fields that follow it in a class are public. The last
// declaration brings its own semicolon, so a use needs none. Each class that uses it has to define
// CheckConsistency, Reset and Update itself.
#define KESTO_AUDIO_FILTER_CLASS(ClassName, ID) \
    KESTO_DECLARE_OBJECT_CLASS(ClassName, AudioFilter, ID, false) \
public: \
    ClassName(MemoryLabel label, ObjectCreationMode mode); \
    template<class TransferFunction> \
    void Transfer(TransferFunction& transfer); \
    void CheckConsistency() override; \
    void Reset() override; \
    void Update() override;

// Besides plain numbers it holds a curve, and its Transfer sets a data version, which the other
// filters here do not.
class AudioLowPassFilter : public AudioFilter
{
    KESTO_AUDIO_FILTER_CLASS(AudioLowPassFilter, 169)
    float m_CutoffFrequency;
    float m_LowpassResonanceQ;
    AnimationCurve lowpassLevelCustomCurve;
};

class AudioHighPassFilter : public AudioFilter
{
    KESTO_AUDIO_FILTER_CLASS(AudioHighPassFilter, 165)
    float m_CutoffFrequency;
    float m_HighpassResonanceQ;
};

class AudioEchoFilter : public AudioFilter
{
    KESTO_AUDIO_FILTER_CLASS(AudioEchoFilter, 168)
    uint32_t m_Delay;
    float m_DecayRatio;
    float m_DryMix;
    float m_WetMix;
};

class AudioChorusFilter : public AudioFilter
{
    KESTO_AUDIO_FILTER_CLASS(AudioChorusFilter, 166)
    float m_DryMix;
    float m_WetMix1;
    float m_WetMix2;
    float m_WetMix3;
    float m_Delay;
    float m_Rate;
    float m_Depth;
    // The script class's feedback has no field behind it.
    float GetFeedback() const { return 0.0f; }
};

class AudioDistortionFilter : public AudioFilter
{
    KESTO_AUDIO_FILTER_CLASS(AudioDistortionFilter, 170)
    float m_DistortionLevel;
};

class AudioReverbFilter : public AudioFilter
{
    KESTO_AUDIO_FILTER_CLASS(AudioReverbFilter, 164)
    void LoadPreset();
    void SetReverbPreset(int preset);
    float m_DryLevel;
    float m_Room;
    float m_RoomHF;
    float m_RoomRolloff;
    float m_DecayTime;
    float m_DecayHFRatio;
    float m_ReflectionsLevel;
    float m_ReflectionsDelay;
    float m_ReverbLevel;
    float m_ReverbDelay;
    float m_Diffusion;
    float m_Density;
    float m_HFReference;
    float m_RoomLF;
    float m_LFReference;
    // Transferred along with the individual levels, not in place of them.
    int m_ReverbPreset;
};

#undef KESTO_AUDIO_FILTER_CLASS

template<class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Set before the early return, so the version holds for a remap pass too.
    transfer.SetVersion(3);
    // A remap pass is about references to other objects, and the fields below are numbers and a
    // curve. A field that holds such a reference would have to go above this return. There is no
    // else, so the code below is still compiled for those transfer types and merely never reached.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(lowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

template<class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

template<class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // The type name is given by hand, so the uint32_t field goes out as "unsigned int".
    transfer.TransferWithTypeString(m_Delay, "m_Delay", "unsigned int");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    // Wet goes before dry, the reverse of the declaration. Keep the sequence of calls, since a
    // transfer that reads by position depends on it.
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

template<class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

template<class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

template<class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    // Comes late in the sequence although the field is declared beside m_ReflectionsLevel. Do not
    // move it to match the class.
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

void RegisterClass_AudioLowPassFilter();
void RegisterClass_AudioHighPassFilter();
void RegisterClass_AudioEchoFilter();
void RegisterClass_AudioChorusFilter();
void RegisterClass_AudioDistortionFilter();
void RegisterClass_AudioReverbFilter();
