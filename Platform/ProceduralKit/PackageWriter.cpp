/*
 * Collects inputs, nodes and outputs in one Graph and encodes it as a package. The Add functions
 * append and hand back an index, which later calls take as a source, input or output node, so a
 * graph is naturally built from its generators towards its outputs. Write wraps a copy of the
 * graph and passes it to ProceduralPackage::Write.
 */
#include "Platform/ProceduralKit/PackageWriter.h"

#include <cstring>

using namespace ProceduralPackage;

namespace
{
    void SetColor(float out[4], const ProceduralPackageWriter::Color& c)
    {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    }
}

// Flags stay 0, since Read refuses constant inputs in a package. The identifier must not be null,
// and value must point to four words even for a narrower type.
uint32_t ProceduralPackageWriter::AddInput(uint32_t uid, SubstanceInputType type, const char* identifier,
    const uint32_t value[4], std::initializer_list<uint32_t> alteredOutputs)
{
    Input input;
    input.uid = uid;
    input.type = uint8_t(type);
    input.identifier = identifier;
    memcpy(input.value, value, sizeof(input.value));
    input.altered.assign(alteredOutputs.begin(), alteredOutputs.end());
    m_Graph.inputs.push_back(input);
    return uint32_t(m_Graph.inputs.size() - 1);
}

uint32_t ProceduralPackageWriter::AddFloatInput(uint32_t uid, SubstanceInputType type, const char* identifier,
    Color value, std::initializer_list<uint32_t> alteredOutputs)
{
    float floats[4];
    SetColor(floats, value);
    uint32_t words[4];
    // Copies the bits instead of converting: 1.0f is stored as 0x3F800000, not as 1.
    memcpy(words, floats, sizeof(words));
    return AddInput(uid, type, identifier, words, alteredOutputs);
}

uint32_t ProceduralPackageWriter::AddIntInput(uint32_t uid, SubstanceInputType type, const char* identifier,
    std::initializer_list<int32_t> value, std::initializer_list<uint32_t> alteredOutputs)
{
    uint32_t words[4] = {};
    size_t i = 0;
    // Unused words stay zero and values past the fourth are dropped, so { 4, 4 } becomes 4, 4, 0,
    // 0.
    for (int32_t v : value)
        if (i < 4)
            words[i++] = uint32_t(v);
    return AddInput(uid, type, identifier, words, alteredOutputs);
}

uint32_t ProceduralPackageWriter::AddNode(const Node& node)
{
    m_Graph.nodes.push_back(node);
    return uint32_t(m_Graph.nodes.size() - 1);
}

// The colour matters only when input is kNoInput; otherwise the input supplies the value.
uint32_t ProceduralPackageWriter::AddConstant(Color color, uint32_t input)
{
    Node node;
    node.kind = kNodeConstant;
    node.input = input;
    SetColor(node.a, color);
    return AddNode(node);
}

uint32_t ProceduralPackageWriter::AddGradient(uint8_t direction, Color from, Color to)
{
    Node node;
    node.kind = kNodeGradient;
    node.direction = direction;
    SetColor(node.a, from);
    SetColor(node.b, to);
    return AddNode(node);
}

uint32_t ProceduralPackageWriter::AddChecker(uint16_t cellsX, uint16_t cellsY, Color a, Color b)
{
    Node node;
    node.kind = kNodeChecker;
    node.cellsX = cellsX;
    node.cellsY = cellsY;
    SetColor(node.a, a);
    SetColor(node.b, b);
    return AddNode(node);
}

uint32_t ProceduralPackageWriter::AddNoise(uint16_t cells, Color a, Color b)
{
    Node node;
    node.kind = kNodeNoise;
    // The one count covers both directions; cellsY is not written for noise.
    node.cellsX = cells;
    SetColor(node.a, a);
    SetColor(node.b, b);
    return AddNode(node);
}

uint32_t ProceduralPackageWriter::AddTime(float rate, Color a, Color b)
{
    Node node;
    node.kind = kNodeTime;
    node.rate = rate;
    SetColor(node.a, a);
    SetColor(node.b, b);
    return AddNode(node);
}

uint32_t ProceduralPackageWriter::AddImage(uint32_t input, SubstancePixelFormat request)
{
    Node node;
    node.kind = kNodeImage;
    node.input = input;
    node.requestFormat = uint8_t(request);
    return AddNode(node);
}

uint32_t ProceduralPackageWriter::AddChannelPick(uint32_t source, const uint8_t channels[4])
{
    Node node;
    node.kind = kNodeChannelPick;
    node.source = source;
    memcpy(node.channels, channels, 4);
    return AddNode(node);
}

uint32_t ProceduralPackageWriter::AddMix(uint32_t a, uint32_t b, uint32_t mask)
{
    Node node;
    node.kind = kNodeMix;
    node.mixA = a;
    node.mixB = b;
    // A mix keeps its mask in the field that a channel pick uses for its source.
    node.source = mask;
    return AddNode(node);
}

// The format is left at Output's default of 0. Another one has to be set through GetGraph.
void ProceduralPackageWriter::AddOutput(uint32_t uid, const char* identifier, uint32_t node, uint8_t mipmaps)
{
    Output output;
    output.uid = uid;
    output.identifier = identifier;
    output.node = node;
    output.mipmaps = mipmaps;
    m_Graph.outputs.push_back(output);
}

// Leaves the builder as it was, so more can be added and Write called again.
std::vector<uint8_t> ProceduralPackageWriter::Write() const
{
    Package package;
    package.kind = kKindPackage;
    package.graphs.push_back(m_Graph);
    return ProceduralPackage::Write(package);
}
