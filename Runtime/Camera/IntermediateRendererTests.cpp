/*
 * Tests the life of an intermediate renderer and the mesh drawing functions beneath it, on a
 * recording device whose calls are counted by their text. The fixture makes quads split into
 * one-index sub-meshes, so a recorded draw range tells which sub-mesh was drawn. Renderers are put
 * in a local queue and destroyed through ClearIntermediateRenderers, since their memory comes from
 * a pool.
 */
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/DrawMesh.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
    class IntermediateRendererTest : public MeshTest
    {
    protected:
        // A quad with its index range split into the given number of sub-meshes, uploaded.
        Mesh* NewSplitQuad(int subMeshes)
        {
            Mesh* mesh = NewQuad(1u << kShaderChannelVertex);
            SubMesh first = mesh->GetSubMeshes()[0];
            mesh->GetSubMeshes().clear();
            for (int i = 0; i < subMeshes; ++i)
            {
                SubMesh sub = first;
                // Sub-mesh i starts at byte 2 * i and holds one index, so sub-mesh 1 is recorded
                // as "VBO::DrawRange 2 1" and sub-mesh 2 as "VBO::DrawRange 4 1".
                sub.firstByte = uint32_t(i) * 2;
                sub.indexCount = 1;
                mesh->GetSubMeshes().push_back(sub);
            }
            mesh->GetDrawBuffer(1u << kShaderChannelVertex);
            return mesh;
        }
        IntermediateRenderer* Make(Mesh* mesh, int layer, int subMesh)
        {
            Matrix4x4f matrix;
            // The y translation of 2 is what the world bounds are checked against later.
            matrix.SetTranslate(Vector3f(1, 2, 3));
            return IntermediateRenderer::CreateFromMesh(matrix, mesh, PPtr<Kesto::Material>::FromInstanceID(42), layer, true, false, subMesh);
        }
        ChannelAssigns m_Channels;
    };
}

TEST_F(IntermediateRendererTest, LayerAndSubMeshOutOfRangeFallBackToZero)
{
    Mesh* mesh = NewSplitQuad(2);
    struct Case { int layer, subMesh, storedLayer, storedSubMesh; };
    // Layers 40 and -3 lie outside 0 to 31. The mesh has two sub-meshes, so index 1 is the last
    // valid one and 2 already falls back to 0.
    const Case cases[] = { { 40, 5, 0, 0 }, { -3, -1, 0, 0 }, { 31, 1, 31, 1 }, { 7, 2, 7, 0 } };
    IntermediateRenderers queue;
    for (const Case& c : cases)
    {
        IntermediateRenderer* renderer = Make(mesh, c.layer, c.subMesh);
        ASSERT_NE(nullptr, renderer);
        queue.push_back(renderer);
        EXPECT_EQ(c.storedLayer, renderer->GetLayer()) << c.layer;
        EXPECT_EQ(1u << c.storedLayer, renderer->GetLayerMask());
        EXPECT_EQ(c.storedSubMesh, renderer->GetSubMeshIndex()) << c.subMesh;
        EXPECT_EQ(42, renderer->GetMaterial(9).GetInstanceID()) << "one material whatever the index";
        EXPECT_EQ(kRendererIntermediate, renderer->GetRendererType());
        EXPECT_TRUE(renderer->IsVisibleInScene());
        EXPECT_FALSE(renderer->IsTransformDirty());
        EXPECT_EQ(renderer, renderer->GetSceneNode().renderer);
        EXPECT_EQ(2.0f, renderer->GetTransformInfo().worldAABB.GetCenter().y);
    }
    IntermediateRenderer* none = IntermediateRenderer::CreateFromMesh(Matrix4x4f(), nullptr, PPtr<Kesto::Material>(), 0, true, true, 5);
    EXPECT_EQ(5, none->GetSubMeshIndex()) << "without a mesh the index is kept";
    // The null entry checks that clearing skips it.
    queue.push_back(nullptr);
    queue.push_back(none);
    // The queue holds six entries here: four renderers from the cases, the null and the one
    // without a mesh. Clearing from position 2 removes the last four and leaves two.
    ClearIntermediateRenderers(queue, 2);
    EXPECT_EQ(2u, queue.size());
    ClearIntermediateRenderers(queue);
    EXPECT_EQ(0u, queue.size());
    Destroy(mesh);
}

