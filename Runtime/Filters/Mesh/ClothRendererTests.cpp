/*
 * Checks the cloth renderer against a recording graphics device, comparing the calls it makes and
 * the state it leaves. The fixture installs a lookup hook that maps a game object's instance ID to
 * the fixture's own cloth, so a test changes that cloth's arrays and counts and then calls the
 * renderer. A non-zero step count stands for new simulation data; rendering takes it and sets it
 * back to zero.
 */
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/ClothRenderer.h"
#include "Runtime/Filters/RendererClassesTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/ClothRenderData.h"
#include "Runtime/Shaders/VBO.h"

namespace
{
template<class T>
void Fill(dynamic_array<T>& array, std::initializer_list<T> values)
{
    array.assign(values.begin(), values.end());
}

// The map holds plain pointers to cloths owned by the fixtures, so TearDown has to empty it before
// the fixture's cloth goes away.
std::map<int, Kesto::InteractiveCloth*>& Cloths()
{
    static std::map<int, Kesto::InteractiveCloth*> s_Cloths;
    return s_Cloths;
}

Kesto::InteractiveCloth* FindTestCloth(Kesto::GameObject& go)
{
    auto it = Cloths().find(go.GetInstanceID());
    return it != Cloths().end() ? it->second : nullptr;
}

class ClothRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        RegisterRenderingTestClasses();
        CleanupMessageHandler();
        InitializeMessageHandler();
        Renderer::InitializeClass();
        BuildMessageHandlerTables();
        DestroyScene();
        CreateScene();
        // The identity transform can outlive a single test, so it is made only when none exists
        // yet.
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
        ClothRenderer::SetFindClothFunction(&FindTestCloth);
    }
    void TearDown() override
    {
        // The hook and the map go first, so nothing destroyed below can still reach the cloth. The
        // device is removed last because the renderer's destructor needs it to delete its vertex
        // buffer.
        ClothRenderer::SetFindClothFunction(nullptr);
        Cloths().clear();
        // Objects are looked up by instance ID, so one that a test has already destroyed is
        // skipped instead of being destroyed twice.
        for (int id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        m_Made.clear();
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // A triangle of cloth at z = 2 with normals and uv0, no colours, tangents or uv1.
    ClothRenderer& NewRenderer()
    {
        // The renderer asks for the cloth component, which this build does not make: it is
        // added directly, with the stand-in cloth found through the lookup.
        Kesto::GameObject& go = CreateGameObjectWithComponents("Cloth", "Transform", nullptr);
        m_Made.push_back(go.GetInstanceID());
        ClothRenderer* renderer =
            static_cast<ClothRenderer*>(Object::CreateByClassID(ClothRenderer::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        renderer->Reset();
        go.AddComponentInternal(renderer);
        // This creates the vertex buffer, which works only because SetUp has already installed the
        // device.
        renderer->AwakeAfterLoad(0);
        Fill(m_Cloth.vertices, { Vector3f(0, 0, 2), Vector3f(1, 0, 2), Vector3f(0, 1, 2) });
        Fill(m_Cloth.normals, { Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1) });
        Fill(m_Cloth.uv0, { Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1) });
        // The element type is spelled out because the literals would deduce int, which conflicts
        // with the array's uint16_t.
        Fill<uint16_t>(m_Cloth.indices, { 0, 1, 2 });
        m_Cloth.completeVertexCount = 3;
        // A pending step of 3 vertices makes the first Render take the cloth's data before
        // uploading.
        m_Cloth.stepVertexCount = 3;
        m_Cloth.drawVertexCount = 3;
        m_Cloth.drawIndexCount = 3;
        Cloths()[go.GetInstanceID()] = &m_Cloth;
        return *renderer;
    }

    // Binds each requested shader channel to the vertex component of the same number; the tests
    // count on GetSourceMap giving the same mask back.
    static ChannelAssigns Wanting(uint32_t channels)
    {
        ChannelAssigns assigns;
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (channels & (1u << c))
                assigns.Bind(ShaderChannel(c), VertexComponent(c));
        return assigns;
    }

    RecordingGfxDevice m_Device;
    Kesto::InteractiveCloth m_Cloth;
    std::vector<int> m_Made;
};

const uint32_t kPosition = 1u << kShaderChannelVertex, kNormal = 1u << kShaderChannelNormal, kColor = 1u << kShaderChannelColor,
               kUV0 = 1u << kShaderChannelTexCoord0, kUV1 = 1u << kShaderChannelTexCoord1;
}

