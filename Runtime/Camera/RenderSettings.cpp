#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/RegisterAllClasses.h"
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
