#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture;
struct ImageReference;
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
    int32_t m_Aniso = 1;      // 0 and 1: none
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

// Global anisotropic filtering modes.
enum AnisotropicFiltering { kAnisoDisabled = 0, kAnisoPerTexture = 1, kAnisoForceOn = 2 };

// Pushes sampler settings of one device texture; the anisotropy follows the global limits.
void ApplyGLTextureSettings(const GLTextureSettings& settings, TextureID textureID, int dimension, bool hasMipMap,
    int colorSpace);
// Non-power-of-two textures: fully supported, or restricted and without mip maps.
bool IsNPOTTextureAllowed(bool mipmapped);
// The colour space handed to the device: the stored one in linear rendering, else 0.
int GetDeviceColorSpace(int storedColorSpace);

// The abstract base of the engine's GPU textures: the device texture id, sampler settings,
// colour space, texel size, UV scale and the texture environments that use it.
class Texture : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(Texture, NamedObject, 27, true)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    bool ReleaseDeviceResources() override;
    bool IsKeptOutOfDependencyWalk() const override { return true; }
    void CheckConsistency() override;
    void Reset() override;

    // A TextureDimension: 2 two-dimensional, 3 volume, 4 cube map.
    virtual int GetDimension() const = 0;
    // The best level scaled into the image; false without accessible pixels.
    virtual bool ExtractImage(ImageReference& image, int face = 0) const { return false; }
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    // The size of the uploaded texture in texels.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const { return 1; }
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) {}
    virtual void UploadToGfxDevice() {}

    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    // Setters push a change to the device at once; an equal value does nothing.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipBias() const { return m_TextureSettings.m_MipBias; }

    int GetStoredColorSpace() const { return m_ColorSpace; }
    // Re-applies the settings when the value changed.
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoDirtyNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    void SetLightmapFormat(int format);

    TextureID GetTextureID() const { return m_TexID; }
    void SetTextureID(TextureID id) { m_TexID = id; }
    uintptr_t GetNativeTexturePtr() const;

    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y) { m_TexelSizeX = x; m_TexelSizeY = y; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    void SetUVScale(float x, float y);

    // The texture environments bound to this texture.
    void AddTexEnvUser(ShaderLang::TexEnv* env);
    void RemoveTexEnvUser(ShaderLang::TexEnv* env, int index);
    const dynamic_array<ShaderLang::TexEnv*>& GetTexEnvUsers() const { return m_TexEnvUsers; }
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();
    // The device texture goes: every user forgets this texture.
    void ReleaseTexEnvUsers();

    // Global anisotropy: the mode, and the forced minimum and global maximum levels (-1 default).
    static void SetAnisoLimit(int mode) { SetAnisoLimit(mode, false); }
    static void SetAnisoLimit(int mode, bool force);
    static int GetAnisoLimit();
    static void SetGlobalAnisotropicFilteringLimits(int forcedMin, int globalMax);
    static void GetAnisoLimits(int& minimum, int& maximum);
    // How many top levels every mipmapped texture drops when uploaded.
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetMasterTextureLimit();
    static void ReloadAll(bool unload, bool upload, bool forceUnloadAll);
    // Procedural materials regenerate their outputs after every texture-wide reload.
    static void SetProceduralReloadFunction(void (*function)(bool unload, bool upload));
    // Back to the start-up values (tests).
    static void ResetGlobalTextureState();

    // The base serializes only the named-object fields; subclasses write their own layout.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    dynamic_array<ShaderLang::TexEnv*> m_TexEnvUsers;
};

void RegisterClass_Texture();
