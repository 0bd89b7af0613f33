/*
 * Plays a main channel and a list of one-shot channels for one game object, mixing them through a
 * dry and a wet group into one of the manager's groups. Play and PlayOneShot start with
 * PrepareToPlay, which builds the groups; then they insert the filters, store the owner in the
 * channel's user data and set the pause state last. GetFromChannel reads that user data to get
 * back from a channel to its source. Stop and StopChannel end channels, and take the filters out
 * of the network once no channel of either kind is left. UpdateChannels drops the channels that
 * have ended by themselves.
 */
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

namespace
{
    void LogKitFailure(Result result)
    {
        if (result != kOK)
            ErrorString((AudioKit::ErrorString)(result));
    }

    // Channel user data: the source, or a one-shot record with bit 0 set.
    void* OneShotTag(OneShot* record) { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(record) | 1u); }
    static_assert(alignof(OneShot) >= 2, "bit 0 of a one-shot record's address is free for the tag");
}

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ConeInsideAngle(360.0f), m_ConeOutsideAngle(360.0f), m_ConeOutsideVolume(1.0f), m_Priority(128),
      m_DopplerLevel(1.0f), m_MinDistance(1.0f), m_MaxDistance(500.0f), m_Pan(0.0f), m_Pitch(1.0f), m_Volume(1.0f), m_RolloffMode(0),
      m_Loop(false), m_Mute(false), m_BypassEffects(false), m_BypassListenerEffects(false), m_BypassReverbZones(false),
      m_IgnoreListenerPause(false), m_OneShots(kMemAudio), m_Node(this), m_Channel(nullptr), m_ScheduledNode(this),
      m_ScheduledTime(0.0), m_DryGroup(nullptr), m_WetGroup(nullptr), m_IgnoreListenerVolume(false), m_PlayOnAwake(true),
      m_HasScheduledStartDelay(false), m_HasScheduledEndDelay(false), m_VelocityUpdateMode(0), m_LastPosition(0, 0, 0),
      m_StartSamplePosition(0), m_PausedByScript(true), m_PlayedFilterDSP(nullptr)
{
    // Both default curves hold a single key at time 0: value 1 for the pan level and value 0 for
    // the spread.
    AnimationCurve::Keyframe one = {};
    one.value = 1.0f;
    m_PanLevelCustomCurve.AddKey(one);
    AnimationCurve::Keyframe zero = {};
    m_SpreadCustomCurve.AddKey(zero);
    // A source can be constructed before the manager or its kit system exists. The properties are
    // then assigned later, by AwakeAfterLoad or Play.
    if (GetAudioManagerPtr() != nullptr && GetAudioManagerPtr()->GetKitSystem() != nullptr)
        AssignProps();
}

AudioSource::~AudioSource()
{
    // Each channel is stopped before its record is deleted, because the channel's user data points
    // at the record. The groups go after all the channels that may play in them.
    for (OneShot* oneShot : m_OneShots)
    {
        oneShot->channel->stop();
        delete oneShot;
    }
    m_OneShots.clear();
    if (m_Channel != nullptr)
        m_Channel->stop();
    ReleaseGroups();
    m_Node.RemoveFromList();
    m_ScheduledNode.RemoveFromList();
}

bool AudioSource::IsActiveAndEnabled()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return GetEnabled() && go != nullptr && go->IsActive();
}

bool AudioSource::ShouldStartPaused() const
{
    AudioManager* manager = GetAudioManagerPtr();
    // A source that ignores the listener's pause starts at once, even while the manager is paused.
    return manager != nullptr && manager->GetPause() && !m_IgnoreListenerPause;
}

AudioSource* AudioSource::GetFromChannel(Channel* channel)
{
    void* data = nullptr;
    if (channel == nullptr || channel->getUserData(&data) != kOK || data == nullptr)
        return nullptr;
    const uintptr_t word = reinterpret_cast<uintptr_t>(data);
    // Bit 0 tells the two kinds of user data apart. A record at 0x1000 is stored as 0x1001: the
    // bit is set, so it is masked off and the record at 0x1000 names the source. An untagged word
    // is the source's own address.
    if (word & 1u)
        return reinterpret_cast<OneShot*>(word & ~uintptr_t(1))->audioSource;
    return static_cast<AudioSource*>(data);
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip.Get();
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Setting the same clip again returns here and does not interrupt playback. Null compares as
    // instance ID 0, so clearing an already empty clip does nothing either.
    if (m_AudioClip.GetInstanceID() == (clip != nullptr ? clip->GetInstanceID() : 0))
        return;
    Stop(true);
    m_AudioClip = PPtr<AudioClip>(clip);
}

