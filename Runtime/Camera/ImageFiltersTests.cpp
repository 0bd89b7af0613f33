/*
 * Runs full-screen material copies against a recording graphics device and compares the
 * immediate-mode calls, which come back as text. The fixture builds a texture, a small copy shader
 * and a material for each test, then clears the record so that it starts empty. One test checks
 * the quad's corners and texture coordinates, the other the handling of the pass index.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using Kesto::Material;

namespace
{
    const char kCopyShader[] = "Shader \"Test/Copy\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }"
                               " SubShader { Pass { SetTexture[_MainTex] { combine texture } } } }";

    class ImageFiltersTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetGfxDevice(&m_Device);
            ShaderLang::InstallShaderLangServices();
            // The class registry outlives a single test, so registration runs only while Material
            // is still unknown to it.
            if (Object::FindClassInfo(Material::GetClassIDStatic()) == nullptr)
            {
                RegisterClass_Object();
                Shader::RegisterClassStatic();
                Material::RegisterClassStatic();
                Texture2D::RegisterClassStatic();
                Object::InitializeAllClasses();
            }
            InstallMaterialClassImplementation();
            m_Shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            m_Shader->Reset();
            m_Shader->SetScriptText(EngineString(kCopyShader));
            m_Material = Material::CreateMaterial(*m_Shader, 0);
            m_Source = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
            m_Device.ClearCalls();
        }
        void TearDown() override
        {
            // The material goes before the shader it was created from.
            DestroySingleObject(m_Material);
            DestroySingleObject(m_Source);
            DestroySingleObject(m_Shader);
            CleanupShaders();
            // m_Device dies with the fixture, so the global device pointer must let go of it
            // first.
            SetGfxDevice(nullptr);
        }
        std::vector<std::string> Calls(const char* prefix) const { return m_Device.CallsStartingWith(prefix); }

        RecordingGfxDevice m_Device;
        Shader* m_Shader = nullptr;
        Material* m_Material = nullptr;
        Texture2D* m_Source = nullptr;
    };
}

TEST_F(ImageFiltersTest, TheQuadCoversTheTargetAndAFlippedSourceReadsItsRowsReversed)
{
    struct Case { float texelY; std::vector<std::string> uvs; };
    // The corners run (0,0), (0,1), (1,1), (1,0). A negative texel height turns v into 1 - v and
    // leaves u alone, so the first corner reads 0 1 instead of 0 0.
    const Case cases[] = {
        { 1.0f, { "ImmediateTexCoordAll 0 0 0", "ImmediateTexCoordAll 0 1 0", "ImmediateTexCoordAll 1 1 0", "ImmediateTexCoordAll 1 0 0" } },
        { -1.0f, { "ImmediateTexCoordAll 0 1 0", "ImmediateTexCoordAll 0 0 0", "ImmediateTexCoordAll 1 0 0", "ImmediateTexCoordAll 1 1 0" } },
    };
    for (const Case& c : cases)
    {
        // Both cases share one device; without this the second would list eight coordinates
        // instead of four.
        m_Device.ClearCalls();
        m_Source->SetTexelSize(1.0f, c.texelY);
        // The copy shader has a single pass, so drawing every pass gives exactly one quad and one
        // ImmediateBegin.
        ImageFilters::BlitMaterial(m_Source, nullptr, m_Material, -1, false);
        EXPECT_EQ(c.uvs, Calls("ImmediateTexCoordAll"));
        EXPECT_EQ(std::vector<std::string>({ "ImmediateVertex 0 0 0.1", "ImmediateVertex 0 1 0.1", "ImmediateVertex 1 1 0.1",
                      "ImmediateVertex 1 0 0.1" }),
            Calls("ImmediateVertex"));
        EXPECT_EQ(std::vector<std::string>({ "ImmediateBegin " + std::to_string(int(kPrimitiveQuads)) }), Calls("ImmediateBegin"));
    }
}

TEST_F(ImageFiltersTest, APassTheMaterialLacksDrawsNothing)
{
    LogCapture log;
    // With one pass, 0 is the only valid index; 5 is logged once and no quad is begun.
    ImageFilters::BlitMaterial(m_Source, nullptr, m_Material, 5, false);
    EXPECT_EQ(1, log.Count("Invalid pass number for Graphics.Blit"));
    EXPECT_TRUE(Calls("ImmediateBegin").empty());
    // The same call with a valid index draws, which shows that the empty record above came from
    // the index and not from the setup.
    ImageFilters::BlitMaterial(m_Source, nullptr, m_Material, 0, false);
    EXPECT_EQ(1u, Calls("ImmediateBegin").size());
}
