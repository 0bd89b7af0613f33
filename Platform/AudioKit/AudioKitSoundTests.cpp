/*
 * Checks how sounds are created, described and played, from memory, files, callbacks and user
 * data. Most tests build a file in memory from known samples, open it with createSound, and
 * compare the result either through a lock of the whole sound or through the left channel of the
 * mixed output. CallbackFile stands for a file whose bytes may still be arriving, and its address
 * travels through the user data and then the handle. Channels are usually started paused, panned
 * hard left and then released, so that the settings apply from the first mixed frame.
 */
#include "Platform/AudioKit/AudioKitTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace AudioKitTests
{
    namespace
    {
        // A little over three 16-bit steps, for samples that have passed through the mixer. Those
        // read through a lock are held to 1e-6.
        const float kTolerance = 1e-4f;

        // Test samples: exact at every bit depth tested.
        std::vector<float> Pattern(int frames, int channels)
        {
            // Each value is a whole number from -100 to 99 divided by 128, which signed 8-bit data
            // holds exactly. Frame 20 of channel 0 gives 140 - 100 = 40, so 0.3125. The step of 13
            // between channels makes swapped channels visible.
            std::vector<float> out;
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c)
                    out.push_back(float((i * 7 + c * 13) % 200 - 100) / 128.0f);
            return out;
        }

        // In the memory modes the name parameter of createSound carries the address of the data.
        const char* AsName(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

        // The samples of a PCM sample sound, read through a lock of the whole sound.
        std::vector<float> LockedSamples(Sound* sound)
        {
            SoundFormat format = kFormatNone;
            int channels = 0, bits = 0;
            EXPECT_EQ(sound->getFormat(nullptr, &format, &channels, &bits), kOK);
            unsigned int bytes = 0;
            EXPECT_EQ(sound->getLength(&bytes, kTimeUnitPCMBytes), kOK);
            void *p1 = nullptr, *p2 = nullptr;
            unsigned int l1 = 0, l2 = 0;
            std::vector<float> out;
            // A failed lock gives an empty result, which callers notice when they compare sizes.
            if (sound->lock(0, bytes, &p1, &p2, &l1, &l2) != kOK)
                return out;
            const unsigned char* p = static_cast<const unsigned char*>(p1);
            const int width = bits / 8;
            // Counts single samples, not frames, so channels stay interleaved in the result. A
            // lock that starts at offset 0 has no wrapped second part to read.
            for (unsigned int i = 0; i < l1 / unsigned(width); ++i)
            {
                switch (format)
                {
                    // The sound holds 8-bit samples signed, whatever the file used: WAV stores
                    // them unsigned, so the loader has to convert them.
                    case kFormatPCM8: out.push_back(float(int8_t(p[i])) / 128.0f); break;
                    case kFormatPCM16:
                    {
                        int16_t v;
                        std::memcpy(&v, p + i * 2, 2);
                        out.push_back(float(v) / 32768.0f);
                        break;
                    }
                    case kFormatPCM24:
                    {
                        // The three bytes go into the top of a 32-bit word, and the shift back
                        // down extends the sign: bytes 00 00 80 become -8388608, which reads as
                        // -1.0.
                        const int32_t v = int32_t(uint32_t(p[i * 3]) << 8 | uint32_t(p[i * 3 + 1]) << 16 | uint32_t(p[i * 3 + 2]) << 24) >> 8;
                        out.push_back(float(v) / 8388608.0f);
                        break;
                    }
                    case kFormatPCM32:
                    {
                        int32_t v;
                        std::memcpy(&v, p + i * 4, 4);
                        // A float cannot hold every 32-bit integer, so the division is done in
                        // double and rounded once.
                        out.push_back(float(double(v) / 2147483648.0));
                        break;
                    }
                    // What remains is float data, copied out bit for bit.
                    default:
                    {
                        float v;
                        std::memcpy(&v, p + i * 4, 4);
                        out.push_back(v);
                    }
                }
            }
            EXPECT_EQ(sound->unlock(p1, p2, l1, l2), kOK);
            return out;
        }

        // File callbacks over a byte array, counting their calls.
        struct CallbackFile
        {
            Bytes bytes;
            size_t position = 0;
            size_t available = size_t(-1); // bytes arrived so far
            int opens = 0, closes = 0, reads = 0;
        };
        // The handle is the CallbackFile itself, so the other callbacks can ignore their user
        // data. The record must therefore outlive the sound. The size reported is that of the
        // whole file, even if only part of it has arrived.
        Result FileOpen(const char*, int, unsigned int* size, void** handle, void** userData)
        {
            CallbackFile* file = static_cast<CallbackFile*>(*userData);
            ++file->opens;
            *size = unsigned(file->bytes.size());
            *handle = file;
            return kOK;
        }
        Result FileClose(void* handle, void*)
        {
            ++static_cast<CallbackFile*>(handle)->closes;
            return kOK;
        }
        // Serves bytes only up to what has arrived. With 644 bytes there, a read of 100 at
        // position 600 copies 44 and returns kErrFileEOF. The real end of the file gives the same
        // result, so a reader can tell the two apart only by the size it got from FileOpen.
        Result FileRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
        {
            CallbackFile* file = static_cast<CallbackFile*>(handle);
            ++file->reads;
            const size_t arrived = std::min(file->available, file->bytes.size());
            // Reached after a seek beyond the arrived bytes. Nothing is copied and the read count
            // is left untouched; the test also keeps the subtraction below from wrapping around.
            if (file->position > arrived)
                return kErrNotReady;
            const size_t n = std::min<size_t>(size, arrived - file->position);
            std::memcpy(buffer, file->bytes.data() + file->position, n);
            file->position += n;
            *read = unsigned(n);
            return n < size ? kErrFileEOF : kOK;
        }
        Result FileSeek(void* handle, unsigned int position, void*)
        {
            CallbackFile* file = static_cast<CallbackFile*>(handle);
            // Seeking is limited by the full size and not by what has arrived. The end itself is a
            // valid position.
            if (position > file->bytes.size())
                return kErrFileCouldNotSeek;
            file->position = position;
            return kOK;
        }
    }

    // The alias gives these tests their own suite name while they use the shared fixture
    // unchanged.
    typedef ManualSystemFixture SoundTest;

    TEST_F(SoundTest, PcmFilesReadBackAtEveryDepth)
    {
        // A bit depth of 0 stands for 32-bit float. The last case is AIFF with little-endian
        // samples, which must give the same values as the big-endian one.
        const struct
        {
            bool aiff;
            int bits;
            bool littleEndian;
            SoundFormat format;
            SoundType type;
        } cases[] = {
            {false, 8, false, kFormatPCM8, kSoundTypeWAV}, {false, 16, false, kFormatPCM16, kSoundTypeWAV},
            {false, 24, false, kFormatPCM24, kSoundTypeWAV}, {false, 32, false, kFormatPCM32, kSoundTypeWAV},
            {false, 0, false, kFormatPCMFloat, kSoundTypeWAV}, {true, 8, false, kFormatPCM8, kSoundTypeAIFF},
            {true, 16, false, kFormatPCM16, kSoundTypeAIFF}, {true, 24, false, kFormatPCM24, kSoundTypeAIFF},
            {true, 32, false, kFormatPCM32, kSoundTypeAIFF}, {true, 16, true, kFormatPCM16, kSoundTypeAIFF},
        };
        const int frames = 300, channels = 2;
        const std::vector<float> samples = Pattern(frames, channels);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << (c.aiff ? "AIFF " : "WAV ") << c.bits << (c.littleEndian ? " sowt" : ""));
            const Bytes file = c.aiff ? MakeAiff(samples, channels, 22050, c.bits, c.littleEndian) : MakeWav(samples, channels, 22050, c.bits);
            CreateSoundExInfo info = MemoryInfo(file);
            Sound* sound = nullptr;
            // kModeCreateSample keeps the sound as PCM, which the lock in LockedSamples depends
            // on.
            ASSERT_EQ(system->createSound(AsName(file), kModeOpenMemory | kModeCreateSample, &info, &sound), kOK);
            SoundType type = kSoundTypeUnknown;
            SoundFormat format = kFormatNone;
            int got = 0, bits = 0;
            ASSERT_EQ(sound->getFormat(&type, &format, &got, &bits), kOK);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(format, c.format);
            EXPECT_EQ(got, channels);
            EXPECT_EQ(bits, c.bits == 0 ? 32 : c.bits);
            float frequency = 0;
            ASSERT_EQ(sound->getDefaults(&frequency, nullptr, nullptr, nullptr), kOK);
            EXPECT_EQ(frequency, 22050.0f);
            unsigned int length = 0;
            ASSERT_EQ(sound->getLength(&length, kTimeUnitPCM), kOK);
            EXPECT_EQ(length, unsigned(frames));
            ASSERT_EQ(sound->getLength(&length, kTimeUnitMS), kOK);
            // Whole milliseconds, rounded down: 300 frames at 22050 Hz last 13.6 ms and read as
            // 13.
            EXPECT_EQ(length, unsigned(frames * 1000 / 22050));
            ASSERT_EQ(sound->getLength(&length, kTimeUnitPCMBytes), kOK);
            // The PCM size counts decoded samples only: 300 frames of 2 channels at 16 bits are
            // 1200 bytes. The raw size below is that of the whole file with its headers.
            EXPECT_EQ(length, unsigned(frames * channels * (c.bits == 0 ? 4 : c.bits / 8)));
            ASSERT_EQ(sound->getLength(&length, kTimeUnitRawBytes), kOK);
            EXPECT_EQ(length, unsigned(file.size()));
            const std::vector<float> back = LockedSamples(sound);
            ASSERT_EQ(back.size(), samples.size());
            for (size_t i = 0; i < samples.size(); ++i)
                ASSERT_NEAR(back[i], Quantized(samples[i], c.bits), 1e-6f) << i;
            ASSERT_EQ(sound->release(), kOK);
        }
    }

    TEST_F(SoundTest, DamagedFilesFailWithoutReadingPastTheirBytes)
    {
        // Fifty mono 16-bit frames: a 44-byte header and 100 bytes of samples, 144 in all. The
        // fixed offsets below rely on this layout.
        const Bytes wav = MakeWav(Pattern(50, 1), 1, 8000, 16);
        const Bytes aiff = MakeAiff(Pattern(50, 1), 1, 8000, 16);
        std::map<std::string, Bytes> bad;
        bad["empty-ish"] = Bytes(wav.begin(), wav.begin() + 4);
        bad["wav header cut"] = Bytes(wav.begin(), wav.begin() + 30);
        bad["aiff header cut"] = Bytes(aiff.begin(), aiff.begin() + 30);
        Bytes huge = wav;
        // The size reads as 0x7fffffff, so adding it to a position overflows a signed 32-bit
        // integer. A limit check must not depend on such a sum.
        huge[16] = 0xff, huge[17] = 0xff, huge[18] = 0xff, huge[19] = 0x7f; // fmt chunk size past the end
        bad["wav chunk too long"] = huge;
        Bytes noData = wav;
        // Renaming the chunk keeps the file well formed, so the loader walks past it to the end
        // without finding samples.
        std::memcpy(noData.data() + 36, "junk", 4);
        bad["wav without data"] = noData;
        Bytes zeroChannels = wav;
        // This is the low byte of the channel count. The high byte is already 0 for a mono file,
        // so the count becomes 0.
        zeroChannels[22] = 0;
        bad["wav zero channels"] = zeroChannels;
        Bytes adpcm = wav;
        adpcm[20] = 2;
        bad["wav adpcm"] = adpcm;
        Bytes badOffset = aiff;
        // The sound chunk follows the 12-byte form header and the common chunk of 8 + 18 bytes, so
        // it starts at 38. Its offset field comes after 8 bytes of id and size, and AIFF is
        // big-endian, so the byte at 46 is the highest one.
        const size_t ssnd = 12 + 8 + 18;
        badOffset[ssnd + 8] = 0x7f; // sound data offset past the chunk
        bad["aiff offset"] = badOffset;
        bad["noise"] = Bytes(300, 0x5a);
        for (const auto& entry : bad)
        {
            // A copy of exactly the bytes, so a read past them is caught by the sanitizer build.
            std::vector<unsigned char> exact(entry.second);
            CreateSoundExInfo info = MemoryInfo(exact);
            // A value that is not null, so the check below proves that a failed createSound clears
            // the pointer.
            Sound* sound = reinterpret_cast<Sound*>(1);
            EXPECT_EQ(system->createSound(AsName(exact), kModeOpenMemory, &info, &sound), kErrFormat) << entry.first;
            EXPECT_EQ(sound, nullptr);
        }
        EXPECT_STREQ(ErrorString(kErrFormat), "Unsupported file or audio format. ");
        // A code with no text of its own gets the general message instead of null.
        EXPECT_STREQ(ErrorString(94), "Unknown error.");
        // A data chunk claiming more than the file holds plays the frames that are there.
        Bytes cut(wav.begin(), wav.end() - 21);
        CreateSoundExInfo info = MemoryInfo(cut);
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(AsName(cut), kModeOpenMemory, &info, &sound), kOK);
        unsigned int frames = 0;
        ASSERT_EQ(sound->getLength(&frames, kTimeUnitPCM), kOK);
        // The cut leaves 123 bytes, 79 of them samples. That is 39 whole frames, and the odd byte
        // is dropped.
        EXPECT_EQ(frames, 39u);
    }

    TEST_F(SoundTest, VorbisRoundTripMatchesInEveryForm)
    {
        const int frames = 44100;
        const std::vector<float> sine = Sine(frames, 440.0, 44100.0, 0.5f, 2);
        const Bytes ogg = EncodeVorbis(sine, 2, 44100);
        ASSERT_GT(ogg.size(), 100u);
        // The same bytes as decoded PCM, as compressed data decoded while playing, and as a
        // stream. All three must report the same length and sound alike.
        for (Mode form : {Mode(kModeCreateSample), Mode(kModeCreateCompressedSample), Mode(kModeCreateStream)})
        {
            SCOPED_TRACE(testing::Message() << "mode " << std::hex << form);
            CreateSoundExInfo info = MemoryInfo(ogg);
            Sound* sound = nullptr;
            ASSERT_EQ(system->createSound(AsName(ogg), kModeOpenMemory | form, &info, &sound), kOK);
            SoundType type = kSoundTypeUnknown;
            int channels = 0;
            ASSERT_EQ(sound->getFormat(&type, nullptr, &channels, nullptr), kOK);
            EXPECT_EQ(type, kSoundTypeOggVorbis);
            EXPECT_EQ(channels, 2);
            unsigned int length = 0;
            ASSERT_EQ(sound->getLength(&length, kTimeUnitPCM), kOK);
            EXPECT_EQ(length, unsigned(frames));
            Mode mode = 0;
            ASSERT_EQ(sound->getMode(&mode), kOK);
            EXPECT_EQ((mode & kModeCreateStream) != 0, form == kModeCreateStream);
            // Played at its own rate with the output at 48 kHz: compare with the resampled sine.
            Channel* channel = Play(sound, true);
            // Set while the channel is paused, so no frame is mixed with the default pan.
            ASSERT_EQ(channel->setPan(-1.0f), kOK);
            ASSERT_EQ(channel->setPaused(false), kOK);
            const std::vector<float> out = Mix(40);
            double error = 0.0;
            // The first 2000 frames are left out of the comparison, and the worst single
            // difference counts, not the average.
            for (size_t i = 2000; i < 10000; ++i)
            {
                // Turns an output frame into a position in the source: frame 4800 at 48 kHz is
                // source frame 4410, both 0.1 s in.
                const double t = double(i) * 44100.0 / kRate;
                const double expected = 0.5 * std::sin(2.0 * 3.14159265358979 * 440.0 * t / 44100.0);
                error = std::max(error, std::fabs(out[i * 2] - expected));
            }
            EXPECT_LT(error, 0.02) << "lossy codec and linear resampling stay close";
            ASSERT_EQ(sound->release(), kOK);
        }
    }

    TEST_F(SoundTest, MpegRoundTripMatchesAsSampleAndStream)
    {
        const int frames = 44100;
        // 441 Hz at 44100 Hz gives a period of exactly 100 samples, which the measurement below
        // relies on.
        const std::vector<float> sine = Sine(frames, 441.0, 44100.0, 0.5f, 1);
        const Bytes mp3 = EncodeMpeg(sine, 1, 44100);
        ASSERT_GT(mp3.size(), 1000u);
        for (Mode form : {Mode(kModeCreateSample), Mode(kModeCreateCompressedSample), Mode(kModeCreateStream)})
        {
            SCOPED_TRACE(testing::Message() << "mode " << std::hex << form);
            CreateSoundExInfo info = MemoryInfo(mp3);
            Sound* sound = nullptr;
            ASSERT_EQ(system->createSound(AsName(mp3), kModeOpenMemory | kModeMpegSearch | kModeAccurateTime | form, &info, &sound), kOK);
            SoundType type = kSoundTypeUnknown;
            int channels = 0;
            ASSERT_EQ(sound->getFormat(&type, nullptr, &channels, nullptr), kOK);
            EXPECT_EQ(type, kSoundTypeMPEG);
            EXPECT_EQ(channels, 1);
            unsigned int length = 0;
            ASSERT_EQ(sound->getLength(&length, kTimeUnitPCM), kOK);
            // MPEG audio is coded in frames of 1152 samples, so the decoded length may differ from
            // the input by up to one of them.
            EXPECT_NEAR(double(length), double(frames), 1152.0);
            Channel* channel = Play(sound, true);
            ASSERT_EQ(channel->setPan(-1.0f), kOK);
            // At the output rate nothing is resampled, so a period stays 100 output frames long,
            // although the tone sounds higher than 441 Hz.
            ASSERT_EQ(channel->setFrequency(float(kRate)), kOK); // its samples one for one
            ASSERT_EQ(channel->setPaused(false), kOK);
            const std::vector<float> out = Mix(80);
            // A steady 441 Hz sine of amplitude 0.5: measure it over whole periods.
            double s = 0, c = 0;
            // Skips the start of the sound, then takes 100 periods of 100 samples. Whole periods
            // are needed for the sums below to be free of leftovers.
            const size_t from = 4800, count = 100 * 100;
            for (size_t i = from; i < from + count; ++i)
            {
                // Encoding and decoding can shift the sound in time, so the phase is unknown.
                // Correlating with both sine and cosine makes the result independent of it: for
                // amplitude 0.5 over 10000 samples the root of the squared sums is 2500, and twice
                // that divided by 10000 is 0.5 again.
                s += out[i * 2] * std::sin(2 * 3.14159265358979 * 441.0 * double(i) / 44100.0);
                c += out[i * 2] * std::cos(2 * 3.14159265358979 * 441.0 * double(i) / 44100.0);
            }
            EXPECT_NEAR(2.0 * std::sqrt(s * s + c * c) / double(count), 0.5, 0.02);
            ASSERT_EQ(sound->release(), kOK);
        }
    }

    TEST_F(SoundTest, TrackerModuleRendersSound)
    {
        const Bytes mod = MakeMod();
        CreateSoundExInfo info = MemoryInfo(mod);
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(AsName(mod), kModeOpenMemory | kModeCreateCompressedSample, &info, &sound), kOK);
        SoundType type = kSoundTypeUnknown;
        ASSERT_EQ(sound->getFormat(&type, nullptr, nullptr, nullptr), kOK);
        EXPECT_EQ(type, kSoundTypeMOD);
        unsigned int ms = 0;
        ASSERT_EQ(sound->getLength(&ms, kTimeUnitMS), kOK);
        EXPECT_GT(ms, 1000u); // one pattern of 64 rows at the default speed
        Channel* channel = Play(sound);
        const std::vector<float> out = Mix(20);
        // The exact samples depend on how the module is rendered, so only a clearly audible level
        // is required.
        float peak = 0.0f;
        for (float v : out)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.01f);
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), kOK);
    }

    TEST_F(SoundTest, StreamsReadThroughFileCallbacksAndLoop)
    {
        CallbackFile file;
        const std::vector<float> samples = Pattern(600, 1);
        file.bytes = MakeWav(samples, 1, kRate, 16);
        CreateSoundExInfo info;
        std::memset(&info, 0, sizeof(info));
        info.size = sizeof(info);
        info.fileOpen = FileOpen;
        info.fileClose = FileClose;
        info.fileRead = FileRead;
        info.fileSeek = FileSeek;
        // The record lives on this test's stack, so the sound must be released before the test
        // ends.
        info.userData = &file;
        Sound* sound = nullptr;
        // The name goes to FileOpen, which ignores it, so no file called "download" has to exist.
        ASSERT_EQ(system->createSound("download", kModeCreateStream | kModeLoopNormal, &info, &sound), kOK);
        EXPECT_EQ(file.opens, 1);
        unsigned int length = 0;
        ASSERT_EQ(sound->getLength(&length, kTimeUnitPCM), kOK);
        EXPECT_EQ(length, 600u);
        Channel* channel = Play(sound, true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(4);
        // The 600 samples wrap inside this range: frame 600 must be sample 0 again and frame 1023
        // sample 423, with no gap at the join.
        for (size_t i = 0; i < 1024; ++i)
            ASSERT_NEAR(out[i * 2], Quantized(samples[i % 600], 16), kTolerance) << i;
        EXPECT_GT(file.reads, 1);
        // A stream plays on one channel: a second play takes it over.
        Channel* again = Play(sound);
        bool playing = false;
        // The old handle becomes invalid. It is not merely reported as no longer playing.
        EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
        EXPECT_EQ(again->isPlaying(&playing), kOK);
        ASSERT_EQ(sound->release(), kOK);
        // Closed once although the stream was played twice, since both plays use the one open
        // file.
        EXPECT_EQ(file.closes, 1);
        EXPECT_EQ(again->isPlaying(&playing), kErrInvalidHandle);
    }

    TEST_F(SoundTest, StreamWaitsForBytesThatHaveNotArrived)
    {
        CallbackFile file;
        const std::vector<float> samples = Pattern(1000, 1);
        file.bytes = MakeWav(samples, 1, kRate, 16);
        // The header and the first 300 mono 16-bit frames, 644 bytes.
        file.available = 44 + 300 * 2;
        CreateSoundExInfo info;
        std::memset(&info, 0, sizeof(info));
        info.size = sizeof(info);
        info.fileOpen = FileOpen;
        info.fileClose = FileClose;
        info.fileRead = FileRead;
        info.fileSeek = FileSeek;
        info.userData = &file;
        Sound* sound = nullptr;
        // Creation has to succeed with most of the data still to come; the header is all there.
        ASSERT_EQ(system->createSound("download", kModeCreateStream, &info, &sound), kOK);
        Channel* channel = Play(sound, true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        std::vector<float> out = Mix(2);
        for (size_t i = 0; i < 300; ++i)
            ASSERT_NEAR(out[i * 2], Quantized(samples[i], 16), kTolerance) << i;
        // The first frame that has not arrived is mixed as silence, not as an error and not as the
        // end of the sound.
        EXPECT_EQ(out[300 * 2], 0.0f);
        unsigned int position = 0;
        ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOK);
        EXPECT_EQ(position, 300u) << "the voice waits for the rest";
        file.available = size_t(-1);
        out = Mix(1);
        // The next block begins with sample 300, so nothing is skipped or repeated after the wait.
        EXPECT_NEAR(out[0], Quantized(samples[300], 16), kTolerance);
        EXPECT_NEAR(out[100 * 2], Quantized(samples[400], 16), kTolerance);
        // With the block above this makes five, enough to pass the 700 frames that were left.
        Mix(4);
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle) << "ended at the file's real end";
        // Closed while the file record still exists.
        ASSERT_EQ(sound->release(), kOK);
        EXPECT_EQ(file.closes, 1);
    }

    TEST_F(SoundTest, FilesByUnicodeNameAndOffset)
    {
        const std::vector<float> samples = Pattern(64, 1);
        const Bytes wav = MakeWav(samples, 1, kRate, 16);
        // The two escaped bytes are the UTF-8 form of the letter U+00E4, so the name cannot be
        // passed on as plain ASCII.
        const std::string path = TempPath("kit-\xc3\xa4.bin");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The padding is no sound header, so the sound is found only if fileOffset is respected.
        const Bytes padding(100, 0xee);
        std::fwrite(padding.data(), 1, padding.size(), f);
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
        // The name as UTF-16 with two zero units after it.
        std::vector<char> utf16;
        for (size_t i = 0; i < path.size(); ++i)
        {
            unsigned char c = (unsigned char)path[i];
            uint16_t unit = c;
            // Converts the one kind of two-byte sequence the name contains: for c3 a4, 0xc0 | 0x24
            // gives 0xe4. The second byte is consumed here. Anything else is copied as a single
            // unit, so the rest of the path has to be ASCII.
            if (c == 0xc3)
                unit = uint16_t(0xc0 | ((unsigned char)path[++i] & 0x3f));
            // Low byte first, as UTF-16 little-endian.
            utf16.push_back(char(unit & 0xff));
            utf16.push_back(char(unit >> 8));
        }
        utf16.insert(utf16.end(), 4, 0);
        CreateSoundExInfo info;
        std::memset(&info, 0, sizeof(info));
        info.size = sizeof(info);
        info.fileOffset = 100;
        // The length limits reading to the sound itself, counted from the offset.
        info.length = unsigned(wav.size());
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(utf16.data(), kModeUnicode, &info, &sound), kOK);
        const std::vector<float> back = LockedSamples(sound);
        ASSERT_EQ(back.size(), samples.size());
        EXPECT_NEAR(back[10], Quantized(samples[10], 16), 1e-6f);
        std::remove(path.c_str());
        // The same call that worked before now fails, so the name really led to the file on disk.
        EXPECT_EQ(system->createSound(utf16.data(), kModeUnicode, &info, &sound), kErrFileNotFound);
    }

    TEST_F(SoundTest, UserSoundsMemoryPointAndRawPcm)
    {
        struct Maker
        {
            // Fills whatever amount is asked for. The size is in bytes, so a quarter of it is the
            // number of floats.
            static Result Read(Sound*, void* data, unsigned int bytes)
            {
                float* f = static_cast<float*>(data);
                for (unsigned int i = 0; i < bytes / 4; ++i)
                    f[i] = 0.25f;
                return kOK;
            }
        };
        CreateSoundExInfo info;
        std::memset(&info, 0, sizeof(info));
        info.size = sizeof(info);
        info.numChannels = 1;
        info.defaultFrequency = kRate;
        info.format = kFormatPCMFloat;
        // In bytes: 1000 mono float frames.
        info.length = 1000 * 4;
        info.pcmReadCallback = Maker::Read;
        int tag = 0;
        info.userData = &tag;
        // The callback must supply the data both when the sound is filled as a sample and when it
        // is read as a stream.
        for (Mode form : {Mode(kModeCreateSample), Mode(kModeCreateStream)})
        {
            Sound* sound = nullptr;
            ASSERT_EQ(system->createSound("user", kModeOpenUser | form, &info, &sound), kOK);
            void* user = nullptr;
            ASSERT_EQ(sound->getUserData(&user), kOK);
            EXPECT_EQ(user, &tag);
            Channel* channel = Play(sound, true);
            ASSERT_EQ(channel->setPan(-1.0f), kOK);
            ASSERT_EQ(channel->setPaused(false), kOK);
            const std::vector<float> out = Mix(1);
            EXPECT_NEAR(out[30 * 2], 0.25f, kTolerance) << std::hex << form;
            ASSERT_EQ(sound->release(), kOK);
        }
        // A user sound without callback is silent and writable (recording targets).
        info.pcmReadCallback = nullptr;
        Sound* blank = nullptr;
        ASSERT_EQ(system->createSound(nullptr, kModeOpenUser, &info, &blank), kOK);
        // All 1000 frames must be zero, so a new target never exposes old memory.
        EXPECT_EQ(LockedSamples(blank), std::vector<float>(1000, 0.0f));
        info.numChannels = 0;
        // There is no file header to supply the layout, so a channel count of 0 is refused.
        EXPECT_EQ(system->createSound(nullptr, kModeOpenUser, &info, &blank), kErrInvalidParam);

        // Memory point: compressed bytes are read in place from the caller's memory.
        const Bytes ogg = EncodeVorbis(Sine(4410, 441.0, 44100.0), 1, 44100);
        // The sound keeps reading from these bytes, so they must stay alive and unmoved for as
        // long as it exists.
        CreateSoundExInfo pointInfo = MemoryInfo(ogg);
        Sound* point = nullptr;
        ASSERT_EQ(system->createSound(AsName(ogg), kModeOpenMemoryPoint | kModeCreateCompressedSample, &pointInfo, &point), kOK);
        unsigned int used = 0;
        ASSERT_EQ(point->getMemoryInfo(0xffffffff, 0, &used, nullptr), kOK);
        EXPECT_LT(used, unsigned(ogg.size())); // the bytes were not copied
        void *p1, *p2;
        unsigned int l1, l2;
        EXPECT_EQ(point->lock(0, 4, &p1, &p2, &l1, &l2), kErrInvalidParam); // nothing to lock in place

        // Raw PCM takes its layout from the info.
        const std::vector<int16_t> raw = {1000, -1000, 2000, -2000};
        CreateSoundExInfo rawInfo;
        std::memset(&rawInfo, 0, sizeof(rawInfo));
        rawInfo.size = sizeof(rawInfo);
        rawInfo.length = unsigned(raw.size() * 2);
        rawInfo.numChannels = 2;
        rawInfo.defaultFrequency = 8000;
        rawInfo.format = kFormatPCM16;
        Sound* rawSound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(raw.data()), kModeOpenMemory | kModeOpenRaw, &rawInfo, &rawSound), kOK);
        unsigned int frames = 0;
        ASSERT_EQ(rawSound->getLength(&frames, kTimeUnitPCM), kOK);
        // Eight bytes at 2 channels of 2 bytes each are two frames.
        EXPECT_EQ(frames, 2u);
        SoundType type;
        ASSERT_EQ(rawSound->getFormat(&type, nullptr, nullptr, nullptr), kOK);
        EXPECT_EQ(type, kSoundTypeRaw);
    }

    TEST_F(SoundTest, ModeAndDefaultsReadBackAsSet)
    {
        // The fixture's helper creates the sound with these mode bits, which are read back below.
        Sound* sound = MakeSound(Pattern(10, 1), 1, kMode3D | kModeLoopNormal | kMode3DCustomRolloff);
        Mode mode = 0;
        ASSERT_EQ(sound->getMode(&mode), kOK);
        // Masked because the returned mode may carry other bits besides those that were asked for.
        EXPECT_EQ(mode & (kMode3D | kModeLoopNormal | kMode3DCustomRolloff), kMode3D | kModeLoopNormal | kMode3DCustomRolloff);
        // Loop modes exclude each other, so setting one must clear the bit of the other.
        ASSERT_EQ(sound->setMode(kModeLoopOff), kOK);
        ASSERT_EQ(sound->getMode(&mode), kOK);
        EXPECT_EQ(mode & (kModeLoopOff | kModeLoopNormal), kModeLoopOff);
        // A sound is either 2D or 3D, and asking for both at once is refused.
        EXPECT_EQ(sound->setMode(kMode2D | kMode3D), kErrInvalidParam);
        ASSERT_EQ(sound->setDefaults(22050.0f, 0.5f, 0.25f, 10), kOK);
        float frequency, volume, pan;
        int priority;
        ASSERT_EQ(sound->getDefaults(&frequency, &volume, &pan, &priority), kOK);
        EXPECT_EQ(frequency, 22050.0f);
        EXPECT_EQ(volume, 0.5f);
        EXPECT_EQ(pan, 0.25f);
        EXPECT_EQ(priority, 10);
        // A channel takes its frequency from the sound's defaults when it starts, so the sound is
        // played after setDefaults.
        Channel* channel = Play(sound, true);
        float got = 0;
        ASSERT_EQ(channel->getFrequency(&got), kOK);
        EXPECT_EQ(got, 22050.0f);
        Sound* current = nullptr;
        ASSERT_EQ(channel->getCurrentSound(&current), kOK);
        EXPECT_EQ(current, sound);
        System* owner = nullptr;
        ASSERT_EQ(sound->getSystemObject(&owner), kOK);
        EXPECT_EQ(owner, system);
    }
}
