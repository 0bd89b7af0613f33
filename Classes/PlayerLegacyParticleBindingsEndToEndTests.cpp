// The sample legacy-particle-bindings script on the invisible legacy rain in the real player:
// through the managed emitter it logs the rain's particle count every frame, and once emits five
// particles (four from the emitter's shape, one placed) and sees the count rise by five. The
// native emitter holds what the script's last line says.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "tools/sample-data/SampleLegacyParticles.h"

namespace
{
const int kFrames = 40;
const char* const kLogName = "e2e-legacy-particle-bindings";

std::string CheckTheLines()
{
    const std::string log = ReadTextFile(SamplePlayerLogPath(kLogName));
    std::istringstream lines(LinesStartingWith(log, "legacy particles frame="));
    std::string line;
    int count = 0;
    int highest = 0;
    while (std::getline(lines, line))
    {
        int frame = 0, particles = -1;
        if (sscanf(line.c_str(), "legacy particles frame=%d particleCount=%d", &frame, &particles) != 2)
            return "an unreadable line: " + line;
        ++count;
        if (frame != count || particles < 0)
            return "line " + std::to_string(count) + ": " + line;
        highest = std::max(highest, particles);
    }
    if (count < kFrames - 5)
        return std::to_string(count) + " particle count lines for " + std::to_string(kFrames) + " frames";
    if (highest == 0)
        return "the rain never held a particle";
    std::istringstream emitted(LinesStartingWith(log, "legacy particles emitted 5"));
    int before = -1, after = -1, emits = 0;
    while (std::getline(emitted, line))
    {
        ++emits;
        if (sscanf(line.c_str(), "legacy particles emitted 5 before=%d after=%d", &before, &after) != 2)
            return "an unreadable line: " + line;
    }
    if (emits != 1)
        return std::to_string(emits) + " emission lines, expected one";
    if (before <= 0 || after != before + 5)
        return "the emission took the count from " + std::to_string(before) + " to " + std::to_string(after);
    fprintf(stderr, "e2e: the script emitted 5 rain particles (%d to %d), at most %d at once\n", before, after, highest);
    return "";
}

// The script's frame-10 emission seen natively: the rain holds at least the five more.
std::string InspectTheRainAfterTheEmission()
{
    MeshParticleEmitter* rain = FindLoadedObject<MeshParticleEmitter>(kSampleLegacyRainName);
    if (rain == nullptr)
        return "the sample legacy rain is missing";
    if (rain->GetParticleCount() < 5)
        return "the rain holds " + std::to_string(rain->GetParticleCount()) + " particles after the script's emission";
    return "";
}
} // namespace

TEST(PlayerLegacyParticlesEndToEnd, TheBindingsScriptCountsAndEmitsTheRainsParticles)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunCheckedSamplePlayer({ .name = kLogName, .frames = kFrames,
                    .extraArgs = SampleSteppedClockArguments(), .steps = { { 12, &InspectTheRainAfterTheEmission } },
                    .atExit = &CheckTheLines, .passLine = "e2e: the legacy particle bindings script counts and emits the rain" }),
        ::testing::ExitedWithCode(0), "e2e: the legacy particle bindings script counts and emits the rain");
}
