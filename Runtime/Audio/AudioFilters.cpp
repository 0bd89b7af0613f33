/*
 * Holds the settings of the built-in filters and turns them into unit parameters. Each constructor
 * picks the kit unit its base class will create, CheckConsistency pulls fields into range, and
 * Update sends the fields to the unit. A field written directly therefore reaches the sound only
 * at the next Update, and is sent as it stands if no check ran before. The reverb adds a preset
 * table whose rows take precedence over the fields they cover.
 */
#include "Runtime/Audio/AudioFilters.h"

#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

using namespace AudioKit;


// Low-pass.
AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CutoffFrequency(5000.0f), m_LowpassResonanceQ(1.0f)
{
    // The base constructor leaves kNoDSP here, with which CreateDSP would make nothing, so each
    // subclass sets its type in the body.
    m_Type = kDSPTypeLowPass;
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The cutoff is clamped before the curve below is derived from it, which keeps the key's value
    // between 0 and about 0.9995.
    ClampToRange(m_CutoffFrequency, 10.0f, 22000.0f);
    ClampToRange(m_LowpassResonanceQ, 1.0f, 10.0f);
    // A curve that has keys is left alone, even if the cutoff has changed since. An empty one gets
    // a single key at time 0; a cutoff of 5500 gives 1 - 5500 / 22000 = 0.75.
    if (lowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        AnimationCurve::Keyframe key = {};
        key.value = 1.0f - m_CutoffFrequency / 22000.0f;
        lowpassLevelCustomCurve.SetKeys(&key, 1);
    }
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // CheckConsistency fills only an empty curve, so the old keys must go first or they would
    // outlive the reset. The cutoff has to be set by then too, since the new key is computed from
    // it.
    lowpassLevelCustomCurve.SetKeys(nullptr, 0);
    CheckConsistency();
}

void AudioLowPassFilter::Update()
{
    // Only the two numbers are sent; the custom curve is not applied here.
    SetParameter(kLowPassCutoff, m_CutoffFrequency);
    SetParameter(kLowPassResonance, m_LowpassResonanceQ);
}

// High-pass.
AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CutoffFrequency(5000.0f), m_HighpassResonanceQ(1.0f)
{
    m_Type = kDSPTypeHighPass;
}

// Same limits as the low-pass filter, but with no curve to keep filled.
void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    ClampToRange(m_CutoffFrequency, 10.0f, 22000.0f);
    ClampToRange(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::Update()
{
    SetParameter(kHighPassCutoff, m_CutoffFrequency);
    SetParameter(kHighPassResonance, m_HighpassResonanceQ);
}

// Echo.
AudioEchoFilter::AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Delay(500), m_DecayRatio(0.5f), m_DryMix(1.0f), m_WetMix(1.0f)
{
    m_Type = kDSPTypeEcho;
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The delay is compared as a signed number.
    int32_t delay = int32_t(m_Delay);
    // Values above 2147483647 turn negative in the conversion and end at the lower limit:
    // 3000000000 becomes -1294967296 and then 10.
    ClampToRange(delay, 10, 5000);
    // Converting back loses nothing, as the value now lies between 10 and 5000.
    m_Delay = uint32_t(delay);
    ClampToRange(m_DecayRatio, 0.0f, 1.0f);
    ClampToRange(m_DryMix, 0.0f, 1.0f);
    ClampToRange(m_WetMix, 0.0f, 1.0f);
}

void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = m_WetMix = 1.0f;
}

void AudioEchoFilter::Update()
{
    // Unit parameters are floats; a delay within the clamped range converts exactly.
    SetParameter(kEchoDelay, float(m_Delay));
    SetParameter(kEchoDecayRatio, m_DecayRatio);
    SetParameter(kEchoDryMix, m_DryMix);
    SetParameter(kEchoWetMix, m_WetMix);
}

