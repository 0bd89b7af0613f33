#pragma once
// A source of float frames: the readers and decoders behind compressed samples and streams.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

#include <cstdint>

namespace AudioKit
{
    class Decoder : public KitObject
    {
    public:
        virtual ~Decoder() {}
        int Channels() const { return m_Channels; }
        int Rate() const { return m_Rate; }
        // 0 when not known.
        uint64_t LengthFrames() const { return m_LengthFrames; }
        SoundType Type() const { return m_Type; }
        SoundFormat Format() const { return m_Format; }
        int Bits() const { return m_Bits; }
        // Reads up to `frames` interleaved frames; fewer only at the end (kErrFileEOF) or when
        // the data is not there yet (kErrNotReady).
        virtual Result Read(float* out, unsigned int frames, unsigned int* framesRead) = 0;
        virtual Result Seek(uint64_t frame) = 0;

    protected:
        int m_Channels = 0;
        int m_Rate = 0;
        uint64_t m_LengthFrames = 0;
        SoundType m_Type = kSoundTypeUnknown;
        SoundFormat m_Format = kFormatPCM16;
        int m_Bits = 16;
    };
}
