/*
 * Declares the component that plays one clip on a main channel and further clips as one-shots
 * beside it, plus the small record kept for a one-shot. Settings live in plain members, which
 * Transfer saves in part and the setters copy to the channels in play. Channels come and go while
 * the members stay, so the members are what a new channel has to be brought in line with. The dry
 * and wet groups belong to the source and are rearranged by SetupGroups when a bypass flag
 * changes. Update and FixedUpdate share the 3D refresh, and the velocity update mode decides which
 * of them does it.
 */
#pragma once

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class AudioSource;

// A channel started by PlayOneShot. Its address, with bit 0 set, is the channel's user data.
struct alignas(8) OneShot
{
    AudioKit::Channel* channel;
    PPtr<AudioClip> clip;
    // Kept for the one-shot's whole life, because SetVolume works out the channel volume afresh as
    // m_Volume * volumeScale: source volume 0.5 and scale 0.5 give 0.25.
    float volumeScale;
    // Leads from the channel's user data back to the source, since a one-shot's channel carries
    // this record and not the source itself.
    AudioSource* audioSource;
};

// Plays a clip (or a script filter) through its own dry and wet channel groups, with the
// engine's distance attenuation.
class AudioSource : public AudioBehaviour
{
    KESTO_DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour, 82, false)
public:
    // The numbers are saved under "rolloffMode", so renumbering an entry would change what
    // existing data means.
    enum RolloffMode { kRolloffLogarithmic = 0, kRolloffLinear = 1, kRolloffCustom = 2 };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    // Reads or writes the members in a fixed order, so a new field has to go to the same place for
    // loading and saving.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int mode) override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Playback.
    void Play(double time = 0.0);
    void Stop(bool stopOneShots);
    void StopChannel(AudioKit::Channel* channel);
    // Leaves the main channel in place, so that the next Play resumes that channel instead of
    // starting another.
    void Pause();
    void PauseOneShots();
    void ResumeOneShots();
    void CorrectScheduledTimeAfterUnpause(uint64_t ticks);
    // False while the main channel is paused, although GetMainChannel still returns it then.
    bool IsPlaying() const;
    // Whether its main channel is there and paused: played, or playing, while the audio paused.
    bool HasPausedMainChannel() const;
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    // Assigning a different clip stops the main channel and the one-shots; assigning the clip
    // already set leaves them playing.
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;
    float GetSecPosition() const;
    void SetSecPosition(float seconds);
    uint32_t GetSamplePosition() const;
    void SetSamplePosition(uint32_t samples);
    void SetScheduledStartTime(double time);
    void SetScheduledEndTime(double time);
    void GetOutputData(float* samples, int count, int channelOffset);
    void GetSpectrumData(float* samples, int count, int channelOffset, int window);
    // Works for main and one-shot channels alike. Bit 0 of the user data tells them apart, which
    // is possible because the 8-byte alignment of OneShot leaves that bit clear in a real address.
    // Null for a channel without user data.
    static AudioSource* GetFromChannel(AudioKit::Channel* channel);

    // Runs again after each bypass change and from AssignProps, so it has to cope with groups that
    // already exist.
    void SetupGroups();
    void ApplyFilters();
    bool GetFilterDSPs(dynamic_array<AudioKit::DSP*>& dsps, bool create);
    void AssignProps();
    void UpdateChannels();
    void Cleanup();
    void ReleaseGroups();

    // Settings.
    void SetVolume(float volume);
    // SetVolume when none of the channels has to wait for the mixer; false otherwise (the
    // volume then still needs SetVolume).
    bool TrySetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetPan(float pan);
    float GetPan() const { return m_Pan; }
    void SetDopplerLevel(float level);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetMute(bool mute);
    bool GetMute() const { return m_Mute; }
    void SetConeInsideAngle(float angle);
    void SetConeOutsideAngle(float angle);
    void SetConeOutsideVolume(float volume);
    void SetBypassEffects(bool bypass);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassReverbZones(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    // Nothing needs pushing to the channels, as GetRolloffGain reads the mode on each call. The
    // value isn't checked here; one outside RolloffMode gives gain 1.
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    // 1 refreshes the channels in FixedUpdate, 2 in Update. 0 stands for automatic and is replaced
    // by the resolved mode at the next of either call.
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetPanLevel(float level);
    float GetPanLevel() const;
    void SetSpread(float degrees);
    float GetSpread() const;
    // Hands out the live curve, so edits made through the reference skip the defaults and clamping
    // until CheckConsistency runs.
    AnimationCurve& GetCustomRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }

    // False when there is no channel, its handle is invalid or the object has no transform;
    // nothing is written in those cases.
    bool UpdateChannel3D(AudioKit::Channel* channel);
    static float RolloffCallback(AudioKit::Channel* channel, float distance);
    float GetRolloffGain(float distance);

    AudioKit::Channel* GetMainChannel() const { return m_Channel; }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    const dynamic_array<OneShot*>& GetOneShots() const { return m_OneShots; }
    bool HasScheduledStart() const { return m_HasScheduledStartDelay; }
    void SetHasScheduledStart(bool set) { m_HasScheduledStartDelay = set; }
    bool IsPausedByScript() const { return m_PausedByScript; }
    double GetScheduledTime() const { return m_ScheduledTime; }
    void SetScheduledTime(double time) { m_ScheduledTime = time; }
    ListNode<AudioSource>& GetSourceNode() { return m_Node; }
    ListNode<AudioSource>& GetScheduledNode() { return m_ScheduledNode; }
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

    static void InitializeClass();

