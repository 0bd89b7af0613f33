#include "Runtime/Camera/RenderSettings.h"

#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_AmbientLight(0.2f, 0.2f, 0.2f, 1.0f), m_HaloStrength(0.5f), m_FlareStrength(1.0f)
{
}

void RenderSettings::InitializeClass()
{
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
}

ColorRGBA RenderSettings::GetAmbientInActiveColorSpace() const
{
    return LightColorInActiveSpace(m_AmbientLight);
}

Texture* RenderSettings::GetDefaultSpotCookie() const
{
    if (Texture* cookie = m_SpotCookie.Get())
        return cookie;
    return static_cast<Texture*>(GetDefaultResourceTable().GetResource(Texture2D::GetClassIDStatic(), "Soft.psd"));
}

void RenderSettings::ApplyHaloTexture()
{
    ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties();
    if (globals != nullptr)
        globals->SetTexture(ShaderPropertyID("_HaloFalloff"), GetHaloFalloffTexture());
}

float RenderSettings::CalcFogFactor(float) const
{
    return 0.0f;
}

void RenderSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    ApplyHaloTexture();
}

RenderSettings* GetRenderSettingsPtr()
{
    Object* manager = GetManagerByIndex(kRenderSettings);
    return manager != nullptr && manager->IsDerivedFrom(RenderSettings::GetClassIDStatic()) ? static_cast<RenderSettings*>(manager) : nullptr;
}

void InstallRenderSettingsClassImplementation()
{
    InstallEngineClassImplementation(RenderSettings::GetClassIDStatic(), &RegisterClass_RenderSettings, &RenderSettings::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(RenderSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(RenderSettings, &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
    &RenderSettings::CleanupClass)