TEST_F(ClothRendererTest, OnlyFullArraysBecomeChannelsAndColoursAreWhite)
{
    ClothRenderer& renderer = NewRenderer();
    ASSERT_NE(nullptr, renderer.GetVertexBuffer());
    m_Device.ClearCalls();
    renderer.Render(0, Wanting(kPosition | kNormal | kColor | kUV0 | kUV1));
    EXPECT_EQ(kPosition | kNormal | kColor | kUV0, renderer.GetUploadedChannels()) << "no uv1 array: no uv1 channel";
    EXPECT_EQ(0u, m_Cloth.stepVertexCount) << "the step's data was taken";
    // The cloth started without colours, so these three entries were filled in while the step was
    // being taken, not by the upload.
    ASSERT_EQ(3u, m_Cloth.colors.size());
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), m_Cloth.colors[2]);
    EXPECT_EQ(1, m_Device.CountCalls("VBO::SetStreamMode 0 1"));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::SetIndexData 3 1 dynamic"));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::DrawRange 0 3 0 0 3"));
    // Bounds from the positions, world space with the identity matrix.
    renderer.UpdateTransformInfoAndClearDirty();
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 2), renderer.GetTransformInfo().worldAABB.GetCenter());
    EXPECT_EQ(0, renderer.GetTransformInfo().transformType);

    // Nothing new: no second upload.
    m_Device.ClearCalls();
    // Both channels are in the uploaded mask and the step count is 0, so no condition for an
    // upload holds.
    renderer.Render(0, Wanting(kPosition | kNormal));
    EXPECT_EQ(0, m_Device.CountCalls("VBO::MapStream"));
}

TEST_F(ClothRendererTest, CountsBeyondTheArraysAreBounded)
{
    ClothRenderer& renderer = NewRenderer();
    // The arrays hold 3 vertices and 3 indices, so counts of 1000 and 5000 must both come down to
    // 3 in the upload and in the draw.
    m_Cloth.drawVertexCount = 1000;
    m_Cloth.drawIndexCount = 5000;
    m_Device.ClearCalls();
    renderer.Render(0, Wanting(kPosition));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::SetVertexData 1 3 null"));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::DrawRange 0 3 0 0 3"));
    // A mapping that fails leaves the uploaded channels as they were and still draws.
    m_Cloth.stepVertexCount = 3;
    m_Device.SetMapStreamFails(true);
    // The pending step and the missing normal channel each call for an upload, so the failing
    // mapping is certain to be reached.
    renderer.Render(0, Wanting(kPosition | kNormal));
    m_Device.SetMapStreamFails(false);
    EXPECT_EQ(kPosition, renderer.GetUploadedChannels());
}

TEST_F(ClothRendererTest, ATornClothCompletesItsNewVerticesBeforeTheUpload)
{
    ClothRenderer& renderer = NewRenderer();
    Fill(m_Cloth.colors, { ColorRGBA32(10, 20, 30, 40), ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8) });
    // Vertex 3 split from vertex 1.
    m_Cloth.vertices.push_back(Vector3f(1, 0.1f, 2));
    m_Cloth.normals.push_back(Vector3f(0, 0, -1));
    m_Cloth.uv0.push_back(Vector2f(0, 0));
    m_Cloth.colors.push_back(ColorRGBA32(0, 0, 0, 0));
    // The first entry belongs to the first vertex past the 3 complete ones: vertex 3 was torn from
    // vertex 1. Its placeholder uv (0,0) and colour (0,0,0,0) should therefore be replaced by
    // (1,0) and (1,2,3,4).
    m_Cloth.tornFrom.push_back(1);
    m_Cloth.stepVertexCount = 4;
    m_Cloth.drawVertexCount = 4;
    renderer.Render(0, Wanting(kPosition | kUV0));
    EXPECT_EQ(4u, m_Cloth.completeVertexCount);
    EXPECT_EQ(Vector2f(1, 0), m_Cloth.uv0[3]);
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), m_Cloth.colors[3]);
}

TEST_F(ClothRendererTest, AnInvisibleRendererPausesItsClothUnlessToldNotTo)
{
    ClothRenderer& renderer = NewRenderer();
    EXPECT_TRUE(renderer.GetPauseWhenNotVisible());
    // Nothing is paused yet, so this must not lower the pause count; the following calls take it
    // to 1 and back to 0.
    renderer.BecameVisible();
    renderer.BecameInvisible();
    EXPECT_EQ(1, m_Cloth.GetPauseCount());
    renderer.BecameVisible();
    EXPECT_EQ(0, m_Cloth.GetPauseCount());
    renderer.SetPauseWhenNotVisible(false);
    renderer.BecameInvisible();
    EXPECT_EQ(0, m_Cloth.GetPauseCount()) << "keeps simulating";
    renderer.Reset();
    EXPECT_TRUE(renderer.GetPauseWhenNotVisible());
}
