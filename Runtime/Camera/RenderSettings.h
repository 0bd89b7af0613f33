#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"

class Texture;

// The scene's render settings. So far only what lights read: the ambient light, the halo and
// flare strengths and the spot cookie; the serialized part is still the manager base's.
class RenderSettings : public LevelGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, 104, false)
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    // Built-in textures and the light manager come and go with the class.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    const ColorRGBA& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBA& ambient) { m_AmbientLight = ambient; }
    // The ambient light, converted to linear when the active colour space is linear.
    ColorRGBA GetAmbientInActiveColorSpace() const;
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    // The scene's spot cookie, else the built-in "Soft.psd".
    Texture* GetDefaultSpotCookie() const;
    // Binds the built-in halo falloff texture to the global "_HaloFalloff".
    void ApplyHaloTexture();
    // The scene's fog at a distance: 0 while the scene has no fog.
    float CalcFogFactor(float distance) const;

    void AwakeAfterLoad(int mode) override;

private:
    ColorRGBA m_AmbientLight;
    float m_HaloStrength;
    float m_FlareStrength;
    PPtr<Texture> m_SpotCookie;
};

// The scene's render settings, or null when none is loaded.
RenderSettings* GetRenderSettingsPtr();
void InstallRenderSettingsClassImplementation();
void RegisterClass_RenderSettings();
