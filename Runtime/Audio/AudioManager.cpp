/*
 * Owns the audio system: configures its output, builds the tree of channel groups, and keeps the
 * lists of sources, listeners and reverb zones that it updates. A source queued by ScheduleSource
 * waits for StartScheduledSources in the next Update and then moves to the playing or the paused
 * list. Pausing freezes the reported DSP time, and the ticks spent paused are added up so that
 * scheduled starts still line up with it. A changed speaker mode needs a full restart, which
 * releases sources, filters, zones, groups and clip sounds, closes the system and then rebuilds
 * from the live objects.
 */
#include "Runtime/Audio/AudioManager.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBuffers.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/UTF8.h"

using namespace AudioKit;

namespace
{
    // Static, so they can be set before a manager exists. ConfigureOutput reads them at each
    // start.
    std::string s_OutputFile;
    double (*s_OutputClock)() = nullptr;
    bool s_ManualMix = false;
    // Must match the id of the rigidbody class, since the lookup goes by number.
    const int kRigidbodyClassID = 54;

    // Collects the pointers before the first call, so f must not destroy an object that is still
    // to be visited. As f is a plain function pointer, a lambda passed here cannot capture.
    template<class T>
    void ForEachObject(void (*f)(T&))
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(T::GetClassIDStatic(), &objects, true);
        for (Object* object : objects)
            f(*static_cast<T*>(object));
    }

    // Widened before the shift, because shifting a 32-bit value by 32 is undefined. High 1 and low
    // 5 give 4294967301.
    uint64_t Combine(unsigned high, unsigned low) { return (uint64_t(high) << 32) | low; }
}

// Gives null when the slot is empty or holds an object of another class.
AudioManager* GetAudioManagerPtr()
{
    Object* manager = GetManagerByIndex(kAudioManager);
    return manager != nullptr && manager->IsDerivedFrom(AudioManager::GetClassIDStatic()) ? static_cast<AudioManager*>(manager) : nullptr;
}

// For callers that know a manager exists. Elsewhere use GetAudioManagerPtr and test for null.
AudioManager& GetAudioManager()
{
    return *GetAudioManagerPtr();
}

// A running system is not touched; the values count from the next start. The path is copied, but
// the clock is kept as a pointer and has to stay callable.
void AudioManager::SetOutputFileForNextStart(const char* path, double (*clock)())
{
    s_OutputFile = path != nullptr ? path : "";
    s_OutputClock = clock;
}

void AudioManager::SetManualMixForNextStart(bool manual)
{
    s_ManualMix = manual;
}

// Leaves m_System null. The system is started from AwakeAfterLoad, not here.
AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Volume(1.0f), m_CurrentVolume(1.0f), m_RolloffScale(1.0f), m_Paused(false), m_SpeedOfSound(347.0f),
      m_DopplerFactor(1.0f), m_System(nullptr), m_MasterGroup(nullptr), m_ChannelGroup_FX_IgnoreVolume(nullptr),
      m_ChannelGroup_FX_UseVolume(nullptr), m_ChannelGroup_NoFX_IgnoreVolume(nullptr), m_ChannelGroup_NoFX_UseVolume(nullptr),
      m_DefaultSpeakerMode(kSpeakerModeStereo), m_ActiveSpeakerMode(kSpeakerModeStereo), m_DriverCaps(0),
      m_DriverSpeakerMode(kSpeakerModeStereo), m_DSPBufferSize(0), m_LastErrorCode(0), m_ScriptBuffers(nullptr), m_PausedTicks(0),
      m_ClockAtPause(0), m_DisableAudio(false)
{
}

AudioManager::~AudioManager()
{
    ShutdownAudioSystem();
    // The shutdown only closes the system and keeps the handle, so that a restart can reuse it.
    // The final release belongs here.
    if (m_System != nullptr)
        m_System->release();
    m_System = nullptr;
    m_ReverbZones.clear();
    m_ScheduledSources.clear();
    m_Listeners.clear();
    m_PausedSources.clear();
    m_Sources.clear();
    m_MicrophoneDevices.clear();
}

