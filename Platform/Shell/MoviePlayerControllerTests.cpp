/*
 * Drives the movie player against a three-frame movie held in the media library, with time moved
 * by hand so that each result is exact. The fixture sets the manual clock, registers the movie and
 * counts posted notifications; a test then plays, advances the clock and looks at the colour of
 * the frame that is due. The clock, the library and the notification centre are shared by the
 * whole process, so every test must leave them as TearDown does. Layout, frame placement and time
 * text are checked as plain functions, without a player.
 */
#include "Platform/Shell/MoviePlayerController.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <string>

using namespace Platform;

namespace
{
    const char* const kURL = "file:///movies/colours.mp4";

    // Red from 0 s, lime from 1 s, blue from 2 s; three seconds long.
    class MoviePlayerControllerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetClockKind(ClockKind::kManual);
            // The manual clock never moves backwards, so 50 is only a floor. A test that advances
            // by 1.25, 5 and 2 seconds leaves it at 58.25 or later, and this call then changes
            // nothing; tests may rely on elapsed time but not on absolute readings.
            SetManualClock(50.0);
            std::shared_ptr<MediaAsset> movie = std::make_shared<MediaAsset>();
            movie->naturalWidth = 160.0f;
            movie->naturalHeight = 90.0f;
            movie->duration = CMTimeMake(3, 1);
            movie->frames.push_back(MediaFrame::MakeBGRA(160, 90, CMTimeMake(0, 1), 0, 0, 255, 255));
            movie->frames.push_back(MediaFrame::MakeBGRA(160, 90, CMTimeMake(1, 1), 0, 255, 0, 255));
            movie->frames.push_back(MediaFrame::MakeBGRA(160, 90, CMTimeMake(2, 1), 255, 0, 0, 255));
            MediaLibrary::Shared().Add(kURL, movie);
            MediaURL::Parse(kURL, url);
        }
        void TearDown() override
        {
            // The handlers hold raw pointers into counts, and the notification centre outlives the
            // fixture, so they must be gone before the fixture's members are destroyed.
            NotificationCenter::Default().RemoveObserver(this);
            MediaLibrary::Shared().Clear();
            SetClockKind(ClockKind::kReal);
        }
        // The green byte of the frame shown now (BGRA), or -1 without one.
        static int Green(MoviePlayerController& player)
        {
            // Red and blue both give 0 here and only lime gives 255, so a test that must tell red
            // from blue has to look at another byte as well.
            SampleBuffer frame = player.CopyCurrentFrame();
            return frame ? frame->pixels[1] : -1;
        }
        int Count(const char* name)
        {
            // Each counter has its own heap allocation, so the address the handler captured stays
            // valid when counts grows. The caller gets an index and reads the number through
            // counts.
            int* count = new int(0);
            counts.emplace_back(count);
            NotificationCenter::Default().AddObserver(this, name, nullptr, [count](const Notification&) { ++*count; });
            return (int)counts.size() - 1;
        }
        MediaURL url;
        std::vector<std::unique_ptr<int>> counts;
    };
}

