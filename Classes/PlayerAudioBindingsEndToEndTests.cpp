// The sample audio-bindings script in the real player with the WAV output: its clip, filled
// through SetData with an 880 Hz tone and looped on its source, is in the file beside the sample
// tone, and its "audio" lines follow the source's position one mixed block a frame.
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

std::string CheckTheTone()
{
    std::vector<float> left;
    const std::string unread = ReadPlayerAudioOutputLeft(OutputPath(), left);
    if (!unread.empty())
        return unread;
    const size_t frames = left.size();
    // Two windows of a fifth of a second: at the start beside the sample's 440 Hz tone, and at
    // the end, after the sample tone's one second, where the loop goes on alone.
    const size_t window = kRate / 5;
    if (frames < size_t(kFrames) * kBlock)
        return "only " + std::to_string(frames) + " frames were written";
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

// One line a frame, the source's position one block further each time, wrapping at the clip's
// one second.
std::string CheckTheLines()
{
    std::istringstream lines(LinesStartingWith(ReadTextFile(SamplePlayerLogPath("e2e-audio-bindings")), "audio frame="));
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
    {
        int frame = 0, samples = -1;
        float time = -1.0f;
        char playing[8] = {};
        if (sscanf(line.c_str(), "audio frame=%d time=%f samples=%d playing=%7s", &frame, &time, &samples, playing) != 4)
            return "an unreadable line: " + line;
        ++count;
        const int expected = ((frame - 1) * kBlock) % kRate;
        if (frame != count || samples != expected || std::fabs(time - float(expected) / kRate) > 0.0015f ||
            strcmp(playing, "True") != 0)
            return "line " + std::to_string(count) + " expected samples=" + std::to_string(expected) + ": " + line;
    }
    if (count != kFrames)
        return std::to_string(count) + " audio lines for " + std::to_string(kFrames) + " frames";
    const std::string log = ReadTextFile(SamplePlayerLogPath("e2e-audio-bindings"));
    if (log.find("audio clip samples=48000 channels=1 frequency=48000 length=1.000 playing=True") == std::string::npos)
        return "the script's clip line is missing";
    return "";
}
int CheckAtExit()
{
    std::string problem = TheAudioFeaturesWereSwitchedOff() ? CheckTheLines() : "the audio-features object was never switched off";
    if (problem.empty())
        problem = CheckTheTone();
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