// Keeps the text and code of a failure. With a null prefix nothing is logged, which lets a caller
// try a setting that may be refused. A success leaves the last error as it was.
bool AudioManager::CheckKitResult(Result result, const char* prefix)
{
    if (result == kOK)
        return true;
    m_LastErrorText = EngineString((AudioKit::ErrorString)(result));
    m_LastErrorCode = result;
    if (prefix != nullptr)
    {
        EngineString message(prefix);
        message += m_LastErrorText;
        ErrorString(message.c_str());
    }
    return false;
}

void AudioManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_System == nullptr)
    {
        StartAudioSystem();
        m_Paused = false;
    }
    if (m_System == nullptr)
        return;
    // After a successful start the two are equal, so this catches a mode that was changed by
    // loading into a running system.
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
    {
        RestartAudioSystem();
        if (m_System == nullptr)
            return;
    }
    // Comes after the possible restart, because that creates new groups. The loaded volume
    // replaces one given earlier through SetVolume.
    m_CurrentVolume = m_Volume;
    if (m_ChannelGroup_FX_UseVolume)
        m_ChannelGroup_FX_UseVolume->setVolume(m_CurrentVolume);
    if (m_ChannelGroup_NoFX_UseVolume)
        m_ChannelGroup_NoFX_UseVolume->setVolume(m_CurrentVolume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

bool AudioManager::StartAudioSystem()
{
    // A missing argument counts as 0, and atoi also gives 0 for text without a leading number.
    const EngineString debugLevel = GetFirstValueForARGV("fmoddebuglevel");
    AudioKit::Debug_SetLevel(debugLevel.empty() ? 0 : atoi(debugLevel.c_str()));
    if (m_System == nullptr)
    {
        // The allocators have to be in place before the first system is created. A restart keeps
        // m_System and so skips this block.
        AudioKit::Memory_Initialize(nullptr, 0, &AudioKitAlloc, &AudioKitRealloc, &AudioKitFree, kMemoryAll);
        System* system = nullptr;
        if (!CheckKitResult(System_Create(&system), "FMOD failed to initialize ..."))
            return false;
        m_System = system;
    }
    if (!ConfigureOutput())
        return false;
    if (!CheckKitResult(m_System->setStreamBufferSize(64000, kTimeUnitRawBytes), "FMOD failed to initialize ..."))
        return false;
    if (!CheckKitResult(m_System->setCallback(&AudioDeviceListChanged), "FMOD failed to setup system callbacks ..."))
        return false;
    if (!CheckKitResult(m_System->set3DRolloffCallback(&AudioSource::RolloffCallback), "FMOD failed to setup channel callbacks ..."))
        return false;
    const char* kGroups = "FMOD failed to setup channel groups ...";
    // The chain stops at the first failure, so the addGroup calls run only once the groups exist.
    // Master holds the two IgnoreVol groups, and each of those holds its UseVol group. Filters on
    // FX_IgnoreVol therefore reach FX_UseVol too, while a volume set on a UseVol group leaves its
    // parent alone.
    if (!CheckKitResult(m_System->getMasterChannelGroup(&m_MasterGroup), kGroups) ||
        !CheckKitResult(m_System->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume), kGroups) ||
        !CheckKitResult(m_System->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), kGroups) ||
        !CheckKitResult(m_System->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume), kGroups) ||
        !CheckKitResult(m_System->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume), kGroups) ||
        !CheckKitResult(m_MasterGroup->addGroup(m_ChannelGroup_FX_IgnoreVolume), kGroups) ||
        !CheckKitResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), kGroups) ||
        !CheckKitResult(m_MasterGroup->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), kGroups) ||
        !CheckKitResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume), kGroups))
        return false;
    // Stores the requested mode over the possibly reduced one left by ConfigureOutput. The restart
    // checks compare requests, so a driver with a lower mode does not set off a restart at every
    // load.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

