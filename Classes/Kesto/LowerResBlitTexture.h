#pragma once

#include "Classes/Kesto/TextureStandIn.h"

// The texture through which a lower-resolution image is drawn onto the screen: it wraps a GL
// texture it does not own.
class LowerResBlitTexture : public TextureStandIn
{
public:
    int GetDimension() const override { return 2; }
    bool ExtractImage() const override { return false; }
    int GetUnscaledTextureID() const override { return GetTextureID(); }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return GetDataWidth(); }
    int GetGLHeight() const override { return GetDataHeight(); }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    virtual int GetRuntimeMemorySize() const { return 0; }

    // Points the texture at a GL texture of the size: maps the id to the name, sets the texel size.
    void SetGLTexture(unsigned name, int width, int height);

private:
    int m_Width = 0;
    int m_Height = 0;
};

// Made on first use, kept for the process: awakened as newly created, hide flags 13.
LowerResBlitTexture& GetLowerResBlitTexture();
