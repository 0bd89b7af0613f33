/*
 * Checks how a list of renderer instances is divided into draws, by counting the calls and frame
 * statistics that a recording device collects. A test queues instances with AddInstance, and
 * Render submits them in one call and empties the queue, so the counters describe that submission
 * alone. Static batches, dynamic batches and single draws each appear as a different device call,
 * which lets the tests tell them apart. The last test also reads back the vertex bytes of a
 * dynamic batch.
 */
#include "Runtime/Camera/CullingTestSupport.h"

#include "Runtime/Filters/Mesh/MeshBatching.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Misc/BuildSettings.h"

// MeshRenderer::RenderMultiple on the recording device: runs of mesh renderers cut into static
// batches, dynamic batches and single draws.
namespace
{
// Supplies a build settings manager with dynamic batching enabled and a channel binding of
// positions and normals; individual tests change either one.
class RenderMultipleTest : public CullingSceneFixture
{
protected:
    void SetUp() override
    {
        CullingSceneFixture::SetUp();
        InstallMeshBatching();
        m_Build = Made(static_cast<BuildSettings*>(Object::CreateByClassID(BuildSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow)));
        m_Build->enableDynamicBatching = true;
        // The manager table is global, so TearDown clears this slot before the base fixture is
        // torn down.
        SetManagerByIndex(kBuildSettings, m_Build);
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    }
    void TearDown() override
    {
        SetManagerByIndex(kBuildSettings, nullptr);
        ResetGfxDeviceServices();
        CullingSceneFixture::TearDown();
    }

    // A mesh of that many vertices (positions and normals) and indices in one triangle list.
    Mesh* NewMesh(uint32_t vertices, uint32_t indices)
    {
        Mesh* mesh = Made(static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow)));
        mesh->ResizeVerticesWithDefaultLayouts(vertices, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
        dynamic_array<uint16_t> list(kMemTempAlloc);
        // The modulo keeps each index below the vertex count however many are asked for: 303
        // indices over 301 vertices end with 0 and 1.
        for (uint32_t i = 0; i < indices; ++i)
            list.push_back(uint16_t(i % vertices));
        mesh->SetTriangles(list.data(), indices, 0, kPrimitiveTriangles, kIndicesAre16Bit);
        return mesh;
    }

    void AddInstance(MeshRenderer& renderer, int transformType = 0, int subset = 0)
    {
        BatchRendererEntry entry;
        // The queue length serves as the x position, so each instance in a run gets a matrix of
        // its own.
        entry.worldMatrix.SetTranslate(Vector3f(float(m_Instances.size()), 0, 0));
        entry.renderer = &renderer;
        entry.subsetIndex = subset;
        entry.transformType = transformType;
        m_Instances.push_back(entry);
    }

    void Render()
    {
        // Clears the counts of earlier submissions, since several tests render more than once.
        m_Device.ResetFrameStats();
        m_Device.ClearCalls();
        MeshRenderer::RenderMultiple(m_Instances.data(), m_Instances.size(), m_Channels);
        m_Instances.clear();
    }

    // Counts single draws only. A static batch is recorded as VBO::DrawWithIndices and a dynamic
    // one as DynamicVBO::DrawChunk.
    int Draws() const { return m_Device.CountCalls("VBO::DrawRange"); }
    const GfxFrameStats::Counters& Stats() const { return m_Device.GetFrameStats().counters; }

    BuildSettings* m_Build = nullptr;
    ChannelAssigns m_Channels;
    std::vector<BatchRendererEntry> m_Instances;
};
}

