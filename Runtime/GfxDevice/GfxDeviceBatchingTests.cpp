/*
 * Runs batching and skinning against a recording device and checks the indices drawn, the calls
 * made and the frame counters. The fixture installs a fresh device and vertex buffer for each of
 * its tests, while the tests put small stand-alone functions into the global services where the
 * device needs a vertex transform or a deform kernel. The batch tests cover joining, rebasing and
 * the exact limits at which a mesh is refused. The skinning test follows one request through
 * mapping, job and unmapping, and two more that are refused.
 */
#include <gtest/gtest.h>

#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/StaticBatching.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    // Copies into a standard vector, so that a test can compare the whole index list with a
    // literal one.
    std::vector<uint16_t> Indices(const RecordingGfxDevice& device)
    {
        const dynamic_array<uint16_t>& drawn = device.GetLastDrawnIndices();
        return std::vector<uint16_t>(drawn.begin(), drawn.end());
    }

    class BatchingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetGfxDevice(&m_Device);
            m_VBO = m_Device.CreateVBO();
        }
        // The buffer is deleted while its device is still installed. The services are global and
        // setting them only adds entries, so without the reset one test's functions would still be
        // there in the next.
        void TearDown() override
        {
            m_Device.DeleteVBO(m_VBO);
            SetGfxDevice(nullptr);
            ResetGfxDeviceServices();
        }
        RecordingGfxDevice m_Device;
        VBO* m_VBO = nullptr;
        ChannelAssigns m_Channels;
        const float m_Identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    };
}

