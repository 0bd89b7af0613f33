/*
 * Checks how active lights are sorted into main, pixel, vertex and SH lighting for one renderer,
 * and what then reaches the device. The fixture puts lights straight into the manager's active
 * list, builds blocks into a shared byte stream and reads them back through their offsets. The
 * last tests hand a block or plain light pointers to the setup functions and inspect the test
 * device's shader values and recorded calls. Intensities are chosen so that the expected order and
 * fades can be worked out by hand.
 */
#include <cmath>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    // A renderer of layer 0 around the origin, one unit in each direction.
    class NodeRenderer : public BaseRenderer
    {
    public:
        NodeRenderer() : BaseRenderer(kRendererMesh) {}
        // No test draws this renderer, so an empty body is enough, as is the null material below.
        void Render(int, const ChannelAssigns&) override {}
        void UpdateTransformInfo() override {}
        int GetLayer() override { return 0; }
        int GetMaterialCount() const override { return 1; }
        PPtr<Kesto::Material> GetMaterial(int) const override { return PPtr<Kesto::Material>(); }
    };

    class ForwardLightsTest : public LightTest
    {
    protected:
        void SetUp() override
        {
            LightTest::SetUp();
            Manager().GetActiveLights().clear();
            m_Node.renderer = &m_Renderer;
            m_Node.transformInfo.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            // Local and world bounds agree and the inverse scale is 1, so the renderer is unscaled
            // and sits at the origin.
            m_Node.transformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            m_Node.transformInfo.invScale = 1.0f;
            // Two tests lower this limit, so it is set again before each one.
            GetGraphicsCaps().maxLights = 8;
        }
        // A white automatic light whose importance at the renderer's centre is its intensity.
        Light& Add(int type, float intensity, int renderMode = kLightRenderModeAuto)
        {
            Light& light = NewLight(type);
            light.SetIntensity(intensity);
            light.SetRange(100.0f);
            light.SetRenderMode(renderMode);
            // The 100s match the range set above; a directional light has no position to bound, so
            // it gets a practically endless extent instead.
            Manager().GetActiveLights().push_back(ActiveLight { &light, true, true, 0.0f, Vector3f(0, 0, 0),
                type == kLightDirectional ? Vector3f(1e30f, 1e30f, 1e30f) : Vector3f(100, 100, 100) });
            return light;
        }
        // The returned reference points into m_Stream, so a later append or clear can invalidate
        // it. Tests that build more than once either finish with the first block before clearing,
        // or keep the offset and look the block up again.
        const ForwardLightsBlock& Build(int budget, bool lightmapped = false, bool vertexLit = false, size_t* offset = nullptr)
        {
            const size_t at = BuildForwardLightsBlock(Manager(), m_Node, lightmapped, false, vertexLit, budget, false,
                ColorRGBA(0.1f, 0.2f, 0.3f, 1.0f), m_Stream, m_Scratch);
            if (offset != nullptr)
                *offset = at;
            EXPECT_EQ(0u, at % alignof(void*));
            EXPECT_EQ(0u, m_Scratch.size()) << "the scratch array is given back";
            return GetForwardLightsBlock(m_Stream, at);
        }
        BuiltinShaderVector Vector(const char* name)
        {
            int index = -1;
            EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index));
            return m_Device.GetBuiltinParamValues().GetVector(index);
        }

        NodeRenderer m_Renderer;
        VisibleNode m_Node;
        LightStream m_Stream;
        ObjectLightRecords m_Scratch;
    };
}

TEST_F(ForwardLightsTest, BudgetOfTwoFadesTheLastPixelLightIntoTheVertexLights)
{
    Light& a = Add(kLightPoint, 5.0f);
    Light& b = Add(kLightPoint, 3.0f);
    Light& c = Add(kLightPoint, 1.0f);
    const ForwardLightsBlock& block = Build(2);
    EXPECT_EQ(2, block.pixelLightCount);
    EXPECT_EQ(2, block.vertexLightCount);
    // The fade is (last pixel - next) / (record before it - next + 0.001), here (3 - 1) / (5 - 1 +
    // 0.001). The closer the next light comes to b, the nearer the value is to 0.
    EXPECT_NEAR(2.0f / 4.001f, block.lastPixelLightFade, 1e-5f);
    EXPECT_NEAR(0.4999f, block.lastPixelLightFade, 1e-4f);
    EXPECT_EQ(1.0f, block.lastVertexLightFade);
    EXPECT_EQ(&a, block.GetLight(0));
    EXPECT_EQ(&b, block.GetLight(1));
    EXPECT_EQ(&b, block.GetLight(2)) << "the faded pixel light is also the first vertex light";
    EXPECT_EQ(&c, block.GetLight(3));
    EXPECT_EQ(nullptr, block.mainLight);
    EXPECT_FLOAT_EQ(0.1f * 3.5449078f, block.sh[0]) << "the ambient in the first coefficient";
}