// The common gate of Play and PlayOneShot: returns null when nothing may play, and otherwise the
// manager, with the groups set up. Callers need the groups before they route a channel or insert
// filters.
AudioManager* AudioSource::PrepareToPlay()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    if (!IsActiveAndEnabled())
    {
        WarningStringWithInstanceID("Can not play a disabled audio source", GetInstanceID());
        return nullptr;
    }
    SetupGroups();
    return manager;
}

void AudioSource::Play(double time)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;
    AudioClip* clip = GetAudioClip();
    // This comes before any Stop, so a clip that is not ready leaves a channel that is already
    // playing alone.
    if (clip != nullptr && !clip->ReadyToPlay())
        return;
    const bool p = ShouldStartPaused();
    // A paused channel is resumed from where it stands, with the current properties. One that is
    // not paused is stopped and replaced by a new channel below, while one-shots play on.
    if (m_Channel != nullptr)
    {
        m_Channel->setChannelGroup(m_DryGroup);
        bool paused = false;
        if (m_Channel->getPaused(&paused) == kOK && paused)
        {
            AssignProps();
            m_Channel->setPaused(p);
            manager->MoveSourceToList(*this, p);
            return;
        }
        Stop(false);
    }
    if (clip != nullptr)
        m_Channel = clip->CreateChannel();
    else
    {
        // Without a clip, the first filter DSP on the game object generates the sound itself. It
        // must be a custom filter, recognised by its user data, which holds the AudioCustomFilter.
        dynamic_array<DSP*> dsps(kMemTempAlloc);
        if (!GetFilterDSPs(dsps, true))
            return;
        void* user = nullptr;
        dsps[0]->getUserData(&user);
        if (user == nullptr)
        {
            Kesto::GameObject* go = GetGameObjectPtr();
            char message[512];
            snprintf(message, sizeof(message),
                "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).",
                go != nullptr ? go->GetName() : "");
            WarningString(message);
            return;
        }
        AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(user);
        filter->SetPlayingSource(this);
        // Recorded before ApplyFilters runs below, which skips this DSP. Otherwise the DSP would
        // be put into the wet group as an effect while it also feeds the channel.
        m_PlayedFilterDSP = dsps[0];
        // The DSP may still sit in the wet group from an earlier ApplyFilters, so it is taken out
        // before it becomes a channel's source.
        m_PlayedFilterDSP->remove();
        Channel* channel = nullptr;
        LogKitFailure(manager->GetKitSystem()->playDSP(-1, m_PlayedFilterDSP, true, &channel));
        m_Channel = channel;
        if (m_Channel != nullptr)
            LogKitFailure(m_Channel->setMode(kMode3D));
    }
    if (m_Channel == nullptr)
        return;
    m_Channel->setChannelGroup(m_DryGroup);
    ApplyFilters();
    m_Channel->setUserData(this);
    AssignProps();
    UpdateChannel3D(m_Channel);
    m_Channel->setPosition(m_StartSamplePosition, kTimeUnitPCM);
    // Position and schedule are set before setPaused, so a channel that was created paused, as the
    // filter's is, does not begin at the wrong place or time.
    manager->ScheduleSource(*this, time);
    m_PausedByScript = false;
    m_Channel->setPaused(p);
    manager->MoveSourceToList(*this, p);
}

void AudioSource::RemoveFilterDSPsFromNetwork()
{
    dynamic_array<DSP*> dsps(kMemTempAlloc);
    // Passing false collects only DSPs that already exist: stopping must not create units just to
    // remove them.
    GetFilterDSPs(dsps, false);
    for (DSP* dsp : dsps)
        LogKitFailure(dsp->remove());
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
}

