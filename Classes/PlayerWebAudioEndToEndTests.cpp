// The sample app script's downloaded tone in the real player with the WAV output on the stepped
// clock: the 550 Hz ".wav" of the streaming assets, loaded through WWW.GetAudioClip and played once
// with PlayOneShot, is in the file after the play frame and not before it, beside the sample's
// 440 Hz source.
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
const int kBlock = 1024;
const int kFrames = 40;
// The file's quarter of full scale through the centre pan law of a 2-D source at volume 1.
const double kExpectedAmplitude = 0.25 * 0.70710678;
// The script plays the tone in its twelfth frame at the soonest; the mix follows the stepped clock,
// a 30th of a second a frame (the first two frames at 0): not before 0.33 s, past block 10.
const size_t kFirstToneBlock = 10;

std::string OutputPath()
{
    return ::testing::TempDir() + "e2e-web-audio.wav";
}

// The amplitude of the frequency in the samples (Goertzel's filter over whole cycles).
double AmplitudeAt(const std::vector<float>& x, size_t start, size_t count, double frequency)
{
    const double c = 2.0 * std::cos(2.0 * M_PI * frequency / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = start; i < start + count; ++i)
    {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(count);
}

std::string CheckTheTone()
{
    std::vector<float> left;
    const std::string unread = ReadPlayerAudioOutputLeft(OutputPath(), left);
    if (!unread.empty())
        return unread;
    const size_t frames = left.size();
    // Windows of a tenth of a second, whole cycles of every tone, so steady ones do not leak into
    // each other; the first from the fourth block, once the sample's tones have started.
    const size_t window = kRate / 10;
    if (frames < size_t(kFrames) * kBlock)
        return "only " + std::to_string(frames) + " frames were written";
    const double before = AmplitudeAt(left, 4 * kBlock, window, 550.0);
    const double sample = AmplitudeAt(left, 4 * kBlock, window, 440.0);
    double loudest = 0.0;
    size_t loudestAt = 0;
    for (size_t start = 0; start + window <= frames; start += kBlock)
    {
        const double a = AmplitudeAt(left, start, window, 550.0);
        if (a > loudest)
        {
            loudest = a;
            loudestAt = start;
        }
    }
    char text[200];
    snprintf(text, sizeof(text), "550 Hz before the play %.5f (440 Hz %.5f), loudest %.5f at frame %zu", before, sample, loudest, loudestAt);
    fprintf(stderr, "e2e: %s\n", text);
    if (sample < 0.02)
        return std::string("the sample's 440 Hz tone is missing: ") + text;
    if (before > 0.01 * kExpectedAmplitude)
        return std::string("550 Hz sounds before the play frame: ") + text;
    if (std::fabs(loudest - kExpectedAmplitude) > 0.05 * kExpectedAmplitude || loudestAt < kFirstToneBlock * kBlock)
        return std::string("no 550 Hz tone of amplitude ") + std::to_string(kExpectedAmplitude) + " after the play frame: " + text;
    return "";
}

int CheckAtExit()
{
    const std::string log = ReadTextFile(SamplePlayerLogPath("e2e-web-audio"));
    std::string problem = TheAudioFeaturesWereSwitchedOff() ? "" : "the audio-features object was never switched off";
    if (log.find("app download sample-tone-550.wav: clip length 0.500 channels 1 frequency 48000") == std::string::npos ||
        log.find("app tone played once on a new source") == std::string::npos)
        problem = problem.empty() ? "the script's tone lines are missing" : problem;
    if (problem.empty())
        problem = CheckTheTone();
    if (!problem.empty())
    {
        fprintf(stderr, "e2e failed: %s\n", problem.c_str());
        return 1;
    }
    fprintf(stderr, "e2e: the downloaded 550 Hz tone is in the output file after its play frame\n");
    return 0;
}
} // namespace

TEST(PlayerEndToEnd, TheDownloadedToneOfTheAppScriptPlaysIntoTheOutputFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    remove(OutputPath().c_str());
    EXPECT_EXIT(RunSamplePlayerWithFrameHookAndExit(SamplePlayerLogPath("e2e-web-audio"), kFrames, &SwitchOffTheAudioFeatures,
                    WithSampleSteppedClock({ "-audiooutputfile", OutputPath() }), &CheckAtExit),
        ::testing::ExitedWithCode(0), "e2e: the downloaded 550 Hz tone is in the output file after its play frame");
}
