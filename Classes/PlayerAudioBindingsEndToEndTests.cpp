// The sample audio-bindings script in the real player with the WAV output on the stepped clock:
// its clip, filled through SetData with an 880 Hz tone and looped on its source, is in the file
// beside the sample tone; its "audio" lines show the source's position, the DSP time and the game's
// real time in step (the mix follows the game's clock within one block), and the file holds the
// game's time up to its last frame.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "Classes/PlayerAudioOutputTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"

namespace
{
const int kRate = 48000;
const int kBlock = 1024;
const int kFrames = 60;
// The script's tone: a quarter of full scale at half volume, through the centre pan law.
const double kExpectedAmplitude = 0.25 * 0.5 * 0.70710678;

std::string OutputPath()
{
    return ::testing::TempDir() + "e2e-audio-bindings.wav";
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

// One line a frame. The DSP time is read first, which mixes up to the game's clock: the source,
// started at time 0, is as far as the mix (wrapping at the clip's one second), and the mix is
// ahead of the game's real time by less than a block. The last frame's time is kept.
std::string CheckTheLines(double& lastClock)
{
    std::istringstream lines(LinesStartingWith(ReadTextFile(SamplePlayerLogPath("e2e-audio-bindings")), "audio frame="));
    std::string line, last;
    int count = 0;
    long long previous = 0, wraps = 0;
    double previousClock = -1.0;
    while (std::getline(lines, line))
    {
        int frame = 0, samples = -1;
        float time = -1.0f;
        double dsp = -1.0, clock = -1.0;
        char playing[8] = {};
        if (sscanf(line.c_str(), "audio frame=%d time=%f samples=%d playing=%7s dsp=%lf clock=%lf", &frame, &time, &samples, playing,
                &dsp, &clock) != 6)
            return "an unreadable line: " + line;
        ++count;
        if (samples < previous)
            ++wraps;
        previous = samples;
        const double mixed = double(wraps * kRate + samples);
        const double ahead = mixed - clock * kRate;
        if (frame != count || strcmp(playing, "True") != 0 || std::fabs(time - float(samples) / kRate) > 0.0015f ||
            std::fabs(dsp * kRate - mixed) > 1.0 || ahead < -1.0 || ahead >= kBlock + 1.0 || clock < previousClock)
            return "line " + std::to_string(count) + " is not on the game's clock within a block: " + line;
        previousClock = clock;
        lastClock = clock;
        last = line;
    }
    if (count != kFrames)
        return std::to_string(count) + " audio lines for " + std::to_string(kFrames) + " frames";
    // The stepped clock moves a 30th of a second a frame (the first two frames, the start-up's own
    // and the first of the display link, share time 0).
    if (std::fabs(lastClock - double(kFrames - 2) / 30.0) > 1e-4)
        return "the last frame is not at " + std::to_string(kFrames - 2) + " thirtieths of a second: " + last;
    const std::string log = ReadTextFile(SamplePlayerLogPath("e2e-audio-bindings"));
    if (log.find("audio clip samples=48000 channels=1 frequency=48000 length=1.000 playing=True") == std::string::npos)
        return "the script's clip line is missing";
    return "";
}

std::string CheckTheTone(double lastClock)
{
    std::vector<float> left;
    const std::string unread = ReadPlayerAudioOutputLeft(OutputPath(), left);
    if (!unread.empty())
        return unread;
    const size_t frames = left.size();
    // The file ends at the last frame's time, within a block.
    const double expected = lastClock * kRate;
    if (double(frames) < expected || double(frames) >= expected + kBlock)
        return std::to_string(frames) + " frames were written for " + std::to_string(lastClock) + " s";
    // Two windows of a fifth of a second: at the start beside the sample's 440 Hz tone, and at
    // the end, after the sample tone's one second, where the loop goes on alone.
    const size_t window = kRate / 5;
    for (size_t start : { size_t(0), frames - window })
    {
        const double tone = AmplitudeAt(left, start, window, 880.0);
        const double below = AmplitudeAt(left, start, window, 700.0);
        const double above = AmplitudeAt(left, start, window, 1060.0);
        char text[200];
        snprintf(text, sizeof(text), "at frame %zu: 880 Hz %.5f, 700 Hz %.5f, 1060 Hz %.5f", start, tone, below, above);
        fprintf(stderr, "e2e: %s\n", text);
        if (std::fabs(tone - kExpectedAmplitude) > 0.1 * kExpectedAmplitude || below > 0.01 * tone || above > 0.01 * tone)
            return std::string("no clean 880 Hz tone of amplitude ") + std::to_string(kExpectedAmplitude) + " " + text;
    }
    return "";
}

int CheckAtExit()
{
    double lastClock = 0.0;
    std::string problem = TheAudioFeaturesWereSwitchedOff() ? CheckTheLines(lastClock) : "the audio-features object was never switched off";
    if (problem.empty())
        problem = CheckTheTone(lastClock);
    if (!problem.empty())
    {
        fprintf(stderr, "e2e failed: %s\n", problem.c_str());
        return 1;
    }
    fprintf(stderr, "e2e: the script's 880 Hz tone is in the output file\n");
    return 0;
}
} // namespace

TEST(PlayerEndToEnd, TheAudioBindingsScriptPlaysItsScriptMadeToneIntoTheOutputFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    remove(OutputPath().c_str());
    EXPECT_EXIT(RunSamplePlayerWithFrameHookAndExit(SamplePlayerLogPath("e2e-audio-bindings"), kFrames, &SwitchOffTheAudioFeatures,
                    WithSampleSteppedClock({ "-audiooutputfile", OutputPath() }), &CheckAtExit),
        ::testing::ExitedWithCode(0), "e2e: the script's 880 Hz tone is in the output file");
}
