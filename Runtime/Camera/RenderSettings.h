#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"

class Texture;
class Texture2D;
namespace Kesto { class Material; }

// The scene's fog, ambient light, skybox and the strengths and textures of light halos and
// flares. The fog reaches the device's built-in values whenever it changes.
class RenderSettings : public LevelGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, 104, false)
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The light manager comes and goes with the class; the built-in textures are made after
    // every class is set up.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int mode) override;

    // The setters store the value (unclamped) and apply the fog.
    void SetFog(bool fog);
    void SetFogMode(int mode);
    void SetFogColor(const ColorRGBA& color);
    void SetFogDensity(float density);
    void SetLinearFogStart(float start);
    void SetLinearFogEnd(float end);
    void SetAmbientLight(const ColorRGBA& ambient);
    // These refresh every light's halo and flare.
    void SetHaloStrength(float strength);
    void SetFlareStrength(float strength);
    void SetSkyboxMaterial(Kesto::Material* material);

    bool GetFog() const { return m_Fog; }
    int GetFogMode() const { return m_FogMode; }
    const ColorRGBA& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBA& GetAmbientLight() const { return m_AmbientLight; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    Kesto::Material* GetSkyboxMaterial() const;
    void SetSpotCookie(Texture2D* cookie);
    void SetHaloTexture(Texture2D* texture);

    // The fog state into the device's built-in vectors and the current fog mode.
    void ApplyFog() const;
    // Half the ambient colour (alpha too) as the device's fixed-function ambient.
    void ApplyAmbient() const;
    // The ambient light, converted to linear when the active colour space is linear.
    ColorRGBA GetAmbientInActiveColorSpace() const;
    // The scene's spot cookie, else the built-in "Soft.psd" (null when that is missing too).
    Texture* GetSpotCookie();
    // Binds the halo texture, or the built-in falloff, to the global "_HaloFalloff".
    void ApplyHaloTexture() const;
    // 0 without fog, else 1 - exp(-(density * distance)^2) whatever the fog mode.
    float CalcFogFactor(float distance) const;
    // Every loaded light re-registers its halo, then its flare, in the object registry's order.
    void UpdateAllLightHalosAndFlares() const;

private:
    ColorRGBA m_AmbientLight;
    float m_HaloStrength;
    float m_FlareStrength;
    bool m_Fog;
    int m_FogMode;
    ColorRGBA m_FogColor;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    float m_FogDensity;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    int m_Reserved;
    PPtr<Kesto::Material> m_SkyboxMaterial;
};

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog");
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor");
    transfer.Transfer(m_FogMode, "m_FogMode");
    transfer.Transfer(m_FogDensity, "m_FogDensity");
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart");
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd");
    transfer.Transfer(m_AmbientLight, "m_AmbientLight");
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial");
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
}

// The scene's render settings, or null when none is loaded.
RenderSettings* GetRenderSettingsPtr();
void InstallRenderSettingsClassImplementation();
void RegisterClass_RenderSettings();
