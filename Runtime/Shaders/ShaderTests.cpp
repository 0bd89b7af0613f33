#include <gtest/gtest.h>
#include <climits>

#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    class ShaderAssetTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetGfxDevice(&m_Device);
            ShaderLang::InstallShaderLangServices();
            if (Object::FindClassInfo(Shader::GetClassIDStatic()) == nullptr)
            {
                RegisterClass_Object();
                Shader::RegisterClassStatic();
                Object::InitializeAllClasses();
            }
        }
        void TearDown() override
        {
            CleanupShaders();
            SetGfxDevice(nullptr);
        }
        Shader* NewShader()
        {
            return static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        }
        RecordingGfxDevice m_Device;
    };
}

TEST_F(ShaderAssetTest, ParsesItsTextAndFallsBackToTheDefaultShader)
{
    Shader* shader = NewShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "");
    EXPECT_EQ(shader->GetShaderLabShader(), Shader::GetDefaultParsedShader());
    ASSERT_EQ(Shader::GetDefaultParsedShader()->GetSubShaders().size(), 1u);

    EXPECT_TRUE(shader->SetScriptText(EngineString("Shader \"Test/Two\" { SubShader { LOD 300 Tags { \"Queue\"=\"Transparent+1\" } Pass { } }"
        " SubShader { LOD 100 Pass { } } }")));
    EXPECT_STREQ(shader->GetName(), "Test/Two");
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(shader->GetShaderLabShader()->GetSubShader(0).GetRenderQueue(), 3001);

    ShaderLang::SetGlobalMaximumLOD(200);
    ShaderLang::PostLoadIntShader(*shader->GetShaderLabShader());
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 1);
    ShaderLang::SetGlobalMaximumLOD(0x7FFFFFFF);

    LogCapture log;
    EXPECT_FALSE(shader->SetScriptText(EngineString("Shader \"Test/Broken\" { SubShader { } }")));
    EXPECT_EQ(shader->GetShaderLabShader(), Shader::GetDefaultParsedShader());
    EXPECT_TRUE(log.Contains("Parse error: syntax error"));
    DestroySingleObject(shader);
}

TEST_F(ShaderAssetTest, RenderQueueNames)
{
    struct Case { const char* text; bool ok; int queue; };
    const Case cases[] = {
        { "Transparent+1", true, 3001 }, { "Geometry-10", true, 1990 }, { "overlay", true, 4000 }, { "AlphaTest", true, 2450 },
        { "2500", false, 0 }, { "Opaque", false, 0 }, { "Transparent+", false, 0 }, { "Background 5x", true, 1005 },
        // Offsets past the long range saturate instead of overflowing the sum.
        { "Transparent+99999999999999999999", true, INT_MAX }, { "Background-99999999999999999999", true, INT_MIN + 1000 },
    };
    for (const Case& c : cases)
    {
        int queue = 0;
        EXPECT_EQ(ShaderLang::ParseRenderQueue(EngineString(c.text), queue), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(queue, c.queue) << c.text;
    }
}
