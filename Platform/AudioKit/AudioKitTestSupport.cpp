/*
 * Drives an audio system that mixes only when asked, and writes WAV and AIFF files in memory to
 * feed it. Float samples pass through one rounding routine on their way into either format, and
 * Quantized uses the same routine, so a test can compute the exact value a stored sample stands
 * for. MakeSound wraps its samples in a float WAV and opens that from memory; Play then starts the
 * sound, and Mix pulls the output. SetUp has to succeed before these fixture methods are used.
 */
#include "Platform/AudioKit/AudioKitTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace AudioKitTests
{
    namespace
    {
        // Shifting instead of copying memory fixes the byte order whatever the host: 0x01020304 is
        // appended as 04 03 02 01.
        void Put32(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
        void Put16(Bytes& b, uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
        void PutB32(Bytes& b, uint32_t v) { for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i))); }
        void PutB16(Bytes& b, uint16_t v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
        // Appends the characters without the terminating zero, as four-character chunk tags need.
        void PutText(Bytes& b, const char* t) { b.insert(b.end(), t, t + std::strlen(t)); }

        // Rounds to the nearest step and clamps to the signed range. At 16 bits the scale is
        // 32768: 0.5 gives 16384, -1.0 gives -32768, and 1.0 would give 32768 but is held at
        // 32767. The arithmetic is in double because a float cannot hold the 32-bit maximum,
        // 2147483647.
        int64_t IntegerOf(float value, int bits)
        {
            const double scale = std::ldexp(1.0, bits - 1);
            return int64_t(std::clamp(std::floor(double(value) * scale + 0.5), -scale, scale - 1));
        }

        void PutSample(Bytes& b, float value, int bits, bool bigEndian)
        {
            if (bits == 0)
            {
                uint32_t u;
                std::memcpy(&u, &value, 4);
                if (bigEndian)
                    PutB32(b, u);
                else
                    Put32(b, u);
                return;
            }
            const int64_t v = IntegerOf(value, bits);
            const int bytes = bits / 8;
            // Only the low bytes of the two's complement value are kept: -1.0 at 24 bits is
            // -8388608, stored little-endian as 00 00 80.
            for (int i = 0; i < bytes; ++i)
                b.push_back(uint8_t(uint64_t(v) >> (8 * (bigEndian ? bytes - 1 - i : i))));
        }
    }

    // Full scale does not survive integer storage: 1.0 at 16 bits comes back as 32767/32768, so
    // compare against this result and not the input.
    float Quantized(float value, int bits)
    {
        if (bits == 0)
            return value;
        return float(double(IntegerOf(value, bits)) / std::ldexp(1.0, bits - 1));
    }

    void ManualSystemFixture::SetUp()
    {
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->setOutput(kOutputNoSound), kOK);
        ASSERT_EQ(system->setDSPBufferSize(kBlock, 4), kOK);
        ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPCMFloat, 0, 0, 0), kOK);
        ASSERT_EQ(system->init(100, kInitManualMix, nullptr), kOK);
    }

    void ManualSystemFixture::TearDown()
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no system to
        // release.
        if (system)
        {
            EXPECT_EQ(system->release(), kOK);
        }
    }

    std::vector<float> ManualSystemFixture::Mix(int blocks)
    {
        // Two floats per frame: one block gives 512 values, left then right.
        std::vector<float> out(size_t(blocks) * kBlock * 2);
        EXPECT_EQ(system->mixBlocks(blocks, out.data()), kOK);
        return out;
    }

    Sound* ManualSystemFixture::MakeSound(const std::vector<float>& samples, int channels, Mode mode, int rate)
    {
        // Float storage keeps the samples bit for bit. The bytes die when this method returns, so
        // the sound must not need them after createSound.
        const Bytes wav = MakeWav(samples, channels, rate, 0);
        CreateSoundExInfo info = MemoryInfo(wav);
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), mode | kModeOpenMemory | kModeCreateSample, &info, &sound), kOK);
        return sound;
    }

    Channel* ManualSystemFixture::Play(Sound* sound, bool paused)
    {
        Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(-1, sound, paused, &channel), kOK);
        return channel;
    }

    Bytes MakeWav(const std::vector<float>& samples, int channels, int rate, int bits)
    {
        const int width = bits == 0 ? 4 : bits / 8;
        Bytes data;
        for (float s : samples)
        {
            if (bits == 8)
                data.push_back(uint8_t(IntegerOf(s, 8) + 128));
            else
                PutSample(data, s, bits, false);
        }
        Bytes b;
        PutText(b, "RIFF");
        // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data header make 36.
        Put32(b, uint32_t(36 + data.size()));
        PutText(b, "WAVEfmt ");
        Put32(b, 16);
        // Format tag 3 is IEEE float, 1 is integer PCM.
        Put16(b, bits == 0 ? 3 : 1);
        Put16(b, uint16_t(channels));
        Put32(b, uint32_t(rate));
        Put32(b, uint32_t(rate * channels * width));
        Put16(b, uint16_t(channels * width));
        Put16(b, uint16_t(bits == 0 ? 32 : bits));
        PutText(b, "data");
        Put32(b, uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }

    Bytes MakeAiff(const std::vector<float>& samples, int channels, int rate, int bits, bool littleEndianAifc)
    {
        Bytes data;
        for (float s : samples)
            PutSample(data, s, bits, !littleEndianAifc);
        // The header counts frames, not samples: 6 stereo samples are 3 frames. The channel count
        // must not be zero.
        const uint32_t frames = uint32_t(samples.size() / size_t(channels));
        Bytes comm;
        PutB16(comm, uint16_t(channels));
        PutB32(comm, frames);
        PutB16(comm, uint16_t(bits));
        // The rate as an 80-bit extended number.
        int exponent = 0;
        const double mantissa = std::frexp(double(rate), &exponent);
        // frexp returns a mantissa from 0.5 up to 1, while the extended format counts from 1 up to
        // 2, hence the exponent less one. 48000 is 0.732421875 * 2^16, giving exponent 16398 and a
        // mantissa starting BB 80.
        PutB16(comm, uint16_t(16383 + exponent - 1));
        const uint64_t m = uint64_t(std::ldexp(mantissa, 64));
        for (int i = 7; i >= 0; --i)
            comm.push_back(uint8_t(m >> (8 * i)));
        if (littleEndianAifc)
        {
            // This compression type marks the samples as little-endian; the header fields stay
            // big-endian.
            PutText(comm, "sowt");
            comm.push_back(0), comm.push_back(0); // empty name, padded
        }
        Bytes b;
        PutText(b, "FORM");
        PutB32(b, uint32_t(4 + 8 + comm.size() + 8 + 8 + data.size()));
        PutText(b, littleEndianAifc ? "AIFC" : "AIFF");
        PutText(b, "COMM");
        PutB32(b, uint32_t(comm.size()));
        b.insert(b.end(), comm.begin(), comm.end());
        PutText(b, "SSND");
        PutB32(b, uint32_t(8 + data.size()));
        // Offset and block size are zero, so the samples start right after these 8 bytes, which
        // the chunk size counts.
        PutB32(b, 0);
        PutB32(b, 0);
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }

    // Records only the length; the caller passes the data pointer separately. Zeroing leaves the
    // callbacks null.
    CreateSoundExInfo MemoryInfo(const Bytes& bytes)
    {
        CreateSoundExInfo info;
        std::memset(&info, 0, sizeof(info));
        info.size = sizeof(info);
        info.length = unsigned(bytes.size());
        return info;
    }

    // The path is relative, and the same name gives the same path within a process: "a.wav" in
    // process 1234 is "1234-a.wav".
    std::string TempPath(const char* name)
    {
        // Test processes run in parallel in the same folder.
        return std::to_string(getpid()) + "-" + name;
    }
}
