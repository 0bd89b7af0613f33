#pragma once
// Fixtures of the audio kit tests: a manual-mode system and writers of the formats it reads.

#include "Platform/AudioEncoding/AudioEncoding.h"
#include "Platform/AudioKit/AudioKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace AudioKitTests
{
    using namespace AudioKit;
    using namespace AudioEncoding;

    const int kRate = 48000;
    const unsigned int kBlock = 256;

    // A null-output system mixed by the test, stereo at 48 kHz in blocks of 256 frames.
    class ManualSystemFixture : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;
        // Mixes whole blocks and returns their interleaved stereo frames.
        std::vector<float> Mix(int blocks);
        Sound* MakeSound(const std::vector<float>& samples, int channels, Mode mode = kModeLoopOff | kMode2D, int rate = kRate);
        Channel* Play(Sound* sound, bool paused = false);

        System* system = nullptr;
    };

    // PCM files: `bits` 8, 16, 24 or 32 (integer), or 0 for 32-bit float.
    Bytes MakeWav(const std::vector<float>& samples, int channels, int rate, int bits);
    Bytes MakeAiff(const std::vector<float>& samples, int channels, int rate, int bits, bool littleEndianAifc = false);
    // The value a sample holds after storing at `bits` (0: float).
    float Quantized(float value, int bits);
    CreateSoundExInfo MemoryInfo(const Bytes& bytes);
    std::string TempPath(const char* name);
}
