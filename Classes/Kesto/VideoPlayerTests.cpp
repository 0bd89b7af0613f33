/*
 * Plays clips through a VideoPlayer on a hand-set clock and checks which frame reaches the GL
 * texture, what the delegate hears and what is printed on failure. Clips are built in memory and
 * registered under a URL, except for one movie file written to the temporary directory. In the
 * usual order, Load drains the main loop until the player is ready, playToTexture starts playback,
 * At moves the clock and curFrameTexture yields the frame due. These steps share the fixture's
 * player, delegate and clock origin.
 */
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/Kesto/VideoPlayer.h"
#include "Classes/Kesto/VideoTestSupport.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include "Platform/Shell/PlatformClock.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace Platform;

namespace
{
    // Counts calls rather than setting flags, so that a notification sent twice fails a test that
    // expects 1.
    struct RecordingDelegate : VideoPlayerDelegate
    {
        int ready = 0, finished = 0;
        void onPlayerReady() override { ++ready; }
        void onPlayerDidFinishPlayingVideo() override { ++finished; }
    };

    const char* const kMovie = "file:///bundle/Data/Raw/clip.mov";

    // Four 4 x 2 frames, half a second apart: red, green, blue, white; two seconds long.
    std::shared_ptr<MediaAsset> MakeClip()
    {
        std::shared_ptr<MediaAsset> asset = std::make_shared<MediaAsset>();
        asset->naturalWidth = 4;
        asset->naturalHeight = 2;
        asset->duration = CMTimeMake(2, 1);
        asset->audioTrackIDs = { 2, 3 };
        // Each row is red, green, blue, while MakeBGRA takes blue first, hence the indices 2, 1, 0
        // below.
        const unsigned colours[4][3] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
        // The stamps are i * 300 / 600 seconds: 0, 0.5, 1 and 1.5.
        for (int i = 0; i < 4; ++i)
            asset->frames.push_back(MediaFrame::MakeBGRA(4, 2, CMTimeMake(i * 300, 600), colours[i][2], colours[i][1], colours[i][0], 255));
        return asset;
    }

    class VideoPlayerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so the tests use GL
            // without asking again.
            ASSERT_TRUE(gl.HasContext());
            // Times in the tests count from this reading, so the clock need not begin at zero.
            start = GetClockSeconds();
        }
        void TearDown() override { player.unloadPlayer(); }

        // Loads the URL and runs the main loop until the asset and the item are seen.
        void Load(const char* url, std::shared_ptr<MediaAsset> asset)
        {
            // A null asset registers nothing: the URL then names either a missing file or a real
            // one on disk.
            if (asset)
                MediaLibrary::Shared().Add(url, asset);
            MediaURL parsed;
            ASSERT_TRUE(MediaURL::Parse(url, parsed));
            player.delegate = &recorder;
            ASSERT_TRUE(player.loadVideo(parsed));
            VideoGLFixture::DrainMainLoop();
        }
        // Seconds count from the start of the test, not from the last call: At(0.1) followed by
        // At(0.6) ends at 0.6, not 0.7.
        void At(double seconds) { SetManualClock(start + seconds); }
        // Packs the first texel as 0xRRGGBB. One texel is enough because each frame of the built
        // clips has a single colour; the read size matches their 4 x 2 frames.
        static unsigned Pixel(unsigned texture)
        {
            std::vector<unsigned char> p = VideoGLFixture::ReadTexture(texture, 4, 2);
            return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
        }

        // Members are destroyed in reverse order, so the context and the delegate must stay
        // declared before the player that uses them.
        VideoGLFixture gl;
        RecordingDelegate recorder;
        VideoPlayer player;
        double start = 0.0;
    };
}

// A frame is chosen by its stamp lying after the player's time: at 0.1 the red frame (0) has
// passed and green (0.5) is due, and at 0.6 blue (1.0) is due.
TEST_F(VideoPlayerTest, ReadyAfterBothObservationsThenFramesFollowThePlayerTime)
{
    EXPECT_FALSE(player.playToTexture()) << "not ready before loading";
    Load(kMovie, MakeClip());
    EXPECT_EQ(1, recorder.ready);
    ASSERT_TRUE(player.readyToPlay());
    EXPECT_FLOAT_EQ(2.0f, player.durationSeconds());
    float w, h;
    player.videoSize(w, h);
    EXPECT_EQ(4.0f, w);
    EXPECT_EQ(2.0f, h);

    ASSERT_TRUE(player.playToTexture());
    EXPECT_TRUE(player.isPlaying());
    At(0.1);
    unsigned texture = player.curFrameTexture();
    ASSERT_NE(0u, texture);
    EXPECT_EQ(0x00FF00u, Pixel(texture)) << "the first frame after the player's time";
    EXPECT_EQ(texture, player.curFrameTexture()) << "same time: same texture";

    At(0.6);
    texture = player.curFrameTexture();
    EXPECT_EQ(0x0000FFu, Pixel(texture));

    player.pause();
    EXPECT_FALSE(player.isPlaying());
    player.resume();
    EXPECT_TRUE(player.isPlaying());
}