void AudioSource::StopMainChannel()
{
    // The flags describe delays set on this channel. Left set, they would make
    // CorrectScheduledTimeAfterUnpause shift a later channel that was never scheduled.
    m_HasScheduledStartDelay = m_HasScheduledEndDelay = false;
    if (m_Channel != nullptr)
        m_Channel->stop();
    m_Channel = nullptr;
}

void AudioSource::ReleasePlayedFilterDSP()
{
    if (m_PlayedFilterDSP == nullptr)
        return;
    // The user data is read while the DSP pointer is still held, so that the filter can be told it
    // has no playing source any more.
    m_PlayedFilterDSP->remove();
    void* user = nullptr;
    if (m_PlayedFilterDSP->getUserData(&user) == kOK && user != nullptr)
        static_cast<AudioCustomFilter*>(user)->SetPlayingSource(nullptr);
    m_PlayedFilterDSP = nullptr;
}

void AudioSource::Stop(bool stopOneShots)
{
    StopMainChannel();
    if (stopOneShots)
    {
        for (OneShot* oneShot : m_OneShots)
        {
            oneShot->channel->stop();
            delete oneShot;
        }
        m_OneShots.clear();
    }
    // This runs even when one-shots go on, since the played DSP belongs to the main channel alone.
    ReleasePlayedFilterDSP();
    // Remaining one-shots, possible only when stopOneShots is false, still need the filters, so
    // the DSPs stay in the network and the source stays with the manager.
    if (!m_OneShots.empty())
        return;
    RemoveFilterDSPsFromNetwork();
}

void AudioSource::DeleteOneShot(size_t index)
{
    OneShot* oneShot = m_OneShots[index];
    // Erasing moves the later entries down by one, so a caller that loops must look at the same
    // index again or leave the loop.
    m_OneShots.erase(m_OneShots.begin() + index);
    oneShot->channel->stop();
    delete oneShot;
}

void AudioSource::StopChannel(Channel* channel)
{
    // The main channel takes its played filter DSP with it; a one-shot is found by comparing
    // channel pointers. A channel that matches neither stops nothing.
    if (channel == m_Channel)
    {
        StopMainChannel();
        ReleasePlayedFilterDSP();
    }
    else
    {
        for (size_t i = 0; i < m_OneShots.size(); ++i)
            if (m_OneShots[i]->channel == channel)
            {
                DeleteOneShot(i);
                break;
            }
    }
    if (m_Channel == nullptr && m_OneShots.empty())
        RemoveFilterDSPsFromNetwork();
}

void AudioSource::Pause()
{
    // Set even without a channel. IsPlaying uses the flag to tell a pause asked for here from one
    // that comes from the manager.
    m_PausedByScript = true;
    if (m_Channel != nullptr)
        m_Channel->setPaused(true);
}

void AudioSource::PauseOneShots()
{
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setPaused(true);
}

void AudioSource::ResumeOneShots()
{
    // One-shots stay paused if the manager is still paused and this source does not ignore that.
    const bool p = ShouldStartPaused();
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setPaused(p);
}

// Moves scheduled times later by the given ticks: pass 0 handles the start, pass 1 the end, and a
// delay that was not set is skipped.
void AudioSource::CorrectScheduledTimeAfterUnpause(uint64_t ticks)
{
    if (m_Channel == nullptr)
        return;
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool set = pass == 0 ? m_HasScheduledStartDelay : m_HasScheduledEndDelay;
        const DelayType type = pass == 0 ? kDelayDSPClockStart : kDelayDSPClockEnd;
        unsigned high = 0, low = 0;
        if (!set || m_Channel->getDelay(type, &high, &low) != kOK)
            continue;
        // The halves are joined before adding so that a carry reaches the high word. With high 1,
        // low 0xfffffff0 and 0x20 ticks, the sum is 0x200000010, stored as high 2 and low 0x10.
        const uint64_t delay = ((uint64_t(high) << 32) | low) + ticks;
        m_Channel->setDelay(type, unsigned(delay >> 32), unsigned(delay & 0xffffffffu));
    }
}

