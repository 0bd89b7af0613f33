/*
 * Turns package bytes into a Package and back. Read checks the header, then ReadGraph takes each
 * graph's inputs, nodes and outputs in stream order; references between nodes are checked once all
 * of a graph's nodes are in, the graph is then walked for cycles, and UIDs are compared last,
 * across all graphs. Write emits the same fields in the same order without checking them, so a
 * layout change has to be made on both sides. NodeSources defines the edges that both the
 * reference check and the cycle check follow.
 */
#include "Platform/ProceduralKit/PackageFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "Platform/ProceduralKit/ByteStream.h"
#include "Platform/ProceduralKit/ProceduralKit.h"

namespace ProceduralPackage
{
namespace
{
    const size_t kHeaderBytes = 16;
    const uint32_t kMaxGraphs = 256;
    const size_t kMaxIdentifier = 255;
    const uint16_t kMaxNoiseCells = 256;
    // A side of 2^12 = 4096 texels halves twelve times to reach 1, which makes 13 levels with the
    // first.
    const uint8_t kMaxMipmaps = kMaxLog2Size + 1;
    // Smallest encodings, so a count is checked against the bytes left before anything is reserved.
    const size_t kMinInputBytes = 28, kMinNodeBytes = 9, kMinOutputBytes = 11;

    // The accepted types form two runs, one up to the image type and one of integer vectors.
    // Values between the runs are refused, as is anything past kSubstanceInputInt4.
    bool IsValidType(uint32_t type)
    {
        return type <= kSubstanceInputImage || (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4);
    }

    bool IsRequestFormat(uint32_t format)
    {
        return format == kSubstancePixelRGBA8 || format == kSubstancePixelRGB8 || format == kSubstancePixelA8 ||
            format == kSubstancePixelRGBA16 || format == kSubstancePixelRGB16;
    }

    // Refuses infinities and NaN but not finite values outside 0 to 1. On failure the components
    // already read stay in out, which is acceptable because Read discards the whole package.
    bool ReadColor(ByteReader& in, float out[4])
    {
        for (int i = 0; i < 4; ++i)
            if (!in.ReadFloat(out[i]) || !std::isfinite(out[i]))
                return false;
        return true;
    }

    // Refuses a string with a zero byte inside it. Such an identifier would look shorter as a C
    // string, and FindInput, which compares with a const char*, could not match it in full.
    bool ReadString(ByteReader& in, size_t length, std::string& out)
    {
        const uint8_t* bytes = in.Take(length);
        if (bytes == nullptr || memchr(bytes, 0, length) != nullptr)
            return false;
        out.assign(reinterpret_cast<const char*>(bytes), length);
        return true;
    }

    // Identifiers with a meaning of their own must carry their type.
    bool SpecialTypeMatches(const Input& input)
    {
        if (input.identifier == "$outputsize")
            return input.type == kSubstanceInputInt2;
        if (input.identifier == "$randomseed")
            return input.type == kSubstanceInputInt;
        if (input.identifier == "$time")
            return input.type == kSubstanceInputFloat;
        return true;
    }

    // Reads the fixed fields first and judges them before the variable parts, since the
    // identifier's length comes from them. The byte after the length has to be zero, and so do all
    // flag bits other than kInputConstant.
    bool ReadInput(ByteReader& in, Kind kind, Input& input)
    {
        uint8_t length = 0, zero = 0;
        uint32_t altered = 0;
        if (!in.ReadU32(input.uid) || !in.ReadU8(input.type) || !in.ReadU8(input.flags) || !in.ReadU8(length) ||
            !in.ReadU8(zero) || zero != 0 || !IsValidType(input.type) || (input.flags & ~kInputConstant) != 0)
            return false;
        // Constant inputs belong to linked data only, and an image can never be one.
        if ((input.flags & kInputConstant) && (kind != kKindLinked || input.type == kSubstanceInputImage))
            return false;
        if (!ReadString(in, length, input.identifier) || !SpecialTypeMatches(input))
            return false;
        // All four words are present whatever the type, so a value takes 16 bytes even for a
        // single integer. They are kept as raw bits and take their meaning from input.type.
        for (uint32_t& word : input.value)
            if (!in.ReadU32(word))
                return false;
        // Each altered UID takes four bytes, so the count is compared with a quarter of what is
        // left. With 10 bytes left, 2 passes and 3 fails before resize can allocate for it.
        if (!in.ReadU32(altered) || altered > in.Remaining() / 4)
            return false;
        input.altered.resize(altered);
        for (uint32_t& uid : input.altered)
            if (!in.ReadU32(uid))
                return false;
        return true;
    }