// At 1.7 even the last stamp, 1.5, has passed, so no frame is left although the two-second movie
// has not ended yet.
TEST_F(VideoPlayerTest, AnExhaustedReaderGivesZeroAndTheEndReachesTheDelegate)
{
    Load(kMovie, MakeClip());
    ASSERT_TRUE(player.playToTexture());
    At(1.7);
    EXPECT_EQ(0u, player.curFrameTexture());
    EXPECT_EQ(nullptr, player.GetSampling().cvTextureCache) << "texture state released";
    // Now the time is beyond the duration of 2 seconds. Two polls must leave exactly one end
    // notification.
    At(2.5);
    player.GetPlatformPlayer()->Poll();
    player.GetPlatformPlayer()->Poll();
    EXPECT_EQ(1, recorder.finished);
}

// 2.7 rounds to 3. Just after that, at 3.01, the black frame stamped 3.0 has passed and the orange
// one at 3.5 is due.
TEST_F(VideoPlayerTest, SeekRoundsToWholeSecondsAndUploadsTheNextFrame)
{
    std::shared_ptr<MediaAsset> clip = MakeClip();
    // The usual two seconds would put the seek target beyond the end.
    clip->duration = CMTimeMake(10, 1);
    clip->frames.push_back(MediaFrame::MakeBGRA(4, 2, CMTimeMake(3, 1), 0, 0, 0, 255));
    clip->frames.push_back(MediaFrame::MakeBGRA(4, 2, CMTimeMake(7, 2), 0, 128, 255, 255));  // orange at 3.5
    Load(kMovie, clip);
    ASSERT_TRUE(player.playToTexture());
    player.seekTo(2.7f);
    EXPECT_EQ(0, CMTimeCompare(CMTimeMake(3, 1), player.GetPlatformPlayer()->GetCurrentTime()));
    At(0.01);
    const unsigned texture = player.curFrameTexture();
    ASSERT_NE(0u, texture);
    EXPECT_EQ(0xFF8000u, Pixel(texture));
}

TEST_F(VideoPlayerTest, WithoutACacheTwoTexturesAlternate)
{
    // This has to come before playback starts, since VideoSamplingInit picks the cache or the
    // texture pair once.
    SetVideoToTextureOverride(0);
    Load(kMovie, MakeClip());
    ASSERT_TRUE(player.playToTexture());
    EXPECT_EQ(nullptr, player.GetSampling().cvTextureCache);
    At(0.1);
    // Green goes into one texture, blue into the other and white into the first again. The texture
    // handed out last therefore keeps its picture during the next upload.
    const unsigned first = player.curFrameTexture();
    EXPECT_EQ(first, player.curFrameTexture()) << "no upload for an unchanged time (it would swap)";
    At(0.6);
    const unsigned second = player.curFrameTexture();
    At(1.1);
    const unsigned third = player.curFrameTexture();
    EXPECT_NE(first, second);
    EXPECT_EQ(first, third);
    EXPECT_EQ(third, VideoSamplingCurrentTexture(&player.GetSampling()));
    EXPECT_EQ(0xFFFFFFu, Pixel(third));
}

// No unload happens between the loads: the platform player stays the same object and must hold the
// new item.
TEST_F(VideoPlayerTest, ASecondLoadReusesThePlayer)
{
    Load(kMovie, MakeClip());
    MediaPlayer* platformPlayer = player.GetPlatformPlayer();
    Load("file:///bundle/other.mov", MakeClip());
    EXPECT_EQ(platformPlayer, player.GetPlatformPlayer());
    EXPECT_EQ(player.GetPlayerItem(), player.GetPlatformPlayer()->GetCurrentItem().get());
    EXPECT_TRUE(player.setAudioVolume(0.5f));
    ASSERT_EQ(2u, player.GetPlayerItem()->audioMix.size());
    // The mix has one entry per audio track, in the order of the clip's IDs { 2, 3 }, so the
    // second entry names track 3.
    EXPECT_EQ(3, player.GetPlayerItem()->audioMix[1].first);
}