// Settles the output, speaker mode and DSP buffer size, which have to be chosen before init, and
// then calls init itself.
bool AudioManager::ConfigureOutput()
{
    int drivers = 0;
    if (!CheckKitResult(m_System->getNumDrivers(&drivers), "FMOD failed to get number of drivers ..."))
        return false;
    // An output file takes precedence over both a lack of drivers and m_DisableAudio.
    if (!s_OutputFile.empty())
    {
        // The WAV writer in its non-real-time form, on the given clock.
        m_System->setOutputFile(s_OutputFile.c_str());
        m_System->setOutputClock(s_OutputClock);
        if (!CheckKitResult(m_System->setOutput(kOutputWavWriter), "FMOD failed to initialize nosound device ..."))
            return false;
    }
    else if (drivers == 0 || m_DisableAudio)
    {
        if (!CheckKitResult(m_System->setOutput(kOutputNoSound), "FMOD failed to initialize nosound device ..."))
            return false;
    }
    int driver = 0;
    m_System->getDriver(&driver);
    int controlPanelRate = 0;
    if (!CheckKitResult(m_System->getDriverCaps(driver, &m_DriverCaps, &controlPanelRate, &m_DriverSpeakerMode),
            "FMOD failed to get driver capabilities ..."))
        return false;
    // Lowered to the driver's mode when that has the smaller value. Matrix stereo is exempt and
    // goes through as requested.
    int speakerMode = m_DefaultSpeakerMode;
    if (m_DriverSpeakerMode < speakerMode && speakerMode != kSpeakerModeMatrixStereo)
        speakerMode = m_DriverSpeakerMode;
    m_ActiveSpeakerMode = speakerMode;
    // No prefix is passed, so a refusal is not logged here; the fallback message covers it.
    if (!CheckKitResult(m_System->setSpeakerMode(speakerMode)))
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        if (!CheckKitResult(m_System->setSpeakerMode(kSpeakerModeStereo), "FMOD failed to set speaker mode ..."))
            return false;
    }
    const bool profiling = HasARGV("fmodprofiler");
    DeviceSessionSettings session = {};
    const PlayerSettings* player = GetPlayerSettingsPtr();
    // Without player settings both flags are false. Recording wins for the category, but
    // overrideMusic alone decides mixWithOthers: with both set, the category is 4 and
    // mixWithOthers is 0.
    const bool recording = player != nullptr && player->prepareIOSForRecording;
    const bool overrideMusic = player != nullptr && player->overrideIPodMusic;
    session.sessionCategory = recording ? 4 : overrideMusic ? 2 : 1;
    session.forceSpeakerOutput = 0;
    session.mixWithOthers = overrideMusic ? 0 : 1;
    // 0 leaves the kit's own buffer size in place.
    if (m_DSPBufferSize != 0 &&
        !CheckKitResult(m_System->setDSPBufferSize(unsigned(m_DSPBufferSize), 4), "FMOD failed to set DSP Buffer size ..."))
        return false;
    InitFlags flags = profiling ? kInitEnableProfile : kInitNormal;
    if (s_ManualMix)
        flags |= kInitManualMix;
    return CheckKitResult(m_System->init(100, flags, &session), "FMOD failed to initialize ...");
}

