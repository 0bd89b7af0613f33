/*
 * Carries out the caller's control of a playing voice: each public call takes the system lock,
 * checks that the voice is still live, validates its arguments and then stores or reports a field.
 * The lock keeps these fields consistent with the mixer, which works on the same voice. Settings
 * mostly just wait in their fields to be used, but moving the position also seeks the decoder and
 * drops decoded data. End unlinks the voice from its group, sound and generator and retires it,
 * after which calls on it return kErrInvalidHandle.
 */
#include "Platform/AudioKit/Channel.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>

// Every call on a voice that has ended reports an invalid handle.
#define KIT_CHANNEL_CALL() \
    KitLock lock(m_System); \
    if (!m_Live) \
        return kErrInvalidHandle

namespace AudioKit
{
    namespace
    {
        // The setters need this before std::clamp, which hands a NaN straight back because its
        // comparisons with the limits are false.
        bool Finite(float v) { return std::isfinite(v); }
    }

    Channel::~Channel() {}

    // Undoes the links other objects hold to this voice, then releases its buffers. It takes no
    // lock itself, so the caller must already hold the system's.
    void Channel::End()
    {
        // A second call does nothing; otherwise the sound's count of playing channels would drop
        // twice for one voice.
        if (!m_Live)
            return;
        m_Live = false;
        if (m_Group)
        {
            KitVector<Channel*>& list = m_Group->m_Channels;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            m_Group = nullptr;
        }
        if (m_Sound)
        {
            --m_Sound->m_PlayingChannels;
            // A stream's decoder belongs to the sound and not to the voice, so the sound carries
            // an in-use flag that has to be released here.
            if (m_Sound->IsStream())
                m_Sound->m_StreamInUse = false;
            m_Sound = nullptr;
        }
        if (m_Generator)
        {
            m_Generator->m_PlayingChannel = nullptr;
            m_Generator = nullptr;
        }
        m_Decoder.reset();
        // New empty vectors are assigned, where clear() would keep the capacity, so a retired
        // voice does not hold on to its buffers.
        m_Window = KitVector<float>();
        m_Block = KitVector<float>();
        m_History = WaveHistory();
        // Comes last, when nothing in the group, sound or generator refers to this voice any more.
        m_System->RetireChannelLocked(this);
    }

    Result Channel::stop()
    {
        KIT_CHANNEL_CALL();
        End();
        return kOK;
    }

    // Never writes false: an ended voice returns kErrInvalidHandle and leaves *playing untouched.
    // A paused voice still counts as playing.
    Result Channel::isPlaying(bool* playing)
    {
        KIT_CHANNEL_CALL();
        if (playing == nullptr)
            return kErrInvalidParam;
        *playing = true;
        return kOK;
    }

    Result Channel::setPaused(bool paused)
    {
        KIT_CHANNEL_CALL();
        // Runs only on a real change from paused to playing, and before the flag changes, so the
        // voice still reads as paused during the catch-up.
        if (m_Paused && !paused)
            m_System->CatchUpLocked();
        m_Paused = paused;
        return kOK;
    }

    Result Channel::getPaused(bool* paused)
    {
        KIT_CHANNEL_CALL();
        if (paused == nullptr)
            return kErrInvalidParam;
        *paused = m_Paused;
        return kOK;
    }

    // A null group means the master group. A live voice is expected to be in a group already,
    // since m_Group is used without a null check.
    Result Channel::setChannelGroup(ChannelGroup* group)
    {
        KIT_CHANNEL_CALL();
        if (group == nullptr)
            group = m_System->m_Master;
        // Leaving early also keeps the voice's place in the list, which removing and appending
        // would change.
        if (group == m_Group)
            return kOK;
        KitVector<Channel*>& list = m_Group->m_Channels;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_Group = group;
        group->m_Channels.push_back(this);
        return kOK;
    }

    Result Channel::getChannelGroup(ChannelGroup** group)
    {
        KIT_CHANNEL_CALL();
        if (group == nullptr)
            return kErrInvalidParam;
        *group = m_Group;
        return kOK;
    }

