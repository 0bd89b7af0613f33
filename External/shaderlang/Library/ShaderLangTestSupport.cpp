/*
 * Supports the shader tests with a recording device whose programs compile or fail by their text,
 * textures that have a size but no image, and a fixture. SetUp sets the device before the shader
 * globals are made. TearDown goes the other way, so the globals and the device's environments are
 * released while a device is still set.
 */
#include "External/shaderlang/Library/ShaderLangTestSupport.h"

#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include <string>
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    class TestGpuProgram : public GpuProgram
    {
    public:
        void ApplyGpuProgram() override {}
    };
}

GpuProgram* ProgramTestDevice::CreateGpuProgram(ShaderLang::SubProgram&, const char* source, ShaderLang::ShaderErrors&,
    GpuProgramUsedProperties*)
{
    ++created;
    // A refused text has been counted by now, so created tells attempts.
    return std::string(source).find("broken") == std::string::npos ? KESTO_NEW(TestGpuProgram, kMemShader)() : nullptr;
}

void ProgramTestDevice::DestroySubProgram(GpuProgram* program)
{
    ++destroyed;
    KESTO_DELETE(program, kMemShader);
}

TestTexture::TestTexture(int width, int height, TextureDimension dimension, TextureID id)
    : Texture(kMemTexture, kRegisterNow), m_Width(width), m_Height(height), m_Dimension(dimension)
{
    SetTextureID(id != 0 ? id : AllocateTextureIDFromCounter());
    // A size of 0 gets a texel size of 1 instead of a division by zero.
    SetTexelSize(width > 0 ? 1.0f / float(width) : 1.0f, height > 0 ? 1.0f / float(height) : 1.0f);
}

void ShaderLangTest::SetUp()
{
    SetGfxDevice(&m_Device);
    ShaderLang::InstallShaderLangServices();
    ShaderLang::InitShaderLang();
}

void ShaderLangTest::TearDown()
{
    ShaderLang::CleanupShaderLang();
    // The device's built-in environments go before the device.
    for (int i = 0; i < kShaderTexEnvCount; ++i)
    {
        // A reference to the slot itself, so clearing it below leaves no pointer to a destroyed
        // environment in the device.
        ShaderLang::TexEnv*& slot = m_Device.GetBuiltinParamValues().GetTexEnvSlot(i);
        if (slot != nullptr)
            GetGfxDeviceServices().destroyTexEnv(slot);
        slot = nullptr;
    }
    SetGfxDevice(nullptr);
}
