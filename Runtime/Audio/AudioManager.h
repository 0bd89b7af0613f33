/*
 * Declares the manager that stands between the engine's audio components and the kit. The stored
 * settings arrive through Transfer, and StartAudioSystem and ShutdownAudioSystem bracket the life
 * of the kit system and its channel groups. Components join and leave through list nodes, while
 * microphone recording goes through driver indexes. Kit pointers handed out here are raw and
 * belong to the running system, so they must be fetched again after a shutdown or restart.
 */
#pragma once

#include <map>
#include <string>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class AudioClip;
class AudioListener;
class AudioReverbZone;
class AudioSource;
class ScriptBuffers;
class WWW;
namespace Kesto { class GameObject; }

// The project's audio settings and the one audio kit system: its channel groups, the lists of
// listeners, sources and reverb zones, and the per-frame drive of the kit.
class AudioManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager, 11, false)
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;

    bool StartAudioSystem();
    bool ConfigureOutput();
    void ShutdownAudioSystem();
    void RestartAudioSystem();
    void CreateScriptBuffers();
    ScriptBuffers* GetScriptBuffers();

    void SetVolume(float volume);
    // Returns the volume in force, not the stored project setting m_Volume, which is a separate
    // field that Transfer handles.
    float GetVolume() const { return m_CurrentVolume; }
    void SetSpeakerMode(int speakerMode);
    // This is the mode held in the settings. The kit can run in a smaller one when the driver
    // offers less, so ask the kit system for the mode actually in use.
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    // Seconds on the kit's clock with paused stretches left out. Ten mixed blocks of 1024 samples
    // at 48000 Hz give 10240 / 48000, about 0.213; blocks mixed during a pause add nothing.
    double GetDSPTime();
    void SetPause(bool pause);
    bool GetPause() const { return m_Paused; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    // Only flips the flag; this call itself neither stops nor starts the kit system.
    void SetAudioDisabled(bool disabled) { m_DisableAudio = disabled; }
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    // Only stores the size; the call does not reconfigure a system that is already running.
    void SetDSPBufferSize(int size) { m_DSPBufferSize = size; }
    unsigned GetDriverCaps() const { return m_DriverCaps; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    // Counted in samples of the kit clock, not seconds: a pause lasting seven blocks of 1024 adds
    // 7168.
    uint64_t GetPausedTicks() const { return m_PausedTicks; }
    int GetOutputSampleRate();

    void FixedUpdate();
    void Update();

    void AddListener(ListNode<AudioListener>& node);
    void RemoveListener(ListNode<AudioListener>& node);
    AudioListener* GetListener() const;
    // The node is a member of the zone itself, so it must leave the list before the zone is
    // destroyed; the zone's destructor sees to that.
    void AddReverbZone(ListNode<AudioReverbZone>& node);
    void RemoveReverbZone(ListNode<AudioReverbZone>& node);
    void ScheduleSource(AudioSource& source, double time);
    void MoveSourceToList(AudioSource& source, bool paused);
    void RemoveSource(AudioSource& source);
    static int GetAutomaticVelocityUpdateMode(Kesto::GameObject* go);
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward);

    AudioKit::Sound* CreateSound(const char* nameOrData, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* info, bool useHardware);
    AudioKit::Sound* CreateWebStreamSound(WWW* download, bool threeD, int type, int format, int frequency, int channels,
        bool streamWhileDownloading);
    AudioKit::Channel* PlaySound(AudioKit::Sound* sound, bool startPaused);

    // Microphone recording.
    dynamic_array<EngineString> GetRecordDevices();
    // Returns 0 for an unknown name, which is also the index of the first device, so the result
    // alone does not prove that the name exists.
    int GetRecordDeviceIndex(const EngineString& name);
    void GetRecordDeviceCaps(int device, int* minFrequency, int* maxFrequency);
    AudioKit::Sound* CreateRecordSound(int device, int seconds, int frequency);
    // Returns the instance ID of a new clip that receives the recording, or 0 when nothing was
    // started.
    int StartRecord(int device, bool loop, int lengthSeconds, int frequency);
    bool EndRecord(int device);
    bool IsRecording(int device);
    unsigned GetRecordPosition(int device);

    // Stores the kit's text and code when the call failed; logs prefix + text when a prefix is given.
    bool CheckKitResult(AudioKit::Result result, const char* prefix = nullptr);
    const EngineString& GetLastErrorText() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }

    AudioKit::System* GetKitSystem() const { return m_System; }
    // The groups form two chains under the master: each UseVolume group is a child of the
    // IgnoreVolume group with the same FX or NoFX prefix. SetVolume shows up on the UseVolume
    // groups, while FX_IgnoreVolume stays at 1.
    AudioKit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }

    // Start-up choices made before the kit is configured: the WAV writer in place of the device
    // (the player's -audiooutputfile), following the given clock (seconds: the player's, so the
    // file holds the game's time; without one a block an update), and manual mixing for tests.
    static void SetOutputFileForNextStart(const char* path, double (*clock)() = nullptr);
    static void SetManualMixForNextStart(bool manual);

private:
    void StartScheduledSources();
    uint64_t ReadDSPClock();

    float m_Volume;
    float m_CurrentVolume;
    float m_RolloffScale;
    bool m_Paused;
    List<AudioSource> m_Sources;
    List<AudioSource> m_PausedSources;
    List<AudioListener> m_Listeners;
    List<AudioSource> m_ScheduledSources;
    // Maps each listed device name to its driver index. GetRecordDevices rebuilds it from scratch,
    // so indexes taken from an earlier listing may no longer match after devices change.
    std::map<EngineString, int> m_MicrophoneDevices;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    List<AudioReverbZone> m_ReverbZones;
    AudioKit::System* m_System;
    AudioKit::ChannelGroup* m_MasterGroup;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_UseVolume;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume;
    int m_DefaultSpeakerMode;
    int m_ActiveSpeakerMode;
    unsigned m_DriverCaps;
    int m_DriverSpeakerMode;
    int m_DSPBufferSize;
    EngineString m_LastErrorText;
    int m_LastErrorCode;
    ScriptBuffers* m_ScriptBuffers;
    uint64_t m_PausedTicks;
    uint64_t m_ClockAtPause;
    bool m_DisableAudio;
};

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The fields below are numbers and a flag without object references, so a pass that remaps
    // references is done after the base class.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // Several of the quoted names differ from the member names, such as "Rolloff Scale" for
    // m_RolloffScale, so renaming a member is no reason to touch its string.
    transfer.Transfer(m_Volume, "m_Volume", 0x800);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.TransferWithTypeString(m_DefaultSpeakerMode, "Default Speaker Mode", "SInt32");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

// The manager at ManagerIndex 3, or null before it is loaded.
AudioManager* GetAudioManagerPtr();
// Returns a reference, so it has no way to report a missing manager; code that can run without
// one, such as a zone's destructor, uses the pointer form and tests it.
AudioManager& GetAudioManager();

// The kit's memory callbacks: 16-byte aligned blocks under the kit's memory label.
void* AudioKitAlloc(unsigned int size, AudioKit::MemoryType type, const char* source);
// The old contents survive the move and the new block is again 16-byte aligned.
void* AudioKitRealloc(void* block, unsigned int size, AudioKit::MemoryType type, const char* source);
void AudioKitFree(void* block, AudioKit::MemoryType type, const char* source);
AudioKit::Result AudioDeviceListChanged(AudioKit::System* system, AudioKit::SystemCallbackType type, void* data1, void* data2);

void RegisterClass_AudioManager();
