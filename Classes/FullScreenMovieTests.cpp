/*
 * Plays movies through the public calls while a recording player and a recording host stand in for
 * the engine and the application. A request pauses the engine at once, but the controller is
 * presented only on the next run-loop turn, so each case calls Play, then Turn, then looks at what
 * s_Host noted. The movie then ends by running out, by a tap, by a stop or by a failure, and the
 * cases check that the engine resumes and the host is told. SetUp and TearDown swap process-wide
 * state, namely the host services, media library, bundle path and recording player, so a case must
 * leave no movie running behind it.
 */
#include "Classes/FullScreenMovie.h"
#include "Classes/RecordingPlayer.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Platform;

namespace
{
    // What the host callbacks saw. MovieHostServices holds plain function pointers, so the lambdas
    // can't capture the fixture and write to this one static record instead; SetUp replaces it
    // with a fresh one for each case.
    struct HostRecord
    {
        std::vector<KestoMovieViewController*> presented;
        int dismissed = 0;
        int keyboardHides = 0;
        // One entry per call, 1 for hidden and 0 for shown. The cases compare the whole vector, so
        // a second call would fail them as well as a wrong value.
        std::vector<int> statusBar;
        bool failController = false;
        Window* window = nullptr;
    };
    HostRecord s_Host;

    class FullScreenMovieTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            InstallRecordingPlayer();
            s_Host = HostRecord();
            s_Host.window = &window;
            MovieHostServices host {};
            host.presentMovieController = [](KestoMovieViewController* c) { s_Host.presented.push_back(c); };
            // Reports the view as gone within the dismiss call itself, so a case can check the
            // finished state without waiting for an animation.
            host.dismissMovieController = [](KestoMovieViewController* c) { ++s_Host.dismissed; c->ViewDidDisappear(); };
            host.firstWindow = [] { return s_Host.window; };
            host.hideKeyboard = [] { ++s_Host.keyboardHides; };
            host.setStatusBarHidden = [](bool hidden) { s_Host.statusBar.push_back(hidden ? 1 : 0); };
            host.makeController = [](const MediaURL& url) -> KestoMovieViewController* {
                return s_Host.failController ? nullptr : new KestoMovieViewController(url);
            };
            // Saved before the test's entries go in, so that TearDown can put it back.
            previousHost = GetMovieHostServices();
            SetMovieHostServices(host);
            const char* tmp = getenv("TMPDIR");
            // One bundle per process: the cases run side by side and each writes its own Info.plist.
            bundle = std::string(tmp != nullptr ? tmp : "/tmp") + "/movie-bundle-" + std::to_string(getpid());
            Bundle::Main().SetBundlePath(bundle);
            std::shared_ptr<MediaAsset> clip = std::make_shared<MediaAsset>();
            // Three seconds long, which the 3.5 second turn in the end-of-movie case outlasts.
            clip->duration = CMTimeMake(3, 1);
            // The key must match the text of the URL that the player is given, scheme and bundle
            // path included, or the movie counts as missing.
            MediaLibrary::Shared().Add("file://" + bundle + "/Data/Raw/intro.mp4", clip);
            // Never the network: the URL movie is the library's too.
            MediaLibrary::Shared().Add("http://example.com/a.mp4", clip);
        }
        void TearDown() override
        {
            // The movie is stopped and the loop turned while the test's host and library are still
            // installed, so that work left for the next turn still finds them.
            StopCurrentMovie();
            Turn();
            // Setting services skips null entries, so the reset has to come first: without it, a
            // test callback would stay installed wherever the saved set holds null.
            ResetMovieHostServices();
            SetMovieHostServices(previousHost);
            MediaLibrary::Shared().Clear();
            UninstallRecordingPlayer();
            std::error_code ignored;
            std::filesystem::remove_all(bundle, ignored);
        }
        static void Turn(double seconds = 0.0) { RunMainLoopFor(seconds); }
        // Expects true even for a movie that doesn't start, because the call's answer says nothing
        // about playback; cases ask isPlaying for that. The colour's third byte, 51, becomes 51 /
        // 255 = 0.2 in the player's background.
        void Play(const char* path, int controlMode = 0, int scalingMode = 1)
        {
            const unsigned char colour[4] = { 255, 0, 51, 255 };
            EXPECT_TRUE(PlayMovieFromPathOrURL(path, colour, controlMode, scalingMode));
        }
        // Sets the status bar state that the host should be given when a movie finishes: true is
        // recorded as 1, false as 0. The reload makes the main bundle take up the file just
        // written.
        void WriteInfo(bool statusBarHidden)
        {
            std::filesystem::create_directories(bundle);
            std::ofstream(bundle + "/Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>UIStatusBarHidden</key>"
                                                   << (statusBarHidden ? "<true/>" : "<false/>") << "</dict></plist>\n";
            Bundle::Main().ReloadInfoDictionary();
        }

        MovieHostServices previousHost;
        Window window { ViewRect { 0, 0, 320, 480 }, 0 };
        std::string bundle;
    };
}

