// max_len: 16384
// Any clip bytes from outside (WAV, AIFF, Ogg Vorbis, MPEG, tracker modules, raw PCM) made
// into a sound from memory in every form, played and mixed for a few blocks.
#include "fuzz/AudioKitFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace AudioKit;
    if (size < 1)
        return 0;
    // The first byte picks the form, so the corpus covers each of them.
    static const Mode forms[] = {kModeCreateSample, kModeCreateCompressedSample, kModeCreateStream, kModeCreateSample | kModeOpenRaw,
        kModeCreateCompressedSample | kModeOpenMemoryPoint};
    const Mode form = forms[data[0] % (sizeof(forms) / sizeof(forms[0]))];
    AudioKitFuzzing::PlayFromMemory(data + 1, size - 1, form | kModeLoopNormal);
    return 0;
}
