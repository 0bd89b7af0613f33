#include "fuzz/seeds/ProceduralPackageSeeds.h"

#include "Platform/ProceduralKit/PackageWriter.h"

namespace
{
    typedef ProceduralPackageWriter::Color Color;

    // Small outputs (8 x 8) of every node kind.
    std::vector<uint8_t> EveryNode()
    {
        ProceduralPackageWriter w;
        w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 3, 3 }, { 20, 21, 22, 23, 24, 25 });
        w.AddIntInput(2, kSubstanceInputInt, "$randomseed", { 3 }, { 22 });
        w.AddFloatInput(3, kSubstanceInputFloat, "$time", Color{ 0.5f, 0, 0, 0 }, { 25 });
        const uint32_t none[4] = {};
        const uint32_t image = w.AddInput(4, kSubstanceInputImage, "picture", none, { 23 });
        const uint32_t tint = w.AddFloatInput(5, kSubstanceInputFloat3, "tint", Color{ 1, 0.5f, 0, 1 }, { 20 });
        const uint32_t checker = w.AddChecker(2, 2, Color{ 1, 0, 0, 1 }, Color{ 0, 0, 1, 1 });
        const uint8_t swizzle[4] = { 2, 1, 0, 5 };
        w.AddOutput(20, "tint", w.AddConstant(Color{ 0, 0, 0, 1 }, tint));
        w.AddOutput(21, "ramp", w.AddGradient(1, Color{ 0, 0, 0, 1 }, Color{ 1, 1, 1, 1 }), 1);
        w.AddOutput(22, "noise", w.AddNoise(4, Color{ 0, 0, 0, 1 }, Color{ 1, 1, 1, 1 }));
        w.AddOutput(23, "picture", w.AddImage(image, kSubstancePixelRGBA16));
        w.AddOutput(24, "pick", w.AddChannelPick(checker, swizzle));
        w.AddOutput(25, "time", w.AddTime(2, Color{ 0, 0, 0, 1 }, Color{ 0, 1, 0, 1 }));
        return w.Write();
    }

    // A checker of an input's colour and blue: two constants mixed by a checker mask.
    std::vector<uint8_t> Mix()
    {
        ProceduralPackageWriter w;
        w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 3, 3 }, { 10 });
        const uint32_t colour = w.AddFloatInput(2, kSubstanceInputFloat4, "colour", Color{ 1, 0.8f, 0.2f, 1 }, { 10 });
        const uint32_t cells = w.AddChecker(4, 4, Color{ 0, 0, 0, 0 }, Color{ 1, 1, 1, 1 });
        w.AddOutput(10, "mix", w.AddMix(w.AddConstant(Color{ 0, 0, 0, 0 }, colour), w.AddConstant(Color{ 0, 0, 1, 1 }), cells));
        return w.Write();
    }

    std::vector<uint8_t> Checker()
    {
        ProceduralPackageWriter w;
        w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 4, 2 }, { 10 });
        w.AddOutput(10, "checker", w.AddChecker(4, 4, Color{ 1, 1, 1, 1 }, Color{ 0, 0, 0, 1 }));
        return w.Write();
    }
}

void ProceduralPackageSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes))
{
    const std::vector<uint8_t> every = EveryNode();
    put("every-node", every);
    put("checker", Checker());
    put("mix", Mix());
    put("cut-header", std::vector<uint8_t>(every.begin(), every.begin() + 10));
    put("cut-graph", std::vector<uint8_t>(every.begin(), every.begin() + every.size() / 2));
    std::vector<uint8_t> damaged = every;
    for (size_t i = 16; i < damaged.size(); i += 29)
        damaged[i] = 0xFF;
    put("damaged", damaged);
    // A channel pick that reads itself.
    ProceduralPackageWriter loop;
    const uint8_t same[4] = { 0, 1, 2, 3 };
    loop.AddOutput(10, "loop", loop.AddChannelPick(0, same));
    put("cyclic", loop.Write());
}
