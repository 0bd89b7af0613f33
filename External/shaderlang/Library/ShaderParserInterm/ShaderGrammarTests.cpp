#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangTestSupport.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

using namespace ShaderLang;

namespace
{
    const char kDefaultShader[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
        "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";

    class ShaderGrammarTest : public ShaderLangTest
    {
    protected:
        std::unique_ptr<ParserShader> Parse(const std::string& text, int renderer = 8)
        {
            return std::unique_ptr<ParserShader>(ParseShaderText(text.data(), int(text.size()), renderer, m_Errors));
        }
        std::string Messages() const
        {
            std::string all;
            for (const ShaderError& e : m_Errors.GetErrors())
                all += (all.empty() ? "" : "|") + std::string(e.message.c_str()) + "@" + std::to_string(e.line);
            return all;
        }
        const ParserPass& PassOf(const ParserShader& shader, size_t sub, size_t pass)
        {
            return static_cast<const ParserPass&>(*shader.subShaders.at(sub)->passes.at(pass));
        }
        ShaderErrors m_Errors;
    };
}

TEST_F(ShaderGrammarTest, DefaultShaderGivesOnePassWithAConstantStage)
{
    ASSERT_EQ(sizeof(kDefaultShader) - 1, 150u);
    for (const std::string& text : { std::string(kDefaultShader), std::string("\xEF\xBB\xBF") + kDefaultShader })
    {
        std::unique_ptr<ParserShader> shader = Parse(text);
        ASSERT_NE(shader, nullptr) << Messages();
        EXPECT_EQ(shader->name, "Default");
        EXPECT_EQ(GetLastParsedShaderName(), "Default");
        ASSERT_EQ(shader->subShaders.size(), 1u);
        ASSERT_EQ(shader->subShaders[0]->passes.size(), 1u);
        EXPECT_EQ(GetTagName(shader->subShaders[0]->tags.at(GetTagID("forcesupported"))), "True");
        const ParserPass& pass = PassOf(*shader, 0, 0);
        EXPECT_EQ(pass.state.cull, 0);
        ASSERT_EQ(pass.stages.size(), 1u);
        const ParserTexStage& stage = pass.stages[0];
        EXPECT_EQ(stage.textureName, ShaderPropertyID("_Dummy").index);
        EXPECT_TRUE(stage.hasConstantColor);
        EXPECT_EQ(stage.constantColor.x.val, 1.0f);
        EXPECT_EQ(stage.constantColor.y.val, 0.0f);
        EXPECT_EQ(stage.constantColor.w.val, 1.0f);
        EXPECT_EQ(stage.colorCombiner, 0x01020000u);
        EXPECT_EQ(stage.alphaCombiner, 0x01020000u);
    }
}

TEST_F(ShaderGrammarTest, SyntaxErrorsAndExhaustedStacksGiveNoTree)
{
    EXPECT_EQ(Parse("Shader \"A\" {\n SubShader { }\n}"), nullptr);
    EXPECT_EQ(Messages(), "Parse error: syntax error@2");
    m_Errors.Clear();

    std::string deep = "Shader \"Deep\" { ";
    for (int i = 0; i < 6000; ++i)
        deep += "Category { ";
    EXPECT_EQ(Parse(deep), nullptr);
    EXPECT_EQ(Messages(), "Parse error: memory exhausted@1");
    m_Errors.Clear();

    EXPECT_EQ(Parse(""), nullptr);
    EXPECT_EQ(Messages(), "Parse error: syntax error@1");
}

TEST_F(ShaderGrammarTest, StateIsInheritedInwardAndNeverLeaksOut)
{
    std::unique_ptr<ParserShader> shader = Parse(
        "Shader \"S\" { Category { Cull Off Tags { \"Queue\"=\"Transparent\" }"
        " SubShader { ZWrite Off Tags { \"Queue\"=\"Geometry\" \"A\"=\"1\" \"A\"=\"2\" } Pass { } }"
        " SubShader { Pass { Fog { Mode Linear } Stencil { ReadMask 99999999999 } LOD 99999999999 } } }"
        " SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    ASSERT_EQ(shader->subShaders.size(), 3u);
    EXPECT_EQ(PassOf(*shader, 0, 0).state.cull, 0);
    EXPECT_FALSE(PassOf(*shader, 0, 0).state.zWrite);
    EXPECT_EQ(GetTagName(shader->subShaders[0]->tags.at(GetTagID("Queue"))), "Transparent");
    EXPECT_EQ(GetTagName(shader->subShaders[0]->tags.at(GetTagID("A"))), "2");
    const ParserState& second = PassOf(*shader, 1, 0).state;
    EXPECT_EQ(second.cull, 0);
    EXPECT_TRUE(second.zWrite);
    EXPECT_EQ(second.fogMode, 1);
    EXPECT_EQ(second.stencilReadMask, 255);
    EXPECT_EQ(second.lod, 2147483647);
    EXPECT_EQ(PassOf(*shader, 2, 0).state.cull, 2);
    EXPECT_EQ(PassOf(*shader, 2, 0).state.fogMode, -1);
    EXPECT_EQ(PassOf(*shader, 2, 0).state.fogColor.vectorName, ShaderPropertyID("kesto_FogColor").index);
}

TEST_F(ShaderGrammarTest, StatementsSetTheirFields)
{
    std::unique_ptr<ParserShader> shader = Parse(
        "Shader \"S\" { Properties { [HideInInspector] _P (\"x\", Float) = (1,2,3,4) _R (\"r\", Range(0, 2)) = 1.5"
        " _T (\"t\", 2D) = \"white\" { TexGen CubeReflect } _C (\"c\", Color) = (1,0,0) }"
        " SubShader { Pass { Name \"base\" Blend SrcAlpha OneMinusSrcAlpha BlendOp Add, Min ColorMask RGB"
        " AlphaTest Greater [_Cut] Offset -1, -1 Color [_Color] BindChannels { Bind \"normal\", texcoord0 Bind \"normal\", attr3 }"
        " SetTexture [_MainTex] { combine texture * primary double, texture } } }"
        " Fallback \"First\" Fallback \"X\", 2 Dependency \"Base\" = \"Other\" }");
    ASSERT_NE(shader, nullptr) << Messages();
    EXPECT_EQ(Messages(), "Invalid channel binding (1 to 5)@0");
    ASSERT_EQ(shader->properties.size(), 4u);
    EXPECT_EQ(shader->properties[0].type, kVectorType);
    EXPECT_EQ(shader->properties[0].flags, 1);
    EXPECT_EQ(shader->properties[0].defaultValues[3], 4.0f);
    EXPECT_EQ(shader->properties[1].type, kRangeType);
    EXPECT_EQ(shader->properties[1].defaultValues[0], 1.5f);
    EXPECT_EQ(shader->properties[1].defaultValues[2], 2.0f);
    EXPECT_EQ(shader->properties[2].type, kTexEnvType);
    EXPECT_EQ(shader->properties[2].dimension, 2);
    EXPECT_EQ(shader->properties[2].texGenMode, 4);
    EXPECT_EQ(shader->properties[2].defaultTextureName, "white");
    EXPECT_EQ(shader->properties[3].defaultValues[3], 1.0f);
    EXPECT_EQ(shader->fallbackName, "X");
    ASSERT_EQ(shader->dependencies.size(), 1u);

    const ParserState& state = PassOf(*shader, 0, 0).state;
    EXPECT_EQ(state.name, "BASE");
    EXPECT_EQ(state.srcBlend, 5);
    EXPECT_EQ(state.dstBlend, 10);
    EXPECT_EQ(state.srcBlendAlpha, 5);
    EXPECT_EQ(state.dstBlendAlpha, 10);
    EXPECT_EQ(state.blendOp, 0);
    EXPECT_EQ(state.blendOpAlpha, 3);
    EXPECT_EQ(state.colorMask, 14);
    EXPECT_EQ(state.alphaTest, 5);
    EXPECT_EQ(state.alphaRef.name, ShaderPropertyID("_Cut").index);
    EXPECT_EQ(state.offsetFactor, -1.0f);
    EXPECT_EQ(state.color.vectorName, ShaderPropertyID("_Color").index);
    EXPECT_EQ(state.channels.source[16], 1);
    EXPECT_EQ(state.channels.source[5], -1);
    const ParserTexStage& stage = PassOf(*shader, 0, 0).stages.at(0);
    EXPECT_EQ(stage.colorCombiner, 0x02010103u);
    EXPECT_EQ(stage.alphaCombiner, 0x01050004u);
}

TEST_F(ShaderGrammarTest, ProgramsAndPlatforms)
{
    std::unique_ptr<ParserShader> shader = Parse(
        "Shader \"S\" { SubShader { Pass {\n"
        " Program \"vp\" { SubProgram \"gles \" { Keywords { \"SHADOWS_NATIVE\" } Bind \"vertex\" Vertex"
        "   Vector 2 [_Color] Matrix 0 [_M] 3 SetTexture [_MainTex] 2D \"!!GLES one\" }"
        "   SubProgram \"gles3 \" { \"!!GLES3 two\" } SubProgram { \"three\" } }\n"
        " Program \"vp\" { SubProgram \"gles \" { \"!!GLES again\" } }\n"
        " Program \"xx\" { }\n"
        "} } }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(m_Errors.size(), 2u);
    EXPECT_EQ(m_Errors.GetErrors().begin()->message, "Shader program of type 'vp' already exists");
    EXPECT_EQ(m_Errors.GetErrors().rbegin()->message, "Shader program had errors");
    const ParserPass& pass = PassOf(*shader, 0, 0);
    ASSERT_NE(pass.programs[1], nullptr);
    ASSERT_EQ(pass.programs[1]->subPrograms.size(), 1u);
    EXPECT_EQ(pass.programs[1]->subPrograms[0]->source, "!!GLES again");

    m_Errors.Clear();
    shader = Parse("Shader \"S\" { SubShader { Pass { Program \"fp\" { SubProgram \"gles \" { Keywords { \"SHADOWS_NATIVE\" }"
        " Bind \"vertex\" Vertex Vector 2 [_Color] Matrix 0 [_M] 3 SetTexture [_MainTex] 2D \"!!GLES one\" }"
        " SubProgram \"gles3 \" { \"!!GLES3 two\" } SubProgram { \"three\" } } } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    const ParserProgram& program = *PassOf(*shader, 0, 0).programs[2];
    ASSERT_EQ(program.subPrograms.size(), 2u);
    const ParserSubProgram& first = *program.subPrograms[0];
    EXPECT_EQ(first.source, "!!GLES one");
    EXPECT_EQ(first.keywordMask, uint64_t(1) << GetShaderKeywordIndex("SHADOWS_NATIVE"));
    EXPECT_EQ(first.channels.source[1], 0);
    ASSERT_EQ(first.vectorParams.size(), 1u);
    EXPECT_EQ(first.vectorParams[0].index, 2);
    ASSERT_EQ(first.matrixParams.size(), 1u);
    EXPECT_EQ(first.matrixParams[0].rows, 3);
    ASSERT_EQ(first.textureParams.size(), 1u);
    EXPECT_EQ(first.textureParams[0].dim, 2);
    EXPECT_EQ(program.subPrograms[1]->source, "three");

    EXPECT_FALSE(SubProgramPlatformSkipped(8, "gles "));
    EXPECT_TRUE(SubProgramPlatformSkipped(8, "gles3 "));
    EXPECT_TRUE(SubProgramPlatformSkipped(5, "opengl"));
    EXPECT_FALSE(SubProgramPlatformSkipped(7, "d3d9"));
    EXPECT_FALSE(SubProgramPlatformSkipped(8, nullptr));
}

TEST_F(ShaderGrammarTest, KeywordsPastTheTableSetNoBit)
{
    for (int i = 0; GetShaderKeywordIndex(("GRAMMAR_FILL_" + std::to_string(i)).c_str()) < kMaxShaderKeywords; ++i)
        ;
    std::unique_ptr<ParserShader> shader = Parse("Shader \"S\" { SubShader { Pass { Program \"vp\" { SubProgram {"
        " Keywords { \"ONE_TOO_MANY\" \"SPOT\" } \"x\" } } } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    EXPECT_EQ(PassOf(*shader, 0, 0).programs[1]->subPrograms[0]->keywordMask, 1u);
}

TEST_F(ShaderGrammarTest, ErrorDirectiveMakesTheMessageListFail)
{
    std::unique_ptr<ParserShader> shader = Parse("Shader \"S\" {\n#error broken here\n SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(m_Errors.HasErrors());
    EXPECT_EQ(Messages(), "broken here@2");
}
