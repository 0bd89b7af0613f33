#pragma once
// A sound: samples in memory (PCM, or compressed and decoded as it plays) or a stream.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/KitMemory.h"

#include <memory>

namespace AudioKit
{
    class SoundFactory;

    class Sound : public KitObject
    {
    public:
        Result release();
        Result lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1, unsigned int* len2);
        Result unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
        Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
        Result setDefaults(float frequency, float volume, float pan, int priority);
        Result getLength(unsigned int* length, TimeUnit unit);
        Result getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits);
        Result getMode(Mode* mode);
        Result setMode(Mode mode);
        Result getUserData(void** userData);
        Result setUserData(void* userData);
        Result getMemoryInfo(unsigned int memoryBits, unsigned int eventBits, unsigned int* memoryUsed, void* details);
        Result getSystemObject(System** system);

    private:
        friend class System;
        friend class Channel;
        friend class SoundFactory;
        Sound(System* system) : m_System(system) {}

    public:
        ~Sound();

    private:

        bool IsStream() const { return (m_Mode & kModeCreateStream) != 0; }
        bool IsPCMSample() const { return !IsStream() && !m_Compressed; }
        int BytesPerFrame() const;
        // A decoder over this sound's data for one playing channel (compressed samples and streams).
        std::unique_ptr<Decoder> OpenDecoder(Result* result);

        System* m_System;
        Mode m_Mode = 0;
        SoundType m_Type = kSoundTypeUnknown;
        SoundFormat m_Format = kFormatNone;
        int m_Channels = 0;
        int m_Bits = 0;
        float m_Frequency = 44100.0f;
        float m_Volume = 1.0f;
        float m_Pan = 0.0f;
        int m_Priority = 128;
        uint64_t m_LengthFrames = 0; // 0 with an unknown stream length
        unsigned int m_RawBytes = 0;
        void* m_UserData = nullptr;
        bool m_Locked = false;
        bool m_Compressed = false;
        KitVector<unsigned char> m_Data;      // PCM samples, or the compressed bytes
        const unsigned char* m_Point = nullptr; // the caller's bytes of a memory-point sound
        size_t m_PointSize = 0;
        const unsigned char* Bytes() const { return m_Point ? m_Point : m_Data.data(); }
        size_t ByteCount() const { return m_Point ? m_PointSize : m_Data.size(); }
        std::unique_ptr<Decoder> m_Stream;    // a stream's one decoder
        bool m_StreamInUse = false;
        int m_PlayingChannels = 0;
        // User sounds: the caller's callbacks.
        SoundPCMReadCallback m_PCMRead = nullptr;
        SoundPCMSetPositionCallback m_PCMSetPosition = nullptr;
    };
}
