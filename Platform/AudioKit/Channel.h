#pragma once
// A playing voice: a sound (or a generating unit) with its volume, pan, frequency and 3-D settings.
//
// Pan law: a mono voice at pan p (-1 left .. 1 right) goes to the left with cos(a) and to the
// right with sin(a), a = (p + 1) x pi / 4 (constant power: 0.7071 each at the centre). A stereo
// voice is balanced: left x min(1, 1 - p), right x min(1, 1 + p). Voices of more channels map
// channel to channel. In 3-D the pan is the 2-D pan and the direction to the voice mixed by the
// pan level, and the distance gain (the rolloff callback, or min / distance within max) applies
// in proportion to the pan level.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/WaveHistory.h"

#include <memory>

namespace AudioKit
{
    class Channel : public KitObject
    {
    public:
        Result stop();
        Result isPlaying(bool* playing);
        Result setPaused(bool paused);
        Result getPaused(bool* paused);
        Result setChannelGroup(ChannelGroup* group);
        Result getChannelGroup(ChannelGroup** group);
        Result setMode(Mode mode);
        Result getMode(Mode* mode);
        Result setPosition(unsigned int position, TimeUnit unit);
        Result getPosition(unsigned int* position, TimeUnit unit);
        Result setDelay(DelayType type, unsigned int high, unsigned int low);
        Result getDelay(DelayType type, unsigned int* high, unsigned int* low);
        Result setVolume(float volume);
        // setVolume without waiting: kErrNotReady, changing nothing, while another thread holds
        // the system (the mixer in the middle of a block).
        Result trySetVolume(float volume);
        Result getVolume(float* volume);
        Result setFrequency(float frequency);
        Result getFrequency(float* frequency);
        Result setPriority(int priority);
        Result getPriority(int* priority);
        Result setPan(float pan);
        Result getPan(float* pan);
        Result setMute(bool mute);
        Result getMute(bool* mute);
        Result set3DAttributes(const Vector* position, const Vector* velocity);
        Result get3DAttributes(Vector* position, Vector* velocity);
        Result set3DMinMaxDistance(float minDistance, float maxDistance);
        Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
        Result set3DPanLevel(float level);
        Result set3DSpread(float angle);
        Result set3DDopplerLevel(float level);
        Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
        Result set3DConeOrientation(const Vector* orientation);
        Result setReverbProperties(const ReverbChannelProperties* properties);
        Result getReverbProperties(ReverbChannelProperties* properties);
        Result getWaveData(float* wave, int count, int channelOffset);
        Result getSpectrum(float* spectrum, int count, int channelOffset, FFTWindow window);
        Result getCurrentSound(Sound** sound);
        Result setUserData(void* userData);
        Result getUserData(void** userData);
        Result getIndex(int* index);
        // The level the last block was mixed at, after volume, distance and cone.
        Result getAudibility(float* audibility);

    private:
        friend class System;
        friend class ChannelGroup;
        friend class Sound;
        friend class DSP;
        Channel(System* system) : m_System(system) {}
        ~Channel();
        // The volume write both setters share, the system already held.
        Result storeVolume(float volume);

        bool Live() const { return m_Live; }
        void End();
        void Mix(float* acc, unsigned int frames, uint64_t clock, int outChannels);
        bool Looping() const { return (m_Mode & kModeLoopNormal) != 0; }
        unsigned int SourceChannels() const;
        // Source frames from the decoder or the sample data, starting at the read position.
        unsigned int Fetch(float* out, unsigned int frames);
        bool Fill(uint64_t upTo);
        float SampleAt(uint64_t frame, int channel);
        template <int Format>
        unsigned int ResamplePcm(unsigned int count, double step, bool* finished);
        void ComputeGains(float* gains, int sourceChannels, int outChannels, float* pitchScale);

        System* m_System;
        bool m_Live = false;
        int m_Index = -1;
        Sound* m_Sound = nullptr;
        DSP* m_Generator = nullptr;
        std::unique_ptr<Decoder> m_Decoder; // compressed samples; a stream's decoder is its sound's
        ChannelGroup* m_Group = nullptr;
        Mode m_Mode = 0;
        bool m_Paused = false;
        bool m_Mute = false;
        float m_Volume = 1.0f;
        float m_Frequency = 44100.0f;
        float m_Pan = 0.0f;
        int m_Priority = 128;
        void* m_UserData = nullptr;
        double m_Position = 0.0;      // in source frames, from the sound's start
        bool m_Finished = false;      // a decoder ran out and the voice does not loop
        bool m_Ending = false;        // the voice ended in the last block it mixed
        uint64_t m_StartClock = 0;
        uint64_t m_EndClock = 0;
        bool m_HasEnd = false;
        Vector m_Position3D = {0, 0, 0}, m_Velocity = {0, 0, 0};
        float m_MinDistance = 1.0f, m_MaxDistance = 10000.0f;
        float m_PanLevel = 1.0f, m_Spread = 0.0f, m_DopplerLevel = 1.0f;
        float m_ConeInside = 360.0f, m_ConeOutside = 360.0f, m_ConeOutsideVolume = 1.0f;
        Vector m_ConeOrientation = {0, 0, 1};
        ReverbChannelProperties m_Reverb = {0, 0, 0, nullptr};
        float m_Audibility = 0.0f;
        // Decoded window of a compressed sample or stream: frames [m_WindowStart, + count).
        KitVector<float> m_Window;
        uint64_t m_WindowStart = 0;
        uint64_t m_DecodedFrames = 0; // frames the decoder has given since the voice began (loops included)
        KitVector<float> m_Block;
        WaveHistory m_History;
    };
}
