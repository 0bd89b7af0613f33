/*
 * Drives Pass from outside: how a tag or the lighting flag becomes a light mode, when a grab pass
 * copies pixels, what alters the state hash, and which vertex channels a fixed-function pass
 * reads. Most tests build passes with new and give them back with Release, because passes are
 * reference counted; the hash test gets its passes by parsing a small shader. Grab tests swap the
 * camera and texture pool for callbacks that count into one recorder, so the recorder must be set
 * before the callbacks are installed and stay until the grab textures are returned.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderLangTestSupport.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/MemoryManager.h"

using namespace ShaderLang;

namespace
{
    // The tag map holds ids for values as well as names, so both strings go through GetTagID.
    void SetTag(Pass& pass, const char* name, const char* value)
    {
        pass.GetTags()[GetTagID(name)] = GetTagID(value);
    }

    class ShaderPassTest : public ShaderLangTest {};
}

TEST_F(ShaderPassTest, LightModesComeFromTheTagInAnyCaseOrFromLighting)
{
    // A null value leaves the tag off, so the lighting flag decides. With a tag present the flag
    // has no say, which "Always" with lighting on demonstrates.
    struct Case { const char* value; bool lighting; int mode; bool invalid; };
    // "Forward" only begins like a known name. It gives always rather than vertex although
    // lighting is on, and it is the one row that logs.
    const Case cases[] = {
        { nullptr, false, kLightModeAlways, false },
        { nullptr, true, kLightModeVertex, false },
        { "Always", true, 0, false },
        { "Vertex", false, 1, false },
        { "VertexLM", false, 2, false },
        { "vertexlmrgbm", false, 3, false },
        { "ForwardBase", false, 4, false },
        { "FORWARDADD", false, 5, false },
        { "PrePassBase", false, 6, false },
        { "PrePassFinal", false, 7, false },
        { "ShadowCaster", false, 8, false },
        { "ShadowCollector", false, 9, false },
        { "Forward", true, 0, true },
    };
    for (const Case& c : cases)
    {
        Pass* pass = new Pass(Pass::kNormal);
        pass->GetState().lighting = c.lighting;
        if (c.value != nullptr)
            SetTag(*pass, "LightMode", c.value);
        LogCapture log;
        EXPECT_EQ(pass->ParseLightModeAndOptions(), c.mode) << (c.value ? c.value : "none");
        // The call returns the bare mode but stores it above bit 15: ShadowCaster returns 8 and
        // stores 8 << 16 = 524288. The low half is zero because no option tag is set.
        EXPECT_EQ(pass->GetLightModeAndOptions(), c.mode << 16);
        EXPECT_EQ(log.Contains((std::string("Invalid lightMode: ") + (c.value ? c.value : "")).c_str()), c.invalid);
        pass->Release();
    }
}

TEST_F(ShaderPassTest, RequiredSoftVegetationSetsOptionBitZero)
{
    // The option is found in any case and with another word after it, but not with a space inside
    // it.
    const struct { const char* value; int options; } cases[] = {
        { "SoftVegetation", 1 }, { "softvegetation foo", 1 }, { "Soft Vegetation", 0 }, { "", 0 },
    };
    for (const auto& c : cases)
    {
        Pass* pass = new Pass(Pass::kNormal);
        SetTag(*pass, "LightMode", "ForwardBase");
        SetTag(*pass, "RequireOptions", c.value);
        pass->ParseLightModeAndOptions();
        // The shift binds tighter than the or, so this is (4 << 16) | options: 262144 without the
        // option, 262145 with it.
        EXPECT_EQ(pass->GetLightModeAndOptions(), 4 << 16 | c.options) << c.value;
        pass->Release();
    }
}

namespace
{
    // A rendering camera and a pool of temporary textures, counting the grabs.
    struct GrabRecorder
    {
        bool camera = true;
        bool texturesFail = false;
        bool flipped = false;
        // Requests answered with null count as taken too, so taken can exceed the number of
        // textures made.
        int grabs = 0, taken = 0, released = 0;
        // Owns the textures for the recorder's lifetime. The release callback only counts, so a
        // texture already given back remains a valid object during the test.
        std::vector<std::unique_ptr<TestTexture> > textures;
        std::vector<int> boundNames;
    };
    // The services are plain function pointers, whose lambdas cannot capture, so they reach the
    // current test's recorder through this pointer.
    GrabRecorder* s_Grabs = nullptr;

    // Entries match the fields of GrabPassServices by position, so reordering that struct means
    // reordering these. The two nulls are the texel size and filter mode callbacks.
    const GrabPassServices kGrabServices = {
        [](GrabPassCamera& out) {
            out.targetWidth = 64;
            out.targetHeight = 32;
            out.pixelWidth = 64;
            out.pixelHeight = 32;
            // With an identity projection the texture matrix is left with just its scale and
            // offset, which the mapping test compares exactly.
            out.projection.SetIdentity();
            out.flippedTarget = s_Grabs->flipped;
            // The fields are filled in either way; the return value alone tells whether a camera
            // is rendering.
            return s_Grabs->camera;
        },
        [](int width, int height, int, int) -> Texture* {
            ++s_Grabs->taken;
            if (s_Grabs->texturesFail)
                return nullptr;
            s_Grabs->textures.emplace_back(new TestTexture(width, height));
            return s_Grabs->textures.back().get();
        },
        [](Texture*) { ++s_Grabs->released; },
        [](Texture*, int, int, int, int) { ++s_Grabs->grabs; },
        nullptr,
        nullptr,
        [](Texture* texture, int name) -> TexEnv* {
            s_Grabs->boundNames.push_back(name);
            // Binds into the real global properties, so a test can read back the environment the
            // pass has set up.
            return GetGlobalProperties()->SetTexture(FastPropertyName(name), texture);
        },
    };

    class GrabPassTest : public ShaderLangTest
    {
    protected:
        void SetUp() override
        {
            ShaderLangTest::SetUp();
            // Must come before the services are installed, since the callbacks dereference it
            // unchecked.
            s_Grabs = &m_Grabs;
            SetGrabPassServices(&kGrabServices);
        }
        void TearDown() override
        {
            // Grab textures outlive the test body. They go back while the release callback and its
            // recorder still exist, and so that the next test does not find a name already
            // grabbed.
            ReleaseGrabTextures();
            SetGrabPassServices(nullptr);
            s_Grabs = nullptr;
            ShaderLangTest::TearDown();
        }
        Pass* NewGrab(const char* name)
        {
            Pass* pass = new Pass(Pass::kGrab);
            if (name != nullptr)
                pass->SetGrabTextureName(ShaderPropertyID(name).index);
            return pass;
        }
        GrabRecorder m_Grabs;
    };
}

TEST_F(GrabPassTest, ANamedGrabHappensOncePerFrameAndTheDefaultOneEveryTime)
{
    // Two separate passes share one name: the grab is remembered by texture name, not by pass, so
    // the second one copies nothing.
    Pass* named = NewGrab("_Background");
    Pass* sameName = NewGrab("_Background");
    Pass* unnamed = NewGrab(nullptr);
    EXPECT_EQ(named->ApplyPass(nullptr), nullptr);
    EXPECT_EQ(sameName->ApplyPass(nullptr), nullptr);
    EXPECT_EQ(m_Grabs.grabs, 1);
    EXPECT_EQ(m_Grabs.taken, 1);
    unnamed->ApplyPass(nullptr);
    unnamed->ApplyPass(nullptr);
    EXPECT_EQ(m_Grabs.grabs, 3);
    EXPECT_EQ(m_Grabs.released, 1) << "the previous default texture goes back first";
    EXPECT_EQ(m_Grabs.boundNames.back(), ShaderPropertyID("_GrabTexture").index);

    // The end of the camera: every texture back; the next frame grabs again.
    ReleaseGrabTextures();
    // One release came from the repeated default grab; the named texture and the latest default
    // one make it 3.
    EXPECT_EQ(m_Grabs.released, 3);
    named->ApplyPass(nullptr);
    EXPECT_EQ(m_Grabs.grabs, 4);

    // The pool being cleared: forgotten, not released; the next pass grabs anew.
    ForgetGrabTextures();
    EXPECT_EQ(m_Grabs.released, 3);
    named->ApplyPass(nullptr);
    EXPECT_EQ(m_Grabs.grabs, 5);

    // No camera: nothing at all.
    m_Grabs.camera = false;
    unnamed->ApplyPass(nullptr);
    EXPECT_EQ(m_Grabs.grabs, 5);
    named->Release();
    sameName->Release();
    unnamed->Release();
}

TEST_F(GrabPassTest, ANamedEntryWithoutATextureIsRetriedInPlace)
{
    Pass* named = NewGrab("_Background");
    m_Grabs.texturesFail = true;
    // The refused request leaves the name's entry without a texture, so the name does not yet
    // count as grabbed.
    named->ApplyPass(nullptr);
    EXPECT_EQ(m_Grabs.grabs, 0);
    m_Grabs.texturesFail = false;
    named->ApplyPass(nullptr);
    named->ApplyPass(nullptr);
    // One refused request and one that succeeded. The third call finds the name already grabbed
    // and asks for nothing.
    EXPECT_EQ(m_Grabs.taken, 2);
    EXPECT_EQ(m_Grabs.grabs, 1);
    ReleaseGrabTextures();
    EXPECT_EQ(m_Grabs.released, 1) << "one entry for the name";
    named->Release();
}

TEST_F(GrabPassTest, TheGrabTextureMapsClipSpaceToTextureSpace)
{
    for (bool flipped : { false, true })
    {
        m_Grabs.flipped = flipped;
        // An unnamed pass grabs on each call, so the second round computes its matrix with the new
        // flip setting.
        Pass* pass = NewGrab(nullptr);
        pass->ApplyPass(nullptr);
        TexEnv* env = GetGlobalProperties()->GetTexEnv(ShaderPropertyID("_GrabTexture"));
        ASSERT_NE(env, nullptr);
        // The matrix is stored by columns: 0, 5 and 10 are scales, 12 to 14 offsets. Clip x from
        // -1 to 1 becomes 0.5 * x + 0.5, from 0 to 1. On a target that is not flipped y is turned
        // over: y = 1 gives -0.5 + 0.5 = 0.
        const float* m = env->GetMatrix().GetPtr();
        EXPECT_EQ(m[0], 0.5f);
        EXPECT_EQ(m[5], flipped ? 0.5f : -0.5f);
        EXPECT_EQ(m[10], 0.5f);
        EXPECT_EQ(m[12], 0.5f);
        EXPECT_EQ(m[13], 0.5f);
        EXPECT_EQ(m[14], 0.5f);
        EXPECT_EQ(env->GetTexGen(), kTexGenEyeLinear);
        pass->Release();
    }
}

TEST_F(ShaderPassTest, GrabPassesNeedRenderTextures)
{
    Pass* grab = new Pass(Pass::kGrab);
    Pass* unresolved = new Pass(Pass::kUse);
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().maxRenderTextureSize = 1024;
    EXPECT_TRUE(grab->IsSupported(nullptr));
    RenderTexture::SetEnabled(false);
    EXPECT_FALSE(grab->IsSupported(nullptr));
    // Switched back on so that the next refusal comes from the device capability alone.
    RenderTexture::SetEnabled(true);
    GetGraphicsCaps().hasRenderToTexture = false;
    EXPECT_FALSE(grab->IsSupported(nullptr));
    EXPECT_FALSE(unresolved->IsSupported(nullptr));
    ResetGraphicsCaps();
    grab->Release();
    unresolved->Release();
}

namespace
{
    // Programs compile on this device.
    class StateHashTest : public ShaderLangTest
    {
    protected:
        void SetUp() override
        {
            ShaderLangTest::SetUp();
            // Has to be in place before the test parses its shader, because the device compiles
            // the program texts.
            SetGfxDevice(&m_Programs);
        }
        void TearDown() override
        {
            // Puts the base fixture's device back, so the current device does not point at a
            // member that dies with this fixture.
            SetGfxDevice(&m_Device);
            ShaderLangTest::TearDown();
        }
        ProgramTestDevice m_Programs;
    };
}

TEST_F(StateHashTest, TheHashFollowsThePassTheKeywordsAndTheValuesItsProgramsRead)
{
    // The first pass's vertex program reads _Color and its fragment program reads no property; the
    // second pass has no programs. Nothing reads _Other.
    const std::string text = "Shader \"H\" { Properties { _Color (\"c\", Color) = (1,1,1,1) _Other (\"o\", Float) = 1 }"
        " SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { Vector 0 [_Color] \"!!GLES\" } }"
        " Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } Pass { } } }";
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(ParseShader(text.data(), int(text.size()), nullptr, false, nullptr, errors, 8));
    ASSERT_NE(shader, nullptr);
    Pass& pass = *shader->GetSubShader(0).GetPasses()[0];
    Pass& other = *shader->GetSubShader(0).GetPasses()[1];
    // The sheet is reference counted, so the deleter releases it instead of deleting it.
    std::unique_ptr<PropertySheet, void (*)(PropertySheet*)> sheet(shader->MakeProperties(), [](PropertySheet* s) { s->Release(); });

    const ShaderKeywordSet keywords(uint64_t(3));
    const uint32_t first = pass.ComputeStateHash(keywords, sheet.get());
    EXPECT_EQ(pass.ComputeStateHash(keywords, sheet.get()), first);
    EXPECT_NE(other.ComputeStateHash(keywords, sheet.get()), first);
    // Each program has a single variant, which is chosen whatever the keywords are, so the
    // difference comes from hashing the keyword set itself.
    EXPECT_NE(pass.ComputeStateHash(ShaderKeywordSet(uint64_t(1) << 40), sheet.get()), first);

    // A value the program does not read leaves it; one it reads changes it.
    sheet->SetFloat(ShaderPropertyID("_Other"), 5.0f);
    EXPECT_EQ(pass.ComputeStateHash(keywords, sheet.get()), first);
    sheet->SetVector(ShaderPropertyID("_Color"), Vector4f(0, 1, 0, 1));
    EXPECT_NE(pass.ComputeStateHash(keywords, sheet.get()), first);
}

TEST_F(ShaderPassTest, FixedFunctionChannelsFollowLightingColourAndEachStagesCoordinateGeneration)
{
    PropertySheet* sheet = new PropertySheet();
    const FastPropertyName plain = ShaderPropertyID("_Plain"), sphere = ShaderPropertyID("_Sphere"), object = ShaderPropertyID("_Object");
    // A null texture still gets an environment under its name, and coordinate generation is read
    // from there, so no real textures are needed.
    sheet->SetTexture(plain, nullptr)->SetTexGen(kTexGenDisabled);
    sheet->SetTexture(sphere, nullptr)->SetTexGen(kTexGenSphereMap);
    sheet->SetTexture(object, nullptr)->SetTexGen(kTexGenObject);

    struct Case { bool lighting; int colorMaterial; std::vector<int> stages; int sources; std::vector<int> uvTargets; };
    const int vertex = 1 << kShaderChannelVertex, normal = 1 << kShaderChannelNormal, color = 1 << kShaderChannelColor;
    const int uv = 1 << kShaderChannelTexCoord0;
    // Sphere mapping needs the normal even without lighting, and object coordinates come from the
    // position, so neither binds a texture coordinate. In the first row only the plain stage,
    // stage 0, does.
    const Case cases[] = {
        { true, 1, { plain.index, sphere.index, object.index }, vertex | normal | color | uv, { kVertexCompTexCoord0 } },
        { false, 0, { object.index }, vertex, {} },
        { false, 0, { sphere.index }, vertex | normal, {} },
        // A stage whose texture is nowhere reads the first coordinates.
        { false, 0, { sphere.index, ShaderPropertyID("_Nowhere").index }, vertex | normal | uv, { kVertexCompTexCoord1 } },
    };
    for (const Case& c : cases)
    {
        // A new pass for each case, because the channel assignment is made once and then kept.
        Pass* pass = new Pass(Pass::kNormal);
        pass->GetState().lighting = c.lighting;
        pass->GetState().colorMaterial = c.colorMaterial;
        for (int name : c.stages)
        {
            PassTextureStages stage;
            stage.textureName = name;
            pass->GetTextureStages().push_back(stage);
        }
        // This call builds the assignment, so the state and stages must be complete before it and
        // the targets can be read only after it.
        EXPECT_EQ(pass->GetChannels(sheet), c.sources) << c.stages.size();
        const ChannelAssigns& channels = pass->GetChannels();
        EXPECT_EQ(channels.GetSourceForTarget(kVertexCompVertex), kShaderChannelVertex);
        for (int target = kVertexCompTexCoord0; target <= kVertexCompTexCoord2; ++target)
        {
            // Unlisted targets must have no source: in the last case stage 0 stays unbound while
            // stage 1 reads the first coordinates.
            const bool bound = std::find(c.uvTargets.begin(), c.uvTargets.end(), target) != c.uvTargets.end();
            EXPECT_EQ(channels.GetSourceForTarget(VertexComponent(target)), bound ? kShaderChannelTexCoord0 : kShaderChannelNone) << target;
        }
        pass->Release();
    }
    sheet->Release();
}
