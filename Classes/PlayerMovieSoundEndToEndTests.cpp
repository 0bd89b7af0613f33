#include "Classes/MovieEndToEndTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Through the real player entry, on the stepped clock with the mix recorded: the sample's movie
// script plays a movie that has sound and no pictures (Testing/Movies/tone-only-aac.mp4: 440 Hz
// for a second, then 660 Hz, two seconds). The screen shows the background colour while the
// engine waits; the recording holds the movie's tones at their times, and the engine runs again
// once the movie is over (the sample's own sounds follow: the guide's intro game hears the
// silence after a movie).

using namespace MovieEndToEnd;

namespace
{
    const int kBackground[3] = { 0, 102, 0 };
    std::string s_Name;

    std::string WavPath() { return ::testing::TempDir() + s_Name + ".wav"; }

    // The run's movie game with the fixture as its Raw/intro.mp4, and no recording yet.
    std::string PlaceTheGame(const char* fixture)
    {
        const std::string data = WriteMovieGame(s_Name);
        if (data.empty())
        {
            fprintf(stderr, "e2e failed: no movie game\n");
            exit(1);
        }
        std::ofstream(data + "/Raw/intro.mp4", std::ios::binary) << ReadFixture(fixture);
        std::remove(WavPath().c_str());
        return data;
    }

    // Tones of the recording: the movie starts at frame 4, a tenth of a second in.
    std::string CheckTones(bool toTheEnd)
    {
        int rate = 0;
        std::basic_string<short> samples;
        const std::string problem = ReadWavChannel(WavPath(), rate, samples);
        if (!problem.empty())
            return problem;
        struct Window { double from, to, hz; };
        const Window heard[] = { { 0.3, 0.7, 440.0 }, { 1.3, 1.7, 660.0 } };
        for (const Window& w : heard)
        {
            if (!toTheEnd && w.hz != 440.0)
                continue;
            int peak = 0;
            const double hz = ToneOf(samples, rate, w.from, w.to, peak);
            if (std::abs(hz - w.hz) > 5.0 || peak < 8000)
            {
                char text[128];
                snprintf(text, sizeof(text), "%.1f s into the mix: %.1f Hz at peak %d, not the movie's %.0f Hz", w.from, hz, peak, w.hz);
                return text;
            }
        }
        return "";
    }

    void PlayTheSound(bool toTheEnd)
    {
        s_Name = toTheEnd ? "e2e-movie-sound-to-the-end" : "e2e-movie-sound";
        const std::string data = PlaceTheGame("tone-only-aac.mp4");
        SamplePlayerCheck check { .name = s_Name, .frames = toTheEnd ? 90 : 30,
            .extraArgs = WithSampleSteppedClock({ "-movie", "intro.mp4", "-moviecontrol", "3", "-audiooutputfile", WavPath() }),
            .passLine = "e2e: the movie was heard", .dataFolder = data };
        if (toTheEnd)
            check.atExit = []() -> std::string {
                const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
                const std::string problem = SamplePlayerLogProblem(log, { "movie: play intro.mp4 at frame=3", "movie: resumed at frame=" },
                    { "Error", "Exception", "The movie " });
                return problem.empty() ? CheckTones(true) : problem;
            };
        else
        {
            check.atExit = []() -> std::string {
                const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
                const std::string problem = SamplePlayerLogProblem(log, { "movie: play intro.mp4 at frame=3" },
                    { "Error", "Exception", "The movie ", "movie: resumed" });
                return problem.empty() ? CheckTones(false) : problem;
            };
            // No picture: the background colour everywhere, the engine's own frame nowhere.
            check.checkScreenshot = [](const RGBFile& shot) -> std::string {
                const int points[3][2] = { { 320, 480 }, { 8, 8 }, { 632, 952 } };
                for (const int* at : points)
                {
                    const std::string problem = CheckScreenshotPixel(shot, at[0], at[1], kBackground, "the background colour", 6);
                    if (!problem.empty())
                        return problem;
                }
                return "";
            };
        }
        RunCheckedSamplePlayer(check);
    }
}

namespace
{
    // The sample's movie script starts a second of 1 kHz right after it asks for the 2-s movie
    // without sound (Testing/Movies/video-only-h264.mp4), from its source's clip or as a one-shot:
    // the engine's audio waits with the game while the movie plays (the movie starts 0.1 s in and
    // ends at 2.1 s) and the tone sounds once the game goes on, among the sample's own sounds.
    void PlayTheBeep(const char* kind)
    {
        s_Name = std::string("e2e-movie-beep-") + kind;
        const std::string data = PlaceTheGame("video-only-h264.mp4");
        RunCheckedSamplePlayer({ .name = s_Name, .frames = 100,
            .extraArgs = WithSampleSteppedClock({ "-movie", "intro.mp4", "-moviecontrol", "3", "-moviebeep", kind, "-audiooutputfile", WavPath() }),
            .atExit = []() -> std::string {
                const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
                const std::string problem = SamplePlayerLogProblem(log, { "movie: play intro.mp4 at frame=3", "movie: beep started at frame=3",
                    "movie: resumed at frame=" }, { "Error", "Exception", "The movie ", "custom filters" });
                if (!problem.empty())
                    return problem;
                int rate = 0;
                std::basic_string<short> samples;
                const std::string wav = ReadWavChannel(WavPath(), rate, samples);
                if (!wav.empty())
                    return wav;
                const double during = LevelOf(samples, rate, 0.3, 1.9, 1000.0), after = LevelOf(samples, rate, 2.2, 3.0, 1000.0);
                if (during > 1500.0 || after < 4000.0)
                {
                    char text[160];
                    snprintf(text, sizeof(text), "the 1 kHz tone's level is %.0f while the movie plays and %.0f once the game goes on", during, after);
                    return text;
                }
                return "";
            },
            .passLine = "e2e: the movie was heard", .dataFolder = data });
    }
}

TEST(PlayerMovieSoundEndToEnd, ASoundStartedInTheFrameThatAsksForAMovieSoundsOnceTheGameGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheBeep("play"), ::testing::ExitedWithCode(0), "e2e: the movie was heard");
}

TEST(PlayerMovieSoundEndToEnd, AOneShotStartedInTheFrameThatAsksForAMovieSoundsOnceTheGameGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheBeep("oneshot"), ::testing::ExitedWithCode(0), "e2e: the movie was heard");
}

TEST(PlayerMovieSoundEndToEnd, ASoundOnlyMovieIsHeardOverTheBackgroundColour)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheSound(false), ::testing::ExitedWithCode(0), "e2e: the movie was heard");
}

TEST(PlayerMovieSoundEndToEnd, ASoundOnlyMovieEndsWithItsSoundAndTheEngineGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheSound(true), ::testing::ExitedWithCode(0), "e2e: the movie was heard");
}