bool AudioSource::IsPlaying() const
{
    if (m_Channel == nullptr)
        return false;
    bool playing = false, paused = false;
    m_Channel->isPlaying(&playing);
    // A failed query means the channel handle can no longer be used, so the source does not count
    // as playing.
    if (m_Channel->getPaused(&paused) != kOK)
        return false;
    // As long as Pause was not called, a valid channel counts as playing, even one held by the
    // manager's pause.
    if (!m_PausedByScript)
        return true;
    return playing && !paused;
}

bool AudioSource::HasPausedMainChannel() const
{
    bool paused = false;
    return m_Channel != nullptr && m_Channel->getPaused(&paused) == kOK && paused;
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;
    // Records are allocated one by one and the list holds pointers, so a record's address, which
    // goes into the channel's user data, stays the same when the list grows.
    OneShot* oneShot = new OneShot{ clip.CreateChannel(), PPtr<AudioClip>(&clip), volumeScale, this };
    ApplyFilters();
    if (oneShot->channel == nullptr)
    {
        delete oneShot;
        return;
    }
    oneShot->channel->setUserData(OneShotTag(oneShot));
    Transform* transform = ComponentTransform(*this);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector kitPosition = { position.x, position.y, position.z };
    oneShot->channel->set3DAttributes(&kitPosition, nullptr);
    // The record joins the list before AssignProps, so that the call can reach the new channel
    // through m_OneShots.
    m_OneShots.push_back(oneShot);
    AssignProps();
    const bool p = ShouldStartPaused();
    oneShot->channel->setPaused(p);
    manager->MoveSourceToList(*this, p);
}

// Reads the channel's position in milliseconds if there is one. Otherwise it converts the stored
// start position: 24000 samples at 48000 Hz give 0.5 seconds. Without a usable clip the result is
// 0.
float AudioSource::GetSecPosition() const
{
    if (m_Channel != nullptr)
    {
        unsigned ms = 0;
        m_Channel->getPosition(&ms, kTimeUnitMS);
        return float(ms) / 1000.0f;
    }
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && clip->GetFrequency() > 0)
        return float(m_StartSamplePosition) / float(clip->GetFrequency());
    return 0.0f;
}

void AudioSource::SetSecPosition(float seconds)
{
    if (m_Channel != nullptr)
        m_Channel->setPosition(unsigned(seconds * 1000.0f), kTimeUnitMS);
    AudioClip* clip = GetAudioClip();
    // The start position is stored as well, for the next Play. For 1.5 seconds at 44100 Hz the
    // channel seeks to 1500 ms and 66150 samples are kept. Without a clip it becomes 0.
    m_StartSamplePosition = clip != nullptr ? uint32_t(seconds * float(clip->GetFrequency())) : 0;
}

uint32_t AudioSource::GetSamplePosition() const
{
    if (m_Channel == nullptr)
        return m_StartSamplePosition;
    unsigned position = 0;
    m_Channel->getPosition(&position, kTimeUnitPCM);
    return position;
}

void AudioSource::SetSamplePosition(uint32_t samples)
{
    if (m_Channel != nullptr)
        m_Channel->setPosition(samples, kTimeUnitPCM);
    // Kept even while a channel exists, because Play starts each new channel at this sample.
    m_StartSamplePosition = samples;
}

void AudioSource::SetScheduledStartTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_Channel == nullptr || manager == nullptr)
        return;
    // Marks the delay as one that CorrectScheduledTimeAfterUnpause has to move. The early return
    // above keeps the flag clear when there is no channel to schedule.
    m_HasScheduledStartDelay = true;
    // Turns seconds into output samples and adds the ticks spent paused. At 48000 Hz, 2.0 seconds
    // with 4800 paused ticks give 96000 + 4800 = 100800, passed as high word 0 and low word
    // 100800.
    const uint64_t delay = uint64_t(double(manager->GetOutputSampleRate()) * time) + manager->GetPausedTicks();
    m_Channel->setDelay(kDelayDSPClockStart, unsigned(delay >> 32), unsigned(delay & 0xffffffffu));
}

void AudioSource::SetScheduledEndTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_Channel == nullptr || manager == nullptr)
        return;
    m_HasScheduledEndDelay = true;
    // Same sum as for the start time, so both ends of a scheduled sound are on one clock.
    const uint64_t delay = uint64_t(double(manager->GetOutputSampleRate()) * time) + manager->GetPausedTicks();
    m_Channel->setDelay(kDelayDSPClockEnd, unsigned(delay >> 32), unsigned(delay & 0xffffffffu));
}

