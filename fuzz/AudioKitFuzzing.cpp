/*
 * Feeds raw bytes to the audio kit in two independent ways. ReadLayout runs a header reader alone
 * and traps if an accepted layout points outside the input. PlayFromMemory creates a sound from
 * the bytes, plays, mixes and locks it, then releases it, while the audio system itself is kept
 * for later calls.
 */
#include "fuzz/AudioKitFuzzing.h"

#include "Platform/AudioKit/AiffReader.h"
#include "Platform/AudioKit/WavReader.h"

#include <cstring>
#include <vector>

namespace AudioKitFuzzing
{
    using namespace AudioKit;

    void ReadLayout(const uint8_t* data, size_t size, Reader reader)
    {
        MemorySource source(data, size);
        PcmLayout layout;
        const Result result = reader == kWav ? ReadWavLayout(source, &layout) : ReadAiffLayout(source, &layout);
        // The offset is tested first, so the subtraction cannot wrap, whereas adding offset and
        // length could. With 100 bytes and an offset of 44, up to 56 data bytes pass.
        if (result == kOK && (layout.dataOffset > size || layout.dataBytes > size - layout.dataOffset))
            __builtin_trap(); // a layout reaching past the bytes
    }

    void PlayFromMemory(const uint8_t* data, size_t size, Mode mode)
    {
        // Made on the first call and then reused. It has no sound output and mixes only when
        // mixBlocks is called, so playback does not depend on a device or on timing.
        static System* system = [] {
            System* made = nullptr;
            System_Create(&made);
            made->setOutput(kOutputNoSound);
            made->setDSPBufferSize(256, 4);
            made->init(8, kInitManualMix, nullptr);
            return made;
        }();
        if (size == 0)
            return;
        // Exactly the bytes, so a read past them is caught.
        std::vector<uint8_t> bytes(data, data + size);
        CreateSoundExInfo info;
        std::memset(&info, 0, sizeof(info));
        info.size = sizeof(info);
        info.length = unsigned(bytes.size());
        // The first byte picks the raw format as well as being sound data: 7 gives 2 channels and
        // format 3. The empty input was turned away above, so it exists.
        info.numChannels = 1 + data[0] % 2;
        info.defaultFrequency = 22050;
        info.format = SoundFormat(1 + data[0] % 5);
        Sound* sound = nullptr;
        const Mode source = (mode & kModeOpenMemoryPoint) ? Mode(0) : kModeOpenMemory;
        if (system->createSound(reinterpret_cast<const char*>(bytes.data()), mode | source, &info, &sound) != kOK || sound == nullptr)
            return;
        Channel* channel = nullptr;
        if (system->playSound(-1, sound, false, &channel) == kOK)
        {
            channel->setFrequency(30000.0f);
            system->mixBlocks(4, nullptr);
            unsigned int position = 0;
            channel->getPosition(&position, kTimeUnitMS);
        }
        unsigned int bytesLength = 0;
        sound->getLength(&bytesLength, kTimeUnitPCMBytes);
        void *p1, *p2;
        unsigned int l1, l2;
        if (sound->lock(0, bytesLength, &p1, &p2, &l1, &l2) == kOK)
            sound->unlock(p1, p2, l1, l2);
        // Released before the vector is destroyed, since the sound may still refer to its bytes.
        sound->release();
    }
}