// The order matters: users of the system let go first, then the groups, then the clip sounds that
// channels may have been playing, and close comes last. m_System stays set afterwards, so a
// non-null handle does not prove that the system is running.
void AudioManager::ShutdownAudioSystem()
{
    if (m_System != nullptr)
    {
        ForEachObject<AudioSource>([](AudioSource& source) { source.Cleanup(); });
        ForEachObject<AudioListener>([](AudioListener& listener) { listener.ReleaseFilters(); });
        ForEachObject<AudioReverbZone>([](AudioReverbZone& zone) { zone.ReleaseReverb(); });
        // Script filters on objects with neither a source nor a listener hold units too; none
        // may outlive the system.
        ForEachObject<MonoBehaviour>([](MonoBehaviour& behaviour) {
            if (AudioCustomFilter* filter = behaviour.GetAudioCustomFilter())
                filter->ReleaseDSP();
        });
        for (ChannelGroup** group : { &m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_FX_UseVolume,
                 &m_ChannelGroup_NoFX_IgnoreVolume, &m_ChannelGroup_NoFX_UseVolume })
        {
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        // Belongs to the system, so it is only forgotten, unlike the four groups created here.
        m_MasterGroup = nullptr;
        ForEachObject<AudioClip>([](AudioClip& clip) { clip.ReleaseSounds(); });
        m_System->close();
    }
    // Their size depends on the output format, and CreateScriptBuffers keeps an existing set, so
    // they have to go before a restart.
    delete m_ScriptBuffers;
    m_ScriptBuffers = nullptr;
}

// Clips are reloaded before the sources that play them wake up. Script filters are enabled again
// before the listeners attach them through ApplyFilters.
void AudioManager::RestartAudioSystem()
{
    ShutdownAudioSystem();
    StartAudioSystem();
    CreateScriptBuffers();
    ForEachObject<AudioClip>([](AudioClip& clip) { clip.Reload(); });
    ForEachObject<MonoBehaviour>([](MonoBehaviour& behaviour) {
        if (AudioCustomFilter* filter = behaviour.GetAudioCustomFilter())
            filter->SetEnabled(behaviour.GetEnabled());
    });
    ForEachObject<AudioSource>([](AudioSource& source) { source.AwakeAfterLoad(0); });
    m_Listeners.ForEach([](ListNode<AudioListener>& node) { node.GetData()->ApplyFilters(); });
    m_ReverbZones.ForEach([](ListNode<AudioReverbZone>& node) { node.GetData()->ActivateReverb(); });
}

void AudioManager::CreateScriptBuffers()
{
    if (m_ScriptBuffers != nullptr || m_System == nullptr)
        return;
    unsigned length = 0;
    int buffers = 0;
    m_System->getDSPBufferSize(&length, &buffers);
    int rate = 0, outputs = 0, inputs = 0, resampler = 0, bits = 0;
    SoundFormat format = kFormatNone;
    m_System->getSoftwareFormat(&rate, &format, &outputs, &inputs, &resampler, &bits);
    // Sized for the wider side: a block of 1024 samples with 2 outputs and 6 inputs gives 1024 * 6
    // = 6144.
    m_ScriptBuffers = new ScriptBuffers(4096, int(length) * std::max(outputs, inputs));
}

// Creates the buffers on demand and returns null while there is no system.
ScriptBuffers* AudioManager::GetScriptBuffers()
{
    CreateScriptBuffers();
    return m_ScriptBuffers;
}

// Acts on the two UseVolume groups and leaves m_Volume, the loaded setting, alone. Without a
// system the call is dropped, not remembered.
void AudioManager::SetVolume(float volume)
{
    if (m_System == nullptr)
        return;
    if (m_ChannelGroup_FX_UseVolume)
        m_ChannelGroup_FX_UseVolume->setVolume(volume);
    if (m_ChannelGroup_NoFX_UseVolume)
        m_ChannelGroup_NoFX_UseVolume->setVolume(volume);
    m_CurrentVolume = volume;
}

void AudioManager::SetSpeakerMode(int speakerMode)
{
    m_DefaultSpeakerMode = speakerMode;
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
        RestartAudioSystem();
}

// 0 stands for no system or a failed query, so test for it before dividing, as GetDSPTime does.
int AudioManager::GetOutputSampleRate()
{
    int rate = 0, outputs = 0, inputs = 0, resampler = 0, bits = 0;
    SoundFormat format = kFormatNone;
    if (m_System == nullptr || m_System->getSoftwareFormat(&rate, &format, &outputs, &inputs, &resampler, &bits) != kOK)
        return 0;
    return rate;
}

uint64_t AudioManager::ReadDSPClock()
{
    unsigned high = 0, low = 0;
    if (m_System == nullptr)
        return 0;
    m_System->getDSPClock(&high, &low);
    return Combine(high, low);
}

// Seconds of audio time without the spans spent paused. At 48000 Hz, a first pause at clock 96000
// reads 2.0 for as long as it lasts. Resumed at 144000, m_PausedTicks becomes 48000 and (144000 -
// 48000) / 48000 carries on from 2.0.
double AudioManager::GetDSPTime()
{
    if (m_System == nullptr)
        return 0.0;
    const int rate = GetOutputSampleRate();
    if (rate <= 0)
        return 0.0;
    const uint64_t clock = m_Paused ? m_ClockAtPause : ReadDSPClock();
    return double(clock - m_PausedTicks) / rate;
}

void AudioManager::SetPause(bool pause)
{
    // A repeated pause has to stop here, or m_ClockAtPause would move and the ticks since the
    // first one would be lost.
    if (pause == m_Paused)
        return;
    // Changed before the sources are touched, because PlaySound starts channels paused while the
    // flag is set.
    m_Paused = pause;
    const uint64_t clock = ReadDSPClock();
    if (pause)
    {
        m_ClockAtPause = clock;
        m_Sources.ForEach([this](ListNode<AudioSource>& node) {
            AudioSource& source = *node.GetData();
            // Only a playing source changes lists, but one-shots are paused for every source
            // visited, as they can sound without the main clip.
            if (source.IsPlaying())
            {
                source.Pause();
                MoveSourceToList(source, true);
            }
            source.PauseOneShots();
        });
        return;
    }
    // The length of this pause in DSP ticks. GetDSPTime subtracts the running total, and
    // StartScheduledSources adds it back.
    const uint64_t delta = clock - m_ClockAtPause;
    m_PausedTicks += delta;
    m_PausedSources.ForEach([this, delta](ListNode<AudioSource>& node) {
        AudioSource& source = *node.GetData();
        // A source that only started one-shots while paused goes back without starting its clip;
        // its one-shots resume below with every playing source's.
        if (source.HasPausedMainChannel())
            source.Play(0.0);
        else
            MoveSourceToList(source, false);
        source.CorrectScheduledTimeAfterUnpause(delta);
    });
    // Comes after the loop above, so that a source put straight back by MoveSourceToList has its
    // one-shots resumed too.
    m_Sources.ForEach([](ListNode<AudioSource>& node) { node.GetData()->ResumeOneShots(); });
}

void AudioManager::StartScheduledSources()
{
    const uint64_t clock = ReadDSPClock();
    const int rate = GetOutputSampleRate();
    m_ScheduledSources.ForEach([&](ListNode<AudioSource>& node) {
        AudioSource& source = *node.GetData();
        Channel* channel = source.GetMainChannel();
        const double t = source.GetScheduledTime();
        if (t != 0.0 && channel != nullptr)
        {
            // A positive time is absolute on the scale of GetDSPTime, so the paused ticks are
            // added back; a negative one counts from now. At 48000 Hz with 96000 paused ticks,
            // 10.0 becomes 480000 + 96000 = 576000, and -0.5 becomes clock + 24000. Zero sets no
            // delay.
            const uint64_t start = t > 0.0 ? uint64_t(t * rate) + m_PausedTicks : uint64_t(-t * rate) + clock;
            channel->setDelay(kDelayDSPClockStart, unsigned(start >> 32), unsigned(start & 0xffffffffu));
            source.SetHasScheduledStart(true);
        }
        // A source may be exempt from the manager's pause, but not from a pause by script.
        const bool paused = source.IsPausedByScript() || (m_Paused && !source.GetIgnoreListenerPause());
        // Comes after setDelay, since a channel released earlier could sound before its start
        // time.
        if (channel != nullptr)
            channel->setPaused(paused);
        MoveSourceToList(source, paused);
        node.RemoveFromList();
    });
}

// Scheduled sources go first so that those now playing are updated in the same pass. The kit's own
// update comes last, after the new positions have been set.
void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    StartScheduledSources();
    m_Listeners.ForEach([](ListNode<AudioListener>& node) { node.GetData()->Update(); });
    m_Sources.ForEach([](ListNode<AudioSource>& node) { node.GetData()->Update(); });
    m_ReverbZones.ForEach([](ListNode<AudioReverbZone>& node) { node.GetData()->Update(); });
    m_System->update();
}

