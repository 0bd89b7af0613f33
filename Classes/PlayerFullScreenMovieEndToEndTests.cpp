#include "Classes/MovieEndToEndTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Through the real player entry, on the stepped clock: a script of the sample plays a movie full
// screen in its third frame; the shell draws the movie while the engine waits, and the engine
// runs again once the movie is over. The movies are the tree's fixtures (Testing/Movies): red for
// their first second, lime for the next, blue for the last, at 160 x 90; the background is dark
// green. They play from the data's Raw/ folder (H.264 in MP4, VP8 in WebM) or from a URL of a
// server on the loopback. On a phone whose screen is not the game's (480 x 320 points for the
// sample's 640 x 960 game), a movie of the same colours made here at 1280 x 720 is placed and
// tapped in the game's screen all the same.

namespace
{
    const int kRed[3] = { 255, 0, 0 }, kLime[3] = { 0, 255, 0 }, kBlue[3] = { 0, 0, 255 }, kBackground[3] = { 0, 102, 0 };

    enum MovieSource { kRawMP4, kRawWebM, kLoopbackURL, kMadeWideMP4 };

    // The fixtures' three colours at 1280 x 720, H.264 with B-frames, by the ffmpeg the build's
    // dependencies install.
    bool MakeWideMovie(const std::string& path)
    {
        const std::string colours = "color=c=0xFF0000:s=1280x720:r=30:d=1[r];color=c=0x00FF00:s=1280x720:r=30:d=1[g];"
            "color=c=0x0000FF:s=1280x720:r=30:d=1[b];[r][g][b]concat=n=3:v=1:a=0,format=yuv420p[v]";
        return MovieTesting::RunFFmpeg("-fflags +bitexact -filter_complex '" + colours +
            "' -map '[v]' -c:v libx264 -preset veryfast -bf 2 -g 30 -flags:v +bitexact -map_metadata -1", path);
    }

    // The movie's -movie argument: a plain name of the data's Raw/ folder, or a URL.
    std::string PlaceTheMovie(MovieSource source, const std::string& dataFolder, PlatformNet::LoopbackHTTPServer& server)
    {
        if (source == kMadeWideMP4)
            return system(("mkdir -p '" + dataFolder + "/Raw'").c_str()) == 0 && MakeWideMovie(dataFolder + "/Raw/wide.mp4") ? "wide.mp4" : "";
        const char* fixture = source == kRawWebM ? "colours-vp8-vorbis.webm" : "colours-h264-aac.mp4";
        if (source == kLoopbackURL)
        {
            const std::string bytes = MovieEndToEnd::ReadFixture(fixture);
            server.Start([bytes](const PlatformNet::LoopbackRequest& request) { return PlatformNet::RangeResponse(request, bytes, "video/mp4"); });
            return server.URL("/intro.mp4");
        }
        const std::string name = source == kRawWebM ? "intro.webm" : "intro.mp4";
        const std::string command = "mkdir -p '" + dataFolder + "/Raw' && cp '" + MovieEndToEnd::FixturePath(fixture) + "' '" + dataFolder + "/Raw/" + name + "'";
        return system(command.c_str()) == 0 ? name : "";
    }

    // The device settings: touches in points of the game view (320 x 480, or 480 x 320 on the
    // other screen), each (frame, x, y) pressed and released a frame later.
    std::string WriteDevice(const std::string& name, const std::vector<std::vector<int>>& taps, bool otherScreen)
    {
        const std::string path = ::testing::TempDir() + name + "-device.plist";
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        if (otherScreen)
            out << "<key>Screens</key><array><dict><key>Width</key><integer>480</integer><key>Height</key><integer>320</integer>"
                   "<key>Scale</key><real>2</real></dict></array>\n";
        out << "<key>InputSession</key><array>\n";
        for (const std::vector<int>& tap : taps)
            for (int step = 0; step < 2; ++step)
                out << "<dict><key>Frame</key><integer>" << tap[0] + step << "</integer><key>Action</key><string>"
                    << (step == 0 ? "press" : "release") << "</string><key>X</key><integer>" << tap[1]
                    << "</integer><key>Y</key><integer>" << tap[2] << "</integer></dict>\n";
        out << "</array></dict></plist>\n";
        return path;
    }

    struct Pixel { int x, y; const int* rgb; const char* what; };