private:
    bool IsActiveAndEnabled();
    // The manager when the source may play (its groups set up); null otherwise, with the warning
    // for a disabled source.
    class AudioManager* PrepareToPlay();
    bool ShouldStartPaused() const;
    AudioKit::ChannelGroup* PickManagerGroup() const;
    // Not const, because it stores the mode it resolves.
    int ResolveVelocityUpdateMode();
    void ApplyPitch(AudioKit::Channel* channel);
    void PushDistances();
    void PushCone();
    void DeleteOneShot(size_t index);
    void StopMainChannel();
    void ReleasePlayedFilterDSP();
    void RemoveFilterDSPsFromNetwork();

    // The three curves take distance / m_MaxDistance as their time, so 1 is the maximum distance.
    AnimationCurve m_PanLevelCustomCurve;
    // Values are fractions of 360 degrees: 0.25 is a spread of 90.
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    float m_ConeInsideAngle;
    float m_ConeOutsideAngle;
    float m_ConeOutsideVolume;
    int m_Priority;
    float m_DopplerLevel;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Pan;
    // A factor on the sound's default frequency. SetPitch accepts any finite value;
    // CheckConsistency narrows it to -3..3.
    float m_Pitch;
    float m_Volume;
    int m_RolloffMode;
    bool m_Loop;
    bool m_Mute;
    bool m_BypassEffects;
    bool m_BypassListenerEffects;
    bool m_BypassReverbZones;
    bool m_IgnoreListenerPause;
    // Held by pointer, because a record's address is its channel's user data and must not move
    // when the array grows.
    dynamic_array<OneShot*> m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    ListNode<AudioSource> m_Node;
    // Null when there is no main channel, for instance after Stop, so the setters test it before
    // they push a value.
    AudioKit::Channel* m_Channel;
    ListNode<AudioSource> m_ScheduledNode;
    double m_ScheduledTime;
    AudioKit::ChannelGroup* m_DryGroup;
    AudioKit::ChannelGroup* m_WetGroup;
    bool m_IgnoreListenerVolume;
    bool m_PlayOnAwake;
    bool m_HasScheduledStartDelay;
    bool m_HasScheduledEndDelay;
    int m_VelocityUpdateMode;
    // Position at the last UpdateChannel3D, from which the velocity of an object without a
    // rigidbody is derived.
    Vector3f m_LastPosition;
    uint32_t m_StartSamplePosition;
    bool m_PausedByScript;
    AudioKit::DSP* m_PlayedFilterDSP;
};

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    // A pass that remaps object references needs nothing but the PPtr above. A new PPtr field must
    // be transferred before this return, or it would be left out of the remapping.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 2048);
    // Pads after the lone bool so that the floats that follow start aligned; the later groups of
    // bools are closed in the same way.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.TransferWithTypeString(m_RolloffMode, "rolloffMode", "SInt32");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve", 1);
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve", 1);
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve", 1);
}

void RegisterClass_AudioSource();
