#pragma once

#include <gtest/gtest.h>
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture.h"

// A texture of a given size and dimension, with a device id of its own (tests only).
class TestTexture : public Texture
{
public:
    TestTexture(int width, int height, TextureDimension dimension = kTexDim2D, TextureID id = 0);

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int GetDimension() const override { return m_Dimension; }
    void SetMipBias(float bias) { m_TextureSettings.m_MipBias = bias; }

private:
    int m_Width, m_Height;
    TextureDimension m_Dimension;
};

// An OpenGL ES 2.0 recording device on which every program text compiles except those containing
// "broken"; it counts the programs it made and destroyed.
class ProgramTestDevice : public RecordingGfxDevice
{
public:
    ProgramTestDevice() { SetRendererType(kGfxRendererOpenGLES20Mobile); }
    GpuProgram* CreateGpuProgram(ShaderLang::SubProgram&, const char* source, ShaderLang::ShaderErrors&, GpuProgramUsedProperties*) override;
    void DestroySubProgram(GpuProgram* program) override;
    int created = 0, destroyed = 0;
};

// A recording device, the shader language's services and its globals for each test.
class ShaderLangTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingGfxDevice m_Device;
};