TEST_F(RenderMultipleTest, TenSmallCubesMakeOneDynamicBatchAndTooLargeMeshesDrawAlone)
{
    // 24 vertices with 2 shader channels: 48 attributes each.
    Mesh* cube = NewMesh(24, 36);
    for (int i = 0; i < 10; ++i)
        AddInstance(NewRenderer(Vector3f(0, 0, 0), cube));
    Render();
    EXPECT_EQ(1, Stats().dynamicBatches);
    EXPECT_EQ(10, Stats().batchedMeshes);
    // Ten meshes of 24 vertices each.
    EXPECT_EQ(240, Stats().batchedVertices);
    EXPECT_EQ(0, Draws());
    EXPECT_EQ(1, m_Device.CountCalls("DynamicVBO::DrawChunk"));

    // A sub-mesh over 301 vertices: drawn alone.
    Mesh* large = NewMesh(301, 303);
    // One vertex more than the 300 that still batch with two channels, as the table in a later
    // test shows.
    AddInstance(NewRenderer(Vector3f(0, 0, 0), large));
    AddInstance(NewRenderer(Vector3f(0, 0, 0), large));
    Render();
    EXPECT_EQ(0, Stats().dynamicBatches);
    EXPECT_EQ(2, Draws());

    // A different transform type starts a new group; without the build setting nothing batches.
    AddInstance(NewRenderer(Vector3f(0, 0, 0), cube));
    AddInstance(NewRenderer(Vector3f(0, 0, 0), cube));
    AddInstance(NewRenderer(Vector3f(0, 0, 0), cube), 1);
    Render();
    // The first two instances form the batch; the third is alone in its group and becomes the one
    // single draw.
    EXPECT_EQ(1, Stats().dynamicBatches);
    EXPECT_EQ(1, Draws());
    // The same pair that batched a moment ago, so only the setting can explain the two single
    // draws.
    m_Build->enableDynamicBatching = false;
    AddInstance(NewRenderer(Vector3f(0, 0, 0), cube));
    AddInstance(NewRenderer(Vector3f(0, 0, 0), cube));
    Render();
    EXPECT_EQ(0, Stats().dynamicBatches);
    EXPECT_EQ(2, Draws());
}

TEST_F(RenderMultipleTest, ADynamicGroupEndsBeforeTheInstanceThatWouldPassTheIndexLimit)
{
    // 6,000 indices each: five make 30,000; a sixth would make 36,000.
    Mesh* dense = NewMesh(300, 6000);
    // Leaves positions as the only bound channel. The 300 vertices per mesh are within the dynamic
    // limit, so the index total decides where a group ends.
    m_Channels.Unbind(kVertexCompNormal);
    for (int i = 0; i < 7; ++i)
        AddInstance(NewRenderer(Vector3f(0, 0, 0), dense));
    Render();
    // The sixth instance isn't dropped: it opens the second group, which holds 2 * 6,000 = 12,000
    // indices.
    EXPECT_EQ(2, Stats().dynamicBatches) << "five, then the last two";
    EXPECT_EQ(7, Stats().batchedMeshes);
    EXPECT_EQ(0, Draws());
}

TEST_F(RenderMultipleTest, RenderersOfOneCombinedMeshDrawAsOneStaticBatch)
{
    // Two sub-meshes of one combined mesh.
    Mesh* combined = NewMesh(16, 24);
    // The first sub-mesh uses vertices 0 to 7 and the second 8 to 15, so both draw from the same
    // vertex buffer without sharing a vertex.
    const uint16_t first[12] = { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 };
    const uint16_t second[12] = { 8, 9, 10, 10, 11, 8, 12, 13, 14, 14, 15, 12 };
    combined->SetSubMeshCount(2);
    combined->SetTriangles(first, 12, 0, kPrimitiveTriangles, kIndicesAre16Bit);
    combined->SetTriangles(second, 12, 1, kPrimitiveTriangles, kIndicesAre16Bit);
    MeshRenderer* renderers[3];
    for (int i = 0; i < 3; ++i)
    {
        renderers[i] = &NewRenderer(Vector3f(0, 0, 0), combined);
        renderers[i]->ResizeSubsetIndices();
        // The renderers take sub-meshes 0, 1 and 0, matching the subset passed to AddInstance for
        // each of them below.
        renderers[i]->SetSubsetIndex(0, uint32_t(i % 2));
    }
    Renderer::FlushPendingSceneUpdates();
    AddInstance(*renderers[0], 0, 0);
    AddInstance(*renderers[1], 0, 1);
    // It has the same mesh and sub-mesh as the first instance; only the transform type differs,
    // and that alone keeps it out of the batch.
    AddInstance(*renderers[2], 4, 0);
    Render();
    EXPECT_EQ(1, Stats().staticBatches);
    EXPECT_EQ(2, Stats().batchedMeshes);
    EXPECT_EQ(1, Draws()) << "the mirrored third starts its own group and draws alone";
    EXPECT_EQ(1, m_Device.CountCalls("VBO::DrawWithIndices"));
}

