/*
 * Takes the sample package from the build folder, links it, computes all its outputs and compares
 * the textures with what the output descriptions promise. The file is first compared with a
 * package built in memory, so a stale file on disk fails the test. The recorder collects the
 * computed textures, which are then looked up by output UID.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "Platform/ProceduralKit/MipChain.h"
#include "Platform/ProceduralKit/ProceduralKitTestSupport.h"
#include "tools/sample-data/SampleProceduralPackage.h"

namespace
{
    std::vector<uint8_t> ReadSamplePackage()
    {
        // Without the variable, the path is taken relative to the working directory.
        const char* build = getenv("KESTO_BUILD_DIR");
        const std::string path =
            std::string(build ? build : ".") + "/SampleData/Data/" + SampleProceduralPackage::kFileName;
        std::vector<uint8_t> bytes;
        FILE* file = fopen(path.c_str(), "rb");
        // A missing file gives an empty vector, which the test reports with its own message.
        if (file == nullptr)
            return bytes;
        uint8_t buffer[4096];
        // fread returns a short count for the last block and 0 after it, so only the bytes
        // actually read are appended.
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        fclose(file);
        return bytes;
    }
}

// The package the sample-data build wrote, through the linker and every output of it.
TEST(ProceduralSamplePackage, LinksAndComputesEveryOutputAsItsDescriptionGives)
{
    const std::vector<uint8_t> package = ReadSamplePackage();
    ASSERT_FALSE(package.empty()) << "the sample data folder has no package";
    EXPECT_EQ(BuildSampleProceduralPackage(), package);
    KitRecorder recorder;
    SubstanceHandle* handle = OpenLinked(recorder, LinkPackages({ package }));
    ASSERT_NE(nullptr, handle);
    std::vector<SubstanceOutputDesc> descs;
    SubstanceOutputDesc desc;
    // The number of outputs is not asked for; the index rises until the call returns an error.
    for (unsigned i = 0; substanceHandleGetOutputDesc(handle, i, &desc) == 0; ++i)
        descs.push_back(desc);
    ASSERT_EQ(5u, descs.size());
    std::vector<uint32_t> uids;
    for (const SubstanceOutputDesc& d : descs)
        uids.push_back(d.outputId);
    ASSERT_EQ(0, ComputeOutputs(handle, uids));
    // Equal counts, together with the lookup of each UID below, show that no output is missing or
    // fetched twice.
    ASSERT_EQ(descs.size(), recorder.fetched.size());
    for (const SubstanceOutputDesc& d : descs)
    {
        const KitRecorder::Fetched* fetched = FindFetched(recorder, d.outputId);
        ASSERT_NE(nullptr, fetched) << d.identifier;
        EXPECT_EQ(64u, d.level0Width);
        EXPECT_EQ(64u, d.level0Height);
        EXPECT_EQ(d.level0Width, fetched->texture.level0Width) << d.identifier;
        EXPECT_EQ(d.level0Height, fetched->texture.level0Height) << d.identifier;
        EXPECT_EQ(d.format, fetched->texture.pixelFormat) << d.identifier;
        EXPECT_EQ(d.mipmaps, fetched->texture.mipmapCount) << d.identifier;
    }
    // The checker's first two cells (8 texels wide) carry its two colours.
    const uint8_t* checker =
        static_cast<const uint8_t*>(FindFetched(recorder, SampleProceduralPackage::kCheckerUID)->texture.buffer);
    // With 4 bytes per texel and 64 texels per row, offset 8 * 4 = 32 is the first texel of the
    // second cell, and 8 * 64 * 4 = 2048 is the start of row 8, the cell below the first. Both
    // neighbours must carry the second colour.
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(StoredByte(SampleProceduralPackage::kCheckerA[c]), checker[c]);
        EXPECT_EQ(StoredByte(SampleProceduralPackage::kCheckerB[c]), checker[8 * 4 + c]);
        EXPECT_EQ(StoredByte(SampleProceduralPackage::kCheckerB[c]), checker[(8 * 64) * 4 + c]);
    }
    EXPECT_EQ(0, substanceHandleRelease(handle));
}
