#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The package format, little-endian throughout. A package holds one graph; linked data (kind 1)
// holds one graph per pushed package, with constant inputs and the linked outputs only.
//
//   header  "KPRG", u16 version, u16 kind, u32 total size, u32 graph count
//   graph   u32 input count, inputs; u32 node count, nodes; u32 output count, outputs
//   input   u32 uid, u8 type, u8 flags (1: constant), u8 identifier length, u8 0, identifier,
//           u32 value[4], u32 altered count, u32 altered output uids
//   node    u8 kind, then its fields (see NodeKind)
//   output  u32 uid, u8 identifier length, identifier, u32 node, u8 mipmaps (0: full chain), u8 format
//
// Content is data only: nothing in a package is run or names a file.
namespace ProceduralPackage
{
    const uint32_t kMagic = 0x4752504B; // "KPRG"
    const uint16_t kVersion = 1;
    const uint32_t kNoInput = 0xFFFFFFFFu;
    const int kMaxLog2Size = 12;

    enum Kind : uint16_t
    {
        kKindPackage = 0,
        kKindLinked = 1,
    };

    enum NodeKind : uint8_t
    {
        kNodeConstant = 0,   // u32 input (kNoInput: the colour), f32 colour[4]
        kNodeGradient = 1,   // u8 direction (0 across, 1 down), f32 from[4], f32 to[4]
        kNodeChecker = 2,    // u16 cells across, u16 cells down, f32 a[4], f32 b[4]
        kNodeNoise = 3,      // u16 lattice cells per side, f32 a[4], f32 b[4]; seeded by "$randomseed"
        kNodeTime = 4,       // f32 rate, f32 a[4], f32 b[4]: a to b over fract("$time" x rate)
        kNodeImage = 5,      // u32 image input, u8 request format
        kNodeChannelPick = 6,// u32 source node, u8 channel[4]: 0-3 a source channel, 4 zero, 5 one
        kNodeShuffle = 7,    // 4 x (u32 source node, u32 channel, f32 a, f32 b), u32 use floats
        kNodeMix = 8,        // u32 node a, u32 node b, u32 mask node: a to b by the mask's first channel
        kNodeKindCount
    };

    enum InputFlags : uint8_t
    {
        kInputConstant = 1,
    };

    struct Input
    {
        uint32_t uid = 0;
        uint8_t type = 0;
        uint8_t flags = 0;
        std::string identifier;
        uint32_t value[4] = {};
        std::vector<uint32_t> altered;
    };

    struct ShuffleEntry
    {
        uint32_t node = 0;
        uint32_t channel = 0;
        float a = 0;
        float b = 1;
    };

    struct Node
    {
        NodeKind kind = kNodeConstant;
        uint8_t direction = 0;
        uint8_t requestFormat = 0;
        uint16_t cellsX = 1, cellsY = 1;
        uint32_t input = kNoInput;      // constant, image
        uint32_t source = 0;            // channel pick; the mask of a mix
        uint32_t mixA = 0, mixB = 0;    // mix
        uint8_t channels[4] = { 0, 1, 2, 3 };
        float rate = 1;
        float a[4] = {};
        float b[4] = {};
        ShuffleEntry shuffle[4];
        uint32_t useFloats = 0;
    };

    struct Output
    {
        uint32_t uid = 0;
        std::string identifier;
        uint32_t node = 0;
        uint8_t mipmaps = 0;
        uint8_t format = 0;
    };

    struct Graph
    {
        std::vector<Input> inputs;
        std::vector<Node> nodes;
        std::vector<Output> outputs;
    };

    struct Package
    {
        Kind kind = kKindPackage;
        std::vector<Graph> graphs;
    };

    // Reads and checks every count, offset, reference and value; a cyclic graph, a duplicate or
    // zero UID, trailing bytes or a size other than the one recorded fail. With size 0 the header's
    // size is the bound. Nothing is kept on failure.
    bool Read(const void* data, size_t size, Kind expected, Package& package);
    std::vector<uint8_t> Write(const Package& package);

    // The input's index in the graph, or kNoInput.
    uint32_t FindInput(const Graph& graph, const char* identifier);
    // Nodes that the node reads, directly.
    int NodeSources(const Node& node, uint32_t sources[4]);
    bool IsIntegerType(uint32_t type);
    // Number of 32-bit components of a value of the type (0 for images and unknown types).
    int ComponentCount(uint32_t type);
}
