#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ProceduralKit/PackageFormat.h"

// Renders a node of a graph into RGBA8 pixels, from the inputs' current values.
namespace ProceduralGenerator
{
    // Pixels of an image input, tightly packed rows, in a request format; none gives zeros.
    struct ImageSource
    {
        const void* pixels = nullptr;
        int width = 0;
        int height = 0;
        uint8_t format = 0;
    };

    struct InputValues
    {
        std::vector<std::vector<uint32_t>> values;  // four words per input of the graph
        std::vector<ImageSource> images;            // per input; used for image inputs
    };

    // The nodes the node depends on and the node itself, sources first.
    std::vector<uint32_t> NodesInOrder(const ProceduralPackage::Graph& graph, uint32_t node);
    // Image inputs read by the node, directly or through its sources, with the format of the first
    // image node that reads each.
    struct ImageUse
    {
        uint32_t input;
        uint8_t format;
    };
    std::vector<ImageUse> ImageInputsOf(const ProceduralPackage::Graph& graph, uint32_t node);

    // "$outputsize" as log2 pairs (clamped to 0..12); 256 x 256 without one.
    void OutputSize(const ProceduralPackage::Graph& graph, const InputValues& inputs, int& width, int& height);

    void Render(const ProceduralPackage::Graph& graph, const InputValues& inputs, uint32_t node, int width, int height,
        uint8_t* rgba);

    // A float in [0, 1] to a byte, rounding; outside values clamp.
    uint8_t ToByte(float v);
    // The lattice value of noise seeded by seed at (x, y).
    uint8_t NoiseLattice(uint32_t seed, uint32_t x, uint32_t y);
}