TEST(PrimitiveCount, EachTopologyCountsItsPrimitives)
{
    // The strips give count - 2 triangles and count - 1 lines. The last row of cases holds the
    // edges: an unknown topology gives 0, and counts too short for one primitive give 0 and not a
    // negative number.
    const struct { GfxPrimitiveType topology; int count, primitives; } cases[] = {
        { kPrimitiveTriangles, 12, 4 }, { kPrimitiveTriangleStrip, 12, 10 }, { kPrimitiveQuads, 12, 6 },
        { kPrimitiveLines, 12, 6 }, { kPrimitiveLineStrip, 12, 11 }, { kPrimitivePoints, 12, 12 },
        { GfxPrimitiveType(9), 12, 0 }, { kPrimitiveTriangleStrip, 1, 0 }, { kPrimitiveLineStrip, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.primitives, GetPrimitiveCount(c.count, c.topology)) << c.topology;
}

TEST_F(BatchingTest, StaticStripsAreJoinedAndKeepTheirWinding)
{
    const uint16_t first[] = { 0, 1, 2, 3 };
    const uint16_t second[] = { 9, 4, 5, 6 };  // drawn from byte 2: 4, 5, 6
    ASSERT_TRUE(m_Device.BeginStaticBatching(m_Channels, kPrimitiveTriangleStrip));
    EXPECT_EQ(1, m_Device.StaticBatchMesh(0, 4, first, 0, 4));
    // The second mesh covers vertices 4 to 6, so the drawn range ends at 4 + 3 = 7.
    EXPECT_EQ(2, m_Device.StaticBatchMesh(4, 3, second, 2, 3));
    // Cleared here so that the list checked below holds only what ending the batch does.
    m_Device.ClearCalls();
    ASSERT_TRUE(m_Device.EndStaticBatching(*m_VBO, m_Identity, 0, 1));
    // The first four are the first mesh, then 3 and 4 join the two, 4, 5, 6 are the second mesh,
    // and the last 6 pads its odd length.
    EXPECT_EQ((std::vector<uint16_t> { 0, 1, 2, 3, 3, 4, 4, 5, 6, 6 }), Indices(m_Device)) << "4 + 2 + 3 + 1 indices";
    ASSERT_EQ(3u, m_Device.GetCalls().size());
    EXPECT_EQ("VBO::DrawWithIndices 10 1 0 7 7", ToStdString(m_Device.GetCalls()[2])) << "vertex range 0..7 over 7 vertices";
    const GfxFrameStats::Counters& c = m_Device.GetFrameStats().counters;
    EXPECT_EQ(1, c.batches);
    EXPECT_EQ(1, c.staticBatches);
    EXPECT_EQ(0, c.dynamicBatches);
    EXPECT_EQ(2, c.batchedMeshes);
    EXPECT_EQ(7, c.batchedVertices);
    // A strip of 10 indices counts as 10 - 2 = 8 triangles, so the degenerate ones that join and
    // pad are included.
    EXPECT_EQ(8, c.batchedTriangles);

    // Quads: 12 indices are 6 triangles; indices go in unchanged.
    m_Device.ResetFrameStats();
    const uint16_t quads[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    m_Device.BeginStaticBatching(m_Channels, kPrimitiveQuads);
    m_Device.StaticBatchMesh(0, 12, quads, 0, 12);
    m_Device.EndStaticBatching(*m_VBO, m_Identity, 0, 1);
    EXPECT_EQ(6, m_Device.GetFrameStats().counters.batchedTriangles);
    EXPECT_EQ(std::vector<uint16_t>(quads, quads + 12), Indices(m_Device));
    EXPECT_EQ(49152u, GfxDevice::GetStaticBatchIndexCapacity());
}

TEST_F(BatchingTest, AMeshPastTheStaticIndexBufferIsRefusedAndNothingIsWritten)
{
    // The values do not matter here, only how many there are.
    std::vector<uint16_t> mesh(30000, 1);
    LogCapture log;
    ASSERT_TRUE(m_Device.BeginStaticBatching(m_Channels, kPrimitiveTriangles));
    EXPECT_EQ(1, m_Device.StaticBatchMesh(0, 10, mesh.data(), 0, 30000));
    EXPECT_EQ(-1, m_Device.StaticBatchMesh(0, 10, mesh.data(), 0, 30000)) << "60,000 indices do not fit 49,152";
    EXPECT_EQ(1, log.Count("Static batch is full"));
    // 19,152 indices fill what the first mesh left. That they fit also shows that the refused mesh
    // took no room.
    std::vector<uint16_t> rest(49152 - 30000, 2);
    EXPECT_EQ(2, m_Device.StaticBatchMesh(0, 10, rest.data(), 0, uint32_t(rest.size()))) << "exactly full is fine";
    m_Device.EndStaticBatching(*m_VBO, m_Identity, 0, 1);
    EXPECT_EQ(49152u, m_Device.GetLastDrawnIndices().size());
    // Two accepted meshes of 10 vertices each.
    EXPECT_EQ(20, m_Device.GetFrameStats().counters.batchedVertices) << "the refused mesh counts nowhere";

    // A strip's joining indices count too.
    std::vector<uint16_t> strip(49150, 3);
    m_Device.BeginStaticBatching(m_Channels, kPrimitiveTriangleStrip);
    EXPECT_EQ(1, m_Device.StaticBatchMesh(0, 4, strip.data(), 0, 49150));
    const uint16_t two[] = { 1, 2 };
    EXPECT_EQ(-1, m_Device.StaticBatchMesh(0, 2, two, 0, 2)) << "49,150 + 2 joining + 2 is past the buffer";
    m_Device.EndStaticBatching(*m_VBO, m_Identity, 0, 1);
}

TEST_F(BatchingTest, DynamicBatchesRebaseIndicesTransformVerticesAndRefuseWhatDoesNotFit)
{
    // Static, because the service is a plain function pointer and its lambda therefore cannot
    // capture a local counter.
    static int s_Transformed = 0;
    GfxDeviceServices services = {};
    services.transformVerticesForBatch = [](const float*, const VertexUploadInfo& source, uint32_t, uint32_t first, uint32_t count,
                                             void* destination) {
        // Copies positions (the identity transform) and counts.
        for (uint32_t i = 0; i < count; ++i)
            memcpy(static_cast<uint8_t*>(destination) + i * 12, source.buffer + (first + i) * 16, 12);
        s_Transformed += int(count);
        return true;
    };
    SetGfxDeviceServices(services);
    // Eight vertices of four floats, 16 bytes each, with the vertex number as x. The transform
    // above reads them at that stride and writes 12 bytes for each.
    float positions[8 * 4] = {};
    for (int v = 0; v < 8; ++v)
        positions[v * 4] = float(v);
    VertexUploadInfo vertices = {};
    vertices.buffer = reinterpret_cast<uint8_t*>(positions);
    vertices.bufferSize = sizeof(positions);
    vertices.vertexCount = 8;
    const uint16_t stripIndices[] = { 2, 3, 4 };
    const IndexUploadInfo strip = { stripIndices, 3, 1u << kPrimitiveTriangleStrip };
    m_Device.ClearCalls();
    // Room for 6 vertices, which two meshes of 3 fill exactly, and for 16 indices, so the third
    // mesh fails on its vertex alone.
    ASSERT_TRUE(m_Device.BeginDynamicBatching(m_Channels, 1, 6, 16, kPrimitiveTriangleStrip));
    EXPECT_EQ("DynamicVBO::AcquireChunk 1 6 16 3", ToStdString(m_Device.GetCalls()[0])) << "strips lock in mode 3";
    EXPECT_EQ(1, m_Device.DynamicBatchMesh(m_Identity, vertices, 2, 3, strip, 0, 3));
    EXPECT_EQ(2, m_Device.DynamicBatchMesh(m_Identity, vertices, 2, 3, strip, 0, 3));
    LogCapture log;
    EXPECT_EQ(-1, m_Device.DynamicBatchMesh(m_Identity, vertices, 0, 1, strip, 0, 1)) << "a seventh vertex does not fit";
    EXPECT_EQ(1, log.Count("Dynamic batch is full"));
    ASSERT_TRUE(m_Device.EndDynamicBatching(0));
    // The first mesh has offset 0 - 2 = -2 and gives 0, 1, 2 and a padding 2. The second has
    // offset 3 - 2 = 1: 2 and 3 join it, then come 3, 4, 5 and a padding 5.
    EXPECT_EQ((std::vector<uint16_t> { 0, 1, 2, 2, 2, 3, 3, 4, 5, 5 }), Indices(m_Device)) << "rebased by (written - first vertex)";
    // Still 6, because the refused mesh was turned away before the transform ran.
    EXPECT_EQ(6, s_Transformed);
    EXPECT_EQ(1, m_Device.CountCalls("DynamicVBO::SubmitChunk"));
    EXPECT_EQ(1, m_Device.CountCalls("DynamicVBO::DrawChunk"));
    EXPECT_EQ(6, m_Device.GetFrameStats().counters.batchedVertices);
    EXPECT_EQ(8, m_Device.GetFrameStats().counters.batchedTriangles);

    // Past the locked index capacity.
    const uint16_t triangleIndices[] = { 0, 1, 2, 0, 2, 1 };
    const IndexUploadInfo triangles = { triangleIndices, 6, 1u << kPrimitiveTriangles };
    // Six indices do not fit the 5 places, but the three of the next mesh do, and they start at
    // the front of the chunk.
    ASSERT_TRUE(m_Device.BeginDynamicBatching(m_Channels, 1, 8, 5, kPrimitiveTriangles));
    EXPECT_EQ(-1, m_Device.DynamicBatchMesh(m_Identity, vertices, 0, 3, triangles, 0, 6));
    EXPECT_EQ(1, m_Device.DynamicBatchMesh(m_Identity, vertices, 0, 3, triangles, 0, 3));
    m_Device.EndDynamicBatching(0);
    EXPECT_EQ((std::vector<uint16_t> { 0, 1, 2 }), Indices(m_Device));
    EXPECT_FALSE(m_Device.EndDynamicBatching(0)) << "no batch left to end";
    // The counters were not reset in this test, so both finished batches show; the end that
    // returned false added nothing.
    EXPECT_EQ(2, m_Device.GetFrameStats().counters.dynamicBatches);
    EXPECT_EQ(0, m_Device.GetFrameStats().counters.staticBatches);

    // Indices or vertices past the mesh's own arrays are refused.
    ASSERT_TRUE(m_Device.BeginDynamicBatching(m_Channels, 1, 16, 16, kPrimitiveTriangles));
    // Byte 2 is index 1, and 1 + 6 = 7 is past the 6 indices there are.
    EXPECT_EQ(-1, m_Device.DynamicBatchMesh(m_Identity, vertices, 0, 3, triangles, 2, 6)) << "one index past the array";
    // Vertices 6, 7 and 8 are asked for, and the mesh has 8, numbered from 0.
    EXPECT_EQ(-1, m_Device.DynamicBatchMesh(m_Identity, vertices, 6, 3, triangles, 0, 3)) << "a vertex past the array";
    EXPECT_EQ(1, m_Device.DynamicBatchMesh(m_Identity, vertices, 0, 3, triangles, 6, 3)) << "the second triangle, from byte 6";
    m_Device.EndDynamicBatching(0);
}

namespace
{
    int s_Skinned = 0;
    int s_Released = 0;
    // Stands in for the deform kernel: counts the call and leaves a mark in the first output byte.
    // It may run on a worker thread, so the test reads the counter only after EndSkinning has
    // waited.
    int Deform(SkinMeshInfo& info)
    {
        ++s_Skinned;
        if (info.outVertices != nullptr)
            static_cast<uint8_t*>(info.outVertices)[0] = 0x5A;
        return 0;
    }
}

TEST_F(BatchingTest, SkinningJobsWriteIntoTheMappedBufferAndAFailedMappingReleasesTheInfo)
{
    GfxDeviceServices services = {};
    services.deformSkinnedMeshJob = &Deform;
    SetGfxDeviceServices(services);
    s_Skinned = s_Released = 0;
    // A scheduler that was there before is used and left running; one made here is destroyed at
    // the end.
    const bool hadScheduler = GetJobScheduler() != nullptr;
    if (!hadScheduler)
        CreateJobScheduler();

    SkinMeshInfo info;
    // The matrices are not freed in this test, since the device releases the request whether
    // SkinMesh accepts or refuses it.
    info.skinMatrices = AllocateWithLabel(64 * 2, 64, kMemSkinning, kAllocateOptionNone, __FILE__, __LINE__);
    m_Device.ClearCalls();
    m_Device.BeginSkinning(2);
    ASSERT_TRUE(m_Device.SkinMesh(info, m_VBO));
    SkinMeshInfo unmapped;
    unmapped.skinMatrices = AllocateWithLabel(64, 64, kMemSkinning, kAllocateOptionNone, __FILE__, __LINE__);
    m_Device.SetMapStreamFails(true);
    EXPECT_FALSE(m_Device.SkinMesh(unmapped, m_VBO)) << "a buffer that does not map";
    m_Device.SetMapStreamFails(false);
    m_Device.EndSkinning();
    EXPECT_EQ(1, s_Skinned);
    // The failed attempt is recorded as a call too, but only the successful one has an unmap to
    // match.
    EXPECT_EQ(2, m_Device.CountCalls("VBO::MapStream"));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::UnmapStream")) << "the mapped buffer is unmapped at the end";
    VertexStreamData mapped = {};
    // Mapped once more just to read back the mark that the job left.
    ASSERT_TRUE(m_VBO->MapStream(mapped, 0));
    EXPECT_EQ(0x5A, mapped.buffer[0]) << "the job wrote into the mapped stream";
    m_VBO->UnmapStream(0);

    // No deform kernel: refused and released.
    ResetGfxDeviceServices();
    SkinMeshInfo lonely;
    lonely.skinMatrices = AllocateWithLabel(64, 64, kMemSkinning, kAllocateOptionNone, __FILE__, __LINE__);
    m_Device.BeginSkinning(1);
    // With no vertex buffer the mapping steps are skipped, so the refusal comes from the missing
    // kernel.
    EXPECT_FALSE(m_Device.SkinMesh(lonely, nullptr));
    m_Device.EndSkinning();
    if (!hadScheduler)
        DestroyJobScheduler();
}
