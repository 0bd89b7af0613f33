// max_len: 4096
// An AIFF or AIFF-C file from outside: the header reader, then its samples read as a sample
// and as a stream.
#include "fuzz/AudioKitFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioKitFuzzing::ReadLayout(data, size, AudioKitFuzzing::kAiff);
    AudioKitFuzzing::PlayFromMemory(data, size, AudioKit::kModeCreateSample);
    AudioKitFuzzing::PlayFromMemory(data, size, AudioKit::kModeCreateStream | AudioKit::kModeLoopNormal);
    return 0;
}
