/*
 * Assembles the sample package in memory with the package writer and can also write those same
 * bytes to a file. Inputs are declared with the outputs they affect; the graph is then built from
 * the inside out, since each node call takes the handles returned by earlier ones.
 */
#include "tools/sample-data/SampleProceduralPackage.h"

#include <cstdio>

#include "Platform/ProceduralKit/PackageWriter.h"

using namespace SampleProceduralPackage;

std::vector<uint8_t> BuildSampleProceduralPackage()
{
    typedef ProceduralPackageWriter::Color Color;
    ProceduralPackageWriter w;
    w.AddIntInput(kOutputSizeUID, kSubstanceInputInt2, "$outputsize", { kLog2Size, kLog2Size },
        { kCheckerUID, kRampUID, kNoiseUID, kPulseUID, kMaskUID });
    w.AddIntInput(kRandomSeedUID, kSubstanceInputInt, "$randomseed", { 0 }, { kNoiseUID });
    w.AddFloatInput(kTimeUID, kSubstanceInputFloat, "$time", Color{ 0, 0, 0, 0 }, { kPulseUID });
    const Color a = { kCheckerA[0], kCheckerA[1], kCheckerA[2], kCheckerA[3] };
    const Color b = { kCheckerB[0], kCheckerB[1], kCheckerB[2], kCheckerB[3] };
    // This handle ties the first constant below to the input, so a new input value recolours the
    // cells; a itself is only the default.
    const uint32_t color = w.AddFloatInput(kCheckerColorUID, kSubstanceInputFloat4, kCheckerColorName, a, { kCheckerUID, kMaskUID });
    // The cells alternate between the input's colour (mask 0) and b (mask 1).
    const uint32_t cells = w.AddChecker(kCheckerCells, kCheckerCells, Color{ 0, 0, 0, 0 }, Color{ 1, 1, 1, 1 });
    const uint32_t checker = w.AddMix(w.AddConstant(a, color), w.AddConstant(b), cells);
    w.AddOutput(kCheckerUID, "checker", checker);
    w.AddOutput(kRampUID, "ramp", w.AddGradient(0, Color{ 0, 0, 0, 1 }, Color{ 1, 1, 1, 1 }));
    w.AddOutput(kNoiseUID, "noise", w.AddNoise(8, Color{ 0, 0, 0, 1 }, Color{ 1, 1, 1, 1 }));
    w.AddOutput(kPulseUID, "pulse", w.AddTime(1.0f, Color{ 0, 0, 0, 1 }, Color{ 1, 0, 0, 1 }));
    const uint8_t red[4] = { 0, 0, 0, 5 };
    // Red spread over the colour channels gives grey: with the default colours, 1.0 in the first
    // colour's cells and 0.2 in the others. It reads the checker node, so it follows the colour
    // input too, which is why that input lists the mask.
    w.AddOutput(kMaskUID, "mask", w.AddChannelPick(checker, red));
    return w.Write();
}

bool WriteSampleProceduralPackage(const std::string& folder)
{
    const std::vector<uint8_t> bytes = BuildSampleProceduralPackage();
    const std::string path = folder + "/" + kFileName;
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        fprintf(stderr, "KestoSampleData: cannot write %s\n", path.c_str());
        return false;
    }
    // The result is kept so that the file is closed even after a short write. fclose flushes
    // buffered bytes and can itself fail, so both have to succeed.
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}