// The main light's record sits among the point lights' without taking a place in the block: the
// last vertex light, which no record follows, keeps its light, and the faded pixel light adds up.
TEST_F(ForwardLightsTest, TheLastVertexLightAfterTheMainLightsRecordIsNotFadedOut)
{
    Light& a = Add(kLightPoint, 0.5f);
    Light& sun = Add(kLightDirectional, 0.3f);
    Light& b = Add(kLightPoint, 0.2f);
    Light& c = Add(kLightPoint, 0.19f);
    // Add bypasses the manager's own registration, so the main light has to be chosen again before
    // the block is built.
    Manager().RecomputeMainLight();
    const ForwardLightsBlock& block = Build(2);
    EXPECT_EQ(&sun, block.mainLight);
    // GetLight does not check its index, so a wrong count must stop the test before lights are
    // read beyond the block.
    ASSERT_EQ(2, block.pixelLightCount);
    ASSERT_EQ(2, block.vertexLightCount);
    EXPECT_EQ(&a, block.GetLight(0));
    EXPECT_EQ(&b, block.GetLight(1));
    EXPECT_EQ(&b, block.GetLight(2));
    EXPECT_EQ(&c, block.GetLight(3));
    // The sun's record still counts as the neighbour before b: (0.2 - 0.19) / (0.3 - 0.19 +
    // 0.001). Measured against a, the divisor would be 0.311.
    EXPECT_NEAR(0.01f / 0.111f, block.lastPixelLightFade, 1e-4f);
    EXPECT_EQ(1.0f, block.lastVertexLightFade) << "no record follows the last vertex light";
}

TEST_F(ForwardLightsTest, ClassificationCases)
{
    // An important light is a pixel light even with no budget.
    Light& important = Add(kLightPoint, 0.5f, kLightRenderModeImportant);
    // A not-important directional light is never the main light: it goes to the SH.
    Add(kLightDirectional, 1.0f, kLightRenderModeNotImportant);
    Light& sun = Add(kLightDirectional, 0.8f);
    // Intensities run from 0.5 down to 0.1, so the weakest of the five is the one left without a
    // vertex slot.
    for (int i = 0; i < 5; ++i)
        Add(kLightPoint, 0.1f * float(5 - i), kLightRenderModeNotImportant);
    // Render modes set after adding take effect at the next re-evaluation.
    Manager().RecomputeMainLight();
    const ForwardLightsBlock& block = Build(0);
    EXPECT_EQ(1, block.pixelLightCount);
    EXPECT_EQ(&important, block.GetLight(0));
    EXPECT_EQ(&sun, block.mainLight);
    EXPECT_EQ(4, block.vertexLightCount) << "a fifth vertex light goes to the SH";
    EXPECT_NE(0.1f * 3.5449078f, block.sh[0]);

    m_Stream.clear();
    const ForwardLightsBlock& lightmapped = Build(0, true);
    EXPECT_EQ(1, lightmapped.pixelLightCount);
    EXPECT_EQ(0, lightmapped.vertexLightCount) << "lightmapped renderers drop the other lights";
    // Exactly the ambient remains, so neither the not-important directional light nor the point
    // lights were added to the harmonics.
    EXPECT_FLOAT_EQ(0.1f * 3.5449078f, lightmapped.sh[0]);

    m_Stream.clear();
    GetGraphicsCaps().maxLights = 3;
    // With a vertex-lit shader the budget of 4 yields no pixel lights, the device limit of 3 caps
    // the vertex lights, and even the ambient stays out of the harmonics.
    const ForwardLightsBlock& vertexLit = Build(4, false, true);
    EXPECT_EQ(0, vertexLit.pixelLightCount);
    EXPECT_EQ(3, vertexLit.vertexLightCount);
    for (float coefficient : vertexLit.sh)
        EXPECT_EQ(0.0f, coefficient);
}

