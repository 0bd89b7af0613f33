/*
 * Drives the batcher with fake renderers and batch callbacks that append text to one shared log,
 * then compares the log with the expected draw order. A name with a subset, such as "a.0", marks a
 * single draw, while "meshes(ab)" or "particles(2)" marks a batch. The fixture installs a
 * recording device for each test and removes it afterwards along with the callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

namespace
{
    class BatchingTest : public ::testing::Test
    {
    protected:
        void SetUp() override { SetGfxDevice(&m_Device); }
        // The device and the callbacks are global state, so both are put back to keep them from
        // leaking into later tests.
        void TearDown() override
        {
            SetGfxDevice(nullptr);
            ResetGfxDeviceServices();
        }
        RecordingGfxDevice m_Device;
    };
}

namespace
{
    // Shared by the renderers and the callbacks, and it outlives each test, so every check clears
    // it first.
    std::vector<std::string>& Draws()
    {
        static std::vector<std::string> s_Draws;
        return s_Draws;
    }

    class TestRenderer : public BaseRenderer
    {
    public:
        // The name pointer is stored without a copy, so it must outlive the renderer; string
        // literals do.
        TestRenderer(RendererType type, const char* name, int renderMode = 0) : BaseRenderer(type), m_Name(name), m_RenderMode(renderMode) {}
        void Render(int subsetIndex, const ChannelAssigns&) override { Draws().push_back(std::string(m_Name) + "." + std::to_string(subsetIndex)); }
        void UpdateTransformInfo() override {}
        int GetLayer() override { return 0; }
        int GetMaterialCount() const override { return 0; }
        PPtr<Kesto::Material> GetMaterial(int) const override { return PPtr<Kesto::Material>(); }
        const char* m_Name;
        int m_RenderMode;
    };
}

TEST_F(BatchingTest, BatchRendererGathersBatchableRunsAndDrawsTheRestAtOnce)
{
    GfxDeviceServices services = {};
    // Joins the names in queue order, so the log shows which entries were batched and in what
    // sequence.
    services.meshRenderBatch = [](const BatchRendererEntry* entries, int count, const ChannelAssigns&) {
        std::string run = "meshes(";
        for (int i = 0; i < count; ++i)
            run += static_cast<TestRenderer*>(entries[i].renderer)->m_Name;
        Draws().push_back(run + ")");
    };
    services.particleRenderBatch = [](const BatchRendererEntry*, int count, const ChannelAssigns&) {
        Draws().push_back("particles(" + std::to_string(count) + ")");
    };
    services.particleRenderMode = [](const BaseRenderer& renderer) { return static_cast<const TestRenderer&>(renderer).m_RenderMode; };
    SetGfxDeviceServices(services);

    // Both get the same binding but are separate objects, which is enough to make the batcher see
    // a change.
    ChannelAssigns positions, other;
    positions.Bind(kShaderChannelVertex, kVertexCompVertex);
    other.Bind(kShaderChannelVertex, kVertexCompVertex);
    // Binds only normals, so the position bit that batching needs is absent from its target map.
    ChannelAssigns noPosition;
    noPosition.Bind(kShaderChannelNormal, kVertexCompNormal);
    TestRenderer a(kRendererMesh, "a"), b(kRendererMesh, "b"), c(kRendererMesh, "c"), line(kRendererLine, "line");
    TestRenderer p1(kRendererParticleSystem, "p1"), p2(kRendererParticleSystem, "p2"), meshMode(kRendererParticleSystem, "m", 4);
    const Matrix4x4f world;

    struct Add { TestRenderer* renderer; const ChannelAssigns* channels; };
    // In the mode 4 case p1 is queued, m is drawn at once without a flush, and p2 joins p1, giving
    // "m.0" before "particles(2)". In the changed channels case c forces out "meshes(ab)" and is
    // then alone in the queue, so the last flush draws it as "c.0".
    const struct Case
    {
        const char* name;
        std::vector<Add> adds;
        std::vector<std::string> draws;
    } cases[] = {
        { "same channels batch", { { &a, &positions }, { &b, &positions } }, { "meshes(ab)" } },
        { "changed channels flush first", { { &a, &positions }, { &b, &positions }, { &c, &other } }, { "meshes(ab)", "c.0" } },
        { "one entry draws on its own", { { &a, &positions } }, { "a.0" } },
        { "a changed type flushes", { { &a, &positions }, { &b, &positions }, { &p1, &positions }, { &p2, &positions } },
            { "meshes(ab)", "particles(2)" } },
        { "render mode 4 is drawn at once", { { &p1, &positions }, { &meshMode, &positions }, { &p2, &positions } },
            { "m.0", "particles(2)" } },
        { "other kinds are drawn at once", { { &a, &positions }, { &line, &positions } }, { "a.0", "line.0" } },
        { "no position input: at once", { { &a, &noPosition }, { &b, &noPosition } }, { "a.0", "b.0" } },
    };
    for (const Case& test : cases)
    {
        Draws().clear();
        BatchRenderer batcher;
        for (const Add& add : test.adds)
            batcher.Add(add.renderer, 0, add.channels, world, 0);
        // The last run is still queued after the loop and would be missing from the log without
        // this call.
        batcher.Flush();
        EXPECT_EQ(test.draws, Draws()) << test.name;
        EXPECT_EQ(0u, batcher.GetEntryCount());
    }

    // A texture unit generating coordinates from positions or normals stops batching.
    m_Device.SetTexGenRequired(false, true);
    // The same two adds gave "meshes(ab)" in the table, so the separate draws here come from the
    // texture generation setting alone.
    Draws().clear();
    BatchRenderer batcher;
    batcher.Add(&a, 0, &positions, world, 0);
    batcher.Add(&b, 0, &positions, world, 0);
    batcher.Flush();
    EXPECT_EQ((std::vector<std::string> { "a.0", "b.0" }), Draws());
    m_Device.SetTexGenRequired(false, false);

    // Without a mesh batch renderer each gathered entry is drawn on its own.
    ResetGfxDeviceServices();
    Draws().clear();
    // The flush above left this batcher empty, so it can be used again. Different subsets show
    // that each entry keeps its own index when drawn singly.
    batcher.Add(&a, 1, &positions, world, 0);
    batcher.Add(&b, 2, &positions, world, 0);
    batcher.Flush();
    EXPECT_EQ((std::vector<std::string> { "a.1", "b.2" }), Draws());
}