TEST_F(VideoPlayerTest, FailuresAreReportedWithTheirCategory)
{
    struct Case { const char* url; int kind; const char* expected; };
    // kind: 0 missing file, 1 not playable, 2 item fails, 3 network URL to texture, 4 output refused
    const Case cases[] = {
        { "file:///missing.mov", 0, "[prepareAsset]Error: The requested URL was not found on this server.\n" },
        { kMovie, 1, "[prepareAsset]Error: Item cannot be played\n" },
        { kMovie, 2, "[prepareAsset]Error: Cannot Open\n" },
        { "https://example.invalid/clip.mov", 3, "[prepareReader]Error: non-file url. no video to texture.\n" },
        { kMovie, 4, "[prepareReader]Error: canAddOutput returned false\n" },
    };
    // Each round builds its own clip, so a flag set for one case does not carry over to the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        player.unloadPlayer();
        // Cleared after the unload, because the whole console text is compared below and must hold
        // this case's message alone.
        VideoGLFixture::Console().clear();
        // Assignment resets the counts in place, so the player's delegate pointer stays valid.
        recorder = RecordingDelegate();
        std::shared_ptr<MediaAsset> asset = c.kind == 0 ? nullptr : MakeClip();
        if (c.kind == 1) asset->playable = false;
        if (c.kind == 2) asset->itemError = "Cannot Open";
        if (c.kind == 4) asset->rejectsReaderOutput = true;
        Load(c.url, asset);
        // Kinds 0 to 2 fail while the asset or item is prepared, so readiness is never reported.
        // Kinds 3 and 4 load and even start; they show up as a zero texture name.
        if (c.kind >= 3)
        {
            EXPECT_TRUE(player.playToTexture());
            EXPECT_EQ(0u, player.curFrameTexture());
        }
        else
        {
            EXPECT_EQ(0, recorder.ready);
        }
        EXPECT_EQ(c.expected, VideoGLFixture::Console());
    }
    MediaURL url;
    // Parsing refuses the ftp scheme and a bare file name without a scheme; a default-made URL is
    // refused by loadVideo.
    EXPECT_FALSE(MediaURL::Parse("ftp://host/clip.mov", url));
    EXPECT_FALSE(MediaURL::Parse("clip.mov", url));
    EXPECT_FALSE(player.loadVideo(MediaURL()));
}

TEST_F(VideoPlayerTest, PlayingToTextureNeedsAnES2MainContextAndAFileURL)
{
    MediaURL file, web;
    ASSERT_TRUE(MediaURL::Parse(kMovie, file));
    ASSERT_TRUE(MediaURL::Parse("http://host/clip.mov", web));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(file)) << "no main surface";
    KestoRenderingSurface surface;
    memset(&surface, 0, sizeof(surface));
    // The fixture's current context stands for the main one; the file URL then passes while the
    // web URL is still refused.
    surface.context = PlatformGL::GLESContext::GetCurrent();
    SetMainRenderingSurface(&surface);
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(file));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(web));
    // The surface is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    SetMainRenderingSurface(nullptr);
}

// A failed creation gives null and prints the status. With the override at 0 the result is null
// too, and a null texture has the name 0.
TEST_F(VideoPlayerTest, ACacheThatCannotBeMadeIsReported)
{
    SetCVTextureCacheCreateStatus(-6683);
    EXPECT_EQ(nullptr, CreateCVTextureCache());
    EXPECT_EQ("Error at CVOpenGLESTextureCacheCreate: -6683", VideoGLFixture::Console());
    SetVideoToTextureOverride(0);
    EXPECT_EQ(nullptr, CreateCVTextureCache());
    EXPECT_EQ(0u, GetCVTextureName(nullptr));
}

TEST_F(VideoPlayerTest, ATurnedMovieIsUploadedUprightAtItsNaturalSize)
{
    // Upright, 96 x 160: red above lime above blue, a white square in the top left corner; the file
    // holds it turned a quarter clockwise, 160 x 96, with a display matrix that turns it back.
    const std::string path = ::testing::TempDir() + "video-player-turned.mp4";
    ASSERT_TRUE(MovieTesting::MakeTurnedMovie(path, "color=c=red:s=96x160:r=30,drawbox=x=0:y=53:w=96:h=54:color=lime:t=fill,"
        "drawbox=x=0:y=107:w=96:h=53:color=blue:t=fill,drawbox=x=0:y=0:w=24:h=24:color=white:t=fill", 90, 1.0));
    Load(("file://" + path).c_str(), nullptr);
    ASSERT_TRUE(player.readyToPlay());
    float w = 0, h = 0;
    // The size must be the upright 96 x 160, not the stored 160 x 96.
    player.videoSize(w, h);
    EXPECT_EQ(96.0f, w);
    EXPECT_EQ(160.0f, h);
    ASSERT_TRUE(player.playToTexture());
    At(0.1);
    const unsigned texture = player.curFrameTexture();
    ASSERT_NE(0u, texture);
    // The texture's rows are the frame's, top first.
    const std::vector<unsigned char> pixels = VideoGLFixture::ReadTexture(texture, 96, 160);
    // The bands meet at rows 53 and 107 and the square ends before 24, so the spots keep clear of
    // the edges. The square in one corner tells a mirrored or turned picture from the right one.
    const struct { int x, y; unsigned rgb; const char* what; } spots[] = { { 8, 8, 0xFFFFFF, "the white square, top left" },
        { 88, 8, 0xFF0000, "red, top right" }, { 48, 80, 0x00FF00, "lime in the middle" }, { 88, 152, 0x0000FF, "blue, bottom right" },
        { 4, 152, 0x0000FF, "blue, bottom left" } };
    for (const auto& spot : spots)
    {
        // Four bytes a pixel, 96 pixels a row: spot (88, 8) starts at byte (8 * 96 + 88) * 4 =
        // 3424.
        const unsigned char* p = &pixels[((size_t)spot.y * 96 + spot.x) * 4];
        // Shifts of 16, 8 and 0 pick red, green and blue. The tolerance of 16 allows for colour
        // changes in encoding and decoding.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR((int)(spot.rgb >> (16 - 8 * c) & 0xFF), (int)p[c], 16) << spot.what << ", channel " << c;
    }
}
