#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sample procedural package: 64 x 64 outputs ("$outputsize" (6, 6)) of a checker of 8 x 8
// cells whose first colour is the input "checker_color", a ramp, seeded noise, a time pulse and
// the checker's red channel as grey. Written into the sample data folder under kFileName.
namespace SampleProceduralPackage
{
    const char* const kFileName = "SampleProcedural.package";
    enum : uint32_t
    {
        kOutputSizeUID = 1,
        kRandomSeedUID = 2,
        kTimeUID = 3,
        kCheckerColorUID = 4,
        kCheckerUID = 10,
        kRampUID = 11,
        kNoiseUID = 12,
        kPulseUID = 13,
        kMaskUID = 14,
    };
    const int kLog2Size = 6;
    const int kCheckerCells = 8;
    // The checker's two colours, the first at texel (0, 0): the colour input's default, which
    // the sample procedural script replaces with kScriptCheckerColor in its Start.
    const char* const kCheckerColorName = "checker_color";
    const float kCheckerA[4] = { 1.0f, 0.8f, 0.2f, 1.0f };
    const float kCheckerB[4] = { 0.2f, 0.4f, 1.0f, 1.0f };
    const float kScriptCheckerColor[4] = { 0.6f, 0.2f, 1.0f, 1.0f };
}

std::vector<uint8_t> BuildSampleProceduralPackage();
bool WriteSampleProceduralPackage(const std::string& folder);