void AudioSource::GetOutputData(float* samples, int count, int channelOffset)
{
    // Without a channel the caller's buffer is left as it was, not filled with zeros.
    if (m_Channel != nullptr)
        m_Channel->getWaveData(samples, count, channelOffset);
}

void AudioSource::GetSpectrumData(float* samples, int count, int channelOffset, int window)
{
    if (m_Channel != nullptr)
        m_Channel->getSpectrum(samples, count, channelOffset, FFTWindow(window));
}

ChannelGroup* AudioSource::PickManagerGroup() const
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // Two independent flags choose among four groups. Bypassing listener effects while still
    // following the listener volume, for example, gives the NoFX_UseVolume group.
    if (m_BypassListenerEffects)
        return m_IgnoreListenerVolume ? manager->GetChannelGroup_NoFX_IgnoreVolume() : manager->GetChannelGroup_NoFX_UseVolume();
    return m_IgnoreListenerVolume ? manager->GetChannelGroup_FX_IgnoreVolume() : manager->GetChannelGroup_FX_UseVolume();
}

// Creates the two groups if needed and routes them by the current bypass flags. It can be called
// again at any time: existing groups are kept and only their connections change.
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    System* system = manager->GetKitSystem();
    if (m_DryGroup == nullptr)
    {
        if (system == nullptr)
            LogKitFailure(kErrUninitialized);
        else
            LogKitFailure(system->createChannelGroup("Dry Group", &m_DryGroup));
    }
    if (m_WetGroup == nullptr)
    {
        if (system == nullptr)
            LogKitFailure(kErrUninitialized);
        else
            LogKitFailure(system->createChannelGroup("Wet Group", &m_WetGroup));
    }
    ChannelGroup* target = PickManagerGroup();
    if (m_DryGroup == nullptr || m_WetGroup == nullptr || target == nullptr)
        return;
    ChannelGroup* parent = nullptr;
    m_DryGroup->getParentGroup(&parent);
    // With effects bypassed, the dry group goes straight to the manager's group, past the wet
    // group that holds the filters, and the wet group's head is disconnected. Otherwise dry feeds
    // wet and wet feeds the manager's group.
    if (m_BypassEffects)
    {
        if (parent != target)
            LogKitFailure(target->addGroup(m_DryGroup));
        DSP* head = nullptr;
        if (m_WetGroup->getDSPHead(&head) == kOK && head != nullptr)
            LogKitFailure(head->disconnectAll(false, true));
    }
    else
    {
        if (parent != m_WetGroup)
            LogKitFailure(m_WetGroup->addGroup(m_DryGroup));
        // Done on each call without a parent check, which restores the connection that the bypass
        // branch cuts.
        LogKitFailure(target->addGroup(m_WetGroup));
    }
    ReverbChannelProperties reverb = { 0, m_BypassReverbZones ? -10000 : 0, 0, nullptr };
    if (m_Channel != nullptr)
        m_Channel->setReverbProperties(&reverb);
    // One-shots get the same reverb setting as the main channel, so a changed bypass flag reaches
    // sounds that are already playing.
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setReverbProperties(&reverb);
}

// Appends the filter DSPs in component order, which becomes the order in which ApplyFilters
// inserts them. With create set, missing DSPs are made; otherwise only existing ones are returned.
// The result is false when the list ends up empty.
bool AudioSource::GetFilterDSPs(dynamic_array<DSP*>& dsps, bool create)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return false;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        // A loaded entry that did not resolve holds no filter.
        Kesto::Component* component = go->GetComponentPtrAtIndex(i);
        DSP* dsp = nullptr;
        if (component == nullptr)
            continue;
        if (component->IsDerivedFrom(AudioFilter::GetClassIDStatic()))
            dsp = create ? static_cast<AudioFilter*>(component)->GetDSP() : static_cast<AudioFilter*>(component)->GetExistingDSP();
        else if (component->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()))
        {
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
            dsp = static_cast<DSP*>(create ? behaviour.GetOrCreateAudioCustomFilter() : behaviour.GetAudioCustomFilterDSP());
        }
        if (dsp != nullptr)
            dsps.push_back(dsp);
    }
    return !dsps.empty();
}

