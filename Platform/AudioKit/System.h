#pragma once
// The audio system: output, settings, the mixer and the objects made from it. Every call locks
// the system, and the mixer locks it for each block, so callers on any thread see whole blocks.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/OutputSink.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace AudioKit
{
    Result System_Create(System** system);

    class System : public KitObject
    {
    public:
        Result release();
        Result setOutput(OutputType output);
        Result getOutput(OutputType* output);
        // The file the WAV writer writes (before init).
        Result setOutputFile(const char* path);
        // The clock (seconds) the WAV writer follows, before init: the file then holds the sound of
        // the time passed on it since init, mixed whenever the system is updated, a sound starts or
        // resumes, the DSP clock is read and at close, always within one block. Without one each
        // update mixes one block.
        Result setOutputClock(double (*seconds)());
        Result getNumDrivers(int* count);
        Result getDriverInfo(int id, char* name, int length);
        Result setDriver(int driver);
        Result getDriver(int* driver);
        Result getDriverCaps(int id, unsigned int* caps, int* controlPanelRate, int* speakerMode);
        Result setSpeakerMode(int speakerMode);
        Result getSpeakerMode(int* speakerMode);
        Result setDSPBufferSize(unsigned int length, int numBuffers);
        Result getDSPBufferSize(unsigned int* length, int* numBuffers);
        Result setSoftwareFormat(int sampleRate, SoundFormat format, int numOutputChannels, int maxInputChannels, int resampleMethod);
        Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels, int* maxInputChannels, int* resampleMethod, int* bits);
        Result setStreamBufferSize(unsigned int size, TimeUnit unit);
        Result getStreamBufferSize(unsigned int* size, TimeUnit* unit);
        Result setCallback(SystemCallback callback);
        Result set3DRolloffCallback(RolloffCallback callback);
        Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
        Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
        Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up);
        Result get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
        Result init(int maxChannels, InitFlags flags, void* extraDriverData);
        Result close();
        Result update();
        Result getDSPClock(unsigned int* high, unsigned int* low);
        Result createSound(const char* nameOrData, Mode mode, const CreateSoundExInfo* info, Sound** sound);
        Result createStream(const char* nameOrData, Mode mode, const CreateSoundExInfo* info, Sound** sound);
        Result createDSP(const DSPDescription* description, DSP** dsp);
        Result createDSPByType(DSPType type, DSP** dsp);
        Result createChannelGroup(const char* name, ChannelGroup** group);
        Result createReverb(Reverb** reverb);
        Result getMasterChannelGroup(ChannelGroup** group);
        Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
        Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);
        Result getChannelsPlaying(int* count);

        // Recording from the simulated input devices (set before or after init).
        Result setSimulatedRecordDrivers(const SimulatedRecordDriver* drivers, int count);
        Result getRecordNumDrivers(int* count);
        Result getRecordDriverInfo(int id, char* name, int length);
        Result getRecordDriverCaps(int id, unsigned int* caps, int* minFrequency, int* maxFrequency);
        Result recordStart(int id, Sound* sound, bool loop);
        Result recordStop(int id);
        Result getRecordPosition(int id, unsigned int* position);
        Result isRecording(int id, bool* recording);

        // Manual mixing (init with kInitManualMix): mixes `blocks` DSP blocks on the caller's
        // thread; `out`, when given, receives blocks x buffer length x output channels floats.
        Result mixBlocks(int blocks, float* out);
        // What init recorded: the device session record and whether profiling is on.
        Result getSessionSettings(DeviceSessionSettings* settings, bool* profiling);
        Result getMixedBlockCount(uint64_t* blocks);

    private:
        friend Result System_Create(System**);
        friend class Sound;
        friend class Channel;
        friend class ChannelGroup;
        friend class DSP;
        friend class Reverb;
        friend class SoundFactory;
        friend class KitLock;
        friend class KitTryLock;
        System();
        ~System();

        OutputSink* SinkForQueries();
        void MixBlockLocked(float* out);
        // Brings the output to the output clock (nothing without one or for a real-time sink).
        void CatchUpLocked();
        void MixerThread();
        void StopThread();
        void AdvanceRecordingLocked(unsigned int frames);
        Result RecordDriverIndexResultLocked(int id) const;
        Channel* AllocateChannelLocked(int index, int priority, Result* result);
        void RetireChannelLocked(Channel* channel);
        void ForgetSoundLocked(Sound* sound);
        void ForgetDSPLocked(DSP* dsp);
        void ForgetGroupLocked(ChannelGroup* group);
        void CloseLocked();
        int OutputChannels() const;

        std::recursive_mutex m_Mutex;
        bool m_Initialized = false;
        InitFlags m_Flags = 0;
        OutputType m_Output = kOutputAutoDetect;
        std::string m_OutputFile;
        std::unique_ptr<OutputSink> m_Sink;
        std::unique_ptr<OutputSink> m_ProbeSink;
        OutputType m_ProbeOutput = kOutputAutoDetect;
        int m_Driver = 0;
        int m_SpeakerMode = kSpeakerModeStereo;
        unsigned int m_BufferLength = 1024;
        int m_NumBuffers = 4;
        int m_SampleRate = 48000;
        int m_MaxInputChannels = 6;
        unsigned int m_StreamBufferSize = 16384;
        TimeUnit m_StreamBufferUnit = kTimeUnitRawBytes;
        SystemCallback m_Callback = nullptr;
        RolloffCallback m_Rolloff = nullptr;
        float m_DopplerScale = 1.0f, m_DistanceFactor = 1.0f, m_RolloffScale = 1.0f;
        Vector m_ListenerPosition = {0, 0, 0}, m_ListenerVelocity = {0, 0, 0};
        Vector m_ListenerForward = {0, 0, 1}, m_ListenerUp = {0, 1, 0};
        DeviceSessionSettings m_Session = {0, 0, 0};
        bool m_Profiling = false;
        uint64_t m_Clock = 0;
        uint64_t m_MixedBlocks = 0;
        double (*m_OutputClock)() = nullptr;
        double m_OutputClockStart = 0.0;
        bool m_FollowsOutputClock = false;
        bool m_CatchingUp = false;
        ChannelGroup* m_Master = nullptr;
        KitVector<Channel*> m_Slots;        // voices by index
        KitVector<Channel*> m_Retired;      // ended voices, reused oldest first
        KitVector<Sound*> m_Sounds;
        KitVector<DSP*> m_DSPs;
        KitVector<ChannelGroup*> m_Groups;
        KitVector<Reverb*> m_Reverbs;
        KitVector<float> m_ReverbIn, m_Silence, m_Block;
        struct RecordDriver
        {
            SimulatedRecordDriver settings;
            Sound* sound = nullptr;
            bool loop = false;
            bool recording = false;
            uint64_t position = 0;
            double fraction = 0.0;
            double phase = 0.0;
        };
        KitVector<RecordDriver> m_RecordDrivers;
        std::thread m_Thread;
        std::atomic<bool> m_StopThread{false};
        std::condition_variable_any m_Wake;
    };

    class KitLock
    {
    public:
        explicit KitLock(System* system) : m_Lock(system->m_Mutex) {}

    private:
        std::lock_guard<std::recursive_mutex> m_Lock;
    };

    // The system's lock only when it can be had at once (free, or already this thread's).
    class KitTryLock
    {
    public:
        explicit KitTryLock(System* system) : m_Lock(system->m_Mutex, std::try_to_lock) {}
        bool Owns() const { return m_Lock.owns_lock(); }

    private:
        std::unique_lock<std::recursive_mutex> m_Lock;
    };
}