    // Changes only the flag pairs that the argument mentions. Passing kModeLoopOff alone clears
    // kModeLoopNormal and leaves the 2-D or 3-D choice as it was. Flags outside the ones tested
    // here are ignored.
    Result Channel::setMode(Mode mode)
    {
        KIT_CHANNEL_CALL();
        if ((mode & kMode2D) && (mode & kMode3D))
            return kErrInvalidParam;
        if (mode & (kModeLoopOff | kModeLoopNormal))
            m_Mode = (m_Mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
        if (mode & (kMode2D | kMode3D))
            m_Mode = (m_Mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
        // This flag can be switched on here but not off, because its absence from the argument is
        // taken as no change.
        if (mode & kMode3DCustomRolloff)
            m_Mode |= kMode3DCustomRolloff;
        return kOK;
    }

    Result Channel::getMode(Mode* mode)
    {
        KIT_CHANNEL_CALL();
        if (mode == nullptr)
            return kErrInvalidParam;
        *mode = m_Mode;
        return kOK;
    }

    Result Channel::setPosition(unsigned int position, TimeUnit unit)
    {
        KIT_CHANNEL_CALL();
        // A generating unit has no sound data to move within, and the code below needs m_Sound.
        if (m_Generator)
            return kErrInvalidParam;
        // Time is measured at the sound's own rate, not the voice's m_Frequency, so a pitch change
        // does not alter what a millisecond position means. At 48000, 1500 ms is frame 72000.
        const double rate = m_Sound->m_Frequency > 0 ? m_Sound->m_Frequency : 1.0f;
        uint64_t frame;
        switch (unit)
        {
            case kTimeUnitMS: frame = uint64_t(double(position) * rate / 1000.0); break;
            case kTimeUnitPCM: frame = position; break;
            // Rounds down to a whole frame: byte 4002 at 4 bytes per frame is frame 1000. The max
            // keeps the divisor from being zero.
            case kTimeUnitPCMBytes: frame = position / unsigned(std::max(1, m_Sound->BytesPerFrame())); break;
            default: return kErrInvalidParam;
        }
        const uint64_t length = m_Sound->m_LengthFrames;
        // A length of 0 sets no limit. Otherwise the last valid position is length - 1.
        if (length != 0 && frame >= length)
            return kErrInvalidParam;
        // Compressed samples use the voice's own decoder and streams use the sound's. With
        // neither, moving m_Position is enough.
        Decoder* decoder = m_Decoder ? m_Decoder.get() : m_Sound->m_Stream.get();
        if (decoder)
        {
            // Seeking comes before any field of the voice changes, so on failure the window and
            // position stay as they were.
            const Result result = decoder->Seek(frame);
            if (result != kOK)
                return result;
            // The window holds frames from the old place. Its start and the decoded count must
            // both restart at the decoder's new frame, and m_Finished is cleared so that a voice
            // whose decoder had run out can go on.
            m_Window.clear();
            m_WindowStart = frame;
            m_DecodedFrames = frame;
            m_Finished = false;
        }
        m_Position = double(frame);
        return kOK;
    }

    // A voice without a sound is reported with its own frequency and 4 bytes per frame.
    Result Channel::getPosition(unsigned int* position, TimeUnit unit)
    {
        KIT_CHANNEL_CALL();
        if (position == nullptr)
            return kErrInvalidParam;
        uint64_t frame = uint64_t(m_Position);
        double rate = m_Frequency;
        int frameBytes = 4;
        if (m_Sound)
        {
            // Brings a position that has run on through loops back into the sound: frame 2300 of a
            // 1000-frame sound reads as 300.
            if (m_Sound->m_LengthFrames)
                frame %= m_Sound->m_LengthFrames;
            rate = m_Sound->m_Frequency;
            frameBytes = m_Sound->BytesPerFrame();
        }
        switch (unit)
        {
            case kTimeUnitMS: *position = unsigned(double(frame) * 1000.0 / (rate > 0 ? rate : 1.0)); break;
            case kTimeUnitPCM: *position = unsigned(frame); break;
            case kTimeUnitPCMBytes: *position = unsigned(frame * uint64_t(frameBytes)); break;
            default: return kErrInvalidParam;
        }
        return kOK;
    }

    Result Channel::setDelay(DelayType type, unsigned int high, unsigned int low)
    {
        KIT_CHANNEL_CALL();
        // The cast has to come before the shift, as shifting a 32-bit value by 32 is undefined.
        // High 1 and low 5 give 4294967301.
        const uint64_t clock = uint64_t(high) << 32 | low;
        switch (type)
        {
            case kDelayDSPClockStart: m_StartClock = clock; return kOK;
            case kDelayDSPClockEnd:
                m_EndClock = clock;
                // Zero removes the end time, so no voice can be told to end at clock 0.
                m_HasEnd = clock != 0;
                return kOK;
            case kDelayEndMS:
                m_HasEnd = clock != 0;
                // Converts a delay from now into an absolute clock value: 500 ms at 48000 is the
                // current clock plus 24000.
                m_EndClock = m_System->m_Clock + uint64_t(double(clock) * m_System->m_SampleRate / 1000.0);
                return kOK;
            default: return kErrInvalidParam;
        }
    }

    // An end set through kDelayEndMS is read back as a clock value with kDelayDSPClockEnd, since
    // the milliseconds are not kept. Asking for kDelayEndMS itself returns kErrInvalidParam.
    Result Channel::getDelay(DelayType type, unsigned int* high, unsigned int* low)
    {
        KIT_CHANNEL_CALL();
        if (high == nullptr || low == nullptr)
            return kErrInvalidParam;
        uint64_t clock;
        switch (type)
        {
            case kDelayDSPClockStart: clock = m_StartClock; break;
            // Reports 0 when no end is set, matching the value that setDelay takes to mean none.
            case kDelayDSPClockEnd: clock = m_HasEnd ? m_EndClock : 0; break;
            default: return kErrInvalidParam;
        }
        *high = unsigned(clock >> 32);
        *low = unsigned(clock & 0xffffffffu);
        return kOK;
    }

    Result Channel::setVolume(float volume)
    {
        KIT_CHANNEL_CALL();
        return storeVolume(volume);
    }

    Result Channel::trySetVolume(float volume)
    {
        // KIT_CHANNEL_CALL would wait for the lock, so the steps are written out here. Ownership
        // is tested first because m_Live may only be trusted while the lock is held.
        KitTryLock lock(m_System);
        if (!lock.Owns())
            return kErrNotReady;
        if (!m_Live)
            return kErrInvalidHandle;
        return storeVolume(volume);
    }

    Result Channel::storeVolume(float volume)
    {
        if (!Finite(volume))
            return kErrInvalidParam;
        // Out-of-range volumes are pulled in without an error: 1.5 is stored as 1 and -0.2 as 0,
        // so a voice's own volume can only lower its level.
        m_Volume = std::clamp(volume, 0.0f, 1.0f);
        return kOK;
    }

    Result Channel::getVolume(float* volume)
    {
        KIT_CHANNEL_CALL();
        if (volume == nullptr)
            return kErrInvalidParam;
        *volume = m_Volume;
        return kOK;
    }

    // The upper limit works out at 1536000. For a voice with a sound, this leaves the conversion
    // between milliseconds and frames unchanged.
    Result Channel::setFrequency(float frequency)
    {
        KIT_CHANNEL_CALL();
        if (!Finite(frequency))
            return kErrInvalidParam;
        // Negative frequencies are not played backwards here; they stop the voice's progress.
        m_Frequency = std::clamp(frequency, 0.0f, 8.0f * 192000.0f);
        return kOK;
    }

    Result Channel::getFrequency(float* frequency)
    {
        KIT_CHANNEL_CALL();
        if (frequency == nullptr)
            return kErrInvalidParam;
        *frequency = m_Frequency;
        return kOK;
    }

    Result Channel::setPriority(int priority)
    {
        KIT_CHANNEL_CALL();
        // Both ends are allowed, and values outside are refused, not clamped as volume and pan
        // are.
        if (priority < 0 || priority > 256)
            return kErrInvalidParam;
        m_Priority = priority;
        return kOK;
    }

    Result Channel::getPriority(int* priority)
    {
        KIT_CHANNEL_CALL();
        if (priority == nullptr)
            return kErrInvalidParam;
        *priority = m_Priority;
        return kOK;
    }

    Result Channel::setPan(float pan)
    {
        KIT_CHANNEL_CALL();
        if (!Finite(pan))
            return kErrInvalidParam;
        m_Pan = std::clamp(pan, -1.0f, 1.0f);
        return kOK;
    }

    Result Channel::getPan(float* pan)
    {
        KIT_CHANNEL_CALL();
        if (pan == nullptr)
            return kErrInvalidParam;
        *pan = m_Pan;
        return kOK;
    }

    // Kept apart from m_Volume, so unmuting brings back the volume last set, even one set while
    // muted.
    Result Channel::setMute(bool mute)
    {
        KIT_CHANNEL_CALL();
        m_Mute = mute;
        return kOK;
    }

    Result Channel::getMute(bool* mute)
    {
        KIT_CHANNEL_CALL();
        if (mute == nullptr)
            return kErrInvalidParam;
        *mute = m_Mute;
        return kOK;
    }

    // Either pointer may be null to leave that value alone. Both vectors are checked before either
    // is stored, so a bad velocity does not leave a new position behind.
    Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
    {
        KIT_CHANNEL_CALL();
        if ((position && !(Finite(position->x) && Finite(position->y) && Finite(position->z))) ||
            (velocity && !(Finite(velocity->x) && Finite(velocity->y) && Finite(velocity->z))))
            return kErrInvalidParam;
        if (position)
            m_Position3D = *position;
        if (velocity)
            m_Velocity = *velocity;
        return kOK;
    }

    // A null pointer here means the caller does not want that value; it is not an error.
    Result Channel::get3DAttributes(Vector* position, Vector* velocity)
    {
        KIT_CHANNEL_CALL();
        if (position)
            *position = m_Position3D;
        if (velocity)
            *velocity = m_Velocity;
        return kOK;
    }

    Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
    {
        KIT_CHANNEL_CALL();
        // Equal distances pass, and so does a minimum of 0. The pair is refused as a whole,
        // leaving both old values in place.
        if (!Finite(minDistance) || !Finite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
            return kErrInvalidParam;
        m_MinDistance = minDistance;
        m_MaxDistance = maxDistance;
        return kOK;
    }

    Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
    {
        KIT_CHANNEL_CALL();
        if (minDistance)
            *minDistance = m_MinDistance;
        if (maxDistance)
            *maxDistance = m_MaxDistance;
        return kOK;
    }

    // At 0 the voice keeps its plain 2-D pan with no distance gain, and at 1 direction and
    // distance apply in full.
    Result Channel::set3DPanLevel(float level)
    {
        KIT_CHANNEL_CALL();
        if (!Finite(level))
            return kErrInvalidParam;
        m_PanLevel = std::clamp(level, 0.0f, 1.0f);
        return kOK;
    }

    Result Channel::set3DSpread(float angle)
    {
        KIT_CHANNEL_CALL();
        if (!Finite(angle))
            return kErrInvalidParam;
        // Clamped, not wrapped round: 450 becomes 360.
        m_Spread = std::clamp(angle, 0.0f, 360.0f);
        return kOK;
    }

    Result Channel::set3DDopplerLevel(float level)
    {
        KIT_CHANNEL_CALL();
        if (!Finite(level))
            return kErrInvalidParam;
        m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
        return kOK;
    }

    // Angles must satisfy 0 <= inside <= outside <= 360 or nothing changes, while a finite outside
    // volume is merely clamped to 0..1.
    Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
    {
        KIT_CHANNEL_CALL();
        if (!Finite(insideAngle) || !Finite(outsideAngle) || !Finite(outsideVolume) || insideAngle < 0 || outsideAngle < insideAngle ||
            outsideAngle > 360.0f)
            return kErrInvalidParam;
        m_ConeInside = insideAngle;
        m_ConeOutside = outsideAngle;
        m_ConeOutsideVolume = std::clamp(outsideVolume, 0.0f, 1.0f);
        return kOK;
    }

    Result Channel::set3DConeOrientation(const Vector* orientation)
    {
        KIT_CHANNEL_CALL();
        if (orientation == nullptr || !(Finite(orientation->x) && Finite(orientation->y) && Finite(orientation->z)))
            return kErrInvalidParam;
        // Stored as given, without being scaled to unit length.
        m_ConeOrientation = *orientation;
        return kOK;
    }

    // Copies the whole struct without checking its values, so later changes to the caller's struct
    // have no effect until it is set again.
    Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
    {
        KIT_CHANNEL_CALL();
        if (properties == nullptr)
            return kErrInvalidParam;
        m_Reverb = *properties;
        return kOK;
    }

    Result Channel::getReverbProperties(ReverbChannelProperties* properties)
    {
        KIT_CHANNEL_CALL();
        if (properties == nullptr)
            return kErrInvalidParam;
        *properties = m_Reverb;
        return kOK;
    }

    // Leaves checking of the buffer, count and channel offset to the history, which is told the
    // system's output channel count and not the sound's.
    Result Channel::getWaveData(float* wave, int count, int channelOffset)
    {
        KIT_CHANNEL_CALL();
        return m_History.Wave(wave, count, channelOffset, m_System->OutputChannels());
    }

    Result Channel::getSpectrum(float* spectrum, int count, int channelOffset, FFTWindow window)
    {
        KIT_CHANNEL_CALL();
        return m_History.Spectrum(spectrum, count, channelOffset, m_System->OutputChannels(), window);
    }

    // Succeeds with a null sound when the voice plays a generating unit.
    Result Channel::getCurrentSound(Sound** sound)
    {
        KIT_CHANNEL_CALL();
        if (sound == nullptr)
            return kErrInvalidParam;
        *sound = m_Sound;
        return kOK;
    }

    Result Channel::setUserData(void* userData)
    {
        KIT_CHANNEL_CALL();
        m_UserData = userData;
        return kOK;
    }

    Result Channel::getUserData(void** userData)
    {
        KIT_CHANNEL_CALL();
        if (userData == nullptr)
            return kErrInvalidParam;
        *userData = m_UserData;
        return kOK;
    }

    Result Channel::getIndex(int* index)
    {
        KIT_CHANNEL_CALL();
        if (index == nullptr)
            return kErrInvalidParam;
        *index = m_Index;
        return kOK;
    }

    // Returns a stored value and computes nothing, so a volume set just before does not show until
    // another block has been mixed.
    Result Channel::getAudibility(float* audibility)
    {
        KIT_CHANNEL_CALL();
        if (audibility == nullptr)
            return kErrInvalidParam;
        *audibility = m_Audibility;
        return kOK;
    }
}
