#pragma once
// RIFF WAVE headers: PCM 8/16/24/32-bit and 32-bit float, plain or extensible.

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/PcmLayout.h"

namespace AudioKit
{
    bool LooksLikeWav(const unsigned char* head, size_t size);
    // Reads the header chunks up to the data chunk; the source is left at the data's start.
    Result ReadWavLayout(ByteSource& source, PcmLayout* layout);
}
