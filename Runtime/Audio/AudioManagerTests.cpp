/*
 * Exercises the audio manager against a real kit system that is set to the no-sound output, and
 * checks both engine state and what the kit itself reports. Time is under the tests' control:
 * Mix(n) moves the clock by n blocks of 1024 samples at 48000 Hz, and Update does the manager's
 * work for a frame. Tests that replace the kit system have to set the start-up choices again
 * before each start, because those apply to the next start.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"

using namespace AudioKit;

namespace
{
    // A null group yields an empty name, so a missing group fails the comparison instead of
    // crashing the test.
    std::string GroupName(ChannelGroup* group)
    {
        char name[64] = {};
        if (group != nullptr)
            group->getName(name, sizeof(name));
        return name;
    }

    // Null for a null group as well, so callers that compare against another group must first know
    // that the other one is not null.
    ChannelGroup* Parent(ChannelGroup* group)
    {
        ChannelGroup* parent = nullptr;
        if (group != nullptr)
            group->getParentGroup(&parent);
        return parent;
    }

    // The kit hands out the 64-bit value as two 32-bit halves. The cast comes before the shift
    // because shifting a 32-bit value by 32 is undefined; high 1 and low 5 give 4294967301.
    uint64_t StartDelay(Channel* channel)
    {
        unsigned high = 0, low = 0;
        channel->getDelay(kDelayDSPClockStart, &high, &low);
        return (uint64_t(high) << 32) | low;
    }

    // The raw kit clock, which keeps running through a pause, unlike the manager's GetDSPTime.
    uint64_t Clock(System* system)
    {
        unsigned high = 0, low = 0;
        system->getDSPClock(&high, &low);
        return (uint64_t(high) << 32) | low;
    }
}

class AudioManagerTest : public AudioTest
{
};

TEST_F(AudioManagerTest, StartsTheNoSoundOutputWithTheFourGroupsUnderTheMaster)
{
    // Starts from a different value, so a getOutput call that wrote nothing could not pass for the
    // expected output.
    OutputType output = kOutputAutoDetect;
    m_Manager->GetKitSystem()->getOutput(&output);
    EXPECT_EQ(kOutputNoSound, output);
    ChannelGroup* master = m_Manager->GetMasterGroup();
    // Has to stop the test on failure: with a null master, the Parent comparisons below would also
    // succeed for null groups.
    ASSERT_NE(nullptr, master);
    EXPECT_EQ("FX_IgnoreVol", GroupName(m_Manager->GetChannelGroup_FX_IgnoreVolume()));
    EXPECT_EQ(master, Parent(m_Manager->GetChannelGroup_FX_IgnoreVolume()));
    EXPECT_EQ(master, Parent(m_Manager->GetChannelGroup_NoFX_IgnoreVolume()));
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_IgnoreVolume(), Parent(m_Manager->GetChannelGroup_FX_UseVolume()));
    EXPECT_EQ(m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), Parent(m_Manager->GetChannelGroup_NoFX_UseVolume()));

    // Only the two groups that follow the listener's volume take it.
    m_Manager->SetVolume(0.25f);
    float volume = 0.0f;
    m_Manager->GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    EXPECT_FLOAT_EQ(0.25f, volume);
    m_Manager->GetChannelGroup_FX_IgnoreVolume()->getVolume(&volume);
    EXPECT_FLOAT_EQ(1.0f, volume);
    EXPECT_FLOAT_EQ(0.25f, m_Manager->GetVolume());
}

TEST_F(AudioManagerTest, ADisabledManagerPlaysNothingAndSaysNothing)
{
    AudioClip& clip = NewClip(TestSine(4800, 440, 48000, 0.5f));
    Kesto::GameObject& go = NewObject("Source", "AudioSource");
    AudioSource& source = Get<AudioSource>(go);
    source.SetAudioClip(&clip);
    // Set after the clip and source exist, so the test covers the play calls alone.
    m_Manager->SetAudioDisabled(true);
    // Capturing starts here so that messages from the setup do not count.
    LogCapture log;
    source.Play();
    source.PlayOneShot(clip);
    EXPECT_EQ(nullptr, source.GetMainChannel());
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AudioManagerTest, DSPTimeStandsStillWhilePausedAndGoesOnFromTheSameValue)
{
    Mix(10);
    const double before = m_Manager->GetDSPTime();
    EXPECT_NEAR(10 * 1024 / 48000.0, before, 1e-9);
    m_Manager->SetPause(true);
    m_Manager->SetPause(true); // twice changes nothing
    // The kit clock still advances by 7168 samples here; the manager has to subtract them for the
    // DSP time to stand still.
    Mix(7);
    EXPECT_DOUBLE_EQ(before, m_Manager->GetDSPTime());
    m_Manager->SetPause(false);
    // Counting the same pause again at this point would give 14336 paused ticks instead of the
    // 7168 expected below.
    m_Manager->SetPause(false);
    EXPECT_DOUBLE_EQ(before, m_Manager->GetDSPTime());
    EXPECT_EQ(7u * 1024u, m_Manager->GetPausedTicks());
    // One block after the pause adds only its own 1024 / 48000 s, about 0.0213, with no jump for
    // the paused blocks.
    Mix(1);
    EXPECT_NEAR(before + 1024 / 48000.0, m_Manager->GetDSPTime(), 1e-9);
}

TEST_F(AudioManagerTest, ScheduledStartsBecomeDSPClockDelaysAtTheNextUpdate)
{
    AudioClip& clip = NewClip(TestSine(4800, 440, 48000, 0.5f));
    Kesto::GameObject& a = NewObject("Absolute", "AudioSource");
    Kesto::GameObject& b = NewObject("Relative", "AudioSource");
    // A pause before: absolute times line up with the DSP time, which leaves paused ticks out.
    m_Manager->SetPause(true);
    // Puts 3072 paused ticks between the kit clock and the DSP time, so an absolute start that
    // ignored them would come out too early.
    Mix(3);
    m_Manager->SetPause(false);
    Mix(2);
    for (Kesto::GameObject* go : { &a, &b })
        Get<AudioSource>(*go).SetAudioClip(&clip);
    // A positive time is a point on the DSP time line, while the negative one below means that
    // many seconds from now.
    Get<AudioSource>(a).Play(2.5);
    Get<AudioSource>(b).Play(-0.5);
    Channel* absolute = Get<AudioSource>(a).GetMainChannel();
    Channel* relative = Get<AudioSource>(b).GetMainChannel();
    ASSERT_NE(nullptr, absolute);
    ASSERT_NE(nullptr, relative);
    // Read before Update, which sets the delays. Nothing is mixed in between, so Update works from
    // the same clock value.
    const uint64_t clock = Clock(m_Manager->GetKitSystem());
    m_Manager->Update();
    // 2.5 s is 120000 samples, and adding the 3072 paused ticks gives 123072 on the kit clock.
    EXPECT_EQ(uint64_t(2.5 * 48000) + 3 * 1024, StartDelay(absolute));
    // The relative start needs no pause correction, since it counts from the raw clock: 24000
    // samples past the value read above.
    EXPECT_EQ(uint64_t(0.5 * 48000) + clock, StartDelay(relative));
    // Handing the delay to the kit does not end the scheduled state; the start time still lies
    // ahead.
    EXPECT_TRUE(Get<AudioSource>(a).HasScheduledStart());
}

TEST_F(AudioManagerTest, PausingMovesPlayingSourcesToThePausedListAndResumingPlaysThemOn)
{
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f));
    Kesto::GameObject& go = NewObject("Source", "AudioSource");
    AudioSource& source = Get<AudioSource>(go);
    source.SetAudioClip(&clip);
    source.Play();
    m_Manager->Update();
    // Makes sure that the pause below meets a source that is really playing.
    ASSERT_TRUE(source.IsPlaying());
    m_Manager->SetPause(true);
    bool paused = false;
    source.GetMainChannel()->getPaused(&paused);
    EXPECT_TRUE(paused);
    const std::vector<float> silent = Mix(2);
    // ASSERT ends the test at the first non-zero sample instead of reporting every one.
    for (float v : silent)
        ASSERT_EQ(0.0f, v);
    m_Manager->SetPause(false);
    // The variable still holds true from the check above, so a call that wrote nothing would fail
    // the next line.
    source.GetMainChannel()->getPaused(&paused);
    EXPECT_FALSE(paused);
    EXPECT_TRUE(source.IsPlaying());
}

// What a script starts while the audio is paused (the frame that asks for a full-screen movie
// pauses it) sounds once it resumes, and only that: a one-shot on a source does not start the
// source's own clip.
TEST_F(AudioManagerTest, SoundsStartedWhilePausedPlayOnceResumed)
{
    // The three flags choose what is started during the pause and whether the source has a clip of
    // its own at that time.
    struct Case { const char* what; bool play, oneShot, clipOnSource; };
    const Case cases[] = {
        { "its clip played", true, false, true },
        { "a one-shot on a source without a clip", false, true, false },
        { "a one-shot on a source whose clip is not playing", false, true, true },
        { "its clip and a one-shot", true, true, true },
    };
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f));
    for (const Case& c : cases)
    {
        // Adds the case's description to any failure reported inside this pass of the loop.
        SCOPED_TRACE(c.what);
        Kesto::GameObject& go = NewObject("Source", "AudioSource");
        AudioSource& source = Get<AudioSource>(go);
        if (c.clipOnSource)
            source.SetAudioClip(&clip);
        m_Manager->SetPause(true);
        if (c.play)
            source.Play();
        if (c.oneShot)
            source.PlayOneShot(clip);
        // An update in the middle of the pause must not let the new sounds through.
        m_Manager->Update();
        for (float v : Mix(2))
            ASSERT_EQ(0.0f, v) << "nothing sounds while paused";
        m_Manager->SetPause(false);
        m_Manager->Update();
        float peak = 0.0f;
        for (float v : Mix(2))
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << "the sound plays once resumed";
        // In the third case the source has a clip but only a one-shot was played, so the source
        // itself must not count as playing after the resume.
        EXPECT_EQ(c.play, source.GetMainChannel() != nullptr && source.IsPlaying());
        for (const OneShot* oneShot : source.GetOneShots())
        {
            // Starts as true so that a getPaused call that wrote nothing shows up as a failure.
            bool paused = true;
            oneShot->channel->getPaused(&paused);
            EXPECT_FALSE(paused);
        }
        // Also guards the loop above, which would pass without checking anything if the one-shot
        // had been lost.
        EXPECT_EQ(c.oneShot ? 1u : 0u, source.GetOneShots().size());
        // A sound left running could lend its peak to the next case and hide a failure there.
        source.Stop(true);
    }
}

TEST_F(AudioManagerTest, TheListenerIsTheOneEnabledLast)
{
    EXPECT_EQ(nullptr, m_Manager->GetListener());
    Kesto::GameObject& first = NewObject("First", "AudioListener");
    Kesto::GameObject& second = NewObject("Second", "AudioListener");
    EXPECT_EQ(&Get<AudioListener>(second), m_Manager->GetListener());
    // Disabling the newest listener brings back the earlier one, so the manager has to remember
    // every enabled listener and not just the latest.
    Get<AudioListener>(second).SetEnabled(false);
    EXPECT_EQ(&Get<AudioListener>(first), m_Manager->GetListener());
}

TEST_F(AudioManagerTest, ARestartReleasesAndRecreatesEveryKitObject)
{
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f));
    Kesto::GameObject& source = NewObject("Source", "AudioSource", "AudioLowPassFilter");
    Kesto::GameObject& listener = NewObject("Ear", "AudioListener", "AudioEchoFilter");
    Kesto::GameObject& zone = NewObject("Zone", "AudioReverbZone");
    Get<AudioSource>(source).SetAudioClip(&clip);
    Get<AudioSource>(source).Play();
    // These checks prove that each kit object exists beforehand, so the nulls after the shutdown
    // really show a release.
    ASSERT_NE(nullptr, Get<AudioSource>(source).GetMainChannel());
    ASSERT_NE(nullptr, Get<AudioLowPassFilter>(source).GetExistingDSP());
    ASSERT_NE(nullptr, Get<AudioEchoFilter>(listener).GetExistingDSP());
    ASSERT_NE(nullptr, Get<AudioReverbZone>(zone).GetKitReverb());
    ASSERT_NE(nullptr, clip.GetSound());

    m_Manager->ShutdownAudioSystem();
    EXPECT_EQ(nullptr, Get<AudioSource>(source).GetMainChannel());
    EXPECT_EQ(nullptr, Get<AudioSource>(source).GetDryGroup());
    EXPECT_EQ(nullptr, Get<AudioLowPassFilter>(source).GetExistingDSP());
    EXPECT_EQ(nullptr, Get<AudioEchoFilter>(listener).GetExistingDSP());
    EXPECT_EQ(nullptr, Get<AudioReverbZone>(zone).GetKitReverb());
    EXPECT_EQ(nullptr, clip.GetSound());
    EXPECT_EQ(nullptr, m_Manager->GetChannelGroup_FX_UseVolume());

    // Must come before StartAudioSystem, which takes up the choice; otherwise the new system would
    // not be left to the test's own mixing.
    AudioManager::SetManualMixForNextStart(true);
    m_Manager->StartAudioSystem();
    m_Manager->CreateScriptBuffers();
    // The full restart: clips reloaded, sources re-awakened, listener filters and zones set up.
    m_Manager->RestartAudioSystem();
    EXPECT_NE(nullptr, clip.GetSound());
    EXPECT_NE(nullptr, Get<AudioSource>(source).GetDryGroup());
    // The source's wet group has to hang under the new system's group, as the old tree went away
    // with the shutdown.
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), Parent(Get<AudioSource>(source).GetWetGroup()));
    EXPECT_NE(nullptr, Get<AudioEchoFilter>(listener).GetExistingDSP());
    EXPECT_NE(nullptr, Get<AudioReverbZone>(zone).GetKitReverb());
    // The clip plays again on the new system.
    Get<AudioSource>(source).Play();
    ASSERT_NE(nullptr, Get<AudioSource>(source).GetMainChannel());
}

// With the WAV output each audio update mixes one block; a zone enabled between two updates adds
// none of its own.
TEST_F(AudioManagerTest, EnablingAReverbZoneMixesNoBlockIntoTheOutputFile)
{
    // The process ID keeps test processes running side by side from writing to the same file.
    const std::string path = ::testing::TempDir() + "audio-manager-zone-" + std::to_string(getpid()) + ".wav";
    // The output file and mixing mode are taken up at a start, so the running system has to go
    // first.
    m_Manager->ShutdownAudioSystem();
    AudioManager::SetOutputFileForNextStart(path.c_str());
    // With manual mixing off, the manager's Update is what moves the output on, one block per call
    // when no clock is given.
    AudioManager::SetManualMixForNextStart(false);
    ASSERT_TRUE(m_Manager->StartAudioSystem());
    // Both choices are put back at once, not at the end, so a later ASSERT that leaves the test
    // early still leaves the usual ones for the next start. The running system keeps the file
    // output.
    AudioManager::SetOutputFileForNextStart(nullptr);
    AudioManager::SetManualMixForNextStart(true);
    System* system = m_Manager->GetKitSystem();
    ASSERT_NE(nullptr, system);
    uint64_t before = 0, after = 0;
    ASSERT_EQ(kOK, system->getMixedBlockCount(&before));
    Kesto::GameObject& zone = NewObject("Zone", "AudioReverbZone");
    ASSERT_NE(nullptr, Get<AudioReverbZone>(zone).GetKitReverb());
    ASSERT_EQ(kOK, system->getMixedBlockCount(&after));
    // The block count is compared before any Update, so a block mixed by enabling the zone cannot
    // hide behind the update's own.
    EXPECT_EQ(before, after);
    m_Manager->Update();
    ASSERT_EQ(kOK, system->getMixedBlockCount(&after));
    EXPECT_EQ(before + 1, after);
    // The system that writes the file is shut down before the file is removed.
    m_Manager->ShutdownAudioSystem();
    remove(path.c_str());
    // Leaves a running system behind, as the test found it.
    EXPECT_TRUE(m_Manager->StartAudioSystem());
}

TEST_F(AudioManagerTest, TheSpeakerModeIsAskedOfTheDriverOnlyDownwardsExceptMatrixStereo)
{
    LogCapture log;
    m_Manager->SetSpeakerMode(kSpeakerMode5Point1);
    int mode = 0;
    m_Manager->GetKitSystem()->getSpeakerMode(&mode);
    // The expected mode is the smaller of the driver's mode and 5.1, compared by enum value.
    EXPECT_EQ(m_Manager->GetDriverSpeakerMode() < kSpeakerMode5Point1 ? m_Manager->GetDriverSpeakerMode() : int(kSpeakerMode5Point1), mode);
    EXPECT_EQ(0, log.Count("Falling back to stereo"));
    // Matrix stereo is the exception: it must be kept whatever mode the driver reports.
    m_Manager->SetSpeakerMode(kSpeakerModeMatrixStereo);
    m_Manager->GetKitSystem()->getSpeakerMode(&mode);
    EXPECT_EQ(int(kSpeakerModeMatrixStereo), mode);
}

// Uses no fixture, since the callbacks are free functions that can be called without the test
// touching a manager.
TEST(AudioKitMemory, TheCallbacksHandOutSixteenByteAlignedBlocks)
{
    void* block = AudioKitAlloc(100, kMemoryAll, "test");
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
    // Fills the whole block so that the copy made by the reallocation can be checked.
    memset(block, 7, 100);
    block = AudioKitRealloc(block, 5000, kMemoryAll, "test");
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
    // Byte 99 is the last one of the old block, so a copy that stopped short would be noticed.
    EXPECT_EQ(7, static_cast<unsigned char*>(block)[99]);
    AudioKitFree(block, kMemoryAll, "test");
}