// Covers listeners and sources that follow fixed steps; zones and the kit itself are updated per
// frame only.
void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    m_Listeners.ForEach([](ListNode<AudioListener>& node) { node.GetData()->FixedUpdate(); });
    m_Sources.ForEach([](ListNode<AudioSource>& node) { node.GetData()->FixedUpdate(); });
}

void AudioManager::AddListener(ListNode<AudioListener>& node)
{
    m_Listeners.push_back(node);
}

void AudioManager::RemoveListener(ListNode<AudioListener>& node)
{
    node.RemoveFromList();
}

// Returns the listener added last. When several update in the same pass they all write to the
// kit's listener 0, so the last one wins there as well. The cast is needed only to call ForEach;
// the list is not changed.
AudioListener* AudioManager::GetListener() const
{
    if (m_Listeners.empty())
        return nullptr;
    AudioListener* last = nullptr;
    const_cast<List<AudioListener>&>(m_Listeners).ForEach([&last](ListNode<AudioListener>& node) { last = node.GetData(); });
    return last;
}

void AudioManager::AddReverbZone(ListNode<AudioReverbZone>& node)
{
    m_ReverbZones.push_back(node);
}

void AudioManager::RemoveReverbZone(ListNode<AudioReverbZone>& node)
{
    node.RemoveFromList();
}

