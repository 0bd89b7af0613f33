// The sample audio-features script in the real player with the WAV output on the stepped clock:
// the Ogg Vorbis clip of the sample data, decoded by the kit as it plays from the script's third
// frame, is in the file as its 660 Hz tone, and the script's "features" lines report the decoders,
// the filter, the zone, the microphone, the streamed clip and the cross-fade.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Classes/PlayerAudioOutputTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
const int kRate = 48000;
const int kFrames = 30;

std::string OutputPath()
{
    return ::testing::TempDir() + "e2e-audio-features.wav";
}

// The amplitude of the frequency in a Hann-windowed stretch of the samples.
double AmplitudeAt(const std::vector<float>& x, size_t start, size_t count, double frequency)
{
    double re = 0.0, im = 0.0, weights = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(count - 1));
        const double phase = 2.0 * M_PI * frequency * double(i) / kRate;
        re += w * x[start + i] * std::cos(phase);
        im -= w * x[start + i] * std::sin(phase);
        weights += w;
    }
    return 2.0 * std::sqrt(re * re + im * im) / weights;
}

std::string CheckTheVorbisTone()
{
    std::vector<float> left;
    const std::string unread = ReadPlayerAudioOutputLeft(OutputPath(), left);
    if (!unread.empty())
        return unread;
    const size_t frames = left.size();
    // The best window of 4096 frames: a tone of at least a tenth of full scale standing ten times
    // above the frequencies 60 Hz beside it (the sample's 440 Hz and 880 Hz tones lie further off).
    const size_t window = 4096;
    double best = 0.0, beside = 0.0;
    for (size_t start = 0; start + window <= frames; start += window / 4)
    {
        const double tone = AmplitudeAt(left, start, window, 660.0);
        if (tone > best)
        {
            best = tone;
            beside = std::max(AmplitudeAt(left, start, window, 600.0), AmplitudeAt(left, start, window, 720.0));
        }
    }
    char text[160];
    snprintf(text, sizeof(text), "660 Hz %.4f, beside it %.5f, in %zu frames", best, beside, frames);
    fprintf(stderr, "e2e: %s\n", text);
    if (best < 0.1 || beside > 0.1 * best)
        return std::string("no 660 Hz tone: ") + text;
    return "";
}

std::string CheckTheLines()
{
    const std::string log = ReadTextFile(SamplePlayerLogPath("e2e-audio-features"));
    const char* const expected[] = {
        "features clip name=Sample Vorbis Tone length=0.300 frequency=48000 channels=1 samples=14400",
        "features microphone devices=0",
        "features microphone clip=null",
        "features clip at position found=True clip=Sample Vorbis Tone",
        "features reader samples=4800 ran=True",
        "features clip at position gone frame=",
        "features crossfade done frame=",
        "features zone tail frame=",
    };
    for (const char* line : expected)
        if (log.find(line) == std::string::npos)
            return std::string("the log has no line \"") + line + "\"";
    const std::string spectrum = LinesStartingWith(log, "features spectrum clip=Sample Vorbis Tone");
    int peak = -1;
    if (sscanf(spectrum.c_str(), "features spectrum clip=Sample Vorbis Tone playing=True peak=%d", &peak) != 1 || std::abs(peak - 28) > 1)
        return "the Vorbis source's spectrum does not peak at 660 Hz: " + spectrum;
    if (CountInTextFile(SamplePlayerLogPath("e2e-audio-features"), "Failed to get record driver caps. result=") != 1)
        return "the microphone's error was not logged once";
    return "";
}

int CheckAtExit()
{
    std::string problem = CheckTheLines();
    if (problem.empty())
        problem = CheckTheVorbisTone();
    if (!problem.empty())
    {
        fprintf(stderr, "e2e failed: %s\n", problem.c_str());
        return 1;
    }
    fprintf(stderr, "e2e: the sample's Vorbis tone is in the output file\n");
    return 0;
}
} // namespace

TEST(PlayerEndToEnd, TheAudioFeaturesScriptPlaysTheDecodedVorbisToneIntoTheOutputFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    remove(OutputPath().c_str());
    EXPECT_EXIT(RunSamplePlayerAndExit("e2e-audio-features", kFrames, nullptr, WithSampleSteppedClock({ "-audiooutputfile", OutputPath() }), &CheckAtExit),
        ::testing::ExitedWithCode(0), "e2e: the sample's Vorbis tone is in the output file");
}
