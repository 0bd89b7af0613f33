/*
 * Holds a scene's fog, ambient, skybox, halo and flare settings and pushes them to where rendering
 * reads them: the device's built-in vectors, the current fog mode and the global shader
 * properties. Every fog setter ends in ApplyFog, which rewrites the whole fog state, while the
 * strength setters make the loaded lights refresh instead. AwakeAfterLoad does all of this at once
 * after the fields have been filled. Colours are stored as given and converted to the active
 * colour space only when they are handed out.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Shaders/RenderSettingsFog.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

namespace
{
    // The built-in soft cookie, looked up again while it does not resolve.
    PPtr<Texture2D> s_SoftCookie;

    // The ID is looked up on the first call, not during static initialization, and then reused.
    const FastPropertyName& LightTextureB0Name()
    {
        static const FastPropertyName s_Name = ShaderPropertyID("_LightTextureB0");
        return s_Name;
    }

    const FastPropertyName& HaloFalloffName()
    {
        static const FastPropertyName s_Name = ShaderPropertyID("_HaloFalloff");
        return s_Name;
    }
}

// Reset repeats these values, so a changed default has to be changed in both places.
RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_AmbientLight(0.2f, 0.2f, 0.2f, 1.0f), m_HaloStrength(0.5f), m_FlareStrength(1.0f), m_Fog(false),
      m_FogMode(3), m_FogColor(0.5f, 0.5f, 0.5f, 1.0f), m_LinearFogStart(0.0f), m_LinearFogEnd(300.0f), m_FogDensity(0.01f),
      m_Reserved(0)
{
}

void RenderSettings::InitializeClass()
{
    // Lets files that use an older field name fill the present field, for example m_Ambient for
    // m_AmbientLight.
    RegisterBuiltinNameConversions(GetClassStringStatic());
    CreateLightManager();
}

void RenderSettings::PostInitializeClass()
{
    InitializeBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    DestroyLightManager();
    // Forgets the cached cookie, so a later class set-up looks it up afresh.
    s_SoftCookie = PPtr<Texture2D>();
}

// Changes the fields alone: the device keeps the earlier fog until a fog setter or AwakeAfterLoad
// runs. The skybox, spot cookie and halo texture references are left as they are.
void RenderSettings::Reset()
{
    Super::Reset();
    m_AmbientLight = ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_Fog = false;
    m_FogMode = 3;
    m_FogColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
}

// The setters store values unclamped, so the limits take hold here: a density of 2 becomes 1 and a
// halo strength of -3 becomes 0. The flare strength, fog mode and fog distances have no limits.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

// Bit 0 of mode decides whether the lights are refreshed: mode 3 has it set and leaves them alone,
// mode 4 does not and refreshes them all. The ambient light is not sent here, as that is the job
// of ApplyAmbient.
void RenderSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
        globals->SetTexture(LightTextureB0Name(), GetAttenuationTexture());
    ApplyFog();
    ApplyHaloTexture();
    if (HasGfxDevice())
        GetGfxDevice().DisableLights(0);
    // A loaded scene's lights refresh themselves as they wake.
    if ((mode & 1) == 0)
        UpdateAllLightHalosAndFlares();
}

void RenderSettings::SetFog(bool fog) { m_Fog = fog; ApplyFog(); }
void RenderSettings::SetFogMode(int mode) { m_FogMode = mode; ApplyFog(); }
void RenderSettings::SetFogColor(const ColorRGBA& color) { m_FogColor = color; ApplyFog(); }
void RenderSettings::SetFogDensity(float density) { m_FogDensity = density; ApplyFog(); }
void RenderSettings::SetLinearFogStart(float start) { m_LinearFogStart = start; ApplyFog(); }
void RenderSettings::SetLinearFogEnd(float end) { m_LinearFogEnd = end; ApplyFog(); }
// ApplyFog does not read the ambient colour; it reaches the device when ApplyAmbient is called.
void RenderSettings::SetAmbientLight(const ColorRGBA& ambient) { m_AmbientLight = ambient; ApplyFog(); }

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    UpdateAllLightHalosAndFlares();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateAllLightHalosAndFlares();
}

void RenderSettings::SetSkyboxMaterial(Kesto::Material* material)
{
    m_SkyboxMaterial = PPtr<Kesto::Material>(material);
}

Kesto::Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial;
}

// Setting null makes GetSpotCookie fall back to the built-in cookie.
void RenderSettings::SetSpotCookie(Texture2D* cookie)
{
    m_SpotCookie = PPtr<Texture2D>(cookie);
}

void RenderSettings::SetHaloTexture(Texture2D* texture)
{
    m_HaloTexture = PPtr<Texture2D>(texture);
    ApplyHaloTexture();
}

// Fog that is switched off and fog with mode 0 end up the same: mode 0, distances of 10000 to
// 20000 and a density of 0. A shader that still works out linear fog from these sees none before
// 10000 units. The single values fill all four components, so it does not matter which one is
// read. The colour is written even when the fog is off.
void RenderSettings::ApplyFog() const
{
    const int mode = m_Fog ? m_FogMode : 0;
    SetRenderSettingsFogMode(mode);
    const bool on = mode != 0;
    const float start = on ? m_LinearFogStart : 10000.0f;
    const float end = on ? m_LinearFogEnd : 20000.0f;
    const float density = on ? m_FogDensity : 0.0f;
    WriteBuiltinVector("kesto_FogStart", start, start, start, start);
    WriteBuiltinVector("kesto_FogEnd", end, end, end, end);
    WriteBuiltinVector("kesto_FogDensity", density, density, density, density);
    const ColorRGBA color = LightColorInActiveSpace(m_FogColor);
    WriteBuiltinVector("kesto_FogColor", color.r, color.g, color.b, color.a);
}

ColorRGBA RenderSettings::GetAmbientInActiveColorSpace() const
{
    return LightColorInActiveSpace(m_AmbientLight);
}

void RenderSettings::ApplyAmbient() const
{
    if (!HasGfxDevice())
        return;
    // The conversion comes before the halving, and the order matters because the conversion is not
    // linear: in linear space 0.5 becomes about 0.214 and then 0.107, whereas halving first would
    // give about 0.051.
    const ColorRGBA half = GetAmbientInActiveColorSpace() * 0.5f;
    GetGfxDevice().SetAmbient(half.GetPtr());
}

Texture* RenderSettings::GetSpotCookie()
{
    if (Texture2D* cookie = m_SpotCookie)
        return cookie;
    if (Texture2D* soft = s_SoftCookie)
        return soft;
    Texture2D* soft = static_cast<Texture2D*>(GetDefaultResourceTable().GetResource(Texture2D::GetClassIDStatic(), "Soft.psd"));
    // A failed lookup stores null, so the next call asks the resource table again.
    s_SoftCookie = PPtr<Texture2D>(soft);
    return soft;
}

void RenderSettings::ApplyHaloTexture() const
{
    ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties();
    if (globals == nullptr)
        return;
    // The reference is resolved at this moment, so the binding has to be made again when the
    // texture changes, as SetHaloTexture does.
    Texture2D* halo = m_HaloTexture;
    globals->SetTexture(HaloFalloffName(), halo != nullptr ? static_cast<Texture*>(halo) : GetHaloFalloffTexture());
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With a density of 0.1 and a distance of 5, d is 0.5 and the result is 1 - exp(-0.25), about
    // 0.22.
    const float d = m_FogDensity * distance;
    return 1.0f - std::exp(-(d * d));
}

void RenderSettings::UpdateAllLightHalosAndFlares() const
{
    dynamic_array<int32_t> lights(kMemTempAlloc);
    Object::FindAllDerivedObjects(Light::GetClassIDStatic(), &lights, false);
    // The IDs are gathered first and each is resolved just before use, so a light that no longer
    // exists is skipped.
    for (int32_t id : lights)
        if (Light* light = static_cast<Light*>(Object::FindByInstanceID(id)))
        {
            light->RefreshHalo();
            light->RefreshFlare();
        }
}

RenderSettings* GetRenderSettingsPtr()
{
    Object* manager = GetManagerByIndex(kRenderSettings);
    // Gives null for an empty slot and also for a manager of another class, so the cast is made
    // only after the type check.
    return manager != nullptr && manager->IsDerivedFrom(RenderSettings::GetClassIDStatic()) ? static_cast<RenderSettings*>(manager) : nullptr;
}

void InstallRenderSettingsClassImplementation()
{
    InstallEngineClassImplementation(RenderSettings::GetClassIDStatic(), &RegisterClass_RenderSettings, &RenderSettings::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(RenderSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(RenderSettings, &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
    &RenderSettings::CleanupClass)