TEST_F(MoviePlayerControllerTest, FramesFollowTheClockPauseHoldsThemAndTheEndIsPostedOnce)
{
    const int finished = Count(kMoviePlayerPlaybackDidFinishNotification);
    MoviePlayerController player(url);
    EXPECT_EQ(-1, Green(player)) << "nothing before it plays";
    player.Play();
    EXPECT_EQ(0, Green(player)) << "the first frame at once";
    AdvanceManualClock(1.25);
    EXPECT_EQ(255, Green(player)) << "the second second's frame";
    player.Pause();
    // The clock now stands 6.25 seconds after the start, past the three-second length. Only the
    // pause keeps the following Poll from ending the movie.
    AdvanceManualClock(5.0);
    player.Poll();
    EXPECT_EQ(255, Green(player)) << "a paused movie holds its frame";
    EXPECT_EQ(0, *counts[finished]);
    player.Play();
    // Playback resumes from 1.25 seconds, so two more seconds bring it to 3.25, beyond the end.
    // The first Poll posts the finish and the second must not post it again.
    AdvanceManualClock(2.0);
    player.Poll();
    player.Poll();
    EXPECT_EQ(1, *counts[finished]) << "the end, once";
    EXPECT_TRUE(player.IsFinished());
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MoviePlayerControllerTest, EachStyleShowsItsControlsAndEachAnswersATap)
{
    const MovieControlLayout none = MovieControlLayout::ForStyle(kMovieControlStyleNone, 320, 480);
    EXPECT_EQ(0.0f, none.doneButton.width);
    EXPECT_EQ(0.0f, none.playPauseButton.width);
    const MovieControlLayout embedded = MovieControlLayout::ForStyle(kMovieControlStyleEmbedded, 320, 480);
    EXPECT_GT(embedded.doneButton.width, 0.0f);
    EXPECT_GT(embedded.playPauseButton.width, 0.0f);
    EXPECT_EQ(0.0f, embedded.positionBar.width) << "minimal controls have no position bar";
    const MovieControlLayout full = MovieControlLayout::ForStyle(kMovieControlStyleFullscreen, 320, 480);
    EXPECT_GT(full.positionBar.width, 100.0f);
    EXPECT_GT(full.timeLabel.width, 0.0f);
    EXPECT_LE(full.timeLabel.x + full.timeLabel.width, 320.0f);
    // A bar 44 points high at the bottom of a 480-point view begins at 436.
    EXPECT_GE(full.playPauseButton.y, 480.0f - 44.0f) << "play/pause in the bottom bar";

    const int exits = Count(kMoviePlayerDidExitFullscreenNotification);
    MoviePlayerController player(url);
    player.SetControlStyle(kMovieControlStyleFullscreen);
    player.Play();
    const ViewRect& play = full.playPauseButton;
    EXPECT_TRUE(player.HandleTap(play.x + 2, play.y + 2, 320, 480));
    EXPECT_FALSE(player.IsPlaying()) << "play/pause pauses";
    EXPECT_TRUE(player.HandleTap(play.x + 2, play.y + 2, 320, 480));
    EXPECT_TRUE(player.IsPlaying()) << "and plays again";

    const ViewRect& bar = full.positionBar;
    // Two thirds of the bar over a three-second movie is 2.0 seconds. The clock is not advanced in
    // this test, so the time read back is the seek target, give or take float rounding.
    EXPECT_TRUE(player.HandleTap(bar.x + bar.width * 2.0f / 3.0f, bar.y + 1, 320, 480));
    EXPECT_NEAR(2.0, player.GetCurrentPlaybackTime(), 0.01) << "two thirds of the bar";
    EXPECT_EQ(0, Green(player)) << "the first frame at or after the new time: blue";
    // The blue byte settles which frame this is: it is 255 in the blue frame and 0 in the red one,
    // whose green byte is 0 too.
    EXPECT_EQ(255, player.CopyCurrentFrame()->pixels[0]);

    EXPECT_FALSE(player.HandleTap(160, 240, 320, 480)) << "the picture is no control";
    EXPECT_EQ(0, *counts[exits]);
    EXPECT_TRUE(player.HandleTap(full.doneButton.x + 1, full.doneButton.y + 1, 320, 480));
    EXPECT_EQ(1, *counts[exits]) << "done leaves full screen";

    player.SetControlStyle(kMovieControlStyleNone);
    // The point comes from the full-screen layout, where it hit the done button a moment ago; the
    // style set on the player decides whether it still counts.
    EXPECT_FALSE(player.HandleTap(full.doneButton.x + 1, full.doneButton.y + 1, 320, 480)) << "hidden controls answer nothing";
    EXPECT_EQ(1, *counts[exits]);
}

TEST(MovieFrameRect, EachScalingModePlacesTheFrame)
{
    const ViewRect bounds { 0, 0, 320, 480 };
    struct Case { int mode; float x, y, width, height; };
    // A 160 by 90 frame in 320 by 480 could grow by 2 across or 5.333 down. Fit takes the smaller
    // factor, giving 320 by 180 with (480 - 180) / 2 = 150 above; aspect fill takes the larger,
    // giving 853.33 by 480 with (320 - 853.33) / 2 = -266.67 at the left.
    const Case cases[] = {
        { kMovieScalingModeNone, 80, 195, 160, 90 },
        { kMovieScalingModeAspectFit, 0, 150, 320, 180 },
        { kMovieScalingModeAspectFill, -266.6667f, 0, 853.3333f, 480 },
        { kMovieScalingModeFill, 0, 0, 320, 480 },
    };
    for (const Case& c : cases)
    {
        const ViewRect r = MovieFrameRect(c.mode, 160, 90, bounds);
        EXPECT_NEAR(c.x, r.x, 0.01) << c.mode;
        EXPECT_NEAR(c.y, r.y, 0.01) << c.mode;
        EXPECT_NEAR(c.width, r.width, 0.01) << c.mode;
        EXPECT_NEAR(c.height, r.height, 0.01) << c.mode;
    }
    EXPECT_EQ(320.0f, MovieFrameRect(kMovieScalingModeAspectFit, 0, 0, bounds).width) << "no size: the bounds";
    // Fractions are cut, not rounded, so 61.9 reads as 1:01, and minutes run on past 59 instead of
    // turning into hours.
    EXPECT_EQ("0:00", FormatMovieTime(0.4));
    EXPECT_EQ("1:01", FormatMovieTime(61.9));
    EXPECT_EQ("0:00", FormatMovieTime(-3.0));
    EXPECT_EQ("60:00", FormatMovieTime(3600.0));
}
