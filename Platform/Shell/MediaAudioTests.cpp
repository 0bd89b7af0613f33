/*
 * Tests the player's sound through a fake output that records what the track asks of it and keeps
 * the pull callback. A test calls that callback itself, through Mix, and judges the samples by
 * their frequency and peak. The fixture puts a fresh record and the fake output in place before
 * each test and switches to the manual clock, which the tests move by hand.
 */
#include "Platform/Shell/Media/MovieTestSupport.h"
#include "Platform/Shell/MediaAudio.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>

using namespace Platform;
using namespace MovieTesting;

namespace
{
    // An output that the test mixes by hand: one stream at a time, 48 kHz.
    struct TestOutput
    {
        MediaAudioPull pull = nullptr;
        void* user = nullptr;
        int channels = 0;
        bool open = false, paused = true;
        int opened = 0, closed = 0, mixes = 0;
    };
    TestOutput s_Output;

    void* OpenStream(int channels, MediaAudioPull pull, void* user)
    {
        s_Output.pull = pull;
        s_Output.user = user;
        s_Output.channels = channels;
        s_Output.open = true;
        // A new stream starts paused, as MediaAudioOutput requires, so a track that never unpauses
        // it fails the check in Mix.
        s_Output.paused = true;
        ++s_Output.opened;
        // The track takes a null stream for a failed open, so the handle has to be non-null.
        return &s_Output;
    }
    void SetStreamPaused(void*, bool paused) { s_Output.paused = paused; }
    void CloseStream(void*)
    {
        s_Output.open = false;
        ++s_Output.closed;
    }
    int OutputRate() { return 48000; }
    // Only counts the call and pulls nothing, so samples move only when a test calls Mix.
    void MixToNow() { ++s_Output.mixes; }

    class MediaAudioTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The record is static: without this, counts from one test would carry over into the
            // next.
            s_Output = TestOutput();
            SetMediaAudioOutput({ &OpenStream, &SetStreamPaused, &CloseStream, &OutputRate, &MixToNow });
            SetClockKind(ClockKind::kManual);
            // Tests set the clock relative to this reading rather than assume that it starts at
            // zero.
            start = GetClockSeconds();
        }
        void TearDown() override { ResetMediaAudioOutput(); }

        static std::shared_ptr<MediaAsset> Movie(const std::string& name)
        {
            return MediaLibrary::Shared().AssetForURL(MediaURL::FileURLWithPath(FixturePath(name)));
        }
        // What the output mixes next, for the given seconds.
        static std::vector<float> Mix(double seconds)
        {
            // Two interleaved channels: 0.5 s gives 24000 frames, so 48000 floats. The pull is
            // given frames, hence the division by 2 below.
            std::vector<float> samples((size_t)(seconds * 48000) * 2);
            EXPECT_TRUE(s_Output.open && !s_Output.paused);
            if (s_Output.pull != nullptr)
                s_Output.pull(s_Output.user, samples.data(), (unsigned)(samples.size() / 2));
            return samples;
        }
        double start = 0.0;
    };
}

TEST_F(MediaAudioTest, TheSoundPlaysPausesAndSeeksWithThePlayer)
{
    std::shared_ptr<PlayerItem> item = std::make_shared<PlayerItem>(Movie("colours-h264-aac.mp4"));
    std::unique_ptr<MediaPlayer> player(new MediaPlayer(item));
    EXPECT_EQ(0, s_Output.opened) << "a stream opens when the player plays";
    player->Play();
    ASSERT_EQ(1, s_Output.opened);
    EXPECT_EQ(2, s_Output.channels);
    EXPECT_FALSE(s_Output.paused);

    // The output pulls the movie's time from where it plays: 440 Hz, then 660 Hz after a second.
    const std::vector<float> first = Mix(0.5);
    EXPECT_NEAR(440.0, Frequency(first, 2, 48000), 3.0);
    EXPECT_NEAR(0.5f, Peak(first), 0.06f);
    // Takes the position from 0.5 s to 1.1 s, past the change of tone, so the next half second
    // holds 660 Hz alone.
    Mix(0.6);
    EXPECT_NEAR(660.0, Frequency(Mix(0.5), 2, 48000), 3.0);

    player->Pause();
    EXPECT_TRUE(s_Output.paused);
    player->SeekTo(CMTimeMakeWithSeconds(2.2, 600));
    player->Play();
    // The seek closes the first stream but opens none while paused; the second is opened by Play.
    EXPECT_EQ(2, s_Output.opened) << "a seek starts a new stream, without what the old one read ahead";
    EXPECT_EQ(1, s_Output.closed);
    EXPECT_NEAR(880.0, Frequency(Mix(0.5), 2, 48000), 3.0);

    // The item's audio mix sets the movie track's volume.
    item->audioMix = { { Movie("colours-h264-aac.mp4")->audioTrackIDs.front(), 0.25f } };
    // The new volume reaches the track at the next Poll: the tone's peak of 0.5 times 0.25 gives
    // 0.125.
    player->Poll();
    EXPECT_NEAR(0.125f, Peak(Mix(0.2)), 0.02f);
    EXPECT_GE(s_Output.mixes, 1) << "the player mixes the output while it plays";

    player.reset();
    EXPECT_FALSE(s_Output.open) << "the sound stops with the player";
}

TEST_F(MediaAudioTest, ASoundOnlyMoviePlaysToItsEndAndStops)
{
    std::shared_ptr<PlayerItem> item = std::make_shared<PlayerItem>(Movie("tone-only-aac.mp4"));
    MediaPlayer player(item);
    int ended = 0;
    NotificationCenter::Default().AddObserver(&ended, kPlayerItemDidPlayToEndTimeNotification, item.get(), [&ended](const Notification&) { ++ended; });
    player.Play();
    EXPECT_NEAR(440.0, Frequency(Mix(0.5), 2, 48000), 3.0);
    SetManualClock(start + 1.0);
    player.Poll();
    EXPECT_EQ(0, ended);
    // Only 0.5 s was mixed so far. This Poll drops the sound that lies more than half a second
    // behind the player, so the decoder can run to its end without the output taking it.
    SetManualClock(start + 2.1);
    player.Poll();
    EXPECT_EQ(1, ended);
    EXPECT_TRUE(s_Output.paused) << "the sound stops at the end";
    // The observer holds a reference to a local and is keyed by its address, so it has to go
    // before the test returns.
    NotificationCenter::Default().RemoveObserver(&ended);
}

TEST_F(MediaAudioTest, WithoutAnOutputAMoviePlaysSilently)
{
    // Takes out the output that SetUp installed, before the player makes its track.
    ResetMediaAudioOutput();
    std::shared_ptr<PlayerItem> item = std::make_shared<PlayerItem>(Movie("colours-h264-aac.mp4"));
    MediaPlayer player(item);
    player.Play();
    player.Poll();
    EXPECT_EQ(0, s_Output.opened);
    // The player's time does not depend on a stream, so it keeps playing.
    EXPECT_EQ(1.0f, player.GetRate());
}
