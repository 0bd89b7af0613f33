/*
 * Works out the colour of a graph node at each pixel and stores it as RGBA8. Render reads the seed
 * and time inputs, orders the node and all it depends on with NodesInOrder, fills the noise
 * lattices, then runs Evaluate over that order for each pixel, so sources are ready before the
 * nodes that read them. Colours stay floats, free to leave the range 0 to 1, until ToByte clamps
 * them. Images must be bound beforehand; ImageInputsOf tells the caller which ones are read.
 */
#include "Platform/ProceduralKit/Generator.h"

#include <cmath>
#include <cstring>

#include "Platform/ProceduralKit/ProceduralKit.h"

using namespace ProceduralPackage;

namespace ProceduralGenerator
{
namespace
{
    struct Color
    {
        float c[4];
    };

    float Lerp(float a, float b, float t)
    {
        return a + (b - a) * t;
    }

    Color Mix(const float a[4], const float b[4], float t)
    {
        Color out;
        for (int i = 0; i < 4; ++i)
            out.c[i] = Lerp(a[i], b[i], t);
        return out;
    }

    // Input words are raw 32-bit patterns. An integer type is converted by value, so 0xFFFFFFFF
    // becomes -1.0; a float type is reinterpreted bit for bit.
    float AsFloat(uint32_t type, uint32_t word)
    {
        if (IsIntegerType(type))
            return float(int32_t(word));
        float v;
        memcpy(&v, &word, 4);
        return v;
    }

    int32_t AsInt(uint32_t type, uint32_t word)
    {
        if (IsIntegerType(type))
            return int32_t(word);
        float v;
        memcpy(&v, &word, 4);
        // Casting a float that int32_t cannot hold is undefined, so NaN, infinities and magnitudes
        // from just below 2^31 upward give 0. Others are cut towards zero: 8.9 gives 8.
        return std::isfinite(v) && std::fabs(v) < 2147483520.0f ? int32_t(v) : 0;
    }

    // An input as a colour: one component is grey, missing ones are 0 with an opaque alpha.
    Color InputColor(const Input& input, const std::vector<uint32_t>& words)
    {
        const int n = ComponentCount(input.type);
        Color out = { { 0, 0, 0, 1 } };
        for (int i = 0; i < n && i < 4; ++i)
            out.c[i] = AsFloat(input.type, words[i]);
        if (n == 1)
            out.c[1] = out.c[2] = out.c[0];
        return out;
    }

    // The node's value at one pixel, with everything it reads already in values.
    struct Context
    {
        // All of this stays fixed for the whole render; what changes from pixel to pixel is passed
        // to Evaluate separately.
        const Graph& graph;
        const InputValues& inputs;
        int width, height;
        uint32_t seed;
        float time;
        std::vector<std::vector<uint8_t>> lattices; // per node, noise only
    };

    Color ReadImage(const ImageSource& image, int x, int y, int width, int height)
    {
        Color out = { { 0, 0, 0, 0 } };
        if (image.pixels == nullptr || image.width <= 0 || image.height <= 0)
            return out;
        // Picks the nearest source pixel by scaling the position: for a 256 wide image in a 64
        // wide output, x = 10 reads column 40. The 64-bit product cannot overflow.
        const size_t sx = size_t(uint64_t(x) * uint64_t(image.width) / uint64_t(width));
        const size_t sy = size_t(uint64_t(y) * uint64_t(image.height) / uint64_t(height));
        const size_t index = sy * size_t(image.width) + sx;
        const uint8_t* p8 = static_cast<const uint8_t*>(image.pixels);
        const uint16_t* p16 = static_cast<const uint16_t*>(image.pixels);
        switch (image.format)
        {
            case kSubstancePixelRGBA8:
                for (int i = 0; i < 4; ++i)
                    out.c[i] = p8[index * 4 + i] / 255.0f;
                break;
            case kSubstancePixelRGB8:
                for (int i = 0; i < 3; ++i)
                    out.c[i] = p8[index * 3 + i] / 255.0f;
                out.c[3] = 1;
                break;
            // The single byte goes into all four channels, not just alpha.
            case kSubstancePixelA8:
                for (int i = 0; i < 4; ++i)
                    out.c[i] = p8[index] / 255.0f;
                break;
            case kSubstancePixelRGBA16:
                for (int i = 0; i < 4; ++i)
                    out.c[i] = p16[index * 4 + i] / 65535.0f;
                break;
            case kSubstancePixelRGB16:
                for (int i = 0; i < 3; ++i)
                    out.c[i] = p16[index * 3 + i] / 65535.0f;
                out.c[3] = 1;
                break;
            default:
                break;
        }
        return out;
    }

