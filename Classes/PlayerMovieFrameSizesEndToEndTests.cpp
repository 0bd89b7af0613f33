#include "Classes/MovieEndToEndTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Through the real player entry, on the stepped clock: the sample's movie script plays, fitted to
// the 640 x 960 frame over its dark green background, movies made here with ffmpeg at sizes the
// converter to BGRA treats apart (its vector path stores 16 pixels at a time and leaves out what a
// width is short of a multiple of 8, at even heights), a movie stored on its side with a display
// matrix that stands it up, and one that claims 8192 x 8192. The player's log names any frame the
// converter wrote past or left short (the stores are inside FFmpeg, where the sanitizers do not
// look), and the frame shows the movie's colour out to its last column and row.

namespace
{
    const int kBlue[3] = { 0, 0, 255 }, kRed[3] = { 255, 0, 0 }, kLime[3] = { 0, 255, 0 }, kWhite[3] = { 255, 255, 255 },
              kBackground[3] = { 0, 102, 0 };

    struct SizedMovie
    {
        const char* name;
        int width, height;
        bool vp9;  // odd sizes: H.264 in 4:2:0 takes even ones only
    };

    void PrintTo(const SizedMovie& movie, std::ostream* out) { *out << movie.name; }

    const char* const kBadLines[] = { "Error", "Exception", "Couldn't", "cannot be played", "stopped:", "plays only in part" };

    std::string s_Name, s_Movie;

    // The data folder of the movie variant, with the movie made into its Raw/ folder by `make`.
    template <typename Make>
    std::string MovieGame(const std::string& name, const std::string& file, Make make)
    {
        s_Name = name;
        s_Movie = file;
        const std::string data = MovieEndToEnd::WriteMovieGame(name);
        if (data.empty() || !make(data + "/Raw/" + file))
        {
            fprintf(stderr, "e2e failed: the movie game or its movie could not be made\n");
            exit(1);
        }
        return data;
    }

    std::string MoviePlayedWithCleanLog()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
        if (log.find("movie: play " + s_Movie + " at frame=3") == std::string::npos)
            return "the script did not ask for the movie";
        for (const char* bad : kBadLines)
            if (log.find(bad) != std::string::npos)
            {
                const size_t at = log.rfind('\n', log.find(bad));
                const size_t from = at == std::string::npos ? 0 : at + 1;
                return "the log says: " + log.substr(from, log.find('\n', from) - from);
            }
        if (log.find("movie: resumed at frame=") != std::string::npos)
            return "the engine ran while the movie played";
        return "";
    }

    // Where AspectFit places a movie of the size in the 640 x 960 frame: x, y, width, height.
    void FittedRect(int width, int height, double rect[4])
    {
        const double scale = std::min(640.0 / width, 960.0 / height);
        rect[2] = width * scale;
        rect[3] = height * scale;
        rect[0] = (640.0 - rect[2]) / 2.0;
        rect[1] = (960.0 - rect[3]) / 2.0;
    }

    const SizedMovie* s_Sized = nullptr;

    std::string CheckTheSizedFrame(const RGBFile& shot)
    {
        double r[4];
        FittedRect(s_Sized->width, s_Sized->height, r);
        const int midX = (int)(r[0] + r[2] / 2), midY = (int)(r[1] + r[3] / 2);
        // A pixel and a half inside each edge: the last column and row of the movie, sampled.
        const int left = (int)(r[0] + 1.5), right = (int)std::ceil(r[0] + r[2] - 2.5);
        const int top = (int)(r[1] + 1.5), bottom = (int)std::ceil(r[1] + r[3] - 2.5);
        struct Spot { int x, y; const int* rgb; const char* what; };
        std::vector<Spot> spots = { { midX, midY, kBlue, "the movie's middle" }, { right, midY, kBlue, "its last columns" },
            { left, midY, kBlue, "its first column" }, { midX, bottom, kBlue, "its last row" }, { right, bottom, kBlue, "its last pixel" },
            { right, top, kBlue, "the end of its first row" } };
        if (r[1] > 6.0)
            spots.push_back({ midX, (int)(r[1] - 4.0), kBackground, "the background above the fitted movie" });
        if (r[0] > 6.0)
            spots.push_back({ (int)(r[0] - 4.0), midY, kBackground, "the background left of it" });
        for (const Spot& spot : spots)
        {
            const std::string problem = CheckScreenshotPixel(shot, spot.x, spot.y, spot.rgb, spot.what, 8);
            if (!problem.empty())
                return problem;
        }
        return "";
    }

    void PlayTheSizedMovie(const SizedMovie& movie)
    {
        s_Sized = &movie;
        const std::string file = movie.vp9 ? "intro.webm" : "intro.mp4";
        const std::string data = MovieGame(std::string("e2e-movie-size-") + movie.name, file, [&movie](const std::string& path) {
            return MovieTesting::MakeColourMovie(path, movie.width, movie.height, "0x0000FF", 2.0, movie.vp9);
        });
        // Frame 20: half a second into the movie.
        RunCheckedSamplePlayer({ .name = s_Name, .frames = 20,
            .extraArgs = WithSampleSteppedClock({ "-movie", file, "-moviecontrol", "3", "-moviescaling", "1" }),
            .atExit = &MoviePlayedWithCleanLog, .checkScreenshot = &CheckTheSizedFrame, .passLine = "e2e: the movie shows whole",
            .dataFolder = data });
    }

    class PlayerMovieFrameSizesEndToEnd : public ::testing::TestWithParam<SizedMovie> {};
}

