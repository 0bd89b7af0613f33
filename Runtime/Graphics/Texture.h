#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

typedef uint32_t TextureID;

class Texture;
namespace ShaderLang { class TexEnv; }

// What a texture tells the texture environments bound to it; filled by the shader language.
struct TexEnvUserHooks
{
    // Records the texture and the position in its user list (null and 0 to clear).
    void (*setRegistration)(ShaderLang::TexEnv* env, Texture* texture, int index);
    void (*setMipBias)(ShaderLang::TexEnv* env, float bias);
    void (*setUVScale)(ShaderLang::TexEnv* env, float x, float y);
};
TexEnvUserHooks& GetTexEnvUserHooks();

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

    TextureID GetTextureID() const { return m_TexID; }
    void SetTextureID(TextureID id) { m_TexID = id; }
    // A TextureDimension: 2 two-dimensional, 3 volume, 4 cube map.
    virtual int GetDimension() const { return 2; }
    // The size of the uploaded texture in texels.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    float GetTexelSizeX() const { return GetGLWidth() > 0 ? 1.0f / float(GetGLWidth()) : 1.0f; }
    float GetTexelSizeY() const { return GetGLHeight() > 0 ? 1.0f / float(GetGLHeight()) : 1.0f; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    void SetUVScale(float x, float y);
    float GetMipBias() const { return m_TextureSettings.m_MipBias; }

    // The texture environments bound to this texture.
    void AddTexEnvUser(ShaderLang::TexEnv* env);
    void RemoveTexEnvUser(ShaderLang::TexEnv* env, int index);
    const dynamic_array<ShaderLang::TexEnv*>& GetTexEnvUsers() const { return m_TexEnvUsers; }
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();
    // The device texture goes: every user forgets this texture.
    void ReleaseTexEnvUsers();

    // The base serializes only the named-object fields; subclasses write their own layout.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    GLTextureSettings m_TextureSettings;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    TextureID m_TexID = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    dynamic_array<ShaderLang::TexEnv*> m_TexEnvUsers;
};

void RegisterClass_Texture();