// Chorus.
AudioChorusFilter::AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_DryMix(0.5f), m_WetMix1(0.5f), m_WetMix2(0.5f), m_WetMix3(0.5f), m_Delay(40.0f), m_Rate(0.8f), m_Depth(0.03f)
{
    m_Type = kDSPTypeChorus;
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    ClampToRange(m_DryMix, 0.0f, 1.0f);
    ClampToRange(m_WetMix1, 0.0f, 1.0f);
    ClampToRange(m_WetMix2, 0.0f, 1.0f);
    ClampToRange(m_WetMix3, 0.0f, 1.0f);
    // The delay's lower limit is 0.1, so a chorus delay of 0 is raised, while the mixes, rate and
    // depth may be 0.
    ClampToRange(m_Delay, 0.1f, 100.0f);
    ClampToRange(m_Rate, 0.0f, 20.0f);
    ClampToRange(m_Depth, 0.0f, 1.0f);
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::Update()
{
    // All seven values are sent on each call, with no record of which changed, so a caller can set
    // several fields and call Update once.
    SetParameter(kChorusDryMix, m_DryMix);
    SetParameter(kChorusWetMix1, m_WetMix1);
    SetParameter(kChorusWetMix2, m_WetMix2);
    SetParameter(kChorusWetMix3, m_WetMix3);
    SetParameter(kChorusDelay, m_Delay);
    SetParameter(kChorusRate, m_Rate);
    SetParameter(kChorusDepth, m_Depth);
}

// Distortion.
AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_DistortionLevel(0.5f)
{
    m_Type = kDSPTypeDistortion;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // A level of 1.4 becomes 1 and -0.2 becomes 0.
    ClampToRange(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::Update()
{
    SetParameter(kDistortionLevel, m_DistortionLevel);
}

// Reverb.
AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_DryLevel(0.0f), m_Room(0.0f), m_RoomHF(0.0f), m_RoomRolloff(10.0f), m_DecayTime(1.0f), m_DecayHFRatio(0.5f),
      m_ReflectionsLevel(-10000.0f), m_ReflectionsDelay(0.0f), m_ReverbLevel(0.0f), m_ReverbDelay(0.04f), m_Diffusion(100.0f),
      m_Density(100.0f), m_HFReference(5000.0f), m_RoomLF(0.0f), m_LFReference(250.0f), m_ReverbPreset(kReverbPresetUser)
{
    m_Type = kDSPTypeSfxReverb;
}

// The levels share the floor of -10000 but not the ceiling: 1500 is kept as a reverb level, cut to
// 1000 as a reflections level and to 0 as a room level.
void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    ClampToRange(m_DryLevel, -10000.0f, 0.0f);
    ClampToRange(m_Room, -10000.0f, 0.0f);
    ClampToRange(m_RoomHF, -10000.0f, 0.0f);
    ClampToRange(m_RoomRolloff, -10000.0f, 0.0f);
    ClampToRange(m_DecayTime, 0.1f, 20.0f);
    ClampToRange(m_DecayHFRatio, 0.1f, 2.0f);
    ClampToRange(m_ReflectionsLevel, -10000.0f, 1000.0f);
    ClampToRange(m_ReverbLevel, -10000.0f, 2000.0f);
    ClampToRange(m_ReverbDelay, 0.0f, 0.1f);
    ClampToRange(m_Diffusion, 0.0f, 100.0f);
    ClampToRange(m_Density, 0.0f, 100.0f);
    ClampToRange(m_HFReference, 20.0f, 20000.0f);
    ClampToRange(m_RoomLF, -10000.0f, 0.0f);
    ClampToRange(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::Reset()
{
    Super::Reset();
    m_DryLevel = m_Room = m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    // With a preset that has a row still selected, the next Update would overwrite the defaults
    // set above.
    m_ReverbPreset = kReverbPresetUser;
}

// Copies the chosen row over the filter's own fields, whose earlier values are lost. A number
// without a row leaves the fields as they are, which is how a script's own values stay in force.
void AudioReverbFilter::LoadPreset()
{
    const ReverbProperties* row = FindReverbPreset(m_ReverbPreset);
    if (row == nullptr)
        return;
    // m_DryLevel is not among the copied fields, so it can still be adjusted while a preset is
    // chosen.
    m_Room = float(row->room);
    m_RoomHF = float(row->roomHF);
    m_RoomLF = float(row->roomLF);
    m_DecayTime = row->decayTime;
    m_DecayHFRatio = row->decayHFRatio;
    m_ReflectionsLevel = float(row->reflections);
    m_ReverbLevel = float(row->reverb);
    m_ReverbDelay = row->reverbDelay;
    m_HFReference = row->hfReference;
    m_LFReference = row->lfReference;
    m_Diffusion = row->diffusion;
    m_Density = row->density;
}

// Accepts any number, with or without a row. The fields take the row's values even when there is
// no unit yet, since only SetParameter needs one.
void AudioReverbFilter::SetReverbPreset(int preset)
{
    m_ReverbPreset = preset;
    LoadPreset();
    Update();
}

void AudioReverbFilter::Update()
{
    // Loading again on each call is what makes a preset win over fields edited since: with preset
    // 1 chosen and m_Room set to -500, the row's -1000 is restored and sent. It has to come before
    // the SetParameter calls, or the edited values would go out.
    LoadPreset();
    SetParameter(kSfxReverbDryLevel, m_DryLevel);
    SetParameter(kSfxReverbRoom, m_Room);
    SetParameter(kSfxReverbRoomHF, m_RoomHF);
    SetParameter(kSfxReverbDecayTime, m_DecayTime);
    SetParameter(kSfxReverbDecayHFRatio, m_DecayHFRatio);
    SetParameter(kSfxReverbReflectionsLevel, m_ReflectionsLevel);
    SetParameter(kSfxReverbReflectionsDelay, m_ReflectionsDelay);
    SetParameter(kSfxReverbReverbLevel, m_ReverbLevel);
    SetParameter(kSfxReverbReverbDelay, m_ReverbDelay);
    SetParameter(kSfxReverbDiffusion, m_Diffusion);
    SetParameter(kSfxReverbDensity, m_Density);
    SetParameter(kSfxReverbHFReference, m_HFReference);
    SetParameter(kSfxReverbRoomLF, m_RoomLF);
    SetParameter(kSfxReverbLFReference, m_LFReference);
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioLowPassFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioLowPassFilter, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(AudioHighPassFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioHighPassFilter, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(AudioEchoFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioEchoFilter, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(AudioChorusFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioChorusFilter, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(AudioDistortionFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioDistortionFilter, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(AudioReverbFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioReverbFilter, nullptr, nullptr, nullptr)