    // Reads the kind and then only the fields that kind stores; the others keep the defaults from
    // Node. Indices of inputs and nodes are taken as they come, because a node may refer to one
    // further on in the stream. NodeInputsValid checks them afterwards.
    bool ReadNode(ByteReader& in, size_t inputCount, Node& node)
    {
        uint8_t kind = 0;
        if (!in.ReadU8(kind) || kind >= kNodeKindCount)
            return false;
        node.kind = NodeKind(kind);
        switch (node.kind)
        {
            case kNodeConstant:
                return in.ReadU32(node.input) && ReadColor(in, node.a);
            case kNodeGradient:
                return in.ReadU8(node.direction) && node.direction <= 1 && ReadColor(in, node.a) && ReadColor(in, node.b);
            case kNodeChecker:
                // At least one cell each way is required, so later arithmetic never meets a
                // checker of zero cells.
                return in.ReadU16(node.cellsX) && in.ReadU16(node.cellsY) && node.cellsX >= 1 && node.cellsY >= 1 &&
                    ReadColor(in, node.a) && ReadColor(in, node.b);
            case kNodeNoise:
                // One count serves both directions of the lattice, so cellsY keeps its default and
                // is not in the stream.
                return in.ReadU16(node.cellsX) && node.cellsX >= 1 && node.cellsX <= kMaxNoiseCells &&
                    ReadColor(in, node.a) && ReadColor(in, node.b);
            case kNodeTime:
                return in.ReadFloat(node.rate) && std::isfinite(node.rate) && ReadColor(in, node.a) && ReadColor(in, node.b);
            case kNodeImage:
                return in.ReadU32(node.input) && in.ReadU8(node.requestFormat) && IsRequestFormat(node.requestFormat);
            case kNodeChannelPick:
                if (!in.ReadU32(node.source))
                    return false;
                for (uint8_t& channel : node.channels)
                    if (!in.ReadU8(channel) || channel > 5)
                        return false;
                return true;
            case kNodeShuffle:
                for (ShuffleEntry& entry : node.shuffle)
                    if (!in.ReadU32(entry.node) || !in.ReadU32(entry.channel) || entry.channel > 3 ||
                        !in.ReadFloat(entry.a) || !in.ReadFloat(entry.b) || !std::isfinite(entry.a) ||
                        !std::isfinite(entry.b))
                        return false;
                return in.ReadU32(node.useFloats) && node.useFloats <= 1;
            case kNodeMix:
                return in.ReadU32(node.mixA) && in.ReadU32(node.mixB) && in.ReadU32(node.source);
            default:
                return false;
        }
    }

    // Needs the graph's complete input and node lists. A constant may take its colour from any
    // input but an image, or from none with kNoInput; an image node has to name an image input.
    bool NodeInputsValid(const Graph& graph, const Node& node)
    {
        if (node.kind == kNodeConstant)
            return node.input == kNoInput ||
                (node.input < graph.inputs.size() && graph.inputs[node.input].type != kSubstanceInputImage);
        if (node.kind == kNodeImage)
            return node.input < graph.inputs.size() && graph.inputs[node.input].type == kSubstanceInputImage;
        // Only the first count entries are filled in. Generators without sources give 0 and pass
        // straight through the loop.
        uint32_t sources[4];
        const int count = NodeSources(node, sources);
        for (int i = 0; i < count; ++i)
            if (sources[i] >= graph.nodes.size())
                return false;
        return true;
    }