TEST_F(IntermediateRendererTest, DrawsItsSubMeshAndNothingOnceTheMeshIsGone)
{
    Mesh* mesh = NewSplitQuad(2);
    IntermediateRenderers queue;
    IntermediateRenderer* renderer = Make(mesh, 0, 1);
    queue.push_back(renderer);
    m_Device.ClearCalls();
    renderer->Render(0, m_Channels);
    EXPECT_EQ(1, Count("VBO::DrawRange 2 1"));
    // The mesh goes first on purpose, while the renderer is still linked to it; the renderer must
    // end up with a null mesh rather than a dangling one.
    Destroy(mesh);
    EXPECT_EQ(nullptr, renderer->GetMesh());
    m_Device.ClearCalls();
    renderer->Render(0, m_Channels);
    EXPECT_EQ(0, Count("VBO::DrawRange"));
    ClearIntermediateRenderers(queue);
}

TEST_F(IntermediateRendererTest, PropertyBlocksAreCopied)
{
    Mesh* mesh = NewSplitQuad(1);
    IntermediateRenderer* renderer = Make(mesh, 0, 0);
    {
        // The block lives only in this scope, so the checks below would read a dead object if the
        // renderer had kept its address.
        MaterialPropertyBlock block;
        block.AddFloat(ShaderPropertyID("_Glow").index, 2.0f);
        renderer->SetPropertyBlock(block);
    }
    ASSERT_NE(nullptr, renderer->GetCustomProperties());
    EXPECT_EQ(1u, renderer->GetCustomProperties()->GetPropertyCount());
    IntermediateRenderers queue;
    queue.push_back(renderer);
    ClearIntermediateRenderers(queue);
    Destroy(mesh);
}

TEST_F(IntermediateRendererTest, DrawMeshWithMatrixDrawsEverySubMeshAndRestoresTheMatrices)
{
    Mesh* mesh = NewSplitQuad(3);
    Matrix4x4f before;
    before.SetTranslate(Vector3f(4, 5, 6));
    m_Device.SetWorldMatrix(before.GetPtr());
    m_Device.ClearCalls();
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 1, 1));
    // Sub-mesh -1 asks for all of them, hence three draw ranges.
    DrawMeshWithMatrix(m_Channels, *mesh, matrix, -1, 1);
    EXPECT_EQ(3, Count("VBO::DrawRange"));
    // Element 12 is the x translation of a column-major matrix: 4 from the matrix set before the
    // draw, not 1 from the one drawn with.
    EXPECT_EQ(4.0f, m_Device.GetWorldMatrix()[12]);
    m_Device.ClearCalls();
    // Index 9 is cut to 2, the last of three, whose range starts at byte 4. The renderer treats
    // such an index differently: it falls back to 0.
    DrawMeshRaw(m_Channels, *mesh, 9);
    EXPECT_EQ(1, Count("VBO::DrawRange 4 1")) << "clamped to the last sub-mesh";
    Destroy(mesh);
}

TEST_F(IntermediateRendererTest, ProceduralDrawsNeedTheirCapabilities)
{
    LogCapture log;
    // Both capabilities are turned off explicitly, so the refusals don't depend on what the device
    // reports.
    GetGraphicsCaps().hasInstancing = false;
    GetGraphicsCaps().hasComputeShaders = false;
    const int calls = m_Device.GetFrameStats().counters.calls;
    // Four instances need instancing; the refusal must also leave the call counter as it was.
    DrawProcedural(kPrimitiveTriangles, 3, 4);
    EXPECT_TRUE(log.Contains("Can't do instanced Graphics.DrawProcedural"));
    EXPECT_EQ(calls, m_Device.GetFrameStats().counters.calls);
    // A single instance is drawn without the capability, and the counter moves by one.
    DrawProcedural(kPrimitiveTriangles, 3, 1);
    EXPECT_EQ(calls + 1, m_Device.GetFrameStats().counters.calls);
    // The buffer is null as well, yet the capability message is expected, so that check has to
    // come first.
    DrawProceduralIndirect(kPrimitiveTriangles, nullptr, 0);
    EXPECT_TRUE(log.Contains("Can't do indirect Graphics.DrawProcedural"));
    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCaps().hasComputeShaders = true;
    // With both capabilities on, the same call gets as far as the buffer check.
    DrawProceduralIndirect(kPrimitiveTriangles, nullptr, 0);
    EXPECT_TRUE(log.Contains("Graphics.DrawProcedural with invalid buffer"));
}
