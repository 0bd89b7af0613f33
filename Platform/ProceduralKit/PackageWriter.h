#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Platform/ProceduralKit/PackageFormat.h"
#include "Platform/ProceduralKit/ProceduralKit.h"

// Builds a package for the linker: inputs, a generator graph and its outputs. Nothing is checked
// here; the reader checks everything.
class ProceduralPackageWriter
{
public:
    struct Color
    {
        float r, g, b, a;
    };

    // Returns the input's index. Values are four words: floats or integers by type.
    uint32_t AddInput(uint32_t uid, SubstanceInputType type, const char* identifier, const uint32_t value[4],
        std::initializer_list<uint32_t> alteredOutputs);
    uint32_t AddFloatInput(uint32_t uid, SubstanceInputType type, const char* identifier, Color value,
        std::initializer_list<uint32_t> alteredOutputs);
    uint32_t AddIntInput(uint32_t uid, SubstanceInputType type, const char* identifier,
        std::initializer_list<int32_t> value, std::initializer_list<uint32_t> alteredOutputs);

    // Each returns the node's index.
    uint32_t AddConstant(Color color, uint32_t input = ProceduralPackage::kNoInput);
    uint32_t AddGradient(uint8_t direction, Color from, Color to);
    uint32_t AddChecker(uint16_t cellsX, uint16_t cellsY, Color a, Color b);
    uint32_t AddNoise(uint16_t cells, Color a, Color b);
    uint32_t AddTime(float rate, Color a, Color b);
    uint32_t AddImage(uint32_t input, SubstancePixelFormat request);
    // Channel i of the result is channel channels[i] of the source (4: zero, 5: one).
    uint32_t AddChannelPick(uint32_t source, const uint8_t channels[4]);
    // Source a where the mask's first channel is 0, b where it is 1, blended between.
    uint32_t AddMix(uint32_t a, uint32_t b, uint32_t mask);

    void AddOutput(uint32_t uid, const char* identifier, uint32_t node, uint8_t mipmaps = 0);

    std::vector<uint8_t> Write() const;
    // The graph as built, for changes the builders above do not make.
    ProceduralPackage::Graph& GetGraph() { return m_Graph; }

private:
    uint32_t AddNode(const ProceduralPackage::Node& node);

    ProceduralPackage::Graph m_Graph;
};