    // Depth-first walk with colours; the stack is explicit so deep graphs cannot overflow it.
    bool IsAcyclic(const Graph& graph)
    {
        // White is not yet reached, grey is on the current path, black is finished along with
        // everything it reads.
        enum : uint8_t { kWhite, kGrey, kBlack };
        std::vector<uint8_t> color(graph.nodes.size(), kWhite);
        // Each entry holds a node and the position of the next of its sources to visit, which is
        // what a recursive call would keep in its frame.
        std::vector<std::pair<uint32_t, int>> stack;
        for (uint32_t start = 0; start < graph.nodes.size(); ++start)
        {
            // Starting from every node covers parts of the graph that nothing else reads. Nodes
            // finished from an earlier start are skipped, so each is expanded once.
            if (color[start] != kWhite)
                continue;
            stack.push_back({ start, 0 });
            color[start] = kGrey;
            while (!stack.empty())
            {
                auto& top = stack.back();
                uint32_t sources[4];
                const int count = NodeSources(graph.nodes[top.first], sources);
                if (top.second == count)
                {
                    color[top.first] = kBlack;
                    stack.pop_back();
                    continue;
                }
                // The index is copied out and the position advanced before the push below, because
                // push_back may move the stack's storage and leave top dangling. Indexing color
                // with it relies on NodeInputsValid having passed for all nodes.
                const uint32_t next = sources[top.second++];
                // Reaching a grey node closes a loop: a channel pick at index 0 with source 0
                // finds itself grey at once. A black node is merely shared, as when a mix reads
                // one node as both a and b, and is passed over.
                if (color[next] == kGrey)
                    return false;
                if (color[next] == kWhite)
                {
                    color[next] = kGrey;
                    stack.push_back({ next, 0 });
                }
            }
        }
        return true;
    }

    // The order of the steps matters: nodes need the inputs for their type checks, the cycle walk
    // needs indices already in range, and outputs need the node count.
    bool ReadGraph(ByteReader& in, Kind kind, Graph& graph)
    {
        uint32_t count = 0;
        // An input takes at least 4 + 4 + 16 + 4 = 28 bytes. With 80 bytes left at most 2 can
        // follow, so a count of 3 is refused before the resize.
        if (!in.ReadU32(count) || count > in.Remaining() / kMinInputBytes)
            return false;
        graph.inputs.resize(count);
        for (Input& input : graph.inputs)
            if (!ReadInput(in, kind, input))
                return false;
        if (!in.ReadU32(count) || count > in.Remaining() / kMinNodeBytes)
            return false;
        graph.nodes.resize(count);
        for (Node& node : graph.nodes)
            if (!ReadNode(in, graph.inputs.size(), node))
                return false;
        // A second pass, since a node's sources may come later in the list than the node itself.
        for (const Node& node : graph.nodes)
            if (!NodeInputsValid(graph, node))
                return false;
        if (!IsAcyclic(graph))
            return false;
        if (!in.ReadU32(count) || count > in.Remaining() / kMinOutputBytes)
            return false;
        graph.outputs.resize(count);
        for (Output& output : graph.outputs)
        {
            uint8_t length = 0;
            // The conditions run left to right, so fields are compared only after all reads have
            // succeeded. A graph without nodes can therefore have no outputs, as no index is below
            // zero nodes.
            if (!in.ReadU32(output.uid) || !in.ReadU8(length) || !ReadString(in, length, output.identifier) ||
                !in.ReadU32(output.node) || !in.ReadU8(output.mipmaps) || !in.ReadU8(output.format) ||
                output.node >= graph.nodes.size() || output.mipmaps > kMaxMipmaps ||
                (output.format != kSubstancePixelRGBA8 && output.format != kSubstancePixelPVRTC4))
                return false;
        }
        return true;
    }

