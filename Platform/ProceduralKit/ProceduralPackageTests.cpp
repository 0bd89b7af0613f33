/*
 * Builds one small graph with the package writer, serialises it, and checks that the reader
 * returns the same graph and refuses spoiled copies. The tests share one builder and address its
 * nodes, inputs and outputs by the order in which they were added, so adding or moving a call
 * there shifts the indices used further down. Damage is done either to the graph before it is
 * written or to the bytes afterwards. The refusal tests send the result through the linker as well
 * as the reader, since both must turn it down.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/ProceduralKit/PackageFormat.h"
#include "Platform/ProceduralKit/ProceduralKitTestSupport.h"

using namespace ProceduralPackage;

namespace
{
    // The four values all differ, so a channel stored in the wrong position shows up when the node
    // is read back.
    const uint8_t kSwizzle[4] = { 2, 1, 0, 5 };

    // One node of every kind the writer makes, each reachable from an output.
    ProceduralPackageWriter EveryNodeKind()
    {
        // The Add calls whose results are kept return an index, which later calls take as a
        // reference. Inputs get indices 0 to 4 (UIDs 1 to 5), nodes 0 to 7 from constant to mix,
        // and outputs 0 to 6 (UIDs 20 to 26). The trailing list of an input names the outputs it
        // alters by UID, not by index.
        ProceduralPackageWriter w;
        w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 4, 3 }, { 20, 21 });
        w.AddIntInput(2, kSubstanceInputInt, "$randomseed", { 9 }, { 22 });
        w.AddFloatInput(3, kSubstanceInputFloat, "$time", Rgba(0, 0, 0, 0), {});
        const uint32_t none[4] = {};
        const uint32_t image = w.AddInput(4, kSubstanceInputImage, "picture", none, { 23 });
        const uint32_t tint = w.AddFloatInput(5, kSubstanceInputFloat3, "tint", Rgba(0.5f, 0.25f, 1, 0), { 20 });
        const uint32_t constant = w.AddConstant(Rgba(0, 0, 0, 1), tint);
        const uint32_t gradient = w.AddGradient(1, Rgba(0, 0, 0, 1), Rgba(1, 1, 1, 1));
        const uint32_t checker = w.AddChecker(4, 2, Rgba(1, 0, 0, 1), Rgba(0, 0, 1, 1));
        const uint32_t noise = w.AddNoise(8, Rgba(0, 0, 0, 1), Rgba(1, 1, 1, 1));
        const uint32_t time = w.AddTime(0.5f, Rgba(0, 0, 0, 1), Rgba(0, 1, 0, 1));
        const uint32_t picture = w.AddImage(image, kSubstancePixelRGB16);
        const uint32_t pick = w.AddChannelPick(checker, kSwizzle);
        // The third argument is the mask, kept in the node's source field: here mixA is 0, mixB is
        // 2 and source is 1.
        const uint32_t mix = w.AddMix(constant, checker, gradient);
        w.AddOutput(20, "constant", constant);
        w.AddOutput(21, "gradient", gradient, 1);
        w.AddOutput(22, "noise", noise);
        w.AddOutput(23, "picture", picture);
        w.AddOutput(24, "pick", pick);
        w.AddOutput(25, "time", time);
        w.AddOutput(26, "mix", mix);
        return w;
    }
}

TEST(ProceduralPackage, WriterOutputReadsBackFieldForField)
{
    ProceduralPackageWriter w = EveryNodeKind();
    const std::vector<uint8_t> bytes = w.Write();
    Package package;
    ASSERT_TRUE(Read(bytes.data(), bytes.size(), kKindPackage, package));
    ASSERT_EQ(1u, package.graphs.size());
    const Graph& read = package.graphs[0];
    const Graph& written = w.GetGraph();
    // The sizes are asserted before the loop because one counter indexes both vectors.
    ASSERT_EQ(written.inputs.size(), read.inputs.size());
    for (size_t i = 0; i < read.inputs.size(); ++i)
    {
        EXPECT_EQ(written.inputs[i].uid, read.inputs[i].uid);
        EXPECT_EQ(written.inputs[i].type, read.inputs[i].type);
        EXPECT_EQ(written.inputs[i].identifier, read.inputs[i].identifier);
        // Comparing the 16 raw bytes covers integer and float inputs with the same check.
        EXPECT_EQ(0, memcmp(written.inputs[i].value, read.inputs[i].value, 16));
        EXPECT_EQ(written.inputs[i].altered, read.inputs[i].altered);
    }
    ASSERT_EQ(written.nodes.size(), read.nodes.size());
    EXPECT_EQ(kNodeChecker, read.nodes[2].kind);
    EXPECT_EQ(4, read.nodes[2].cellsX);
    EXPECT_EQ(2, read.nodes[2].cellsY);
    EXPECT_EQ(1, read.nodes[1].direction);
    EXPECT_EQ(0.5f, read.nodes[4].rate);
    EXPECT_EQ(kSubstancePixelRGB16, read.nodes[5].requestFormat);
    EXPECT_EQ(0, memcmp(kSwizzle, read.nodes[6].channels, 4));
    EXPECT_EQ(kNodeMix, read.nodes[7].kind);
    EXPECT_EQ(0u, read.nodes[7].mixA);
    EXPECT_EQ(2u, read.nodes[7].mixB);
    EXPECT_EQ(1u, read.nodes[7].source);
    // The constant node refers to the tint input by its index 4, not by its UID 5.
    EXPECT_EQ(4u, read.nodes[0].input);
    ASSERT_EQ(written.outputs.size(), read.outputs.size());
    EXPECT_EQ("gradient", read.outputs[1].identifier);
    EXPECT_EQ(1, read.outputs[1].mipmaps);
    EXPECT_EQ(written.outputs[4].node, read.outputs[4].node);
    // Little-endian on disk: the magic, then version 1.
    EXPECT_EQ(0, memcmp(bytes.data(), "KPRG\x01\x00", 6));
}

TEST(ProceduralPackage, EveryCutOfAPackageIsRefusedByTheReaderAndTheLinker)
{
    const std::vector<uint8_t> bytes = EveryNodeKind().Write();
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    ASSERT_EQ(0, substanceLinkerContextInit(&context, kSubstanceLinkerVersion, kSubstanceLinkerTarget));
    // One linker takes all the cuts in turn, so anything a refused push left behind would still be
    // there for the link at the end.
    ASSERT_EQ(0, substanceLinkerHandleInit(&linker, context));
    // The loop stops one byte short of the full size, because the whole package is valid and would
    // be accepted.
    for (size_t size = 1; size < bytes.size(); ++size)
    {
        // Each cut in a buffer of its own size, so a read past it is a sanitizer report.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
        Package package;
        EXPECT_FALSE(Read(cut.data(), cut.size(), kKindPackage, package)) << size;
        EXPECT_NE(0, substanceLinkerHandlePushAssemblyMemory(linker, cut.data(), cut.size())) << size;
    }
    // Nothing was added by the refusals.
    const void* data = nullptr;
    size_t size = 0;
    EXPECT_NE(0, substanceLinkerHandleLink(linker, &data, &size));
    // The handle was made from the context, so it is released first.
    EXPECT_EQ(0, substanceLinkerHandleRelease(linker));
    EXPECT_EQ(0, substanceLinkerContextRelease(context));
}

TEST(ProceduralPackage, DamagedPackagesAreRefused)
{
    struct Case
    {
        const char* name;
        // Runs before Write, so the bytes are produced from the changed graph and the refusal has
        // to come from checking its contents. Null when the case only edits bytes.
        std::function<void(ProceduralPackageWriter&)> changeGraph;
        // Runs on the finished bytes, for header values that are patched directly.
        std::function<void(std::vector<uint8_t>&)> changeBytes;
    };
    // Stores the lowest byte first, whatever the host's byte order: 0x7FFFFFFF becomes FF FF FF
    // 7F.
    auto putU32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    // The byte cases patch the header: magic at 0, version at 4, kind at 6, total size at 8, graph
    // count at 12, input count at 16. The case with trailing data stores size N and then appends,
    // so N + 1 bytes arrive. In the graph cases, 99 lies past the last node, 77 is not the UID of
    // an output, and the explicit length 3 keeps the characters after the zero byte in the string.
    const Case cases[] = {
        { "size field larger than the bytes", nullptr, [&](std::vector<uint8_t>& b) { putU32(b, 8, uint32_t(b.size() + 4)); } },
        { "bytes after the recorded size", nullptr, [&](std::vector<uint8_t>& b) { putU32(b, 8, uint32_t(b.size())); b.push_back(0); } },
        { "wrong magic", nullptr, [](std::vector<uint8_t>& b) { b[0] = 'X'; } },
        { "unknown version", nullptr, [](std::vector<uint8_t>& b) { b[4] = 2; } },
        { "linked kind as a package", nullptr, [](std::vector<uint8_t>& b) { b[6] = 1; } },
        { "two graphs in a package", nullptr, [&](std::vector<uint8_t>& b) { putU32(b, 12, 2); } },
        { "huge input count", nullptr, [&](std::vector<uint8_t>& b) { putU32(b, 16, 0x7FFFFFFF); } },
        { "cycle through channel picks", [](ProceduralPackageWriter& w) {
              const uint8_t same[4] = { 0, 1, 2, 3 };
              // The graph already has eight nodes, so a is 8 and b is 9. Node a has to read node 0
              // at first, as b does not exist yet; redirecting it afterwards closes the loop 9, 8,
              // 9.
              const uint32_t a = w.AddChannelPick(0, same);
              const uint32_t b = w.AddChannelPick(a, same);
              w.GetGraph().nodes[a].source = b;
              // Makes the loop reachable from an output.
              w.AddOutput(90, "loop", b);
          }, nullptr },
        { "node reading itself", [](ProceduralPackageWriter& w) {
              const uint8_t same[4] = { 0, 1, 2, 3 };
              const uint32_t a = w.AddChannelPick(0, same);
              // No output leads to this node, so the package must be refused even though the bad
              // node is unreachable.
              w.GetGraph().nodes[a].source = a;
          }, nullptr },
        { "source past the last node", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[6].source = 99; }, nullptr },
        { "mix of a missing node", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[7].mixB = 99; }, nullptr },
        { "mix masked by itself", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[7].source = 7; }, nullptr },
        { "output of a missing node", [](ProceduralPackageWriter& w) { w.GetGraph().outputs[0].node = 99; }, nullptr },
        { "image node on a float input", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[5].input = 4; }, nullptr },
        { "constant node on an image input", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[0].input = 3; }, nullptr },
        { "unknown input type", [](ProceduralPackageWriter& w) { w.GetGraph().inputs[4].type = 6; }, nullptr },
        { "zero UID", [](ProceduralPackageWriter& w) { w.GetGraph().inputs[4].uid = 0; }, nullptr },
        { "input and output sharing a UID", [](ProceduralPackageWriter& w) { w.GetGraph().outputs[0].uid = 1; }, nullptr },
        { "altered output unknown", [](ProceduralPackageWriter& w) { w.GetGraph().inputs[0].altered.push_back(77); }, nullptr },
        { "constant input in a package", [](ProceduralPackageWriter& w) { w.GetGraph().inputs[4].flags = kInputConstant; }, nullptr },
        { "output size of the wrong type", [](ProceduralPackageWriter& w) { w.GetGraph().inputs[0].type = kSubstanceInputInt; }, nullptr },
        { "unsupported output format", [](ProceduralPackageWriter& w) { w.GetGraph().outputs[0].format = 17; }, nullptr },
        { "too many levels", [](ProceduralPackageWriter& w) { w.GetGraph().outputs[0].mipmaps = 14; }, nullptr },
        { "unsupported image request", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[5].requestFormat = 1; }, nullptr },
        { "checker without cells", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[2].cellsX = 0; }, nullptr },
        { "colour not a number", [](ProceduralPackageWriter& w) { w.GetGraph().nodes[1].b[0] = std::nanf(""); }, nullptr },
        { "identifier with a zero byte", [](ProceduralPackageWriter& w) { w.GetGraph().outputs[0].identifier = std::string("a\0b", 3); }, nullptr },
    };
    for (const Case& c : cases)
    {
        // A fresh graph for each case keeps one case's damage out of the next.
        ProceduralPackageWriter w = EveryNodeKind();
        // A hook given as nullptr is an empty std::function; calling it would throw, hence the
        // tests here and below.
        if (c.changeGraph)
            c.changeGraph(w);
        std::vector<uint8_t> bytes = w.Write();
        if (c.changeBytes)
            c.changeBytes(bytes);
        Package package;
        EXPECT_FALSE(Read(bytes.data(), bytes.size(), kKindPackage, package)) << c.name;
        EXPECT_TRUE(LinkPackages({ bytes }).empty()) << c.name;
    }
}

// Replaces one byte at a time with 0x00, 0xFF and its own value with the top bit flipped, so 0x01
// is tried as 0x00, 0xFF and 0x81. This reaches counts, lengths and indices anywhere in the
// package.
TEST(ProceduralPackage, FlippedBytesNeverReadOutside)
{
    const std::vector<uint8_t> bytes = EveryNodeKind().Write();
    for (size_t at = 0; at < bytes.size(); ++at)
        for (uint8_t value : { uint8_t(0x00), uint8_t(0xFF), uint8_t(bytes[at] ^ 0x80) })
        {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] = value;
            Package package;
            // The result is ignored because some changes leave a valid package, for instance
            // writing 0x00 over a zero. What matters is that Read stays inside the buffer, which a
            // sanitizer build reports on.
            Read(damaged.data(), damaged.size(), kKindPackage, package);
        }
}