    // Bilinear noise in fixed point, with 8 bits of fraction. With 4 cells over 256 pixels, x =
    // 100 gives fx = 400, so cell 1 with tx = 144. cellsX serves both axes because the lattice is
    // square.
    Color Noise(const Context& ctx, const Node& node, const std::vector<uint8_t>& lattice, int x, int y)
    {
        const uint64_t cells = node.cellsX;
        const uint64_t fx = uint64_t(x) * cells * 256 / uint64_t(ctx.width);
        const uint64_t fy = uint64_t(y) * cells * 256 / uint64_t(ctx.height);
        const uint32_t ix = uint32_t(fx >> 8), iy = uint32_t(fy >> 8);
        const uint32_t tx = uint32_t(fx & 255), ty = uint32_t(fy & 255);
        // Wrapping the last cell back to the first makes the noise tile, and keeps the index
        // inside the lattice.
        const uint32_t ix1 = (ix + 1) % cells, iy1 = (iy + 1) % cells;
        const uint32_t v00 = lattice[iy * cells + ix], v10 = lattice[iy * cells + ix1];
        const uint32_t v01 = lattice[iy1 * cells + ix], v11 = lattice[iy1 * cells + ix1];
        const uint32_t top = v00 * (256 - tx) + v10 * tx;
        const uint32_t bottom = v01 * (256 - tx) + v11 * tx;
        // The weights on each axis add up to 256, so n is at most 255 * 65536, which fits in 32
        // bits and is the divisor that brings it to 0 to 1.
        const uint32_t n = top * (256 - ty) + bottom * ty;
        return Mix(node.a, node.b, float(n) / (255.0f * 65536.0f));
    }

    Color Evaluate(const Context& ctx, uint32_t index, const std::vector<Color>& values, int x, int y)
    {
        const Node& node = ctx.graph.nodes[index];
        switch (node.kind)
        {
            case kNodeConstant:
            {
                if (node.input == kNoInput)
                    return { { node.a[0], node.a[1], node.a[2], node.a[3] } };
                return InputColor(ctx.graph.inputs[node.input], ctx.inputs.values[node.input]);
            }
            case kNodeGradient:
            {
                const int span = node.direction == 0 ? ctx.width : ctx.height;
                const int at = node.direction == 0 ? x : y;
                // Dividing by span - 1 makes the last pixel exactly b. A span of 1 would divide by
                // zero, so it takes a.
                return Mix(node.a, node.b, span > 1 ? float(at) / float(span - 1) : 0.0f);
            }
            case kNodeChecker:
            {
                // With 2 cells over 256 pixels, x from 0 to 127 is cell 0 and the rest cell 1. An
                // odd sum of the two cell numbers picks b.
                const uint64_t cx = uint64_t(x) * node.cellsX / uint64_t(ctx.width);
                const uint64_t cy = uint64_t(y) * node.cellsY / uint64_t(ctx.height);
                const float* c = ((cx + cy) & 1) ? node.b : node.a;
                return { { c[0], c[1], c[2], c[3] } };
            }
            case kNodeNoise:
                return Noise(ctx, node, ctx.lattices[index], x, y);
            case kNodeTime:
            {
                const float t = ctx.time * node.rate;
                // Keeps the fraction, so the blend repeats: 2.25 gives 0.25 and -0.25 gives 0.75.
                return Mix(node.a, node.b, std::isfinite(t) ? t - std::floor(t) : 0.0f);
            }
            case kNodeImage:
                return ReadImage(ctx.inputs.images[node.input], x, y, ctx.width, ctx.height);
            case kNodeChannelPick:
            {
                const Color& src = values[node.source];
                Color out;
                // Values 0 to 3 choose a source channel, while 4 stands for the constant 0 and 5
                // for the constant 1.
                for (int i = 0; i < 4; ++i)
                    out.c[i] = node.channels[i] < 4 ? src.c[node.channels[i]] : float(node.channels[i] - 4);
                return out;
            }
            case kNodeShuffle:
            {
                // Sources are read as the bytes they would be stored as.
                Color out;
                for (int i = 0; i < 4; ++i)
                {
                    const ShuffleEntry& entry = node.shuffle[i];
                    // Rounding through a byte loses precision on purpose of the stored form: 0.5
                    // becomes 128 / 255, about 0.502.
                    const float v = ToByte(values[entry.node].c[entry.channel]) / 255.0f;
                    out.c[i] = node.useFloats ? Lerp(entry.a, entry.b, v) : v;
                }
                return out;
            }
            case kNodeMix:
            {
                const Color& a = values[node.mixA];
                const Color& b = values[node.mixB];
                // The first channel of source is the blend factor. It is not clamped, so a value
                // outside 0 to 1 goes beyond a or b.
                return Mix(a.c, b.c, values[node.source].c[0]);
            }
            default:
                return { { 0, 0, 0, 0 } };
        }
    }
}

uint8_t ToByte(float v)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return uint8_t(v * 255.0f + 0.5f);
}