TEST_F(FullScreenMovieTest, PathsBecomeBundleFilesAbsoluteFilesOrURLs)
{
    struct Case { const char* path; bool isURL; const char* url; };
    const Case cases[] = {
        { "Data/Raw/intro.mp4", false, "/Data/Raw/intro.mp4" },
        { "/var/movies/a.mov", false, "file:///var/movies/a.mov" },
        { "https://example.com/a.mov", true, "https://example.com/a.mov" },
        { "ftp://example.com/a.mov", true, "" },
    };
    for (const Case& c : cases)
    {
        const std::string url = MakeMovieURL(c.path, c.isURL).text;
        // Only the first row meets this test: its expected text starts with a slash while its path
        // doesn't, which marks a file inside the bundle. The bundle path differs per process, so
        // the full URL is put together here and not in the table.
        if (c.url[0] == '/' && c.path[0] != '/')
            EXPECT_EQ("file://" + bundle + "/Data/Raw/intro.mp4", url);
        else
            EXPECT_EQ(c.url, url);
    }
    EXPECT_EQ(2, MovieControlStyleForMode(0));
    EXPECT_EQ(1, MovieControlStyleForMode(1));
    EXPECT_EQ(0, MovieControlStyleForMode(2));
    EXPECT_EQ(0, MovieControlStyleForMode(3));
    EXPECT_EQ(3, MovieScalingModeForMode(3));

    Play("ftp://example.com/a.mov");
    EXPECT_FALSE(MoviePlayerContext::isPlaying()) << "only file, http and https movies play";
    Play("");
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
}

TEST_F(FullScreenMovieTest, AMoviePausesTheEngineAndResumesItWhenItEnds)
{
    WriteInfo(true);
    // The bare name is found under Data/Raw of the bundle, as the content URL below shows, whereas
    // MakeMovieURL in the case above is given that folder as part of its path.
    Play("intro.mp4", 0, 2);
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(2, RecordingPlayerPauseMode());
    EXPECT_EQ(1, s_Host.keyboardHides);
    const int pauseChanges = RecordingPlayerPauseChanges();
    Play("intro.mp4");
    EXPECT_EQ(pauseChanges, RecordingPlayerPauseChanges()) << "a second request is ignored";
    EXPECT_TRUE(s_Host.presented.empty()) << "the start waits one run-loop turn";

    Turn();
    ASSERT_EQ(1u, s_Host.presented.size());
    MoviePlayerController* player = s_Host.presented[0]->moviePlayer.get();
    EXPECT_EQ("file://" + bundle + "/Data/Raw/intro.mp4", player->GetContentURL().text);
    EXPECT_EQ(2, player->controlStyle);
    EXPECT_EQ(2, player->controlStyleChanges) << "set to embedded first, then the mapped style";
    EXPECT_EQ(2, player->scalingMode);
    EXPECT_FLOAT_EQ(0.2f, player->backgroundColor[2]);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext()->auxView);

    // Runs past the clip's three seconds, then polls the player so that it notices the end.
    Turn(3.5);
    player->Poll();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(1, s_Host.dismissed);
    EXPECT_EQ(0, RecordingPlayerPauseMode());
    EXPECT_EQ(std::vector<int>{ 1 }, s_Host.statusBar);
    // The count of live contexts is read after one more turn, since ending the movie clears the
    // current context before this check is made.
    Turn();
    EXPECT_EQ(0, GetLiveMovieContextCount());
}

TEST_F(FullScreenMovieTest, CancelOnTouchShowsNoControlsAndATapEndsTheMovie)
{
    WriteInfo(false);
    // Control mode 2 gives the player no controls and puts a cancel view over the whole 320 point
    // wide window to catch the tap.
    Play("intro.mp4", 2);
    Turn();
    ASSERT_EQ(1u, s_Host.presented.size());
    EXPECT_EQ(0, s_Host.presented[0]->moviePlayer->controlStyle);
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    ASSERT_NE(nullptr, context->auxView);
    ASSERT_EQ(1u, window.GetSubviews().size());
    EXPECT_EQ(320.0f, context->auxView->GetBounds().width);
    context->auxView->touchesEnded();
    EXPECT_TRUE(window.GetSubviews().empty());
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(0, RecordingPlayerPauseMode());
}

TEST_F(FullScreenMovieTest, AMovieThatCannotOpenEndsNormally)
{
    WriteInfo(false);
    // The library has no such clip. The controller is still presented on the first turn, and by
    // the end of the second the failure has gone through the normal finish, with one dismissal and
    // the engine resumed.
    Play("missing.mp4");
    Turn();
    ASSERT_EQ(1u, s_Host.presented.size());
    Turn();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(1, s_Host.dismissed);
    EXPECT_EQ(std::vector<int>{ 0 }, s_Host.statusBar);
    EXPECT_EQ(0, RecordingPlayerPauseMode());
}

TEST_F(FullScreenMovieTest, AControllerThatCannotBeMadeFinishesAndResumes)
{
    // The engine is paused as soon as the movie is requested, before the missing controller is
    // noticed, so the failure path has to undo that pause itself.
    s_Host.failController = true;
    Play("intro.mp4");
    EXPECT_EQ(2, RecordingPlayerPauseMode());
    Turn();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(0, RecordingPlayerPauseMode()) << "the engine is not left paused";
    s_Host.failController = false;
    // This movie is only requested, never turned; TearDown stops it.
    Play("intro.mp4");
    EXPECT_TRUE(MoviePlayerContext::isPlaying()) << "the next movie may play";
}

TEST_F(FullScreenMovieTest, StopCurrentMovieDismissesThePlayingMovie)
{
    // The "://" makes this a URL, so the path is not joined to the bundle.
    Play("http://example.com/a.mp4");
    Turn();
    ASSERT_EQ(1u, s_Host.presented.size());
    StopCurrentMovie();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(1, s_Host.dismissed);
}