    struct MovieRun
    {
        const char* name;
        int control, scaling, frames;
        std::vector<std::vector<int>> taps;
        std::vector<Pixel> pixels;
        // Whether the engine ran again before the last frame.
        bool resumes;
        // Some pixel of this rectangle (pixels, top left origin) is nearly white: the controls' text.
        int ink[4];
        MovieSource source;
        // The reference under Testing/golden the frame is compared with, with its facts.
        const char* golden = nullptr;
        // The phone's screen is 480 x 320 points at scale 2, not the game's 640 x 960 pixels.
        bool otherScreen = false;
    };

    std::string CheckInk(const RGBFile& shot, const int rect[4])
    {
        if (rect[2] == 0)
            return "";
        for (int y = rect[1]; y < rect[1] + rect[3] && y < (int)shot.height; ++y)
            for (int x = rect[0]; x < rect[0] + rect[2] && x < (int)shot.width; ++x)
            {
                const uint8_t* p = &shot.pixels[((size_t)y * shot.width + x) * 3];
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    return "";
            }
        return "no white ink in the controls' rectangle";
    }

    void PrintTo(const MovieRun& run, std::ostream* out) { *out << run.name; }

    const MovieRun* s_Run = nullptr;
    std::string s_Name;

    void PlayTheMovie(const MovieRun& run)
    {
        s_Run = &run;
        s_Name = std::string("e2e-movie-") + run.name;
        const std::string data = MovieEndToEnd::WriteMovieGame(s_Name);
        if (data.empty())
        {
            fprintf(stderr, "e2e failed: no movie game\n");
            exit(1);
        }
        static PlatformNet::LoopbackHTTPServer server;
        static std::string s_Movie;
        s_Movie = PlaceTheMovie(run.source, data, server);
        std::vector<std::string> args = { "-movie", s_Movie, "-moviecontrol", std::to_string(run.control), "-moviescaling",
            std::to_string(run.scaling) };
        if (s_Movie.empty())
        {
            fprintf(stderr, "e2e failed: the movie was not placed\n");
            exit(1);
        }
        if (!run.taps.empty() || run.otherScreen)
        {
            args.push_back("-devicesettings");
            args.push_back(WriteDevice(s_Name, run.taps, run.otherScreen));
        }
        RunCheckedSamplePlayer({ .name = s_Name, .frames = run.frames, .extraArgs = WithSampleSteppedClock(args),
            .atExit = []() -> std::string {
                const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
                const char* resumed = "movie: resumed at frame=";
                const bool didResume = log.find(resumed) != std::string::npos;
                if (log.find("movie: play " + s_Movie + " at frame=3") == std::string::npos)
                    return std::string("the script did not ask for the movie");
                if (didResume != s_Run->resumes)
                    return std::string(s_Run->resumes ? "the engine did not run again" : "the engine ran while the movie played");
                return SamplePlayerLogProblem(log, {}, { "Error", "Exception", "Couldn't", "cannot be played", "stopped:" });
            },
            .checkScreenshot = [](const RGBFile& shot) -> std::string {
                for (const Pixel& p : s_Run->pixels)
                {
                    const std::string problem = CheckScreenshotPixel(shot, p.x, p.y, p.rgb, p.what, 6);
                    if (!problem.empty())
                        return problem;
                }
                const std::string ink = CheckInk(shot, s_Run->ink);
                if (!ink.empty() || s_Run->golden == nullptr)
                    return ink;
                const std::string command = "'" + MovieEndToEnd::Env("KESTO_BUILD_DIR", ".") + "/KestoImageCompare' '" + SamplePlayerScreenshotPath(s_Name) +
                    "' '" + MovieEndToEnd::Env("KESTO_SOURCE_DIR", ".") + "/Testing/golden/" + s_Run->golden + "' 4 >&2";
                return system(command.c_str()) == 0 ? std::string() : std::string("the frame differs from ") + s_Run->golden;
            },
            .passLine = "e2e: the movie was seen", .dataFolder = data });
    }

    class PlayerFullScreenMovieEndToEnd : public ::testing::TestWithParam<MovieRun> {};
}

// Frame 20 is about half a second into the movie (the movie starts at frame 4), frame 50 one and a
// half, frame 80 two and a half. The frame is 640 x 960 pixels, twice the game's points.