void AudioSource::ApplyFilters()
{
    // Before SetupGroups has run there is nowhere to insert a filter, so the call does nothing.
    if (m_WetGroup == nullptr)
        return;
    dynamic_array<DSP*> dsps(kMemTempAlloc);
    GetFilterDSPs(dsps, true);
    for (DSP* dsp : dsps)
    {
        if (dsp == m_PlayedFilterDSP)
            continue;
        // Each DSP is taken out and added again, so repeated calls do not insert it twice and the
        // chain is rebuilt in component order.
        LogKitFailure(dsp->remove());
        LogKitFailure(m_WetGroup->addDSP(dsp, nullptr));
    }
}

void AudioSource::UpdateChannels()
{
    if (!IsActiveAndEnabled())
        return;
    // The index advances only past a one-shot that is kept, because DeleteOneShot moves the next
    // one into its place. A one-shot also ends when its channel query or UpdateChannel3D fails.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        bool playing = false;
        if (m_OneShots[i]->channel->isPlaying(&playing) == kOK && playing && UpdateChannel3D(m_OneShots[i]->channel))
        {
            ++i;
            continue;
        }
        DeleteOneShot(i);
    }
    if (m_Channel != nullptr)
    {
        bool paused = false;
        const Result result = m_Channel->getPaused(&paused);
        // The kit no longer knows this channel, so the pointer is dropped without a stop, along
        // with its schedule flags. A valid but paused channel is kept and gets no 3D update.
        if (result == kErrInvalidHandle)
        {
            m_HasScheduledStartDelay = m_HasScheduledEndDelay = false;
            m_Channel = nullptr;
        }
        else if (!paused)
            UpdateChannel3D(m_Channel);
    }
}

void AudioSource::Cleanup()
{
    // Channels stop first, then the filter DSPs they run through are released, and the groups go
    // last. A later Play can build all of it again.
    Stop(true);
    ReleaseFilterDSPs(GetGameObjectPtr());
    ReleaseGroups();
}

void AudioSource::ReleaseGroups()
{
    if (m_DryGroup != nullptr)
        LogKitFailure(m_DryGroup->release());
    if (m_WetGroup != nullptr)
        LogKitFailure(m_WetGroup->release());
    // Cleared so that SetupGroups creates new groups instead of using released ones.
    m_DryGroup = m_WetGroup = nullptr;
}

void AudioSource::AwakeAfterLoad(int mode)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && go->IsActive();
    if (active)
        SetupGroups();
    AssignProps();
    // Replaces the zero position from the constructor with the real one, for an active object and
    // these load modes only.
    if (active && (mode & (1 | 4 | 8)))
        if (Transform* transform = ComponentTransform(*this))
            m_LastPosition = transform->GetPosition();
    Super::AwakeAfterLoad(mode);
}

void AudioSource::AddToManager()
{
    // IsPlaying keeps a source that already plays from being restarted, and IsActiveAndEnabled
    // avoids the warning that PrepareToPlay logs for a disabled source.
    if (m_PlayOnAwake && !IsPlaying() && IsActiveAndEnabled())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

void AudioSource::Deactivate(int mode)
{
    // Mode 1 skips the base class too and keeps the groups. In the other modes they are released,
    // and the next PrepareToPlay makes new ones.
    if (mode == 1)
        return;
    Super::Deactivate(mode);
    ReleaseGroups();
}

namespace
{
    void SourceDidAddComponent(Object* receiver, int, MessageData&)
    {
        // A filter added later joins the chain here. The whole chain is reapplied, so its order
        // still follows the components. The cast holds because the callback is registered for this
        // class's ID.
        static_cast<AudioSource*>(receiver)->ApplyFilters();
    }
}

void AudioSource::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnDidAddComponent, &SourceDidAddComponent, MessageIdentifier::kComponentParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioSource)
namespace
{
    void CleanupAudioSourceClass() {}
}
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioSource, &AudioSource::InitializeClass, nullptr, &CleanupAudioSourceClass)
