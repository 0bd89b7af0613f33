// max_len: 4096
// A WAV file from outside (a clip's bytes, a download): the header reader, then its samples
// read as a sample and as a stream.
#include "fuzz/AudioKitFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioKitFuzzing::ReadLayout(data, size, AudioKitFuzzing::kWav);
    AudioKitFuzzing::PlayFromMemory(data, size, AudioKit::kModeCreateSample | AudioKit::kModeLoopNormal);
    AudioKitFuzzing::PlayFromMemory(data, size, AudioKit::kModeCreateStream);
    return 0;
}
