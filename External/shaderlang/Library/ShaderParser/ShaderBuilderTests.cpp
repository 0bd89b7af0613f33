/*
 * Tests the path from a shader text to built passes and on to the calls they make on a device.
 * Most cases go through Parse, which returns what is left after the device's support has been
 * checked; those about unsupported passes use BuildRaw, which builds one subshader from the tree
 * without that check. Graphics capabilities are global, so tests set them to choose a branch and
 * TearDown resets them. Messages are read from m_Errors, and from a LogCapture where the log
 * itself matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderLangTestSupport.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParserTree.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Shaders/RenderSettingsFog.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderProgram.h"

using namespace ShaderLang;

namespace
{
    // One pass that draws without a program: its texture stage combines to the constant alone,
    // magenta here, so the colour does not depend on what _Dummy holds.
    const char kDefaultShader[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
        "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";

    class ShaderBuilderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetGfxDevice(&m_Device);
            InstallShaderLangServices();
            InitShaderLang();
        }
        // Capabilities and the fog mode are global and changed by some tests, so they are put back
        // for the next one. The shader globals are released while the device is still set.
        void TearDown() override
        {
            ResetGraphicsCaps();
            SetRenderSettingsFogMode(0);
            CleanupShaderLang();
            SetGfxDevice(nullptr);
        }
        // Returns null when ParseShader does and leaves the messages in m_Errors. The tree is not
        // asked for, so ParseShader destroys it.
        std::unique_ptr<IntShader> Parse(const std::string& text)
        {
            // Baked: names are looked up among the listed shaders only.
            return std::unique_ptr<IntShader>(ParseShader(text.data(), int(text.size()), &m_Lookup, true, nullptr, m_Errors, 8));
        }
        // A subshader as built from the text, before the parse checks what the device runs.
        std::unique_ptr<SubShader> BuildRaw(const std::string& text, size_t index)
        {
            // The shader from this parse is thrown away, because subshaders the device cannot run
            // are dropped from it; the tree still has them, so one is built again from there. The
            // result is null after a failed parse or for an index past the end. Messages of both
            // builds end up in m_Errors.
            ParserShader* tree = nullptr;
            delete ParseShader(text.data(), int(text.size()), &m_Lookup, true, &tree, m_Errors, 8);
            std::unique_ptr<SubShader> sub;
            if (tree != nullptr && index < tree->subShaders.size())
                sub.reset(BuildSubShader(*tree->subShaders[index], &m_Lookup, true, m_Errors));
            delete tree;
            return sub;
        }
        std::string Messages() const
        {
            std::string all;
            for (const ShaderError& e : m_Errors.GetErrors())
                all += (all.empty() ? "" : "|") + std::string(e.message.c_str());
            return all;
        }
        ProgramTestDevice m_Device;
        ShaderErrors m_Errors;
        ShaderLookupList m_Lookup;
    };
}

TEST_F(ShaderBuilderTest, DefaultShaderBuildsOneMagentaPass)
{
    std::unique_ptr<IntShader> shader = Parse(kDefaultShader);
    ASSERT_NE(shader, nullptr) << Messages();
    ASSERT_EQ(shader->GetSubShaders().size(), 1u);
    SubShader& sub = shader->GetSubShader(0);
    ASSERT_EQ(sub.GetPassCount(), 1);
    Pass& pass = *sub.GetPasses()[0];
    EXPECT_EQ(pass.GetState().rasterState->sourceState.cullMode, 0u);
    ASSERT_EQ(pass.GetTextureStages().size(), 1u);
    const PassTextureStages& stage = pass.GetTextureStages()[0];
    EXPECT_EQ(stage.textureName, ShaderPropertyID("_Dummy").index);
    EXPECT_TRUE(stage.hasConstantColor);
    EXPECT_EQ(stage.constantColor.x.val, 1.0f);
    EXPECT_EQ(stage.constantColor.z.val, 1.0f);
    EXPECT_EQ(stage.constantColor.y.val, 0.0f);
    // Just the texture counts, since the constant is a literal and names no property.
    EXPECT_EQ(pass.GetUsage().bytes, 80);
    EXPECT_TRUE(sub.RemoveUnsupportedPasses(shader->GetDefaultProperties()));
}

TEST_F(ShaderBuilderTest, PropertiesFillTheDefaultSheet)
{
    std::unique_ptr<IntShader> shader = Parse("Shader \"P\" { Properties { _Color (\"c\", Color) = (1,0.5,0,1)"
        " _Amount (\"a\", Range(0,1)) = 0.25 _MainTex (\"t\", 2D) = \"white\" { } } SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    const PropertySheet& sheet = *shader->GetDefaultProperties();
    EXPECT_TRUE(sheet.IsColorProperty(ShaderPropertyID("_Color")));
    EXPECT_EQ(*sheet.FindVector(ShaderPropertyID("_Color")), Vector4f(1, 0.5f, 0, 1));
    EXPECT_EQ(*sheet.FindFloat(ShaderPropertyID("_Amount")), 0.25f);
    ASSERT_NE(sheet.GetTexEnv(ShaderPropertyID("_MainTex")), nullptr);
    EXPECT_EQ(sheet.GetTexEnv(ShaderPropertyID("_MainTex"))->GetDeclaredDimension(), kTexDim2D);
    // The text declares no _MainTex_ST: the vector comes with the texture entry and starts as 1,
    // 1, 0, 0.
    EXPECT_EQ(*sheet.FindVector(ShaderPropertyID("_MainTex_ST")), Vector4f(1, 1, 0, 0));
}

TEST_F(ShaderBuilderTest, UsePassNamesAreExact)
{
    // Classes are registered once per process, and another test may have done it already.
    if (Object::FindClassInfo(Shader::GetClassIDStatic()) == nullptr)
    {
        RegisterClass_Object();
        Shader::RegisterClassStatic();
        Object::InitializeAllClasses();
    }
    Shader* asset = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    ASSERT_NE(asset, nullptr);
    asset->SetScriptText(EngineString("Shader \"Lib/Base\" { SubShader { Pass { Name \"Base\" Cull Front } Pass { Name \"Other\" } } }"));
    IntShader* library = asset->GetShaderLangShader();
    ASSERT_TRUE(asset->IsSupported());
    // A baked parse looks for other shaders in this list, so without the entry the UsePass below
    // would find nothing.
    m_Lookup.push_back(PPtr<Shader>(asset));
    // The library writes the name as Base, but names are stored in upper case and compared
    // exactly, so UsePass has to say BASE. The first case below asks for base and gets no pass.
    std::unique_ptr<IntShader> user = Parse("Shader \"User\" { SubShader { UsePass \"Lib/Base/BASE\" Pass { } } }");
    ASSERT_NE(user, nullptr) << Messages();
    EXPECT_EQ(user->GetSubShader(0).GetPassCount(), 2);
    // The same object, not a copy, which is why the count below is 2: one reference for the
    // library and one for the user.
    EXPECT_EQ(user->GetSubShader(0).GetPasses()[0], library->GetSubShader(0).GetPasses()[0]);
    EXPECT_EQ(library->GetSubShader(0).GetPasses()[0]->GetRefCount(), 2);

    struct Case { const char* text; const char* messages; };
    // The third case gives two messages: the UsePass one is added first but listed second, so the
    // list does not keep the order of adding. The fourth shows that Fallback Off silences the
    // message about missing subshaders, and the last that a shader naming itself as its fallback
    // is still built.
    const Case cases[] = {
        { "Shader \"U\" { SubShader { UsePass \"Lib/Base/base\" } }", "No subshaders can run on this graphics card" },
        { "Shader \"U\" { SubShader { UsePass \"Missing/BASE\" } }", "No subshaders can run on this graphics card" },
        { "Shader \"U\" { SubShader { UsePass \"/BASE\" } }",
          "No subshaders can run on this graphics card|UsePass: unable to separate shader/passname part in '/BASE'" },
        { "Shader \"U\" { SubShader { UsePass \"Missing/BASE\" } Fallback Off }", "" },
        { "Shader \"U\" { SubShader { Pass { } } Fallback \"U\" }", "can't fallback to the same shader name 'U'" },
    };
    for (const Case& c : cases)
    {
        m_Errors.Clear();
        LogCapture log;
        std::unique_ptr<IntShader> shader = Parse(c.text);
        // A null shader is expected where the message says so, and also in the Fallback Off case,
        // which fails without a message.
        EXPECT_EQ(shader == nullptr, std::string(c.messages).find("No subshaders") != std::string::npos || std::string(c.text).find("Off") != std::string::npos) << c.text;
        EXPECT_EQ(Messages(), c.messages) << c.text;
        EXPECT_EQ(int(log.entries().size()), int(m_Errors.size())) << c.text;
    }
    m_Lookup.clear();
    // Still the library and the user: the failed parses left no reference behind, and the lookup
    // list held the asset, not its passes.
    EXPECT_EQ(library->GetSubShader(0).GetPasses()[0]->GetRefCount(), 2);
    user.reset();
    EXPECT_EQ(library->GetSubShader(0).GetPasses()[0]->GetRefCount(), 1);
    DestroySingleObject(asset);
    CleanupShaders();
}

TEST_F(ShaderBuilderTest, ParseErrorsAreLoggedWithTheShaderAndLine)
{
    LogCapture log;
    EXPECT_EQ(Parse("Shader \"Broken\" {\n SubShader { }\n}"), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0], "Shader 'Broken' (line 2): Parse error: syntax error");
}

TEST_F(ShaderBuilderTest, GrabPassesAndDeviceStates)
{
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().maxRenderTextureSize = 1024;
    std::unique_ptr<IntShader> shader = Parse("Shader \"G\" { SubShader { GrabPass { Name \"grab\" \"_Behind\" Tags { \"A\"=\"B\" } }"
        " Pass { Cull Front Stencil { Ref 1 Comp Always Pass Replace } Offset -1, -1 ZWrite Off ZTest Greater } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    Pass& grab = *shader->GetSubShader(0).GetPasses()[0];
    EXPECT_EQ(grab.GetKind(), Pass::kGrab);
    // Written as grab in the text; pass names are turned to upper case for grab passes too.
    EXPECT_EQ(grab.GetName(), "GRAB");
    EXPECT_EQ(grab.GetGrabTextureName(), ShaderPropertyID("_Behind").index);
    EXPECT_EQ(grab.GetTags().size(), 1u);

    const ShaderState& state = shader->GetSubShader(0).GetPasses()[1]->GetState();
    const GfxStencilState& stencil = state.stencilState->sourceState;
    // Cull Front sends the shared Stencil block to the back faces. The front stays empty, so it
    // lets everything through and keeps the stored value, while the back replaces it.
    EXPECT_TRUE(stencil.stencilEnable);
    EXPECT_EQ(stencil.stencilFuncFront, uint32_t(kFuncAlways));
    EXPECT_EQ(stencil.stencilPassOpFront, uint32_t(kStencilOpKeep));
    EXPECT_EQ(stencil.stencilFuncBack, uint32_t(kFuncAlways));
    EXPECT_EQ(stencil.stencilPassOpBack, uint32_t(kStencilOpReplace));
    // The reference is held beside the device object, since it may also name a property.
    EXPECT_EQ(state.stencilRef.val, 1.0f);
    EXPECT_EQ(state.rasterState->sourceState.depthBias, -1.0f);
    EXPECT_EQ(state.rasterState->sourceState.slopeScaledDepthBias, -1.0f);
    EXPECT_EQ(state.depthState->sourceState.depthWrite, 0u);
    EXPECT_EQ(state.depthState->sourceState.depthFunc, uint32_t(kFuncGreater));
}

TEST_F(ShaderBuilderTest, ProgramsKeepTheFirstUsableVariantPerMask)
{
    // The order of the vertex variants matters: the broken SPOT one is compiled and then replaced
    // by the next, which makes the third needless. SHADOWS_NATIVE is filtered out while the
    // capability is off, and the ARBvp1.0 text is passed over without a compile.
    const std::string text = "Shader \"V\" { SubShader { Pass { Program \"vp\" {"
        " SubProgram \"gles \" { Keywords { \"SPOT\" } \"!!GLES broken\" }"
        " SubProgram \"gles \" { Keywords { \"SPOT\" } \"!!GLES first\" Vector 0 [_Tint] SetTexture [_MainTex] 2D }"
        " SubProgram \"gles \" { Keywords { \"SPOT\" } \"!!GLES second\" }"
        " SubProgram \"gles \" { Keywords { \"SHADOWS_NATIVE\" } \"!!GLES native\" }"
        " SubProgram \"gles \" { Keywords { \"SHADOWS_DEPTH\" } \"!!GLES depth\" }"
        " SubProgram \"gles \" { \"!!ARBvp1.0 old\" } }"
        " Program \"fp\" { SubProgram \"gles \" { \"!!GLES frag\" } } } } }";
    // The variant named first declares a texture, so a limit of 0 would make it unusable.
    GetGraphicsCaps().maxTexImageUnits = 8;
    std::unique_ptr<IntShader> shader = Parse(text);
    ASSERT_NE(shader, nullptr) << Messages();
    Pass& pass = *shader->GetSubShader(0).GetPasses()[0];
    Program* vertex = pass.GetState().programs[1];
    ASSERT_NE(vertex, nullptr);
    // Attempts count, failed ones too: broken, first, depth and frag.
    EXPECT_EQ(m_Device.created, 4);
    ASSERT_EQ(vertex->GetSubProgramCount(), 2);
    // The one value parameter is _Tint, which proves that index 0 holds the text named first and
    // not the one named second, which declares none.
    EXPECT_EQ(vertex->GetSubProgram(0)->GetParams(0).GetValueParams().size(), 1u);
    EXPECT_TRUE(vertex->HasShadowVariants());
    EXPECT_TRUE(pass.GetUsage().names.count(ShaderPropertyID("_Tint").index));
    EXPECT_TRUE(pass.GetUsage().names.count(ShaderPropertyID("_MainTex").index));

    ShaderKeywordSet keywords;
    keywords.Enable(GetShaderKeywordIndex("SPOT"));
    EXPECT_EQ(vertex->GetMatchingSubProgram(keywords), vertex->GetSubProgram(0));
    keywords.Reset();
    keywords.Enable(GetShaderKeywordIndex("SHADOWS_DEPTH"));
    EXPECT_EQ(vertex->GetMatchingSubProgram(keywords), vertex->GetSubProgram(1));

    // With native shadow maps the SHADOWS_NATIVE variant is built too.
    m_Device.created = 0;
    GetGraphicsCaps().hasNativeShadowMap = true;
    // The assignment destroys the earlier shader, so pass and vertex must not be used from here
    // on.
    shader = Parse(text);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetSubShader(0).GetPasses()[0]->GetState().programs[1]->GetSubProgramCount(), 3);

    // A failing variant fails the program and so the pass, and the parse drops its subshader.
    m_Errors.Clear();
    const std::string failing = "Shader \"F\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES broken\" } } } } }";
    // Built raw because the parse returns null here, which would leave no pass to look at.
    std::unique_ptr<SubShader> raw = BuildRaw(failing, 0);
    ASSERT_NE(raw, nullptr);
    Pass& failed = *raw->GetPasses()[0];
    EXPECT_TRUE(failed.GetState().invalidProgram);
    EXPECT_EQ(failed.GetState().programs[1], nullptr);
    EXPECT_FALSE(failed.IsSupported(nullptr));
    EXPECT_EQ(Parse(failing), nullptr);
}

TEST_F(ShaderBuilderTest, PropertyUseCountsMaterialIdsOnceAndListsEveryIdOnce)
{
    SubShaderPropertyIDs ids(kMemShader);
    PassPropertyUsage usage;
    RegisterPropertyUse(ids, usage, 3, 16);
    RegisterPropertyUse(ids, usage, 3, 16);
    RegisterPropertyUse(ids, usage, -1, 4);
    // This id is listed for the subshader but adds nothing to the pass's bytes or names. The id 3
    // counts once although it is used twice, and -1 goes nowhere, so 16 bytes, one name and two
    // listed ids remain.
    RegisterPropertyUse(ids, usage, int(0x40000005), 16);
    EXPECT_EQ(usage.bytes, 16);
    EXPECT_EQ(usage.names.size(), 1u);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1], int(0x40000005));
}

TEST_F(ShaderBuilderTest, SubShaderFlagsAndQueues)
{
    struct Case { const char* tags; int queue; int paths; bool castsShadows; const char* logged; };
    // A queue is a base with an optional offset: Transparent is 3000, so +1 gives 3001, and
    // Geometry is 2000, so -10 gives 1990. An unknown name, or a sign without a number, gives -1
    // and a message. Tag names and values match whatever their case, as the second row shows.
    const Case cases[] = {
        { "\"Queue\"=\"Transparent+1\"", 3001, 5, true, "" },
        { "\"queue\"=\"transparent\" \"ForceNoShadowCasting\"=\"True\"", 3000, 5, false, "" },
        { "\"Queue\"=\"Later\"", -1, 5, true, "Undefined Queue: 'Later'" },
        { "\"Queue\"=\"Geometry-10\"", 1990, 5, true, "" },
        { "\"Queue\"=\"Transparent+\"", -1, 5, true, "Undefined Queue: 'Transparent+'" },
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<IntShader> shader = Parse(std::string("Shader \"Q\" { SubShader { Tags { ") + c.tags + " } Pass { } } }");
        ASSERT_NE(shader, nullptr) << Messages();
        // Starts after the parse, so that messages from ComputeFlags are the ones compared.
        LogCapture log;
        SubShader& sub = shader->GetSubShader(0);
        sub.ComputeFlags();
        EXPECT_EQ(sub.GetRenderQueue(), c.queue) << c.tags;
        EXPECT_EQ(sub.GetLightingPathFlags(), c.paths) << c.tags;
        EXPECT_EQ(sub.CastsShadows(), c.castsShadows) << c.tags;
        EXPECT_EQ(log.entries().empty() ? std::string() : log.entries()[0], c.logged) << c.tags;
    }

    // The passes differ in their light mode. The last has an unknown one, which is logged but does
    // not stop the shadow caster and the forward add pass from being found; the latter is
    // recognized despite its odd case.
    std::unique_ptr<IntShader> lit = Parse("Shader \"L\" { SubShader { Pass { Tags { \"LightMode\"=\"ShadowCaster\" } }"
        " Pass { Lighting On } Pass { Tags { \"LIGHTMODE\"=\"forwardadd\" } } Pass { Tags { \"LightMode\"=\"Nonsense\" } } } }");
    ASSERT_NE(lit, nullptr);
    LogCapture log;
    SubShader& sub = lit->GetSubShader(0);
    sub.ComputeFlags();
    EXPECT_EQ(sub.GetLightingPathFlags(), 1);
    EXPECT_TRUE(sub.HasForwardAddPass());
    EXPECT_EQ(sub.GetShadowCasterPass(), sub.GetPasses()[0]);
    EXPECT_EQ(sub.GetShadowCollectorPass(), nullptr);
    EXPECT_TRUE(log.Contains("Invalid lightMode: Nonsense"));
}

TEST_F(ShaderBuilderTest, UnsupportedPassesAreDroppedByTheDeviceKind)
{
    // SrcColor as a source factor needs a capability the default caps lack, which makes a pass unsupported.
    const std::string text = "Shader \"R\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Blend SrcColor Zero }"
        " Pass { Tags { \"LightMode\"=\"ShadowCaster\" } } } SubShader { Pass { Tags { \"LightMode\"=\"VertexLMRGBM\" } Blend SrcColor Zero }"
        " Pass { } } }";
    struct Case { bool fixedFunction; bool firstRuns; bool onlyShadow; int firstPasses; };
    // Without fixed function the ForwardBase pass is removed and the first subshader goes on with
    // its shadow pass alone. With it, the same unsupported pass fails the whole subshader, and
    // both passes stay in the list.
    const Case cases[] = { { false, true, true, 1 }, { true, false, false, 2 } };
    for (const Case& c : cases)
    {
        GetGraphicsCaps().hasFixedFunction = c.fixedFunction;
        std::unique_ptr<SubShader> first = BuildRaw(text, 0);
        ASSERT_NE(first, nullptr) << Messages();
        EXPECT_EQ(first->RemoveUnsupportedPasses(nullptr), c.firstRuns);
        EXPECT_EQ(first->OnlyShadowPassesRemain(), c.onlyShadow);
        EXPECT_EQ(int(first->GetPasses().size()), c.firstPasses);
        std::unique_ptr<SubShader> second = BuildRaw(text, 1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->RemoveUnsupportedPasses(nullptr), c.fixedFunction);
        // With fixed function the unsupported VertexLMRGBM pass is dropped without failing its
        // subshader, which leaves the plain pass. The pass count has to follow the list.
        if (c.fixedFunction)
        {
            EXPECT_EQ(second->GetPasses().size(), 1u);
            EXPECT_EQ(second->GetPassCount(), 1);
        }
        // The parse keeps what runs: the first subshader with only its shadow pass, or the second.
        std::unique_ptr<IntShader> shader = Parse(text);
        ASSERT_NE(shader, nullptr) << Messages();
        ASSERT_EQ(shader->GetSubShaders().size(), 1u);
        EXPECT_EQ(shader->GetSubShader(0).OnlyShadowPassesRemain(), !c.fixedFunction);
    }
    // Now the device refuses the texture stages, and the ForceSupported tag in the default
    // shader's text does not save it.
    m_Device.SetTextureCombinersFail(true);
    std::unique_ptr<SubShader> combiners = BuildRaw(kDefaultShader, 0);
    EXPECT_FALSE(combiners->RemoveUnsupportedPasses(nullptr));
    EXPECT_EQ(Parse(kDefaultShader), nullptr);
    m_Device.SetTextureCombinersFail(false);
}

TEST_F(ShaderBuilderTest, BlendCapabilitiesDecideSupport)
{
    struct Case { const char* state; bool GraphicsCaps::*cap; };
    const Case cases[] = {
        { "Blend SrcColor Zero", &GraphicsCaps::hasSwappedColorBlendFactors },
        { "Blend One DstColor", &GraphicsCaps::hasSwappedColorBlendFactors },
        { "Blend One Zero, Zero One", &GraphicsCaps::hasSeparateAlphaBlend },
        { "BlendOp Min", &GraphicsCaps::hasBlendMinMax },
        { "BlendOp Add, Min", &GraphicsCaps::hasBlendMinMax },
        { "BlendOp RevSub", &GraphicsCaps::hasBlendSubtract },
    };
    // Multiplying by the destination colour is the ordinary case and needs nothing.
    std::unique_ptr<IntShader> multiply = Parse("Shader \"M\" { SubShader { Pass { Blend DstColor Zero } } }");
    EXPECT_TRUE(multiply->GetSubShader(0).GetPasses()[0]->GetState().IsSupportedByDevice());
    // Turned on so that a case with a separate alpha setting, such as BlendOp Add, Min, fails for
    // its own capability and not for this one.
    GetGraphicsCaps().hasSeparateAlphaBlend = true;
    for (const Case& c : cases)
    {
        const bool separateWas = GetGraphicsCaps().hasSeparateAlphaBlend;
        GetGraphicsCaps().*c.cap = false;
        const std::string text = std::string("Shader \"B\" { SubShader { Pass { ") + c.state + " } } }";
        // Built raw, since the parse drops the subshader while its capability is off.
        std::unique_ptr<SubShader> sub = BuildRaw(text, 0);
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->GetPasses()[0]->GetState().IsSupportedByDevice()) << c.state;
        EXPECT_EQ(Parse(text), nullptr) << c.state;
        GetGraphicsCaps().*c.cap = true;
        // The same built pass becomes supported, so support is read from the capabilities at each
        // call and not stored when the state is built.
        EXPECT_TRUE(sub->GetPasses()[0]->GetState().IsSupportedByDevice()) << c.state;
        GetGraphicsCaps().*c.cap = false;
        // Must follow the line above: in the case that tests this very capability, that line has
        // just cleared it, and the later cases need it on.
        GetGraphicsCaps().hasSeparateAlphaBlend = separateWas;
    }
}

TEST_F(ShaderBuilderTest, ApplyShaderStateSetsTheDeviceInOrder)
{
    std::unique_ptr<IntShader> shader = Parse("Shader \"A\" { SubShader { Pass { Color [_Tint] AlphaTest Greater [_Cut]"
        " Stencil { Ref [_Ref] } Lighting On Material { Diffuse (1,1,1,1) } } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    PropertySheet* sheet = new PropertySheet();
    sheet->SetVector(ShaderPropertyID("_Tint"), Vector4f(0.5f, 0.25f, 1, 1));
    sheet->SetFloat(ShaderPropertyID("_Cut"), 0.75f);
    // The stencil reference reaches the device as a whole number: 3.9 is cut down to 3, not
    // rounded to 4.
    sheet->SetFloat(ShaderPropertyID("_Ref"), 3.9f);
    ShaderState& state = shader->GetSubShader(0).GetPasses()[0]->GetState();
    m_Device.ClearCalls();
    EXPECT_EQ(state.ApplyShaderState(sheet), nullptr);
    std::vector<std::string> names;
    for (const EngineString& call : m_Device.GetCalls())
        names.push_back(std::string(call.c_str()).substr(0, call.find(' ')));
    // The whole sequence is compared, so an added, missing or moved device call fails the test.
    const std::vector<std::string> expected = { "DisableFog", "SetShaders", "SetFFLighting", "SetMaterial", "SetColor",
        "SetBlendState", "SetDepthState", "SetRasterState", "SetStencilState" };
    EXPECT_EQ(names, expected);
    bool sawColor = false, sawBlend = false, sawStencil = false;
    for (const EngineString& call : m_Device.GetCalls())
    {
        const std::string line = call.c_str();
        sawColor |= line.rfind("SetColor 0.5 0.25 1 1", 0) == 0;
        // The alpha test's reference, 0.75 from _Cut, travels with the blend state.
        sawBlend |= line.find("0.75") != std::string::npos && line.rfind("SetBlendState", 0) == 0;
        sawStencil |= line.rfind("SetStencilState", 0) == 0 && line.find(" 3") != std::string::npos;
    }
    EXPECT_TRUE(sawColor);
    EXPECT_TRUE(sawBlend);
    EXPECT_TRUE(sawStencil);

    // Fog -1 follows the scene at each apply; without shader stencil the state is not set.
    SetRenderSettingsFogMode(kFogExp);
    SetShaderStencilEnabled(false);
    m_Device.ClearCalls();
    state.ApplyShaderState(sheet);
    EXPECT_EQ(m_Device.CountCalls("EnableFog"), 1);
    EXPECT_EQ(m_Device.CountCalls("SetStencilState"), 0);
    // This switch is global and TearDown does not restore it, so it has to be turned on again
    // here.
    SetShaderStencilEnabled(true);
    sheet->Release();
}

TEST_F(ShaderBuilderTest, CleanupEmptiesTheTablesAndInitComesBack)
{
    // An id taken before the cleanup, whose name is then gone from the table.
    const int tag = GetTagID("CleanupTag");
    CleanupShaderLang();
    EXPECT_EQ(GetTagName(tag), "<unknown tag>");
    EXPECT_EQ(GetGlobalProperties(), nullptr);
    // Cleanup also lets InitShaderLang run again, so the globals are made anew; TearDown releases
    // this second set.
    InitShaderLang();
    EXPECT_NE(GetGlobalProperties(), nullptr);
    std::unique_ptr<IntShader> shader = Parse(kDefaultShader);
    EXPECT_NE(shader, nullptr);
}