// Hashes seed and cell with wrapping 32-bit arithmetic and keeps the top byte. The result depends
// on nothing else, so a seed repeats its picture; changing any constant or shift changes all
// noise.
uint8_t NoiseLattice(uint32_t seed, uint32_t x, uint32_t y)
{
    uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u ^ y * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return uint8_t(h >> 24);
}

// Lists node and all it reads, sources first and each once. If C reads A then B, and both read D,
// the order is D, A, B, C.
std::vector<uint32_t> NodesInOrder(const Graph& graph, uint32_t node)
{
    // Post-order walk; graphs are checked acyclic when read.
    std::vector<uint32_t> order;
    std::vector<uint8_t> state(graph.nodes.size(), 0);
    std::vector<std::pair<uint32_t, int>> stack = { { node, 0 } };
    state[node] = 1;
    while (!stack.empty())
    {
        auto& top = stack.back();
        uint32_t sources[4];
        const int count = NodeSources(graph.nodes[top.first], sources);
        if (top.second == count)
        {
            order.push_back(top.first);
            stack.pop_back();
            continue;
        }
        // The source counter is advanced before the push below, because push_back may move the
        // stack's storage and leave top dangling.
        const uint32_t next = sources[top.second++];
        if (state[next] == 0)
        {
            state[next] = 1;
            stack.push_back({ next, 0 });
        }
    }
    return order;
}

std::vector<ImageUse> ImageInputsOf(const Graph& graph, uint32_t node)
{
    std::vector<ImageUse> inputs;
    for (uint32_t index : NodesInOrder(graph, node))
    {
        const Node& n = graph.nodes[index];
        if (n.kind != kNodeImage)
            continue;
        bool seen = false;
        // An input read by several image nodes is listed once, with the format of the first node
        // in evaluation order.
        for (const ImageUse& use : inputs)
            seen = seen || use.input == n.input;
        if (!seen)
            inputs.push_back({ n.input, n.requestFormat });
    }
    return inputs;
}

void OutputSize(const Graph& graph, const InputValues& inputs, int& width, int& height)
{
    width = height = 256;
    const uint32_t index = FindInput(graph, "$outputsize");
    if (index == kNoInput)
        return;
    const Input& input = graph.inputs[index];
    int32_t log2[2] = { AsInt(input.type, inputs.values[index][0]), AsInt(input.type, inputs.values[index][1]) };
    // The input holds base-2 logarithms, so 8 and 9 mean 256x512. Clamping keeps the shifts valid:
    // -1 becomes 0, a side of 1.
    for (int32_t& v : log2)
        v = v < 0 ? 0 : (v > kMaxLog2Size ? kMaxLog2Size : v);
    width = 1 << log2[0];
    height = 1 << log2[1];
}

// rgba must have room for width * height * 4 bytes; rows are written one after another without
// padding. A graph without seed or time inputs uses 0 for them.
void Render(const Graph& graph, const InputValues& inputs, uint32_t node, int width, int height, uint8_t* rgba)
{
    Context ctx = { graph, inputs, width, height, 0, 0.0f, {} };
    const uint32_t seedInput = FindInput(graph, "$randomseed");
    if (seedInput != kNoInput)
        ctx.seed = uint32_t(AsInt(graph.inputs[seedInput].type, inputs.values[seedInput][0]));
    const uint32_t timeInput = FindInput(graph, "$time");
    if (timeInput != kNoInput)
        ctx.time = AsFloat(graph.inputs[timeInput].type, inputs.values[timeInput][0]);

    const std::vector<uint32_t> order = NodesInOrder(graph, node);
    ctx.lattices.resize(graph.nodes.size());
    // The lattice depends on the seed and not on the pixel, so it is filled once here instead of
    // being hashed again for each pixel.
    for (uint32_t index : order)
    {
        const Node& n = graph.nodes[index];
        if (n.kind != kNodeNoise)
            continue;
        std::vector<uint8_t>& lattice = ctx.lattices[index];
        lattice.resize(size_t(n.cellsX) * n.cellsX);
        for (uint32_t y = 0; y < n.cellsX; ++y)
            for (uint32_t x = 0; x < n.cellsX; ++x)
                lattice[size_t(y) * n.cellsX + x] = NoiseLattice(ctx.seed, x, y);
    }

    // Indexed by node number, not by position in order. Entries are reused from pixel to pixel,
    // which works because each node in order is rewritten before anything reads it.
    std::vector<Color> values(graph.nodes.size());
    uint8_t* out = rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            for (uint32_t index : order)
                values[index] = Evaluate(ctx, index, values, x, y);
            const Color& c = values[node];
            for (int i = 0; i < 4; ++i)
                *out++ = ToByte(c.c[i]);
        }
}
}
