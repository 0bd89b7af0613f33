#pragma once
// What the audio kit's fuzz targets run: the readers alone, and a sound made from the bytes,
// played and mixed in manual mode.

#include "Platform/AudioKit/AudioKit.h"

#include <cstddef>
#include <cstdint>

namespace AudioKitFuzzing
{
    enum Reader { kWav, kAiff };
    void ReadLayout(const uint8_t* data, size_t size, Reader reader);
    void PlayFromMemory(const uint8_t* data, size_t size, AudioKit::Mode mode);
}
