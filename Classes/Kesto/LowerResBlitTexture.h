#pragma once

#include "Runtime/Graphics/Texture.h"

// The texture through which a lower-resolution image is drawn onto the screen: it wraps a GL
// texture it does not own.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    void AwakeAfterLoad(int) override {}
    void AwakeOnLoadingThread() override {}
    void ResetFromContext() override {}
    bool HasPerObjectTypeTree() const override { return false; }

    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageReference&, int = 0) const override { return false; }
    TextureID GetUnscaledTextureID() const override { return GetTextureID(); }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return GetDataWidth(); }
    int GetGLHeight() const override { return GetDataHeight(); }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    // The wrapped GL texture belongs to its surface.
    size_t GetRuntimeMemorySize() const override { return 0; }

    // Points the texture at a GL texture of the size: maps the id to the name, sets the texel size.
    void SetGLTexture(unsigned name, int width, int height);

private:
    int m_Width = 0;
    int m_Height = 0;
};

// Made on first use, kept for the process: awakened as newly created, hide flags 13.
LowerResBlitTexture& GetLowerResBlitTexture();
