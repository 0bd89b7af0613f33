/*
 * Runs the output sinks and the memory callbacks from end to end. The WAV tests configure a system
 * before init, play a float sound panned hard left, move the sink with update or a hand-set clock,
 * release the system to complete the file, and then check its raw bytes. The ALSA test follows
 * whichever devices the machine has, and the null sink test lets a mixing thread run beside a
 * second caller. The allocation counters and the test clock are file-level state because they are
 * reached through plain function pointers.
 */
#include "Platform/AudioKit/AudioKitTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <thread>
#include <unistd.h>

namespace AudioKitTests
{
    namespace
    {
        // Atomic because the callbacks stay installed for the whole process, and a system that
        // mixes on its own thread may reach them from there.
        std::atomic<int> s_Allocs{0}, s_Frees{0};
        void* CountingAlloc(unsigned int size, MemoryType, const char*)
        {
            ++s_Allocs;
            return std::malloc(size);
        }
        // Left out of both counts: a resized block is still one block to free. The balance holds
        // as long as no block is obtained by resizing null or dropped by resizing to 0.
        void* CountingRealloc(void* block, unsigned int size, MemoryType, const char*) { return std::realloc(block, size); }
        void CountingFree(void* block, MemoryType, const char*)
        {
            ++s_Frees;
            std::free(block);
        }

        // Counts this process's open sockets on Linux, where each entry in /proc/self/fd is a link
        // and a socket's link text starts with "socket:". The descriptor opened for the directory
        // itself is listed too but does not match. If the directory cannot be opened the result is
        // 0, so a comparison of two counts then shows nothing.
        int Sockets()
        {
            int count = 0;
            DIR* dir = opendir("/proc/self/fd");
            if (dir == nullptr)
                return 0;
            while (dirent* entry = readdir(dir))
            {
                char link[256] = {};
                const std::string path = std::string("/proc/self/fd/") + entry->d_name;
                // readlink adds no terminator, so the zeroed buffer and the spare byte provide it.
                // Entries that are not links, such as "." and "..", return -1 and are passed over.
                if (readlink(path.c_str(), link, sizeof(link) - 1) > 0 && std::strncmp(link, "socket:", 7) == 0)
                    ++count;
            }
            closedir(dir);
            return count;
        }

        // A file that cannot be opened gives the same empty result as an empty one, so callers
        // notice it through the size.
        Bytes ReadFile(const std::string& path)
        {
            Bytes out;
            FILE* f = std::fopen(path.c_str(), "rb");
            if (f == nullptr)
                return out;
            unsigned char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
                out.insert(out.end(), buffer, buffer + n);
            std::fclose(f);
            return out;
        }