INSTANTIATE_TEST_SUITE_P(Runs, PlayerFullScreenMovieEndToEnd, ::testing::Values(
    MovieRun { "fit", 3, 1, 20, {}, { { 320, 480, kRed, "the frame's middle" }, { 320, 200, kBackground, "above the fitted frame" },
        { 320, 700, kBackground, "below it" }, { 4, 310, kRed, "its left edge, the width filled" } }, false, { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "fit-second-two", 3, 1, 80, {}, { { 320, 480, kBlue, "the last second's frame" }, { 320, 200, kBackground, "above it" } },
        false, { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "none", 3, 0, 20, {}, { { 320, 480, kRed, "the frame at its own size" }, { 100, 480, kBackground, "left of it" },
        { 500, 480, kBackground, "right of it" }, { 320, 360, kBackground, "above it" } }, false, { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "fill", 3, 3, 50, {}, { { 4, 4, kLime, "the top left corner, a second in" }, { 636, 956, kLime, "the bottom right" } },
        false, { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "aspect-fill", 3, 2, 20, {}, { { 4, 4, kRed, "the top left, cut" }, { 636, 956, kRed, "the bottom right" } }, false,
        { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "full-controls", 0, 1, 20, {}, { { 320, 480, kRed, "the frame under the controls" } }, false, { 16, 12, 128, 64 }, kRawMP4,
        "movie-full-controls.png" },
    MovieRun { "full-controls-pause", 0, 1, 60, { { 8, 24, 458 } }, { { 320, 480, kRed, "the first second's frame, paused" } }, false,
        { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "full-controls-seek", 0, 1, 20, { { 8, 184, 458 } }, { { 320, 480, kBlue, "the last second, two thirds along the bar" } }, false,
        { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "full-controls-done", 0, 1, 30, { { 8, 40, 22 } }, {}, true, { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "minimal-controls", 1, 1, 20, {}, { { 320, 480, kRed, "the frame under the controls" } }, false, { 16, 12, 128, 64 }, kRawMP4 },
    MovieRun { "cancel-on-touch", 2, 1, 30, { { 8, 160, 240 } }, {}, true, { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "to-the-end", 3, 1, 130, {}, {}, true, { 0, 0, 0, 0 }, kRawMP4 },
    MovieRun { "webm", 3, 3, 50, {}, { { 320, 480, kLime, "the WebM movie's second second" } }, false, { 0, 0, 0, 0 }, kRawWebM },
    MovieRun { "url", 3, 1, 50, {}, { { 320, 480, kLime, "the streamed movie's second second" }, { 320, 200, kBackground, "above it" } },
        false, { 0, 0, 0, 0 }, kLoopbackURL },
    MovieRun { "url-to-the-end", 3, 1, 130, {}, {}, true, { 0, 0, 0, 0 }, kLoopbackURL },
    // The other screen: the game's picture as on the phone of the game's own screen (the fitted
    // frame's rows 300 to 659, the controls at their places), and taps in the 480 x 320 points
    // that land on the controls drawn there and would miss them laid out in the window's own
    // bounds: Done at (100, 20), right of that layout's button, and pause at (50, 315), below
    // and right of its.
    MovieRun { "other-screen-full-controls", 0, 1, 20, {}, { { 320, 300, kRed, "the fitted frame's first row" },
        { 320, 659, kRed, "its last row" }, { 320, 299, kBackground, "above it" }, { 320, 660, kBackground, "below it" } }, false,
        { 16, 12, 128, 64 }, kMadeWideMP4, "movie-full-controls.png", true },
    MovieRun { "other-screen-fill", 3, 3, 20, {}, { { 4, 4, kRed, "the top left corner" }, { 636, 956, kRed, "the bottom right" } },
        false, { 0, 0, 0, 0 }, kMadeWideMP4, nullptr, true },
    MovieRun { "other-screen-aspect-fill", 3, 2, 20, {}, { { 4, 4, kRed, "the top left, cut" }, { 320, 940, kRed, "the bottom rows" } },
        false, { 0, 0, 0, 0 }, kMadeWideMP4, nullptr, true },
    MovieRun { "other-screen-done", 0, 1, 30, { { 8, 100, 20 } }, {}, true, { 0, 0, 0, 0 }, kMadeWideMP4, nullptr, true },
    MovieRun { "other-screen-pause", 0, 1, 60, { { 24, 50, 315 } }, { { 320, 480, kRed, "the first second's frame, paused" } },
        false, { 0, 0, 0, 0 }, kMadeWideMP4, nullptr, true }),
    [](const ::testing::TestParamInfo<MovieRun>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

TEST_P(PlayerFullScreenMovieEndToEnd, TheMovieIsSeenPlacedAndControlled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheMovie(GetParam()), ::testing::ExitedWithCode(0), "e2e: the movie was seen");
}
