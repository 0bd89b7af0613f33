#pragma once
// Where mixed blocks go: nowhere (the default), a 16-bit WAV file, or an ALSA device.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

#include <memory>

namespace AudioKit
{
    class OutputSink : public KitObject
    {
    public:
        virtual ~OutputSink() {}
        virtual int NumDrivers() = 0;
        virtual Result DriverInfo(int id, char* name, int length) = 0;
        virtual Result Open(int driver, int rate, int channels, unsigned int blockFrames) = 0;
        // Takes one block of frames x channels floats.
        virtual Result Write(const float* frames, unsigned int count) = 0;
        virtual void Close() = 0;
        // Real-time sinks mix on the kit's thread; the WAV writer mixes one block per update.
        virtual bool RealTime() const = 0;
        // A device that blocks in Write paces the thread itself.
        virtual bool PacesItself() const { return false; }
    };

    std::unique_ptr<OutputSink> CreateNullSink();
    std::unique_ptr<OutputSink> CreateWavFileSink(const char* path);
    std::unique_ptr<OutputSink> CreateAlsaSink();
}
