#pragma once
// Opening a decoder over a byte source: the format is found from the bytes (or the hint).

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/PcmLayout.h"

#include <memory>

namespace AudioKit
{
    // PCM samples of a known layout (WAV, AIFF, raw).
    std::unique_ptr<Decoder> OpenPcmDecoder(std::unique_ptr<ByteSource> source, const PcmLayout& layout);
    std::unique_ptr<Decoder> OpenVorbisDecoder(std::unique_ptr<ByteSource> source, Result* result);
    std::unique_ptr<Decoder> OpenMpegDecoder(std::unique_ptr<ByteSource> source, Result* result);
    // Tracker modules render at this rate, in stereo.
    const int kTrackerRate = 44100;
    std::unique_ptr<Decoder> OpenTrackerDecoder(std::unique_ptr<ByteSource> source, Result* result);

    bool LooksLikeOgg(const unsigned char* head, size_t size);
    bool LooksLikeMpeg(const unsigned char* head, size_t size);
    bool LooksLikeTracker(const unsigned char* head, size_t size, uint64_t fileSize);
}
