#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/NamedObject.h"

// Sampler settings of a texture, serialized as "m_TextureSettings" of every concrete texture.
struct GLTextureSettings
{
    int32_t m_FilterMode = 1; // 0 point, 1 bilinear, 2 trilinear
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = 0; // 0 repeat, 1 clamp

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

// The abstract base of the engine's textures. Stands in for the graphics subsystem's texture:
// it keeps the sizes, sampler settings and colour space but owns no device texture yet.
class Texture : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(Texture, NamedObject, 27, true)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    bool IsKeptOutOfDependencyWalk() const override { return true; }
    void CheckConsistency() override;

    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool HasMipMap() const = 0;

    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    void SetStoredColorSpace(int colorSpace) { m_ColorSpace = colorSpace; }

    // The base serializes only the named-object fields; subclasses write their own layout.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    GLTextureSettings m_TextureSettings;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
};

void RegisterClass_Texture();
