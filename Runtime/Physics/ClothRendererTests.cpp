/*
 * Runs the cloth renderer against a live kit cloth and a graphics device that records its calls as
 * text. The fixture puts cloth and renderer on one game object, the cloth first, so that the
 * renderer finds built arrays. The tests then watch two exchanges: step data is uploaded once and
 * marked as taken, and visibility changes raise or lower the cloth's suspend count.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/ClothRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Physics/ClothTestSupport.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// The cloth renderer over a real interactive cloth: a sheet of 3 by 3 vertices with normals and
// uv0 (no colours, tangents or uv1) at z = 2.
class ClothRendererTest : public PhysicsTest
{
protected:
    // The recording device is installed before the base set-up so that buffers created from then
    // on go to it. The culling scene is recreated to start each test without renderers from an
    // earlier one.
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        PhysicsTest::SetUp();
        DestroyScene();
        CreateScene();
        // The identity transform is shared by the renderers and outlives a test, so it is created
        // only once.
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
    }
    // Pending renderer updates are flushed while the culling scene still exists, and the device is
    // removed last because the earlier steps may still use it.
    void TearDown() override
    {
        PhysicsTest::TearDown();
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // The new cloth has its mesh and is awake before the renderer is added, so the first Render
    // already has vertices to take, without a physics step.
    ClothRenderer& NewRenderer()
    {
        Kesto::GameObject& go = NewObject("Cloth", Vector3f(0, 0, 2));
        m_Cloth = static_cast<Kesto::InteractiveCloth*>(
            Object::CreateByClassID(Kesto::InteractiveCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        m_Cloth->Reset();
        go.AddComponentInternal(m_Cloth);
        m_Cloth->SetMesh(PPtr<Mesh>(NewClothSheet(m_Made, 3)));
        m_Cloth->AwakeAfterLoad(0);
        ClothRenderer* renderer =
            static_cast<ClothRenderer*>(Object::CreateByClassID(ClothRenderer::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        renderer->Reset();
        go.AddComponentInternal(renderer);
        renderer->AwakeAfterLoad(0);
        return *renderer;
    }

    // Builds the channel request from a bit mask by binding each set channel to the vertex
    // component of the same number.
    static ChannelAssigns Wanting(uint32_t channels)
    {
        ChannelAssigns assigns;
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (channels & (1u << c))
                assigns.Bind(ShaderChannel(c), VertexComponent(c));
        return assigns;
    }

    RecordingGfxDevice m_Device;
    Kesto::InteractiveCloth* m_Cloth = nullptr;
};

const uint32_t kPosition = 1u << kShaderChannelVertex, kNormal = 1u << kShaderChannelNormal, kColor = 1u << kShaderChannelColor,
               kUV0 = 1u << kShaderChannelTexCoord0, kUV1 = 1u << kShaderChannelTexCoord1;
}

// Covers both halves of the exchange: the first draw uploads, a second one without a step must
// not, and one after a step must again.
TEST_F(ClothRendererTest, TheRendererDrawsTheClothsArraysAfterAStepAndOnlyThen)
{
    ClothRenderer& renderer = NewRenderer();
    ASSERT_NE(nullptr, renderer.GetVertexBuffer());
    ASSERT_EQ(&renderer, static_cast<ClothRenderer*>(renderer.GetGameObject().QueryComponentDerivedFrom(ClothRenderer::GetClassIDStatic())));
    EXPECT_EQ(m_Cloth, renderer.FindCloth());
    m_Device.ClearCalls();
    renderer.Render(0, Wanting(kPosition | kNormal | kColor | kUV0 | kUV1));
    // Colour is uploaded although the sheet has none, while the missing uv1 is left out of the
    // mask.
    EXPECT_EQ(kPosition | kNormal | kColor | kUV0, renderer.GetUploadedChannels()) << "no uv1 array: no uv1 channel";
    EXPECT_EQ(0u, m_Cloth->GetKitVertexCount()) << "the step's data was taken";
    // A 3 by 3 sheet has 2 * 2 cells of two triangles, so 4 * 6 = 24 indices over 9 vertices.
    EXPECT_EQ(1, m_Device.CountCalls("VBO::SetIndexData 24 1 dynamic"));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::DrawRange 0 24 0 0 9"));
    renderer.UpdateTransformInfoAndClearDirty();
    // The vertices are in world space: x runs from 0 to 0.2 and z from 2 to 2.2, which puts the
    // centre at (0.1, 0, 2.1).
    EXPECT_EQ(Vector3f(0.1f, 0, 2.1f), renderer.GetTransformInfo().worldAABB.GetCenter());

    // Nothing new: no second upload; a step brings one.
    m_Device.ClearCalls();
    renderer.Render(0, Wanting(kPosition | kNormal));
    EXPECT_EQ(0, m_Device.CountCalls("VBO::MapStream"));
    Step(1);
    renderer.Render(0, Wanting(kPosition | kNormal));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::MapStream"));
}

// Each change to invisible must add one suspension and the return to visible must take it back, or
// the count would drift and the cloth would stay asleep.
TEST_F(ClothRendererTest, AnInvisibleRendererSuspendsItsClothUnlessToldNotTo)
{
    ClothRenderer& renderer = NewRenderer();
    EXPECT_TRUE(renderer.GetPauseWhenNotVisible());
    renderer.BecameVisible();
    renderer.BecameInvisible();
    EXPECT_EQ(1, m_Cloth->GetSuspendCount());
    EXPECT_TRUE(m_Cloth->GetKitCloth()->isSleeping());
    renderer.BecameVisible();
    EXPECT_EQ(0, m_Cloth->GetSuspendCount());
    EXPECT_FALSE(m_Cloth->GetKitCloth()->isSleeping());
    // Switched off while the renderer is visible, so no suspension is outstanding that would have
    // to be undone.
    renderer.SetPauseWhenNotVisible(false);
    renderer.BecameInvisible();
    EXPECT_EQ(0, m_Cloth->GetSuspendCount()) << "keeps simulating";
    renderer.Reset();
    EXPECT_TRUE(renderer.GetPauseWhenNotVisible());
}