    // Inputs and outputs share one set across all graphs, so an input may not reuse an output's
    // UID, nor one graph a UID of another. Zero is reserved and refused.
    bool UIDsValid(const Package& package)
    {
        std::unordered_set<uint32_t> uids;
        for (const Graph& graph : package.graphs)
        {
            for (const Input& input : graph.inputs)
                if (input.uid == 0 || !uids.insert(input.uid).second)
                    return false;
            for (const Output& output : graph.outputs)
                if (output.uid == 0 || !uids.insert(output.uid).second)
                    return false;
        }
        // The altered lists of linked data are not compared with its outputs. Past this point
        // graphs[0] exists, because Read has already required a package to hold exactly one graph.
        if (package.kind != kKindPackage)
            return true;
        // A package's inputs alter outputs of its own.
        const Graph& graph = package.graphs[0];
        std::unordered_set<uint32_t> outputs;
        for (const Output& output : graph.outputs)
            outputs.insert(output.uid);
        for (const Input& input : graph.inputs)
            for (uint32_t uid : input.altered)
                if (!outputs.count(uid))
                    return false;
        return true;
    }

    void WriteColor(ByteWriter& out, const float c[4])
    {
        for (int i = 0; i < 4; ++i)
            out.WriteFloat(c[i]);
    }

    // Mirrors ReadNode field by field. A new kind or field needs the same change there, or the
    // reader loses its place in the stream for everything that follows.
    void WriteNode(ByteWriter& out, const Node& node)
    {
        out.WriteU8(node.kind);
        switch (node.kind)
        {
            case kNodeConstant:
                out.WriteU32(node.input);
                WriteColor(out, node.a);
                break;
            case kNodeGradient:
                out.WriteU8(node.direction);
                WriteColor(out, node.a);
                WriteColor(out, node.b);
                break;
            case kNodeChecker:
                out.WriteU16(node.cellsX);
                out.WriteU16(node.cellsY);
                WriteColor(out, node.a);
                WriteColor(out, node.b);
                break;
            case kNodeNoise:
                out.WriteU16(node.cellsX);
                WriteColor(out, node.a);
                WriteColor(out, node.b);
                break;
            case kNodeTime:
                out.WriteFloat(node.rate);
                WriteColor(out, node.a);
                WriteColor(out, node.b);
                break;
            case kNodeImage:
                out.WriteU32(node.input);
                out.WriteU8(node.requestFormat);
                break;
            case kNodeChannelPick:
                out.WriteU32(node.source);
                for (uint8_t channel : node.channels)
                    out.WriteU8(channel);
                break;
            case kNodeShuffle:
                for (const ShuffleEntry& entry : node.shuffle)
                {
                    out.WriteU32(entry.node);
                    out.WriteU32(entry.channel);
                    out.WriteFloat(entry.a);
                    out.WriteFloat(entry.b);
                }
                out.WriteU32(node.useFloats);
                break;
            case kNodeMix:
                out.WriteU32(node.mixA);
                out.WriteU32(node.mixB);
                out.WriteU32(node.source);
                break;
            default:
                break;
        }
    }