TEST_F(ForwardLightsTest, BlocksFollowEachOtherAtPointerAlignment)
{
    Add(kLightPoint, 2.0f);
    // One stray byte puts the end of the stream off pointer alignment, so the first block has to
    // skip ahead from offset 1 to 8.
    m_Stream.push_back(7);
    size_t first = 0, second = 0;
    Build(1, false, false, &first);
    Build(1, false, false, &second);
    EXPECT_EQ(8u, first);
    // The block holds a single pointer: with no second light to fade towards, the pixel light is
    // not repeated as a vertex light.
    EXPECT_EQ(first + sizeof(ForwardLightsBlock) + sizeof(Light*), second);
    EXPECT_EQ(1, GetForwardLightsBlock(m_Stream, second).pixelLightCount);

    const size_t list = FindVertexLitLights(Manager(), m_Node, false, m_Stream, m_Scratch, false);
    EXPECT_EQ(1, GetVertexLitLightCount(m_Stream, list));
    EXPECT_EQ(Manager().GetActiveLights()[0].light, GetVertexLitLight(m_Stream, list, 0));
}

TEST_F(ForwardLightsTest, PointLightAtTheCentreAddsOnlyTheConstantTerms)
{
    Light& light = NewLight(kLightPoint);
    light.SetRange(10.0f);
    float sh[27] = {};
    AddLightToSphericalHarmonics(m_Node, light, sh, 1.0f);
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
        {
            // With the light at the centre the direction is zero, so terms with a factor of x, y
            // or z vanish. Coefficient 6 survives because its basis function, 3z² - 1 up to scale,
            // has a constant part.
            if (k == 0 || k == 6)
                EXPECT_NE(0.0f, sh[3 * k + c]) << k;
            else
                EXPECT_EQ(0.0f, sh[3 * k + c]) << k;
        }
    // Index 18 is coefficient 6 of channel 0 (3 * 6 + 0). Dividing by sh[0] cancels the light's
    // colour and strength, leaving the ratio of the two basis constants.
    EXPECT_NEAR(-0.9461747f / 3.0f / 0.2820948f, sh[18] / sh[0], 1e-5f);
}

TEST_F(ForwardLightsTest, BasePassSetsVertexLightsOnlyWhenThereAreSome)
{
    Add(kLightPoint, 2.0f, kLightRenderModeNotImportant);
    const ForwardLightsBlock& block = Build(0);
    ASSERT_EQ(1, block.vertexLightCount);
    SetupBasePassLights(block);
    const int keyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(keyword));
    EXPECT_EQ(1.0f, Vector("kesto_4LightAtten0").y) << "unused slots";
    EXPECT_FLOAT_EQ(0.0025f, Vector("kesto_4LightAtten0").x);
    EXPECT_FLOAT_EQ(4.0f, Vector("kesto_LightColor0").x) << "twice the intensity";
    EXPECT_EQ(0.0f, Vector("_LightColor0").x) << "no main light";

    Manager().GetActiveLights().clear();
    m_Stream.clear();
    // A marker replaces the colour left by the first half; the check below finds its y of 2 only
    // if a block without vertex lights writes nothing there.
    m_Device.GetBuiltinParamValues().GetWritableVector(0) = BuiltinShaderVector { 1, 2, 3, 4 };
    const ForwardLightsBlock& none = Build(0);
    SetupBasePassLights(none);
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(keyword));
    EXPECT_EQ(2.0f, Vector("kesto_LightColor0").y) << "left as it was";
}

TEST_F(ForwardLightsTest, VertexLightsAndScissor)
{
    Light& a = NewLight(kLightPoint);
    Light& b = NewLight(kLightDirectional);
    Light* lights[2] = { &a, &b };
    // Two lights are passed but one slot exists, so the second is dropped and disabling starts at
    // slot 1.
    GetGraphicsCaps().maxLights = 1;
    ApplyVertexLights(2, lights);
    EXPECT_EQ(1, m_Device.CountCalls("SetLight 0 2"));
    EXPECT_EQ(0, m_Device.CountCalls("SetLight 1"));
    EXPECT_EQ(1, m_Device.CountCalls("DisableLights 1"));

    m_Device.ClearCalls();
    const float rect[4] = { 0.25f, 0.5f, 0.5f, 0.25f };
    // The fractions scale with the viewport and its origin is added: x = 10 + 0.25 * 200 = 60, y =
    // 20 + 0.5 * 100 = 70, width 100, height 25.
    SetLightScissorRect(rect, Rectf(10, 20, 200, 100), false, m_Device);
    EXPECT_EQ(1, m_Device.CountCalls("SetScissorRect 60 70 100 25")) << m_Device.GetCalls().size();
}