// Only queues the source. The channel gets its delay and pause state in the next
// StartScheduledSources.
void AudioManager::ScheduleSource(AudioSource& source, double time)
{
    source.SetScheduledTime(time);
    m_ScheduledSources.push_back(source.GetScheduledNode());
}

// One node serves both lists, so a source is in one of them at a time. The scheduled node is
// separate, which is why RemoveSource unlinks two.
void AudioManager::MoveSourceToList(AudioSource& source, bool paused)
{
    (paused ? m_PausedSources : m_Sources).push_back(source.GetSourceNode());
}

void AudioManager::RemoveSource(AudioSource& source)
{
    source.GetSourceNode().RemoveFromList();
    source.GetScheduledNode().RemoveFromList();
}

// Gives 1 when the object or an ancestor has a rigidbody, so that velocity is measured in fixed
// steps, and 2 otherwise. A null game object or a missing transform also gives 2.
int AudioManager::GetAutomaticVelocityUpdateMode(Kesto::GameObject* go)
{
    Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
    for (; transform != nullptr; transform = transform->GetParent())
    {
        Kesto::GameObject* owner = transform->GetGameObjectPtr();
        if (owner != nullptr && owner->QueryComponentDerivedFrom(kRigidbodyClassID) != nullptr)
            return 1;
    }
    return 2;
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward)
{
    if (m_System == nullptr)
        return;
    const Vector p = { position.x, position.y, position.z }, v = { velocity.x, velocity.y, velocity.z };
    const Vector f = { forward.x, forward.y, forward.z }, u = { up.x, up.y, up.z };
    // The kit takes forward before up, the reverse of this method's parameters.
    m_System->set3DListenerAttributes(0, &p, &v, &f, &u);
}