TEST_F(RenderMultipleTest, DynamicBatchingTakesSmallUncompressedMeshesWithIndices)
{
    Mesh* mesh = NewMesh(300, 30);
    // Channel masks with two and four bits set; the number of channels is what changes the vertex
    // limit.
    const uint32_t two = 3, four = 0xF;
    struct Case
    {
        uint32_t mask, vertices;
        // With two channels 300 vertices pass and 301 fail. With four, the bound falls to 225
        // vertices, or 225 * 4 = 900 attributes, and 226 vertices (904) fail.
        bool expected;
    } cases[] = { { two, 300, true }, { two, 301, false }, { four, 225, true }, { four, 226, false } };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CanBatchDynamically(*mesh, c.mask, c.vertices)) << c.mask << " " << c.vertices;
    mesh->SetStreamCompression(1);
    // 24 vertices are far below the limit, so the refusal has to come from the compression.
    EXPECT_FALSE(CanBatchDynamically(*mesh, two, 24)) << "a compressed stream";
    // Restored first, so that the next refusal can rest only on the emptied index buffer.
    mesh->SetStreamCompression(0);
    mesh->GetIndexBuffer().clear();
    EXPECT_FALSE(CanBatchDynamically(*mesh, two, 24)) << "no indices in memory";
}

TEST_F(RenderMultipleTest, ADynamicBatchCarriesOnlyTheChannelsTheMeshesHave)
{
    // Positions only, under a shader that also reads the first uv (the unlit colour's texture
    // stage): the device buffers were asked for uv too. The batch's vertices are the positions
    // transformed, packed at the stride of the channels the meshes have.
    Mesh* mesh = Made(static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow)));
    const Vector3f corners[4] = { Vector3f(-0.1f, -0.1f, 0), Vector3f(0.1f, -0.1f, 0), Vector3f(0.1f, 0.1f, 0), Vector3f(-0.1f, 0.1f, 0) };
    mesh->SetVertices(corners, 4);
    const uint16_t quad[6] = { 0, 2, 1, 0, 3, 2 };
    mesh->SetTriangles(quad, 6, 0, kPrimitiveTriangles, kIndicesAre16Bit);
    ChannelAssigns unlit;
    unlit.Bind(kShaderChannelVertex, kVertexCompVertex);
    // Binds a uv channel that the mesh has no data for, which is the case under test.
    unlit.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    for (int i = 0; i < 4; ++i)
    {
        BatchRendererEntry entry;
        entry.worldMatrix.SetScale(Vector3f(1.2f, 1.2f, 1.2f));
        // Set after the scale, which stays in place: the expected positions below contain both the
        // factor 1.2 and the translation.
        entry.worldMatrix.SetPosition(Vector3f(float(i), 2, 0));
        entry.renderer = &NewRenderer(Vector3f(0, 0, 0), mesh);
        entry.transformType = kUniformScaleTransformBit;
        m_Instances.push_back(entry);
    }
    // Render() always submits with m_Channels, so this test resets the statistics and clears the
    // queue itself.
    m_Device.ResetFrameStats();
    MeshRenderer::RenderMultiple(m_Instances.data(), m_Instances.size(), unlit);
    m_Instances.clear();
    ASSERT_EQ(1, Stats().dynamicBatches);
    EXPECT_EQ(4, Stats().batchedMeshes);
    const DynamicVBO& chunk = m_Device.GetDynamicVBO();
    EXPECT_EQ(1u << kShaderChannelVertex, chunk.GetLastChunkChannelMask()) << "no uv the meshes lack";
    // Three floats of position, 3 * 4 = 12 bytes; a uv would have made the stride larger.
    ASSERT_EQ(12u, chunk.GetLastChunkStride());
    const dynamic_array<uint8_t>& bytes = m_Device.GetLastChunkVertices();
    // Four quads of four vertices at 12 bytes need 192 bytes. The ASSERT keeps the reads below
    // inside the buffer.
    ASSERT_GE(bytes.size(), size_t(16 * 12));
    for (int i = 0; i < 4; ++i)
        for (int v = 0; v < 4; ++v)
        {
            float p[3];
            // Vertices lie instance after instance in submission order. Instance 2, corner 1
            // starts at byte (2 * 4 + 1) * 12 = 108 and should hold x = 2 + 1.2 * 0.1 = 2.12 and y
            // = 2 - 0.12 = 1.88.
            memcpy(p, bytes.data() + size_t(i * 4 + v) * 12, sizeof(p));
            EXPECT_NEAR(float(i) + 1.2f * corners[v].x, p[0], 1e-5f) << "cube " << i << " corner " << v;
            EXPECT_NEAR(2 + 1.2f * corners[v].y, p[1], 1e-5f) << "cube " << i << " corner " << v;
            EXPECT_NEAR(0, p[2], 1e-5f);
        }
}
