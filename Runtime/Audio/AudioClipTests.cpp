/*
 * Checks clips through their public calls: format and length, samples in and out, script-made and
 * web clips, stored bytes read back, and the helpers for types, sizes and devices. Clips come from
 * NewClip or are created by class id; the latter are either listed in m_Made or destroyed by the
 * test itself. FakeDownload replaces the network, so a test sets bytes and progress by hand and
 * then asks the clip again. A LogCapture has to exist before the call whose messages it counts.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

using namespace AudioKit;

namespace
{
    // A download that only answers the clip's questions.
    class FakeDownload : public WWW
    {
    public:
        explicit FakeDownload(const char* url) : WWW(false, 0, 0), m_Url(url) {}
        const uint8_t* GetData() override { return m_Bytes.data(); }
        // Full and partial data are the same bytes, so a test can offer a complete file while the
        // progress still says otherwise.
        const uint8_t* GetPartialData() override { return m_Bytes.data(); }
        size_t GetSize() override { return m_Bytes.size(); }
        size_t GetPartialSize() override { return m_Bytes.size(); }
        double GetETA() override { return 0; }
        void LockPartialData() override {}
        void UnlockPartialData() override {}
        void Cancel() override {}
        float GetProgress() override { return m_Progress; }
        float GetUploadProgress() override { return 1; }
        const char* GetError() override { return nullptr; }
        const char* GetUrl() override { return m_Url.c_str(); }
        // Only a progress of exactly 1 counts as done; setting m_Progress is how a test finishes
        // the download.
        bool IsDownloadingDone() override { return m_Progress == 1.0f; }
        void WaitForWebStream() override {}
        int GetType() override { return kWWWTypePlain; }
        bool IsDoneImpl() override { return IsDownloadingDone(); }

        std::string m_Url;
        std::vector<uint8_t> m_Bytes;
        float m_Progress = 0.0f;
    };

    class AudioClipTest : public AudioTest
    {
    protected:
        // Reads the whole clip and turns the floats back into 16-bit integers. Multiplying by
        // 32768 undoes the scale of GetData, so -1.0 gives -32768 and the largest sample gives
        // 32767.
        std::vector<int16_t> Stored16(AudioClip& clip)
        {
            std::vector<float> floats(clip.GetSampleCount() * unsigned(clip.GetChannelCount()));
            clip.GetData(floats.data(), int(clip.GetSampleCount()), 0);
            std::vector<int16_t> out;
            for (float f : floats)
                out.push_back(int16_t(std::lround(f * 32768.0f)));
            return out;
        }
    };
}

TEST_F(AudioClipTest, ALoadedWavClipReadsItsFormatAndLength)
{
    AudioClip& clip = NewClip(std::vector<float>(72000, 0.0f));
    EXPECT_EQ(1, clip.GetChannelCount());
    EXPECT_EQ(16, clip.GetBitsPerSample());
    EXPECT_EQ(48000, clip.GetFrequency());
    EXPECT_EQ(72000u, clip.GetSampleCount());
    // 72000 frames at 48000 Hz last 1.5 seconds.
    EXPECT_FLOAT_EQ(1.5f, clip.GetLengthSeconds());
    EXPECT_EQ(0, clip.GetLoadState());
    // A clip made at run time keeps its bytes: nothing could read them again after a restart.
    EXPECT_FALSE(clip.GetAudioData().empty());
    EXPECT_FALSE(clip.IsStream());
}

TEST_F(AudioClipTest, ItsRuntimeMemoryIsWhatItsSoundHolds)
{
    AudioClip& clip = NewClip(std::vector<float>(72000, 0.0f));
    ASSERT_NE(nullptr, clip.GetSound());
    unsigned used = 0;
    ASSERT_EQ(kOK, clip.GetSound()->getMemoryInfo(0xffffffffu, 0xffffffffu, &used, nullptr));
    // The call goes through the base class to prove that the clip's override is the one reached.
    const Object& object = clip;
    EXPECT_EQ(size_t(used), object.GetRuntimeMemorySize()) << "the object's own size is 0";
    EXPECT_GE(object.GetRuntimeMemorySize(), 72000u * 2) << "the samples at 16 bits";
}

TEST_F(AudioClipTest, SetDataClampsConvertsAndWrapsIntoTheSecondRegion)
{
    struct Case
    {
        const char* what;
        int frames, offset;
        std::vector<float> values;
        std::vector<int16_t> expected; // the 500-frame clip afterwards, as (index, value) pairs
        int discardedWarnings;
    };
    AudioClip& clip = NewClip(std::vector<float>(500, 0.0f));
    {
        LogCapture log;
        std::vector<float> ones(1000, 1.0f);
        // 1000 frames meet a 500-frame clip, so half are discarded. The value 1.0 would be 32768,
        // one more than 16 bits hold, and is clamped to 32767.
        clip.SetData(ones.data(), 1000, 0);
        EXPECT_EQ(1, log.Count("Data too long to fit the audioclip: Test Clip. 500 sample(s) discarded"));
        const std::vector<int16_t> stored = Stored16(clip);
        EXPECT_EQ(32767, stored[0]);
        EXPECT_EQ(32767, stored[499]);
    }
    std::vector<float> minus(500, -1.0f);
    clip.SetData(minus.data(), 500, 0);
    // The negative side reaches one step further, so -1.0 is stored without clamping.
    EXPECT_EQ(-32768, Stored16(clip)[10]);
    // 200 frames at 400: 100 at the end, then 100 at the start.
    std::vector<float> ramp(200);
    for (int i = 0; i < 200; ++i)
        ramp[size_t(i)] = float(i) / 256.0f;
    clip.SetData(ramp.data(), 200, 400);
    const std::vector<int16_t> stored = Stored16(clip);
    EXPECT_EQ(0, stored[400]);
    EXPECT_EQ(int16_t(99 * 128), stored[499]);
    EXPECT_EQ(int16_t(100 * 128), stored[0]);
    EXPECT_EQ(int16_t(199 * 128), stored[99]);
    // Frame 100 is the first one past the wrapped part and must keep the -1.0 written before.
    EXPECT_EQ(-32768, stored[100]);
}

// Full-scale and fractional negatives must come back negative from 32-bit storage.
TEST_F(AudioClipTest, ThirtyTwoBitSamplesKeepTheirSign)
{
    AudioClip& clip = NewClip(std::vector<float>(64, 0.0f), 1, 32);
    ASSERT_EQ(32, clip.GetBitsPerSample());
    std::vector<float> in = { -0.75f, 0.5f, -1.0f, 0.25f };
    clip.SetData(in.data(), 4, 0);
    // 9.0 is no possible sample, so a slot that GetData skips is noticed.
    std::vector<float> out(4, 9.0f);
    clip.GetData(out.data(), 4, 0);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(in[i], out[i], 1e-6f) << i;
}

TEST_F(AudioClipTest, SamplesFollowTheSoundsLayoutNotTheStoredFormat)
{
    // 16-bit samples in a clip whose stored format says 32-bit: converting by the stored
    // format would read and write twice the bytes that were locked.
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(clip->GetInstanceID());
    clip->Reset();
    const std::vector<uint8_t> wav = MakeTestWav(std::vector<float>(64, 0.5f), 1, 48000, 16);
    // The bytes are 16-bit while the format field says PCM32. 64 mono frames take 128 bytes, and
    // the 32-bit layout would need 256.
    clip->SetAudioData(wav.data(), wav.size(), kSoundTypeWAV, kFormatPCM32, 0, false);
    clip->AwakeAfterLoad(0);
    ASSERT_EQ(16, clip->GetBitsPerSample());
    std::vector<float> out(64, 9.0f);
    clip->GetData(out.data(), 64, 0);
    // The last frame is checked because it is where a wrong sample size would show.
    EXPECT_NEAR(0.5f, out[63], 1.0f / 32768.0f);
    std::vector<float> in(63, -0.25f);
    // Writing 63 frames from frame 1 leaves frame 0 alone, which proves that the offset is counted
    // in frames of the real layout.
    clip->SetData(in.data(), 63, 1);
    clip->GetData(out.data(), 64, 0);
    EXPECT_NEAR(0.5f, out[0], 1.0f / 32768.0f);
    EXPECT_FLOAT_EQ(-0.25f, out[1]);
    EXPECT_FLOAT_EQ(-0.25f, out[63]);
}

TEST_F(AudioClipTest, ALockedSoundRefusesSetDataWithTheKitsText)
{
    AudioClip& clip = NewClip(std::vector<float>(100, 0.25f));
    void* a = nullptr;
    void* b = nullptr;
    unsigned la = 0, lb = 0;
    // 100 mono frames of 16 bits are 200 bytes, so the test holds the whole sound and the clip's
    // own lock has to fail.
    ASSERT_EQ(kOK, clip.GetSound()->lock(0, 200, &a, &b, &la, &lb));
    LogCapture log;
    std::vector<float> zeros(100, 0.0f);
    clip.SetData(zeros.data(), 100, 0);
    EXPECT_EQ(1, log.Count("Tried to call lock a second time before unlock was called. "));
    // The lock must be given back before Stored16 reads the same sound.
    clip.GetSound()->unlock(a, b, la, lb);
    // The old value, 8192, shows that none of the zeros got in.
    EXPECT_EQ(int16_t(std::lround(0.25f * 32767.0f)), Stored16(clip)[50]);
}

TEST_F(AudioClipTest, StreamedClipsRefuseSamplesAndLeaveTheArrayAlone)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(clip->GetInstanceID());
    // The last argument asks for a stream, whose samples cannot be reached by frame.
    ASSERT_TRUE(clip->CreateUserSound(EngineString("Script Clip"), 4800, 1, 48000, false, true));
    ASSERT_TRUE(clip->IsStream());
    LogCapture log;
    std::vector<float> data(16, 3.0f);
    clip->GetData(data.data(), 16, 0);
    clip->SetData(data.data(), 16, 0);
    EXPECT_EQ(1, log.Count("Cannot get data from streamed sample"));
    EXPECT_EQ(1, log.Count("Cannot set data on streamed sample"));
    // The refused GetData must not even clear the array: each element keeps the 3.0 it started
    // with.
    for (float v : data)
        EXPECT_EQ(3.0f, v);
}

TEST_F(AudioClipTest, AScriptClipLongerThanTwoGigabytesIsRefusedNotWrapped)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(clip->GetInstanceID());
    // 2 channels x 300,000,000 frames x 4 bytes wraps to a small 32-bit length.
    EXPECT_FALSE(clip->CreateUserSound(EngineString("Huge"), 300000000, 2, 48000, false, true));
    EXPECT_EQ(nullptr, clip->GetSound());
    // The same clip is used again, so a refused length must not leave it unable to take a valid
    // one.
    EXPECT_TRUE(clip->CreateUserSound(EngineString("Small"), 4800, 2, 48000, false, false));
    EXPECT_EQ(4800u, clip->GetSampleCount());
}

TEST_F(AudioClipTest, CorruptBytesLeaveTheClipSilentWithTheKitsError)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(clip->GetInstanceID());
    clip->Reset();
    std::vector<uint8_t> bytes = MakeTestWav(std::vector<float>(100, 0.5f), 1, 48000, 16);
    // Thirty bytes end inside the header of a plain WAV, before any sample.
    bytes.resize(30);
    clip->SetAudioData(bytes.data(), bytes.size(), kSoundTypeWAV, 0, 0, false);
    EXPECT_FALSE(clip->LoadSound());
    EXPECT_EQ(nullptr, clip->GetSound());
    EXPECT_FALSE(m_Manager->GetLastErrorText().empty());
    // Without a sound, the length is 0 and no channel is made; neither call may rely on m_Sound
    // being set.
    EXPECT_EQ(0.0f, clip->GetLengthSeconds());
    EXPECT_EQ(nullptr, clip->CreateChannel());
}

TEST_F(AudioClipTest, WebClipsRefuseWhatCannotBeStreamedOrTyped)
{
    struct Case
    {
        const char* url;
        bool stream;
        int type;
        const char* message;
    };
    // Type 0 leaves the choice to the extension. The tracker row fails only because it asks to
    // stream, while the Ogg row is refused even as a full download.
    const Case cases[] = {
        { "http://host/music/song.xm", true, 0, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime" },
        { "http://host/a/b.ogg", false, 0, "Streaming of 'ogg' on this platform is not supported" },
        { "http://host/data.bin", false, 0, "Unable to determine the audio type from the URL (http://host/data.bin) . Please specify the type." },
    };
    for (const Case& c : cases)
    {
        FakeDownload* download = new FakeDownload(c.url);
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        clip->Reset();
        LogCapture log;
        EXPECT_FALSE(clip->InitWebStream(download, c.stream, c.type)) << c.url;
        EXPECT_EQ(1, log.Count(c.message)) << c.url;
        // A refused clip takes no reference, so the only one left is the test's own, released
        // below.
        EXPECT_EQ(1, download->GetRefCount());
        DestroySingleObject(clip);
        download->Release();
    }
}

TEST_F(AudioClipTest, AWebClipPlaysOnceItsDownloadIsCompleteAndLetsItGo)
{
    FakeDownload* download = new FakeDownload("http://host/sound.wav");
    download->m_Bytes = MakeTestWav(std::vector<float>(4800, 0.5f), 1, 48000, 16);
    download->m_Progress = 0.5f;
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    clip->Reset();
    ASSERT_TRUE(clip->InitWebStream(download, false, 0));
    // One reference belongs to the test and one to the clip.
    EXPECT_EQ(2, download->GetRefCount());
    EXPECT_EQ(clip, download->GetAudioClip());
    // All bytes are already there, yet the clip waits: the done state decides, not the amount of
    // data.
    EXPECT_FALSE(clip->ReadyToPlay());
    download->m_Progress = 1.0f;
    EXPECT_TRUE(clip->ReadyToPlay());
    EXPECT_EQ(4800u, clip->GetSampleCount());
    // The clip goes first, since its destruction must clear the link in the download and drop the
    // second reference while the object still exists.
    DestroySingleObject(clip);
    EXPECT_EQ(nullptr, download->GetAudioClip());
    EXPECT_EQ(1, download->GetRefCount());
    download->Release();
}

// A finished download that is no sound of its type: the clip stays silent and the log says so
// once, however often the script asks whether it is ready.
TEST_F(AudioClipTest, AFinishedDownloadThatDoesNotDecodeLogsOneError)
{
    FakeDownload* download = new FakeDownload("http://host/broken.wav");
    // 2000 equal bytes carry no WAV header, so decoding fails although the download is complete.
    download->m_Bytes.assign(2000, 0x5a);
    download->m_Progress = 1.0f;
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    clip->Reset();
    // Capturing starts before InitWebStream because that call already tries to load the sound.
    LogCapture log;
    ASSERT_TRUE(clip->InitWebStream(download, false, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(clip->ReadyToPlay());
    EXPECT_EQ(1, log.Count("The downloaded audio clip could not be decoded (http://host/broken.wav): "));
    // The total counts too: no other message may accompany the expected one.
    EXPECT_EQ(1u, log.entries().size());
    EXPECT_EQ(nullptr, clip->GetSound());
    EXPECT_EQ(0.0f, clip->GetLengthSeconds());
    DestroySingleObject(clip);
    download->Release();
}

TEST(WebStreamSize, TheEstimateStaysSaneForEveryProgress)
{
    struct Case
    {
        size_t received;
        float progress;
        unsigned expected;
    };
    // The 1e-30 row stays finite as a double, about 1e33, so the 32-bit cap handles it and not the
    // check for infinity.
    const Case cases[] = {
        { 1000, 0.5f, 2000 },
        { 1000, 1.0f, 1000 },
        { 1000, 0.0f, 1000 },           // no progress yet: what arrived
        { 1000, -1.0f, 1000 },
        { 1000, std::nanf(""), 1000 },
        { 3000000000u, 0.25f, 0xffffffffu }, // held to 32 bits
        { 1000, 1e-30f, 0xffffffffu },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EstimateWebStreamSize(c.received, c.progress)) << c.received << " at " << c.progress;
}

TEST(AudioClipTypes, TheExtensionTableGivesTheKitsTypes)
{
    // "MP3" shows that upper case is accepted. The 0 for an unlisted or empty extension is what
    // InitWebStream takes as an undetermined type.
    const std::pair<const char*, int> cases[] = { { "ogg", 14 }, { "MP3", 13 }, { "mp2", 13 }, { "wav", 20 }, { "it", 10 },
        { "xm", 21 }, { "s3m", 17 }, { "mod", 12 }, { "aiff", 0 }, { "", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, GetAudioTypeFromExtension(c.first)) << c.first;
}

namespace
{
    // Serializes an object into memory. Writing must be completed before the bytes are copied out,
    // or data still held by the cached writer could be missing.
    std::vector<uint8_t> StoredBytes(Object& object)
    {
        dynamic_array<uint8_t> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(written.begin(), written.end());
    }

    // Reads the bytes back and then awakes the object, as a load would; the clip makes its sound
    // in that second step.
    void ReadStored(Object& object, const std::vector<uint8_t>& data)
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(data.data(), data.data() + data.size());
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object.VirtualTransferRead(transfer);
        object.AwakeAfterLoad(1);
    }
}

// Damages one stored clip in several ways. The offsets count back from the end, which works
// because the audio bytes come last without padding: a 44-byte header and 480 samples of 2 bytes
// make 1004, a multiple of 4.
TEST_F(AudioClipTest, StoredClipsReadBackAndDamagedOnesStaySilent)
{
    AudioClip& original = NewClip(TestSine(480, 440, 48000, 0.5f));
    const std::vector<uint8_t> good = StoredBytes(original);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool sounds;
    };
    std::vector<uint8_t> cut = good;
    cut.resize(good.size() / 2);
    std::vector<uint8_t> wrongType = good;
    // Before the audio bytes lie 4 for the array count, 4 for m_Stream, 4 for the two aligned
    // flags and 4 for m_Type, hence 16. Only the low byte is replaced.
    wrongType[good.size() - original.GetAudioData().size() - 16] = 13; // the type field: MPEG
    std::vector<uint8_t> hugeCount = good;
    const int32_t huge = 0x7fffffff;
    // The array count sits directly before the bytes and now claims 2,147,483,647 of them where
    // 1004 follow.
    memcpy(&hugeCount[good.size() - original.GetAudioData().size() - 4], &huge, 4);
    std::vector<uint8_t> noise = good;
    // Starting 44 bytes in spares the WAV header, so the clip still loads with 480 frames of
    // meaningless samples.
    for (size_t i = good.size() - original.GetAudioData().size() + 44; i < good.size(); ++i)
        noise[i] = uint8_t(i * 37);
    std::vector<uint8_t> badHeader = good;
    // Bytes 8 to 39 cover the WAVE mark and the format fields, without which the samples cannot be
    // interpreted.
    for (size_t i = good.size() - original.GetAudioData().size() + 8; i < good.size() - original.GetAudioData().size() + 40; ++i)
        badHeader[i] = uint8_t(i * 37);
    // The MPEG row still sounds: the stored type is a hint, and the WAV bytes themselves decide.
    const Case cases[] = {
        { "as written", good, true },
        { "cut in half", cut, false },
        { "count past the end", hugeCount, false },
        { "an MPEG hint on WAV bytes", wrongType, true },
        { "noise for samples", noise, true },
        { "noise in the header", badHeader, false },
    };
    for (const Case& c : cases)
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        ReadStored(*clip, c.bytes);
        EXPECT_EQ(c.sounds, clip->GetSound() != nullptr) << c.what;
        if (clip->GetSound() != nullptr)
        {
            EXPECT_EQ(480u, clip->GetSampleCount()) << c.what;
            std::vector<float> samples(480);
            // The values are not compared; the read only has to succeed on whatever the damaged
            // clip holds.
            clip->GetData(samples.data(), 480, 0);
        }
        DestroySingleObject(clip);
    }
}

TEST_F(AudioClipTest, ARangeOutsideTheClipGetsTheKitsText)
{
    AudioClip& clip = NewClip(std::vector<float>(100, 0.0f));
    LogCapture log;
    std::vector<float> data(10, 0.5f);
    // Frame 500 lies beyond the 100 frames. Unlike data that runs over the end, a start outside
    // the clip is not wrapped but rejected.
    clip.SetData(data.data(), 10, 500);
    // The parentheses keep any function-like macro named ErrorString from expanding; the engine's
    // log call has the same name.
    EXPECT_EQ(1, log.Count((AudioKit::ErrorString)(kErrInvalidParam)));
}

TEST(AudioDeviceList, OnlyAChangeOfTheDeviceListPicksTheFirstDriverAgain)
{
    // A null system with another callback type must be answered with kOK without using the system.
    EXPECT_EQ(kOK, AudioDeviceListChanged(nullptr, SystemCallbackType(5), nullptr, nullptr));
    System* system = nullptr;
    ASSERT_EQ(kOK, System_Create(&system));
    // The silent output lets the test run on a machine without a sound device.
    system->setOutput(kOutputNoSound);
    EXPECT_EQ(kOK, AudioDeviceListChanged(system, kSystemCallbackDeviceListChanged, nullptr, nullptr));
    // Starting at -1 makes sure that the 0 really comes from getDriver.
    int driver = -1;
    system->getDriver(&driver);
    EXPECT_EQ(0, driver);
    system->release();
}
