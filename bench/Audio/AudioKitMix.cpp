// 64 playing 3-D voices through two channel groups and a low-pass unit, mixed in manual mode for
// ten seconds of output, against copying the same source samples into an output buffer. Prints
// the mixer's time over the copy's.
#include "Platform/AudioKit/AudioKit.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
    // Times two loops over the same number of output blocks and compares the best of three runs of
    // each. MixSeconds builds a kit system, starts looping voices on a generated WAV and then
    // pulls the blocks itself; CopySeconds reads a plain array holding the same sine. The
    // constants below are shared, so changing one changes both sides alike.
    typedef std::chrono::steady_clock Clock;
    const int kVoices = 64;
    const int kRate = 48000;
    const unsigned int kBlock = 1024;
    // Integer division: 480000 / 1024 gives 468 blocks, which is 479232 frames or 9.984 s.
    const int kBlocks = 10 * kRate / int(kBlock);

    // Builds a 16-bit mono PCM file in memory: a 44-byte header, then the samples. For 48000
    // frames that is 96044 bytes.
    std::vector<unsigned char> MonoWav(int frames)
    {
        std::vector<unsigned char> b(44 + size_t(frames) * 2);
        // Writes the low byte first, as WAV requires, whatever the host's byte order.
        auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i)); };
        std::memcpy(b.data(), "RIFF", 4);
        // The RIFF size leaves out the first 8 bytes, so 96044 becomes 96036.
        put32(4, uint32_t(b.size() - 8));
        std::memcpy(b.data() + 8, "WAVEfmt ", 8);
        put32(16, 16);
        // Two 16-bit fields in one write: format 1 (PCM) in the low half, one channel in the high
        // half.
        put32(20, 1 | (1 << 16));
        put32(24, kRate);
        put32(28, kRate * 2);
        put32(32, 2 | (16 << 16));
        std::memcpy(b.data() + 36, "data", 4);
        put32(40, uint32_t(frames * 2));
        for (int i = 0; i < frames; ++i)
        {
            const int16_t v = int16_t(8000.0 * std::sin(i * 0.05));
            std::memcpy(b.data() + 44 + size_t(i) * 2, &v, 2);
        }
        return b;
    }

    double MixSeconds()
    {
        using namespace AudioKit;
        System* system = nullptr;
        System_Create(&system);
        // With no sound output and manual mixing, blocks are made when mixBlocks asks for them, so
        // no device sets the pace.
        system->setOutput(kOutputNoSound);
        system->setDSPBufferSize(kBlock, 4);
        system->setSoftwareFormat(kRate, kFormatPCMFloat, 0, 0, 0);
        system->init(100, kInitManualMix, nullptr);
        ChannelGroup *a = nullptr, *b = nullptr;
        system->createChannelGroup("a", &a);
        system->createChannelGroup("b", &b);
        // Group b feeds into a, so its voices pass through the low-pass on a as well.
        a->addGroup(b);
        DSP* lowPass = nullptr;
        system->createDSPByType(kDSPTypeLowPass, &lowPass);
        lowPass->setParameter(kLowPassCutoff, 3000.0f);
        a->addDSP(lowPass, nullptr);
        const std::vector<unsigned char> wav = MonoWav(kRate);
        CreateSoundExInfo info;
        std::memset(&info, 0, sizeof(info));
        info.size = sizeof(info);
        // Memory carries no length of its own, so the kit is told it here.
        info.length = unsigned(wav.size());
        Sound* sound = nullptr;
        // The sound is one second long and has to loop to last the whole run.
        system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory | kMode3D | kModeLoopNormal, &info, &sound);
        for (int i = 0; i < kVoices; ++i)
        {
            Channel* channel = nullptr;
            // Started paused, so position, group and frequency are set before the voice is heard.
            system->playSound(-1, sound, true, &channel);
            const Vector position = {float(i % 8) - 4.0f, 0.0f, float(i / 8) + 1.0f};
            channel->set3DAttributes(&position, nullptr);
            channel->setChannelGroup(i % 2 ? a : b);
            // Runs from 0.9 to 1.089 times the source rate and hits 1 for no voice, so each one
            // needs resampling.
            channel->setFrequency(kRate * (0.9f + 0.003f * float(i)));
            channel->setPaused(false);
        }
        std::vector<float> out(size_t(kBlock) * 2);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBlocks; ++i)
            system->mixBlocks(1, out.data());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        system->release();
        return seconds;
    }

    // The same voices' samples copied into a stereo float block, converted but not mixed.
    double CopySeconds()
    {
        std::vector<int16_t> source(static_cast<size_t>(kRate));
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = int16_t(8000.0 * std::sin(double(i) * 0.05));
        std::vector<float> out(size_t(kBlock) * 2);
        size_t position = 0;
        // The volatile sum keeps the compiler from dropping the copy loops as unused work.
        volatile float sink = 0.0f;
        const Clock::time_point start = Clock::now();
        for (int block = 0; block < kBlocks; ++block)
        {
            for (int voice = 0; voice < kVoices; ++voice)
                for (unsigned int i = 0; i < kBlock; ++i)
                {
                    // The modulo wraps the read after one second of source, like the looping
                    // voices; the division brings samples into -1 to 1.
                    const float v = source[(position + i) % source.size()] / 32768.0f;
                    out[i * 2] = v;
                    out[i * 2 + 1] = v;
                }
            position += kBlock;
            sink = sink + out[7];
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
}

int main()
{
    double best = 1e9, bestCopy = 1e9;
    for (int round = 0; round < 3; ++round)
    {
        const double mix = MixSeconds(), copy = CopySeconds();
        best = std::min(best, mix);
        bestCopy = std::min(bestCopy, copy);
    }
    std::printf("AudioKit: 64 3-D voices, two groups and a low-pass, 10 s of output mixed in %.3f s (%.0fx real time)\n", best, 10.0 / best);
    std::printf("AudioKit: copying the same samples %.3f s; mix / copy = %.2f (printed, no goal)\n", bestCopy, best / bestCopy);
    return 0;
}