    void WriteString(ByteWriter& out, const std::string& text)
    {
        // The length is stored in one byte, so longer text is cut to 255 bytes rather than letting
        // the cast wrap: 256 would otherwise be written as 0.
        const size_t length = std::min(text.size(), kMaxIdentifier);
        out.WriteU8(uint8_t(length));
        out.WriteBytes(text.data(), length);
    }
}

bool Read(const void* data, size_t size, Kind expected, Package& package)
{
    if (data == nullptr)
        return false;
    uint32_t magic = 0, total = 0, graphs = 0;
    uint16_t version = 0, kind = 0;
    // With size 0 only the 16 header bytes are assumed readable until the recorded total is known.
    ByteReader header(data, size == 0 ? kHeaderBytes : size);
    if (!header.ReadU32(magic) || !header.ReadU16(version) || !header.ReadU16(kind) || !header.ReadU32(total) ||
        !header.ReadU32(graphs))
        return false;
    // The total has to cover at least the header, and has to equal the caller's size when one is
    // given. With size 0 the total is taken from the data, so the caller must own that many bytes.
    if (magic != kMagic || version != kVersion || kind != expected || total < kHeaderBytes ||
        (size != 0 && total != size))
        return false;
    if (graphs == 0 || graphs > kMaxGraphs || (expected == kKindPackage && graphs != 1))
        return false;
    // A second reader is bounded by the recorded total. Its first step passes over the header,
    // which is already decoded.
    ByteReader in(data, total);
    in.Take(kHeaderBytes);
    // Built in a local and moved out at the very end, so the caller's package is unchanged on any
    // failure.
    Package read;
    read.kind = Kind(kind);
    read.graphs.resize(graphs);
    for (Graph& graph : read.graphs)
        if (!ReadGraph(in, read.kind, graph))
            return false;
    // Bytes left after the last graph mean that the counts and the total disagree.
    if (in.Remaining() != 0 || !UIDsValid(read))
        return false;
    package = std::move(read);
    return true;
}

// Checks nothing: a bad index or a duplicate UID is written as it stands and fails in Read. Only
// over-long identifiers are altered, by being cut.
std::vector<uint8_t> Write(const Package& package)
{
    ByteWriter out;
    out.WriteU32(kMagic);
    out.WriteU16(kVersion);
    out.WriteU16(package.kind);
    out.WriteU32(0); // total size, below
    out.WriteU32(uint32_t(package.graphs.size()));
    for (const Graph& graph : package.graphs)
    {
        out.WriteU32(uint32_t(graph.inputs.size()));
        for (const Input& input : graph.inputs)
        {
            out.WriteU32(input.uid);
            out.WriteU8(input.type);
            out.WriteU8(input.flags);
            // WriteString does not fit here, because an input has a zero byte between the length
            // and the characters.
            const size_t length = std::min(input.identifier.size(), kMaxIdentifier);
            out.WriteU8(uint8_t(length));
            out.WriteU8(0);
            out.WriteBytes(input.identifier.data(), length);
            for (uint32_t word : input.value)
                out.WriteU32(word);
            out.WriteU32(uint32_t(input.altered.size()));
            for (uint32_t uid : input.altered)
                out.WriteU32(uid);
        }
        out.WriteU32(uint32_t(graph.nodes.size()));
        for (const Node& node : graph.nodes)
            WriteNode(out, node);
        out.WriteU32(uint32_t(graph.outputs.size()));
        for (const Output& output : graph.outputs)
        {
            out.WriteU32(output.uid);
            WriteString(out, output.identifier);
            out.WriteU32(output.node);
            out.WriteU8(output.mipmaps);
            out.WriteU8(output.format);
        }
    }
    std::vector<uint8_t> bytes = out.Take();
    const uint32_t total = uint32_t(bytes.size());
    // The total is at offset 8, after the magic (4), version (2) and kind (2). It is patched in
    // low byte first: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = uint8_t(total >> (8 * i));
    return bytes;
}

// Returns the first match. Read requires unique UIDs but not unique identifiers, so a later input
// with the same name is not found.
uint32_t FindInput(const Graph& graph, const char* identifier)
{
    for (size_t i = 0; i < graph.inputs.size(); ++i)
        if (graph.inputs[i].identifier == identifier)
            return uint32_t(i);
    return kNoInput;
}

// Returns how many entries it wrote, 0 for generators, and leaves the rest of the array untouched.
// A node used twice is listed twice. A new kind that reads nodes must be added here, or its
// references go unchecked and its cycles unnoticed.
int NodeSources(const Node& node, uint32_t sources[4])
{
    if (node.kind == kNodeChannelPick)
    {
        sources[0] = node.source;
        return 1;
    }
    if (node.kind == kNodeShuffle)
    {
        for (int i = 0; i < 4; ++i)
            sources[i] = node.shuffle[i].node;
        return 4;
    }
    if (node.kind == kNodeMix)
    {
        sources[0] = node.mixA;
        sources[1] = node.mixB;
        sources[2] = node.source;
        return 3;
    }
    return 0;
}

bool IsIntegerType(uint32_t type)
{
    return type == kSubstanceInputInt || (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4);
}

int ComponentCount(uint32_t type)
{
    if (type <= kSubstanceInputFloat4)
        return int(type) + 1;
    if (type == kSubstanceInputInt)
        return 1;
    // Relies on kSubstanceInputInt2 being 8, so that the three vector types give 2, 3 and 4.
    if (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4)
        return int(type) - 6;
    return 0;
}
}