Sound* AudioManager::CreateSound(const char* nameOrData, Mode mode, CreateSoundExInfo* info, bool useHardware)
{
    if (m_System == nullptr)
        return nullptr;
    // A file path goes to the kit as UTF-16.
    std::vector<uint16_t> wide;
    // Memory and user modes do not pass a file path, and a Unicode name is already converted.
    // UTF-8 never needs more UTF-16 units than it has bytes, so bytes + 2 leaves room for the
    // closing zeros.
    if (!(mode & (kModeOpenMemory | kModeOpenUser | kModeUnicode | kModeOpenMemoryPoint)) && nameOrData != nullptr)
    {
        const size_t bytes = strlen(nameOrData);
        wide.resize(bytes + 2, 0);
        size_t units = 0;
        if (!ConvertUtf8ToUtf16(nameOrData, bytes, wide.data(), &units))
            return nullptr;
        wide.resize(units + 2, 0);
        // Points into wide, which is declared outside this block so that it lives through both
        // createSound calls.
        nameOrData = reinterpret_cast<const char*>(wide.data());
        mode |= kModeUnicode;
    }
    // Writes to the caller's info: an MPEG stream is first offered as an audio queue.
    if ((mode & kModeCreateStream) && info != nullptr)
    {
        if (info->suggestedSoundType == kSoundTypeMPEG)
            info->suggestedSoundType = kSoundTypeAudioQueue;
        info->audioQueuePolicy = useHardware ? 0 : 1;
    }
    Sound* sound = nullptr;
    Result result = m_System->createSound(nameOrData, mode, info, &sound);
    // A rejected format gets a second try as MPEG, whatever type was suggested before.
    if (result == kErrFormat && info != nullptr)
    {
        info->suggestedSoundType = kSoundTypeMPEG;
        result = m_System->createSound(nameOrData, mode, info, &sound);
    }
    if (!CheckKitResult(result))
        return nullptr;
    sound->setMode(kModeLoopOff);
    return sound;
}

// While the manager is paused the channel starts paused, whatever the caller asks for. Null means
// no system, no sound or a failed start.
Channel* AudioManager::PlaySound(Sound* sound, bool startPaused)
{
    if (m_System == nullptr || sound == nullptr)
        return nullptr;
    Channel* channel = nullptr;
    if (!CheckKitResult(m_System->playSound(-1, sound, startPaused || m_Paused, &channel)))
        return nullptr;
    return channel;
}

// The three allocator callbacks share one memory label, and resizing keeps the 16-byte alignment,
// so a block can pass between them.
void* AudioKitAlloc(unsigned int size, MemoryType, const char*)
{
    return KESTO_MALLOC_ALIGNED(kMemFMOD, size, 16);
}

void* AudioKitRealloc(void* block, unsigned int size, MemoryType, const char*)
{
    return ReallocateWithLabel(block, size, 16, kMemFMOD, kAllocateOptionNone, __FILE__, __LINE__);
}

void AudioKitFree(void* block, MemoryType, const char*)
{
    KESTO_FREE(kMemFMOD, block);
}

// The kit calls this after StartAudioSystem registers it. With no driver left there is nothing to
// switch to, so it returns and waits for the next change.
Result AudioDeviceListChanged(System* system, SystemCallbackType type, void*, void*)
{
    if (type != kSystemCallbackDeviceListChanged || system == nullptr)
        return kOK;
    int drivers = 0;
    Result result = system->getNumDrivers(&drivers);
    if (result != kOK || drivers == 0)
        return result;
    result = system->setDriver(0);
    if (result != kOK)
    {
        char message[1024];
        // Cuts the text to fit the buffer, closing zero included.
        snprintf(message, sizeof(message),
            "Default audio device was changed, but the audio system failed to initialize it (%s). This may be because the audio "
            "device that Kesto was started on and the device switched to have different sampling rates or speaker "
            "configurations. To get sound back you can either adjust the sampling rate on the new device (on Windows using the "
            "control panel, on Mac via the Audio MIDI Setup application), switch back to the old device or restart Kesto.",
            (AudioKit::ErrorString)(result));
        ErrorString(message);
    }
    return result;
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioManager)
namespace
{
    // The class needs no set-up or clean-up of its own, as the audio system lives and ends with
    // the manager object.
    void DoAudioManagerNothing() {}
}
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioManager, &DoAudioManagerNothing, nullptr, &DoAudioManagerNothing)