// Widths by their residue of 16: 0 (whole vector stores), 1 to 7 (the last columns short of 8) and
// 8 to 15 (stores past the last row), each at an even height and an odd one; the smallest movies,
// and the portrait phone movie that used to corrupt the player's heap.
INSTANTIATE_TEST_SUITE_P(Sizes, PlayerMovieFrameSizesEndToEnd, ::testing::Values(
    SizedMovie { "320x180", 320, 180, false }, SizedMovie { "320x181", 320, 181, true },
    SizedMovie { "322x182", 322, 182, false }, SizedMovie { "327x184", 327, 184, true }, SizedMovie { "323x183", 323, 183, true },
    SizedMovie { "360x640", 360, 640, false }, SizedMovie { "344x181", 344, 181, true }, SizedMovie { "333x186", 333, 186, true },
    SizedMovie { "1080x1920", 1080, 1920, false }, SizedMovie { "2x2", 2, 2, false }, SizedMovie { "1x1", 1, 1, true }),
    [](const ::testing::TestParamInfo<SizedMovie>& info) { return std::string("s") + info.param.name; });

TEST_P(PlayerMovieFrameSizesEndToEnd, TheMovieShowsWholeAndNothingPastItIsWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheSizedMovie(GetParam()), ::testing::ExitedWithCode(0), "e2e: the movie shows whole");
}

namespace
{
    // Upright, 360 x 640: red above lime above blue, a white square in the top left corner. The
    // file holds it turned a quarter clockwise, 640 x 360, with a display matrix that turns it back.
    const char* const kUprightPicture = "color=c=red:s=360x640:r=30,drawbox=x=0:y=213:w=360:h=214:color=lime:t=fill,"
                                        "drawbox=x=0:y=427:w=360:h=213:color=blue:t=fill,drawbox=x=0:y=0:w=60:h=60:color=white:t=fill";

    std::string CheckTheUprightFrame(const RGBFile& shot)
    {
        // Fitted: 540 x 960 at x 50.
        struct Spot { int x, y; const int* rgb; const char* what; };
        const Spot spots[] = { { 320, 150, kRed, "red at the top" }, { 320, 480, kLime, "lime in the middle" },
            { 320, 860, kBlue, "blue at the bottom" }, { 90, 40, kWhite, "the white square, top left" },
            { 550, 40, kRed, "red, top right: no square there" }, { 550, 920, kBlue, "blue, bottom right" },
            { 30, 480, kBackground, "the background left of the portrait movie" }, { 610, 480, kBackground, "and right of it" } };
        for (const Spot& spot : spots)
        {
            const std::string problem = CheckScreenshotPixel(shot, spot.x, spot.y, spot.rgb, spot.what, 12);
            if (!problem.empty())
                return problem;
        }
        const std::string command = "'" + MovieEndToEnd::Env("KESTO_BUILD_DIR", ".") + "/KestoImageCompare' '" + SamplePlayerScreenshotPath(s_Name) +
            "' '" + MovieEndToEnd::Env("KESTO_SOURCE_DIR", ".") + "/Testing/golden/movie-turned-upright.png' 4 >&2";
        return system(command.c_str()) == 0 ? std::string() : std::string("the frame differs from movie-turned-upright.png");
    }

    void PlayTheTurnedMovie()
    {
        const std::string data = MovieGame("e2e-movie-turned", "intro.mp4", [](const std::string& path) {
            return MovieTesting::MakeTurnedMovie(path, kUprightPicture, 90, 2.0);
        });
        RunCheckedSamplePlayer({ .name = s_Name, .frames = 20,
            .extraArgs = WithSampleSteppedClock({ "-movie", s_Movie, "-moviecontrol", "3", "-moviescaling", "1" }),
            .atExit = &MoviePlayedWithCleanLog, .checkScreenshot = &CheckTheUprightFrame, .passLine = "e2e: the movie stands upright",
            .dataFolder = data });
    }

    void PlayTheHugeClaim()
    {
        const std::string data = MovieGame("e2e-movie-huge", "intro.mp4", [](const std::string& path) {
            // One frame, made with one thread and no look-ahead: the encoder's own memory stays near 0.5 GB.
            return MovieTesting::RunFFmpeg("-f lavfi -i color=c=red:s=8192x8192:r=30 -frames:v 1 -pix_fmt yuv420p -c:v libx264 -preset ultrafast "
                                           "-x264-params threads=1:rc-lookahead=0", path);
        });
        RunCheckedSamplePlayer({ .name = s_Name, .frames = 20,
            .extraArgs = WithSampleSteppedClock({ "-movie", s_Movie, "-moviecontrol", "3" }),
            .atExit = []() -> std::string {
                const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
                const char* refusal = "cannot be played: its frames (8192 x 8192) are larger than 2088960 pixels, the most a movie's frame may have";
                if (log.find(refusal) == std::string::npos)
                    return std::string("no line refuses the movie's size");
                if (log.find("movie: resumed at frame=") == std::string::npos)
                    return std::string("the game did not go on");
                return SamplePlayerLogProblem(log, {}, { "Exception", "stopped:" });
            },
            .passLine = "e2e: the huge movie was refused", .dataFolder = data });
    }
}

TEST(PlayerMovieTurnedEndToEnd, APhonesPortraitMovieStandsUpright)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheTurnedMovie(), ::testing::ExitedWithCode(0), "e2e: the movie stands upright");
}

TEST(PlayerMovieHugeClaimEndToEnd, AMovieOf8192By8192IsRefusedWithALineAndTheGameGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheHugeClaim(), ::testing::ExitedWithCode(0), "e2e: the huge movie was refused");
}
