/*
 * Runs the mixer's life cycle: it holds the settings, opens an output, starts and retires voices,
 * and keeps the lists from which sounds, units and groups are freed. Settings that shape the
 * output are refused once init has succeeded. Blocks are then mixed by a thread, by update, by
 * catching up with an outside clock, or by mixBlocks, depending on the flags and the sink. Shared
 * state is guarded by one lock, which methods ending in Locked expect to be held. A playing voice
 * sits in m_Slots and moves to m_Retired when it ends.
 */
#include "Platform/AudioKit/System.h"

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
    namespace
    {
        const int kMaxChannelsLimit = 4093;
        // Ended voices kept before one is reused, so a stale handle reports an invalid handle.
        const size_t kRetiredKept = 1024;

        // Null passes because the listener setter takes it to mean "leave unchanged".
        bool Finite(const Vector* v) { return v == nullptr || (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z)); }

        void CopyName(const char* from, char* to, int length)
        {
            if (to == nullptr || length <= 0)
                return;
            // strncpy adds no terminator when the text fills the space, so the last byte is set by
            // hand. A length of 8 keeps at most 7 characters.
            std::strncpy(to, from, size_t(length) - 1);
            to[length - 1] = 0;
        }
    }

    int SpeakerModeChannels(int speakerMode)
    {
        switch (speakerMode)
        {
            case kSpeakerModeMono: return 1;
            case kSpeakerModeQuad: return 4;
            case kSpeakerModeSurround: return 5;
            case kSpeakerMode5Point1: return 6;
            case kSpeakerMode7Point1: return 8;
            // Covers stereo, raw and any mode without a case of its own.
            default: return 2;
        }
    }

    Result System_Create(System** system)
    {
        if (system == nullptr)
            return kErrInvalidParam;
        *system = new System();
        return kOK;
    }

    System::System() {}

    System::~System() {}

    Result System::release()
    {
        // First, because it stops the mixer thread and ends the voices; nothing may be mixing
        // while the objects below are deleted.
        close();
        {
            // The block ends before `delete this`, so the lock is released while the system still
            // exists.
            KitLock lock(this);
            while (!m_Reverbs.empty())
                delete m_Reverbs.back(), m_Reverbs.pop_back();
            for (Channel* c : m_Retired)
                delete c;
            m_Retired.clear();
            // Sound's destructor leaves this list alone, so it can be walked while deleting.
            // Sound::release erases from the list and would break the loop.
            for (Sound* s : m_Sounds)
                delete s;
            m_Sounds.clear();
            for (DSP* d : m_DSPs)
                delete d;
            m_DSPs.clear();
            for (ChannelGroup* g : m_Groups)
                delete g;
            m_Groups.clear();
            m_ProbeSink.reset();
        }
        delete this;
        return kOK;
    }

    Result System::setOutput(OutputType output)
    {
        KitLock lock(this);
        if (m_Initialized)
            return kErrInitialized;
        if (output < kOutputAutoDetect || output > kOutputAlsa)
            return kErrInvalidParam;
        m_Output = output;
        // A driver number belongs to one output type, so choosing another returns to the first
        // driver. Call setDriver after setOutput.
        m_Driver = 0;
        return kOK;
    }

    Result System::getOutput(OutputType* output)
    {
        KitLock lock(this);
        if (output == nullptr)
            return kErrInvalidParam;
        *output = m_Output;
        return kOK;
    }

    Result System::setOutputFile(const char* path)
    {
        KitLock lock(this);
        if (m_Initialized)
            return kErrInitialized;
        // With an empty path, init falls back to its own file name.
        m_OutputFile = path ? path : "";
        return kOK;
    }

    Result System::setOutputClock(double (*seconds)())
    {
        KitLock lock(this);
        if (m_Initialized)
            return kErrInitialized;
        m_OutputClock = seconds;
        return kOK;
    }

    // Lets the driver queries work before init, when no output is open. The probe sink is kept
    // between calls and replaced when the output type changes; init drops it and the opened sink
    // answers from then on. The returned pointer stays owned by the system.
    OutputSink* System::SinkForQueries()
    {
        if (m_Sink)
            return m_Sink.get();
        if (!m_ProbeSink || m_ProbeOutput != m_Output)
        {
            m_ProbeOutput = m_Output;
            switch (m_Output)
            {
                case kOutputNoSound: m_ProbeSink = CreateNullSink(); break;
                case kOutputWavWriter: m_ProbeSink = CreateWavFileSink(m_OutputFile.c_str()); break;
                default: m_ProbeSink = CreateAlsaSink(); break; // auto-detect lists ALSA's devices
            }
        }
        return m_ProbeSink.get();
    }

    Result System::getNumDrivers(int* count)
    {
        KitLock lock(this);
        if (count == nullptr)
            return kErrInvalidParam;
        *count = SinkForQueries()->NumDrivers();
        return kOK;
    }

    Result System::getDriverInfo(int id, char* name, int length)
    {
        KitLock lock(this);
        return SinkForQueries()->DriverInfo(id, name, length);
    }

    Result System::setDriver(int driver)
    {
        KitLock lock(this);
        const int count = SinkForQueries()->NumDrivers();
        // With three drivers 0 to 2 pass; with none, only 0 does.
        if (driver < 0 || (count > 0 && driver >= count) || (count == 0 && driver != 0))
            return kErrInvalidParam;
        m_Driver = driver;
        return kOK;
    }

    Result System::getDriver(int* driver)
    {
        KitLock lock(this);
        if (driver == nullptr)
            return kErrInvalidParam;
        *driver = m_Driver;
        return kOK;
    }

    Result System::getDriverCaps(int id, unsigned int* caps, int* controlPanelRate, int* speakerMode)
    {
        KitLock lock(this);
        const int count = SinkForQueries()->NumDrivers();
        // A sink without drivers still answers for driver 0: the software mixer's own caps.
        if (id < 0 || (count > 0 && id >= count) || (count == 0 && id != 0))
            return kErrInvalidParam;
        if (caps)
            *caps = kCapsOutputMultichannel | kCapsOutputFormatPCM16 | kCapsOutputFormatPCMFloat;
        if (controlPanelRate)
            *controlPanelRate = 0;
        if (speakerMode)
            *speakerMode = kSpeakerModeStereo;
        return kOK;
    }

    Result System::setSpeakerMode(int speakerMode)
    {
        KitLock lock(this);
        // Refused after init because the sink and m_Block are sized from this mode's channel
        // count.
        if (m_Initialized)
            return kErrInitialized;
        if (speakerMode < kSpeakerModeRaw || speakerMode > kSpeakerModeMatrixStereo)
            return kErrInvalidParam;
        m_SpeakerMode = speakerMode;
        return kOK;
    }

    Result System::getSpeakerMode(int* speakerMode)
    {
        KitLock lock(this);
        if (speakerMode == nullptr)
            return kErrInvalidParam;
        *speakerMode = m_SpeakerMode;
        return kOK;
    }

    Result System::setDSPBufferSize(unsigned int length, int numBuffers)
    {
        KitLock lock(this);
        if (m_Initialized)
            return kErrInitialized;
        if (length < 16 || length > 16384 || numBuffers < 2 || numBuffers > 32)
            return kErrInvalidParam;
        // This is the number of frames in one mixed block: 1024 at 48000 Hz last about 21.3 ms.
        m_BufferLength = length;
        m_NumBuffers = numBuffers;
        return kOK;
    }

    Result System::getDSPBufferSize(unsigned int* length, int* numBuffers)
    {
        KitLock lock(this);
        if (length)
            *length = m_BufferLength;
        if (numBuffers)
            *numBuffers = m_NumBuffers;
        return kOK;
    }

    Result System::setSoftwareFormat(int sampleRate, SoundFormat format, int numOutputChannels, int maxInputChannels, int)
    {
        KitLock lock(this);
        if (m_Initialized)
            return kErrInitialized;
        if (sampleRate < 8000 || sampleRate > 192000 || (format != kFormatPCM16 && format != kFormatPCMFloat && format != kFormatNone) ||
            numOutputChannels < 0 || numOutputChannels > 8 || maxInputChannels < 0 || maxInputChannels > 16)
            return kErrInvalidParam;
        m_SampleRate = sampleRate;
        // Zero means no preference and keeps the current value.
        if (maxInputChannels > 0)
            m_MaxInputChannels = maxInputChannels;
        return kOK;
    }

    Result System::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels, int* maxInputChannels, int* resampleMethod, int* bits)
    {
        KitLock lock(this);
        if (sampleRate)
            *sampleRate = m_SampleRate;
        if (format)
            *format = kFormatPCMFloat;
        // The channel count comes from the speaker mode, not from setSoftwareFormat.
        if (numOutputChannels)
            *numOutputChannels = OutputChannels();
        if (maxInputChannels)
            *maxInputChannels = m_MaxInputChannels;
        if (resampleMethod)
            *resampleMethod = 1; // linear
        if (bits)
            *bits = 32;
        return kOK;
    }

    int System::OutputChannels() const { return SpeakerModeChannels(m_SpeakerMode); }

    Result System::setStreamBufferSize(unsigned int size, TimeUnit unit)
    {
        KitLock lock(this);
        if (size == 0 || (unit != kTimeUnitMS && unit != kTimeUnitPCM && unit != kTimeUnitPCMBytes && unit != kTimeUnitRawBytes))
            return kErrInvalidParam;
        m_StreamBufferSize = size;
        m_StreamBufferUnit = unit;
        return kOK;
    }

    Result System::getStreamBufferSize(unsigned int* size, TimeUnit* unit)
    {
        KitLock lock(this);
        if (size)
            *size = m_StreamBufferSize;
        if (unit)
            *unit = m_StreamBufferUnit;
        return kOK;
    }

    Result System::setCallback(SystemCallback callback)
    {
        KitLock lock(this);
        m_Callback = callback;
        return kOK;
    }

    Result System::set3DRolloffCallback(RolloffCallback callback)
    {
        KitLock lock(this);
        m_Rolloff = callback;
        return kOK;
    }

    Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
    {
        KitLock lock(this);
        // Written as negated comparisons so that NaN, which fails every comparison, is refused
        // too; isfinite then catches infinity. The Doppler and rolloff scales may be zero, the
        // distance factor may not.
        if (!(dopplerScale >= 0.0f) || !(distanceFactor > 0.0f) || !(rolloffScale >= 0.0f) || !std::isfinite(dopplerScale) ||
            !std::isfinite(distanceFactor) || !std::isfinite(rolloffScale))
            return kErrInvalidParam;
        m_DopplerScale = dopplerScale;
        m_DistanceFactor = distanceFactor;
        m_RolloffScale = rolloffScale;
        return kOK;
    }

    Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
    {
        KitLock lock(this);
        if (dopplerScale)
            *dopplerScale = m_DopplerScale;
        if (distanceFactor)
            *distanceFactor = m_DistanceFactor;
        if (rolloffScale)
            *rolloffScale = m_RolloffScale;
        return kOK;
    }

    Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up)
    {
        KitLock lock(this);
        // There is one listener, number 0. All four vectors are checked before the first is
        // stored, so a bad one leaves the listener as it was.
        if (listener != 0 || !Finite(position) || !Finite(velocity) || !Finite(forward) || !Finite(up))
            return kErrInvalidParam;
        if (position)
            m_ListenerPosition = *position;
        if (velocity)
            m_ListenerVelocity = *velocity;
        if (forward)
            m_ListenerForward = *forward;
        if (up)
            m_ListenerUp = *up;
        return kOK;
    }

    Result System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up)
    {
        KitLock lock(this);
        if (listener != 0)
            return kErrInvalidParam;
        if (position)
            *position = m_ListenerPosition;
        if (velocity)
            *velocity = m_ListenerVelocity;
        if (forward)
            *forward = m_ListenerForward;
        if (up)
            *up = m_ListenerUp;
        return kOK;
    }

    // Opens the output first, then builds the voice slots, the master group and the mix buffer,
    // and finally decides who drives the mixing. A real-time sink gets a thread, unless
    // kInitManualMix leaves the mixing to mixBlocks.
    Result System::init(int maxChannels, InitFlags flags, void* extraDriverData)
    {
        KitLock lock(this);
        if (m_Initialized)
            return kErrInitialized;
        if (maxChannels < 1 || maxChannels > kMaxChannelsLimit)
            return kErrInvalidParam;
        // Held in a local until Open succeeds. A failure leaves the system uninitialised, so the
        // caller can change settings and call init again.
        std::unique_ptr<OutputSink> sink;
        OutputType output = m_Output;
        if (output == kOutputAutoDetect)
        {
            // Created just to count devices. With none, the silent output is used, so init still
            // succeeds on a machine without sound.
            std::unique_ptr<OutputSink> alsa = CreateAlsaSink();
            output = alsa->NumDrivers() > 0 ? kOutputAlsa : kOutputNoSound;
        }
        switch (output)
        {
            case kOutputAlsa: sink = CreateAlsaSink(); break;
            case kOutputWavWriter: sink = CreateWavFileSink(m_OutputFile.empty() ? "audiokit.wav" : m_OutputFile.c_str()); break;
            default: sink = CreateNullSink(); break;
        }
        const Result opened = sink->Open(m_Driver, m_SampleRate, OutputChannels(), m_BufferLength);
        if (opened != kOK)
            return opened;
        m_Sink = std::move(sink);
        m_ProbeSink.reset();
        m_Flags = flags;
        m_Profiling = (flags & kInitEnableProfile) != 0; // statistics only: nothing listens on the network
        // Must point to a DeviceSessionSettings, which is copied, so the caller needn't keep it.
        if (extraDriverData)
            m_Session = *static_cast<const DeviceSessionSettings*>(extraDriverData);
        // A null slot is free, and the number of slots limits how many voices play at once.
        m_Slots.assign(size_t(maxChannels), nullptr);
        m_Master = new ChannelGroup(this);
        std::strcpy(m_Master->m_Name, "ChannelGroup");
        m_Master->m_Master = true;
        m_Groups.push_back(m_Master);
        m_Block.assign(size_t(m_BufferLength) * OutputChannels(), 0.0f);
        m_Clock = 0;
        // An outside clock is followed only when nothing else sets the pace, neither a real-time
        // sink nor the caller's own mixing.
        m_FollowsOutputClock = m_OutputClock != nullptr && !(flags & kInitManualMix) && !m_Sink->RealTime();
        // Later readings are taken relative to this one, so the clock needn't start at zero.
        m_OutputClockStart = m_FollowsOutputClock ? m_OutputClock() : 0.0;
        m_Initialized = true;
        if (!(flags & kInitManualMix) && m_Sink->RealTime())
        {
            m_StopThread = false;
            // Started last, because the thread reads m_Block and m_Sink before it first takes the
            // lock. The lock held here then keeps it from mixing until init returns.
            m_Thread = std::thread([this] { MixerThread(); });
        }
        return kOK;
    }

    // Call it without holding the lock. The thread needs the lock to finish its block, so joining
    // while holding it would wait forever.
    void System::StopThread()
    {
        if (!m_Thread.joinable())
            return;
        m_StopThread = true;
        // Cuts short the wait of a thread that paces itself with a timer.
        m_Wake.notify_all();
        m_Thread.join();
    }

    Result System::close()
    {
        StopThread();
        KitLock lock(this);
        // Writes what is due up to this moment, so output that follows a clock doesn't end early.
        if (m_Initialized)
            CatchUpLocked();
        CloseLocked();
        return kOK;
    }

    void System::CloseLocked()
    {
        if (!m_Initialized)
            return;
        // Voices end while the sink, the master group and the slots still exist; those are taken
        // down below.
        for (Channel* c : m_Slots)
            if (c)
                c->End();
        // The kept voices are deleted here, so channel pointers from before close must not be used
        // after it.
        for (Channel* c : m_Retired)
            delete c;
        m_Retired.clear();
        for (RecordDriver& d : m_RecordDrivers)
            d.recording = false, d.sound = nullptr;
        if (m_Sink)
            m_Sink->Close();
        m_Sink.reset();
        m_Initialized = false;
        m_Master->release();
        m_Master = nullptr;
        m_Slots.clear();
    }

    Result System::update()
    {
        KitLock lock(this);
        if (!m_Initialized)
            return kErrUninitialized;
        // The WAV writer is not real time: it follows its clock, or mixes one block an update.
        if (m_FollowsOutputClock)
            CatchUpLocked();
        else if (!(m_Flags & kInitManualMix) && !m_Sink->RealTime())
        {
            MixBlockLocked(m_Block.data());
            m_Sink->Write(m_Block.data(), m_BufferLength);
        }
        return kOK;
    }

    // Mixes and writes whole blocks until the mixer clock has reached the outside one. At 48000
    // Hz, 0.05 s make a target of 2400 frames; with blocks of 1024 that takes three, ending at
    // 3072. The next calls do nothing until the outside clock has passed that point.
    void System::CatchUpLocked()
    {
        // A script filter run by the mix may start a sound: the blocks it asks for are the ones
        // being mixed already.
        if (!m_Initialized || !m_FollowsOutputClock || m_CatchingUp)
            return;
        const double elapsed = m_OutputClock() - m_OutputClockStart;
        // A clock that stands still, runs backwards or returns NaN mixes nothing. Infinity has to
        // be refused as well, since the loop below would never reach it.
        if (!(elapsed > 0.0) || !std::isfinite(elapsed))
            return;
        const double target = elapsed * double(m_SampleRate);
        m_CatchingUp = true;
        while (double(m_Clock) < target)
        {
            MixBlockLocked(m_Block.data());
            m_Sink->Write(m_Block.data(), m_BufferLength);
        }
        m_CatchingUp = false;
    }

    Result System::mixBlocks(int blocks, float* out)
    {
        KitLock lock(this);
        if (!m_Initialized)
            return kErrUninitialized;
        // Only for manual mixing; otherwise a thread or update would be advancing the same clock.
        if (!(m_Flags & kInitManualMix) || blocks < 0)
            return kErrInvalidParam;
        // `out` must have room for this many floats per block: four blocks of 1024 stereo frames
        // need 8192. With a null `out` the blocks are mixed and dropped, which still moves the
        // voices on.
        const size_t blockFloats = size_t(m_BufferLength) * OutputChannels();
        for (int i = 0; i < blocks; ++i)
        {
            MixBlockLocked(m_Block.data());
            if (out)
                std::memcpy(out + blockFloats * i, m_Block.data(), blockFloats * sizeof(float));
        }
        return kOK;
    }

    void System::MixerThread()
    {
        // A buffer of its own, because it is written to the sink after the lock is released, when
        // other calls may use m_Block.
        KitVector<float> block(m_Block.size());
        const bool paced = m_Sink->PacesItself();
        const auto period = std::chrono::nanoseconds(int64_t(1e9 * double(m_BufferLength) / m_SampleRate));
        auto next = std::chrono::steady_clock::now();
        while (!m_StopThread.load())
        {
            {
                KitLock lock(this);
                MixBlockLocked(block.data());
            }
            // Outside the lock, so a device that blocks until it has room doesn't hold up calls
            // from other threads.
            m_Sink->Write(block.data(), m_BufferLength);
            if (!paced)
            {
                // Counted from the previous deadline and not from the present time, so small
                // delays don't add up. At 48000 Hz, blocks of 1024 come every 21.3 ms.
                next += period;
                std::unique_lock<std::recursive_mutex> wait(m_Mutex);
                // Waiting gives up the mutex, which works because this thread holds the recursive
                // lock just once here. The condition lets StopThread end the wait early.
                m_Wake.wait_until(wait, next, [this] { return m_StopThread.load(); });
            }
        }
    }

    Result System::getDSPClock(unsigned int* high, unsigned int* low)
    {
        KitLock lock(this);
        if (high == nullptr || low == nullptr)
            return kErrInvalidParam;
        // Brings the clock up to date before it is split: 2^32 + 5 is returned as high 1 and low
        // 5.
        CatchUpLocked();
        *high = unsigned(m_Clock >> 32);
        *low = unsigned(m_Clock & 0xffffffffu);
        return kOK;
    }

    Result System::getMixedBlockCount(uint64_t* blocks)
    {
        KitLock lock(this);
        if (blocks == nullptr)
            return kErrInvalidParam;
        *blocks = m_MixedBlocks;
        return kOK;
    }

    Result System::getSessionSettings(DeviceSessionSettings* settings, bool* profiling)
    {
        KitLock lock(this);
        if (settings)
            *settings = m_Session;
        if (profiling)
            *profiling = m_Profiling;
        return kOK;
    }

    Result System::createDSP(const DSPDescription* description, DSP** dsp)
    {
        KitLock lock(this);
        if (description == nullptr || dsp == nullptr)
            return kErrInvalidParam;
        DSP* unit = new DSP(this);
        unit->m_Read = description->read;
        unit->m_UserData = description->userData;
        // Listed so that System::release can free units the caller didn't release.
        m_DSPs.push_back(unit);
        *dsp = unit;
        return kOK;
    }

    Result System::createChannelGroup(const char* name, ChannelGroup** group)
    {
        KitLock lock(this);
        if (group == nullptr)
            return kErrInvalidParam;
        // The group needs the master as its parent, and the master exists only between init and
        // close.
        if (!m_Initialized)
            return kErrUninitialized;
        ChannelGroup* made = new ChannelGroup(this);
        CopyName(name ? name : "", made->m_Name, sizeof(made->m_Name));
        m_Groups.push_back(made);
        // A new group mixes into the master group until it is added elsewhere.
        made->m_Parent = m_Master;
        // Parent pointer and child list are two sides of one link and must change together.
        m_Master->m_Groups.push_back(made);
        *group = made;
        return kOK;
    }

    Result System::getMasterChannelGroup(ChannelGroup** group)
    {
        KitLock lock(this);
        if (group == nullptr)
            return kErrInvalidParam;
        if (!m_Initialized)
            return kErrUninitialized;
        *group = m_Master;
        return kOK;
    }

    Result System::createReverb(Reverb** reverb)
    {
        KitLock lock(this);
        if (reverb == nullptr)
            return kErrInvalidParam;
        Reverb* made = new Reverb(this);
        m_Reverbs.push_back(made);
        *reverb = made;
        return kOK;
    }

    // Finds a slot for a new voice, ending the voice in it if necessary, and returns a fresh
    // channel in the master group. An index of -1 means any slot. A given index is taken even when
    // it is busy and whatever the priorities are. On failure it returns null with the reason in
    // `result`, and no voice has been ended.
    Channel* System::AllocateChannelLocked(int index, int priority, Result* result)
    {
        if (index >= int(m_Slots.size()) || index < -1)
        {
            *result = kErrInvalidParam;
            return nullptr;
        }
        if (index == -1)
        {
            for (size_t i = 0; i < m_Slots.size(); ++i)
            {
                if (m_Slots[i] == nullptr)
                {
                    index = int(i);
                    break;
                }
            }
        }
        if (index == -1)
        {
            // All voices busy: the least important one at or below the new one's importance is stolen.
            int worst = -1;
            // A higher number means less important. With voices at 10, 200 and 200, a new one at
            // 128 takes the second slot, as the strict comparison keeps the first of equals. A new
            // one at 250 finds nothing to steal and fails with kErrChannelAlloc.
            for (size_t i = 0; i < m_Slots.size(); ++i)
                if (m_Slots[i]->m_Priority >= priority && (worst < 0 || m_Slots[i]->m_Priority > m_Slots[size_t(worst)]->m_Priority))
                    worst = int(i);
            if (worst < 0)
            {
                *result = kErrChannelAlloc;
                return nullptr;
            }
            index = worst;
        }
        if (m_Slots[size_t(index)])
            m_Slots[size_t(index)]->End();
        Channel* channel;
        // Once enough ended voices are kept, the oldest one's memory is used again instead of
        // growing the list for as long as the system runs.
        if (m_Retired.size() > kRetiredKept)
        {
            channel = m_Retired.front();
            m_Retired.erase(m_Retired.begin());
            // Destroyed and built again at the same address, so nothing of the old voice carries
            // over into the new one.
            channel->~Channel();
            ::new (channel) Channel(this);
        }
        else
            channel = new Channel(this);
        channel->m_Live = true;
        channel->m_Index = index;
        channel->m_Group = m_Master;
        m_Master->m_Channels.push_back(channel);
        m_Slots[size_t(index)] = channel;
        *result = kOK;
        return channel;
    }

    void System::RetireChannelLocked(Channel* channel)
    {
        // The slot may already belong to another voice, so it is cleared only if it still holds
        // this one.
        if (channel->m_Index >= 0 && size_t(channel->m_Index) < m_Slots.size() && m_Slots[size_t(channel->m_Index)] == channel)
            m_Slots[size_t(channel->m_Index)] = nullptr;
        // Kept instead of deleted, because the caller may still hold the pointer and call it.
        m_Retired.push_back(channel);
    }

    Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
    {
        KitLock lock(this);
        if (channel)
            *channel = nullptr;
        if (sound == nullptr || channel == nullptr)
            return kErrInvalidParam;
        if (!m_Initialized)
            return kErrUninitialized;
        // The caller may be writing into the samples until unlock.
        if (sound->m_Locked)
            return kErrAlreadyLocked;
        if (sound->IsStream() && sound->m_StreamInUse)
        {
            // A stream plays on one voice: playing it again takes it from the old one.
            for (Channel* c : m_Slots)
                if (c && c->m_Sound == sound)
                    c->End();
        }
        Result result = kOK;
        std::unique_ptr<Decoder> decoder;
        if (sound->m_Compressed)
        {
            // Opened before a slot is claimed, so data that fails to decode costs no playing voice
            // its place.
            decoder = sound->OpenDecoder(&result);
            if (!decoder)
                return result;
        }
        else if (sound->IsStream())
        {
            if (!sound->m_Stream)
                return kErrNotReady;
            // A failed rewind is accepted when the length is unknown: such a stream plays on from
            // where it is.
            if ((result = sound->m_Stream->Seek(0)) != kOK && sound->m_Stream->LengthFrames() != 0)
                return result;
        }
        // What the output has played so far is mixed before the new voice joins it.
        CatchUpLocked();
        // Comes after the checks that can fail, because it may end another voice.
        Channel* made = AllocateChannelLocked(channelIndex, sound->m_Priority, &result);
        if (made == nullptr)
            return result;
        // The voice starts with its own copy of the sound's defaults. Its decoder is set only for
        // compressed samples; a stream keeps its decoder in the sound.
        made->m_Sound = sound;
        made->m_Decoder = std::move(decoder);
        made->m_Mode = sound->m_Mode;
        made->m_Volume = sound->m_Volume;
        made->m_Frequency = sound->m_Frequency;
        made->m_Pan = sound->m_Pan;
        made->m_Priority = sound->m_Priority;
        made->m_Paused = paused;
        // CatchUpLocked has run by now, so this is the clock at which the voice joins the mix.
        made->m_StartClock = m_Clock;
        if (sound->IsStream())
            sound->m_StreamInUse = true;
        ++sound->m_PlayingChannels;
        *channel = made;
        return kOK;
    }

    Result System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
    {
        KitLock lock(this);
        if (channel)
            *channel = nullptr;
        if (dsp == nullptr || channel == nullptr)
            return kErrInvalidParam;
        if (!m_Initialized)
            return kErrUninitialized;
        if (dsp->m_HeadOf)
            return kErrInvalidParam;
        Result result = kOK;
        CatchUpLocked();
        // Generators have no priority of their own and get 128, the value a new Sound starts with.
        Channel* made = AllocateChannelLocked(channelIndex, 128, &result);
        if (made == nullptr)
            return result;
        // Done only once a voice is certain, so a failed call leaves the unit connected where it
        // was. A unit feeds one voice at a time, hence the end of the earlier one.
        dsp->DetachLocked();
        if (dsp->m_PlayingChannel)
            dsp->m_PlayingChannel->End();
        made->m_Generator = dsp;
        dsp->m_PlayingChannel = made;
        made->m_Mode = kModeLoopNormal | kMode2D;
        // Equal to the mixing rate, so generated samples start out one to one with the output.
        made->m_Frequency = float(m_SampleRate);
        made->m_Paused = paused;
        made->m_StartClock = m_Clock;
        *channel = made;
        return kOK;
    }

    Result System::getChannelsPlaying(int* count)
    {
        KitLock lock(this);
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(std::count_if(m_Slots.begin(), m_Slots.end(), [](Channel* c) { return c != nullptr; }));
        return kOK;
    }

    // Removes the system's references to a sound about to be deleted; Sound::release calls it
    // first, under the lock. Voices are ended, recordings into the sound stop, and the list entry
    // goes, so System::release won't delete it a second time.
    void System::ForgetSoundLocked(Sound* sound)
    {
        for (Channel* c : m_Slots)
            if (c && c->m_Sound == sound)
                c->End();
        for (RecordDriver& d : m_RecordDrivers)
            if (d.sound == sound)
                d.sound = nullptr, d.recording = false;
        m_Sounds.erase(std::remove(m_Sounds.begin(), m_Sounds.end(), sound), m_Sounds.end());
    }

    void System::ForgetDSPLocked(DSP* dsp)
    {
        // Takes the unit off the list only; deleting it is left to the caller. A unit that isn't
        // listed changes nothing.
        m_DSPs.erase(std::remove(m_DSPs.begin(), m_DSPs.end(), dsp), m_DSPs.end());
    }

    void System::ForgetGroupLocked(ChannelGroup* group)
    {
        // As with units, this drops the entry without freeing the group, so System::release no
        // longer deletes it.
        m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), group), m_Groups.end());
    }
}