        // The samples as a float WAV played by the system, all to the left.
        bool PlayFloatWavLeft(System& system, const std::vector<float>& samples)
        {
            // A bit depth of 0 asks for float samples. These bytes are gone when the function
            // returns while the sound plays on, so it must be opened with kModeOpenMemory;
            // kModeOpenMemoryPoint would keep reading from this memory.
            const Bytes wav = MakeWav(samples, 1, kRate, 0);
            CreateSoundExInfo info = MemoryInfo(wav);
            Sound* sound = nullptr;
            Channel* channel = nullptr;
            // The chain stops at the first failure. Panned hard left, a mono sample reaches the
            // left output at full level and the right stays 0, which lets the tests compare file
            // values directly with their input.
            return system.createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound) == kOK &&
                system.playSound(-1, sound, false, &channel) == kOK && channel->setPan(-1.0f) == kOK;
        }
    }

    TEST(AudioKitSink, WavSinkFileReadsBackAsTheMixedSamples)
    {
        const std::string path = TempPath("mix.wav");
        std::vector<float> expected;
        // The first run stores the samples and the second must match them. The file is not removed
        // in between, so the size check in the second run also shows that old contents are
        // replaced and not added to.
        for (int run = 0; run < 2; ++run)
        {
            System* system = nullptr;
            ASSERT_EQ(System_Create(&system), kOK);
            ASSERT_EQ(system->setOutput(kOutputWavWriter), kOK);
            ASSERT_EQ(system->setOutputFile(path.c_str()), kOK);
            int drivers = 0;
            ASSERT_EQ(system->getNumDrivers(&drivers), kOK);
            EXPECT_EQ(drivers, 1);
            char name[64];
            ASSERT_EQ(system->getDriverInfo(0, name, sizeof(name)), kOK);
            EXPECT_STREQ(name, "WAV file");
            ASSERT_EQ(system->setDSPBufferSize(kBlock, 4), kOK);
            ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPCMFloat, 0, 0, 0), kOK);
            ASSERT_EQ(system->init(100, kInitNormal, nullptr), kOK);
            // Three blocks of sine against four updates: the last block must be written as silence
            // even though the sound has ended.
            const std::vector<float> sine = Sine(int(kBlock) * 3, 1000.0, kRate, 0.5f);
            ASSERT_TRUE(PlayFloatWavLeft(*system, sine));
            // Not real time: each update writes one block, so every run gives the same file.
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(system->update(), kOK);
            unsigned int high, low;
            ASSERT_EQ(system->getDSPClock(&high, &low), kOK);
            // The DSP clock counts frames, not bytes or blocks.
            EXPECT_EQ(low, 4 * kBlock);
            // The file is read only after release, since closing the sink is what completes it.
            ASSERT_EQ(system->release(), kOK);
            const Bytes file = ReadFile(path);
            // A 44-byte header, then 2 channels of 2 bytes for each frame: the mix is float but
            // the file holds 16-bit samples.
            ASSERT_EQ(file.size(), 44 + 4 * kBlock * 2 * 2);
            EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
            CreateSoundExInfo back = MemoryInfo(file);
            // A second system parses the file, so the header is checked by the kit's own loader as
            // well as by byte offsets.
            System* reader = nullptr;
            ASSERT_EQ(System_Create(&reader), kOK);
            ASSERT_EQ(reader->setOutput(kOutputNoSound), kOK);
            ASSERT_EQ(reader->init(4, kInitManualMix, nullptr), kOK);
            Sound* readSound = nullptr;
            ASSERT_EQ(reader->createSound(reinterpret_cast<const char*>(file.data()), kModeOpenMemory, &back, &readSound), kOK);
            int channels = 0;
            SoundFormat format;
            ASSERT_EQ(readSound->getFormat(nullptr, &format, &channels, nullptr), kOK);
            EXPECT_EQ(channels, 2);
            EXPECT_EQ(format, kFormatPCM16);
            for (size_t i = 0; i < 4 * kBlock; ++i)
            {
                // A stereo frame takes 4 bytes after the header: frame 10 has its left sample at
                // byte 84 and its right at 86.
                int16_t left, right;
                std::memcpy(&left, file.data() + 44 + i * 4, 2);
                std::memcpy(&right, file.data() + 44 + i * 4 + 2, 2);
                const float mixed = i < sine.size() ? sine[i] : 0.0f;
                // One 16-bit step for the conversion, plus a little for float rounding.
                ASSERT_NEAR(left / 32768.0f, mixed, 1.0f / 32768.0f + 1e-6f) << i;
                ASSERT_EQ(right, 0) << i;
                // The comparison with the sine has a tolerance, but the two runs must agree
                // exactly.
                if (run == 0)
                    expected.push_back(left / 32768.0f);
                else
                    ASSERT_EQ(left / 32768.0f, expected[i]) << "the same file on every run";
            }
            ASSERT_EQ(reader->release(), kOK);
        }
        std::remove(path.c_str());
    }

    namespace
    {
        // Time in seconds, moved by hand. It has to be set before init, which takes the current
        // reading as the start of the file.
        double s_Seconds = 0.0;
        double TestClock() { return s_Seconds; }

        // The first left sample of the file's data at or after `from` frames that is not silent.
        size_t FirstSoundingFrame(const Bytes& file, size_t from)
        {
            // The bound keeps the two bytes of the left sample inside the file. If everything is
            // silent the result is the largest size_t, which passes a lower limit but fails the
            // upper limit the caller also checks.
            for (size_t i = from; 44 + i * 4 + 2 <= file.size(); ++i)
            {
                int16_t left;
                std::memcpy(&left, file.data() + 44 + i * 4, 2);
                if (left != 0)
                    return i;
            }
            return size_t(-1);
        }
    }

    TEST(AudioKitSink, WavSinkOnAClockHoldsItsTimeAndStartsSoundsWhenTheyArePlayed)
    {
        // Updates, sound starts and clock reads bring the file up to the clock within a block;
        // the DSP clock reads where the file stands; the close ends the file at the clock.
        const std::string path = TempPath("clock.wav");
        s_Seconds = 10.0; // the clock's own origin: the file starts at init
        System* system = nullptr;
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->setOutput(kOutputWavWriter), kOK);
        ASSERT_EQ(system->setOutputFile(path.c_str()), kOK);
        ASSERT_EQ(system->setOutputClock(&TestClock), kOK);
        ASSERT_EQ(system->setDSPBufferSize(kBlock, 4), kOK);
        ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPCMFloat, 0, 0, 0), kOK);
        ASSERT_EQ(system->init(8, kInitNormal, nullptr), kOK);
        // The clock can be chosen only before init.
        EXPECT_EQ(system->setOutputClock(nullptr), kErrInitialized);
        // Joins the two 32-bit halves into one frame count. Calling it is not passive: the read
        // itself moves the file up to the clock.
        auto clock = [&] {
            unsigned int high = 0, low = 0;
            EXPECT_EQ(system->getDSPClock(&high, &low), kOK);
            return (uint64_t(high) << 32) | low;
        };
        // The steps are the start, a quarter second on, the same time again, a move with no update
        // so that only the clock read can advance the file, and a clock that jumps back.
        const struct { double at; bool update; } steps[] = { { 10.0, true }, { 10.25, true }, { 10.25, true }, { 10.5, false }, { 9.0, true } };
        uint64_t last = 0;
        for (const auto& step : steps)
        {
            s_Seconds = step.at;
            if (step.update)
                ASSERT_EQ(system->update(), kOK);
            const uint64_t now = clock();
            // Seconds since init times the rate: 10.25 gives 12000 frames at 48 kHz. The reading
            // of 9.0 would give a negative count and is raised to 0.
            const double target = std::max(0.0, (step.at - 10.0) * kRate);
            EXPECT_GE(double(now), std::max(target, double(last))) << step.at;
            // With the multiple-of-a-block check below, these limits leave one possible value. For
            // blocks of 512, 12000 frames must read as 12288. The repeated time and the backward
            // jump must then leave the position exactly where it was.
            EXPECT_LT(double(now), std::max(target, double(last)) + kBlock) << step.at;
            EXPECT_EQ(now % kBlock, 0u);
            last = now;
        }
        // Sounds played at 0.75 s and 1.5 s start there within a block.
        const std::vector<float> sine = Sine(int(kBlock) * 2, 1000.0, kRate, 0.5f);
        for (double at : { 10.75, 11.5 })
        {
            // No update follows, so playSound itself has to bring the file up to the clock before
            // the sound starts. Otherwise both sounds would begin where the last step left the
            // file.
            s_Seconds = at;
            ASSERT_TRUE(PlayFloatWavLeft(*system, sine));
        }
        // Two seconds after init and again without an update: release must fill the file up to
        // this time, less than one block beyond 96000 frames.
        s_Seconds = 12.0;
        ASSERT_EQ(system->release(), kOK);
        const Bytes file = ReadFile(path);
        const size_t frames = (file.size() - 44) / 4;
        EXPECT_GE(frames, size_t(2 * kRate));
        EXPECT_LT(frames, size_t(2 * kRate + kBlock));
        for (double at : { 0.75, 1.5 })
        {
            // The search begins one block early, so a sound that starts too soon is found and
            // fails the lower limit.
            const size_t first = FirstSoundingFrame(file, size_t(at * kRate) - kBlock);
            EXPECT_GE(first, size_t(at * kRate)) << at;
            EXPECT_LE(first, size_t(at * kRate) + kBlock + 2) << at; // the sine's first sample is 0
        }
        std::remove(path.c_str());
    }

    TEST(AudioKitSink, WavSinkWritesSamplesThatAreNotNumbersAsSilence)
    {
        // Float data from outside may hold any bit pattern: each sample reaches the file clamped,
        // and one that is not a number as 0.
        const std::string path = TempPath("nan.wav");
        System* system = nullptr;
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->setOutput(kOutputWavWriter), kOK);
        ASSERT_EQ(system->setOutputFile(path.c_str()), kOK);
        ASSERT_EQ(system->setDSPBufferSize(kBlock, 4), kOK);
        ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPCMFloat, 0, 0, 0), kOK);
        ASSERT_EQ(system->init(4, kInitNormal, nullptr), kOK);
        // A value that is not a number fails every ordered comparison, so clamping by comparisons
        // alone does not settle what it becomes.
        const float nan = std::nanf("");
        const std::vector<float> samples = { nan, INFINITY, -INFINITY, 2.0f, 0.25f, nan };
        ASSERT_TRUE(PlayFloatWavLeft(*system, samples));
        // One block is enough for the six samples.
        ASSERT_EQ(system->update(), kOK);
        ASSERT_EQ(system->release(), kOK);
        const Bytes file = ReadFile(path);
        ASSERT_GE(file.size(), 44 + samples.size() * 4);
        // 2.0 and the infinities land on the ends of the 16-bit range, and 0.25 * 32768 is 8192.
        const int16_t expected[] = { 0, 32767, -32768, 32767, 8192, 0 };
        for (size_t i = 0; i < samples.size(); ++i)
        {
            int16_t left;
            std::memcpy(&left, file.data() + 44 + i * 4, 2);
            EXPECT_EQ(expected[i], left) << "sample " << i;
        }
        std::remove(path.c_str());
    }

    TEST(AudioKitSink, AlsaSinkListsOnlyRealDevices)
    {
        System* system = nullptr;
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->setOutput(kOutputAlsa), kOK);
        // Starts at -1 so that a count of 0 is known to come from the call.
        int drivers = -1;
        ASSERT_EQ(system->getNumDrivers(&drivers), kOK);
        if (drivers == 0)
        {
            // Headless: nothing to open, and auto-detection picks the null sink.
            EXPECT_EQ(system->init(100, kInitNormal, nullptr), kErrOutputInit);
            // The failed init leaves the system unstarted, so another output can still be chosen
            // on the same object.
            ASSERT_EQ(system->setOutput(kOutputAutoDetect), kOK);
            ASSERT_EQ(system->getNumDrivers(&drivers), kOK);
            EXPECT_EQ(drivers, 0);
            unsigned int caps = 0;
            int rate = -1, speakerMode = 0;
            // Caps for driver 0 can be read even though the count is 0.
            ASSERT_EQ(system->getDriverCaps(0, &caps, &rate, &speakerMode), kOK);
            EXPECT_EQ(speakerMode, kSpeakerModeStereo);
            EXPECT_NE(caps & kCapsOutputFormatPCM16, 0u);
            ASSERT_EQ(system->release(), kOK);
            return;
        }
        // A playback device: a short smoke run.
        char name[128];
        ASSERT_EQ(system->getDriverInfo(0, name, sizeof(name)), kOK);
        // A listed device may still refuse to open, for example when it is in use. That is
        // accepted, and the system is only released.
        if (system->init(100, kInitNormal, nullptr) == kOK)
        {
            // No update is called, so the DSP clock has to advance by itself.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            unsigned int high = 0, low = 0;
            ASSERT_EQ(system->getDSPClock(&high, &low), kOK);
            EXPECT_GT(low, 0u);
        }
        ASSERT_EQ(system->release(), kOK);
    }

    TEST(AudioKitSink, ThreadedNullSinkRunsTheClockUntilClosed)
    {
        System* system = nullptr;
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->setOutput(kOutputNoSound), kOK);
        ASSERT_EQ(system->setDSPBufferSize(512, 4), kOK);
        // Counted before init, so any socket opened because of the profile flag would show up as a
        // difference.
        const int socketsBefore = Sockets();
        const DeviceSessionSettings session = {4, 0, 1};
        // The session settings travel through init's untyped driver data pointer, which is not
        // const, hence the cast. They are read back below.
        ASSERT_EQ(system->init(100, kInitEnableProfile, const_cast<DeviceSessionSettings*>(&session)), kOK);
        DeviceSessionSettings recorded = {};
        bool profiling = false;
        ASSERT_EQ(system->getSessionSettings(&recorded, &profiling), kOK);
        EXPECT_EQ(recorded.sessionCategory, 4);
        EXPECT_EQ(recorded.mixWithOthers, 1);
        EXPECT_TRUE(profiling);
        EXPECT_EQ(Sockets(), socketsBefore) << "profiling opens no socket";
        EXPECT_EQ(system->mixBlocks(1, nullptr), kErrInvalidParam); // the thread mixes
        // Callers on another thread meanwhile: playing, changing and stopping sounds.
        const Bytes wav = MakeWav(Sine(4800, 440.0, kRate), 1, kRate, 16);
        CreateSoundExInfo info = MemoryInfo(wav);
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory | kModeLoopNormal, &info, &sound), kOK);
        // The thread uses the system and the sound by reference, so it must be joined before
        // either goes away. Its fifty rounds of at least 2 ms overlap the main thread's wait.
        // Results of the channel calls are not checked; the point is that they run beside the
        // mixing thread.
        std::thread caller([&] {
            for (int i = 0; i < 50; ++i)
            {
                Channel* channel = nullptr;
                if (system->playSound(-1, sound, false, &channel) == kOK)
                {
                    channel->setVolume(0.5f);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    channel->stop();
                }
            }
        });
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        caller.join();
        unsigned int high = 0, low = 0;
        ASSERT_EQ(system->getDSPClock(&high, &low), kOK);
        // Measured after the join, so a slow caller thread lengthens the allowed time too.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Roughly paced by the clock: neither stalled nor running free.
        EXPECT_GT(low, 0u);
        // The clock has been running since init, a little before start was taken, which the extra
        // 0.1 s covers. For 0.25 s the limit is 1.1 s of sound, or 52800 frames.
        EXPECT_LT(double(low) / 48000.0, seconds * 4 + 0.1);
        ASSERT_EQ(system->close(), kOK);
        unsigned int after = 0;
        ASSERT_EQ(system->getDSPClock(&high, &after), kOK);
        // Long enough for a thread that was still running to move the clock between the two reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        unsigned int later = 0;
        ASSERT_EQ(system->getDSPClock(&high, &later), kOK);
        EXPECT_EQ(after, later) << "closed: the thread has stopped";
        // Closing keeps the object: it can be set up and started again.
        EXPECT_EQ(system->createSound(nullptr, kModeOpenUser, &info, &sound), kErrUninitialized);
        ASSERT_EQ(system->setSpeakerMode(kSpeakerMode5Point1), kOK);
        // Restarted with manual mixing, so the same object can change from a threaded run to one
        // driven by the caller.
        ASSERT_EQ(system->init(100, kInitManualMix, nullptr), kOK);
        int channels = 0;
        ASSERT_EQ(system->getSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr, nullptr), kOK);
        EXPECT_EQ(channels, 6);
        ASSERT_EQ(system->release(), kOK);
    }

    TEST(AudioKitMemory, EveryKitBlockGoesThroughTheCallbacks)
    {
        // The callbacks belong to the process and can be installed once. If something installed
        // them earlier the counters may not be connected, so the test is skipped rather than
        // failed.
        const Result first = Memory_Initialize(nullptr, 0, CountingAlloc, CountingRealloc, CountingFree, kMemoryAll);
        ASSERT_TRUE(first == kOK || first == kErrInitialized);
        if (first == kErrInitialized)
            GTEST_SKIP() << "the callbacks were installed earlier in this process";
        EXPECT_EQ(Memory_Initialize(nullptr, 0, CountingAlloc, CountingRealloc, CountingFree, kMemoryAll), kErrInitialized);
        ASSERT_EQ(Debug_SetLevel(3), kOK);
        EXPECT_EQ(Debug_GetLevel(), 3);
        // Read after the installation, so only the blocks of the system below count.
        const int allocsBefore = s_Allocs.load(), freesBefore = s_Frees.load();
        System* system = nullptr;
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->setOutput(kOutputNoSound), kOK);
        ASSERT_EQ(system->init(32, kInitManualMix, nullptr), kOK);
        const Bytes wav = MakeWav(Sine(1000, 440.0, kRate), 1, kRate, 16);
        CreateSoundExInfo info = MemoryInfo(wav);
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound), kOK);
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, sound, false, &channel), kOK);
        ASSERT_EQ(system->mixBlocks(2, nullptr), kOK);
        // Fixed before release, so the equality below also requires that release allocates nothing
        // through the callbacks.
        const int allocs = s_Allocs.load() - allocsBefore;
        // Without this, callbacks that were never called would pass the balance check as 0 equal
        // to 0.
        EXPECT_GT(allocs, 5);
        ASSERT_EQ(system->release(), kOK);
        EXPECT_EQ(s_Frees.load() - freesBefore, allocs) << "everything allocated is given back";
        // The debug level is set without a system and would otherwise carry over to later tests.
        ASSERT_EQ(Debug_SetLevel(0), kOK);
    }
}
