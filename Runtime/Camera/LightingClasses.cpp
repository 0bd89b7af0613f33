/*
 * Registers the lighting classes with the engine and fills the function table that an additive
 * level load uses to merge lightmaps. The table's functions receive plain Object references, so
 * they test the class first and cast only after that. An object of another class yields a neutral
 * value or is left unchanged.
 */
#include "Runtime/Camera/LightingClasses.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

namespace
{
    LightmapSettings* AsLightmapSettings(Object& object)
    {
        return object.IsDerivedFrom(LightmapSettings::GetClassIDStatic()) ? static_cast<LightmapSettings*>(&object) : nullptr;
    }

    int GetLightmapCount(Object& object)
    {
        const LightmapSettings* settings = AsLightmapSettings(object);
        return settings != nullptr ? int(settings->GetLightmaps().size()) : 0;
    }

    int GetLightmapsMode(Object& object)
    {
        const LightmapSettings* settings = AsLightmapSettings(object);
        // Falls back to dual, the mode a newly constructed LightmapSettings also starts with.
        return settings != nullptr ? settings->GetLightmapsMode() : kDualLightmapsMode;
    }

    void AppendLightmaps(Object& current, Object& loaded)
    {
        LightmapSettings* to = AsLightmapSettings(current);
        const LightmapSettings* from = AsLightmapSettings(loaded);
        // Both objects must be lightmap settings; otherwise the current list stays as it was.
        if (to != nullptr && from != nullptr)
            to->AppendLightmaps(from->GetLightmaps());
    }

    int GetRendererLightmapIndex(Object& object)
    {
        // 0 is a real lightmap index, so an object that is no renderer answers -1, which no list
        // entry can have.
        if (!object.IsDerivedFrom(Renderer::GetClassIDStatic()))
            return -1;
        return static_cast<Renderer&>(object).GetLightmapIndex();
    }

    void SetRendererLightmapIndex(Object& object, int index)
    {
        if (object.IsDerivedFrom(Renderer::GetClassIDStatic()))
            static_cast<Renderer&>(object).SetLightmapIndex(index);
    }
}

void InstallLightingClassImplementations()
{
    InstallRenderSettingsClassImplementation();
    InstallLightClassImplementation();
    InstallEngineClassImplementation(LightProbes::GetClassIDStatic(), &RegisterClass_LightProbes, &LightProbes::RegisterClassStatic);
    InstallEngineClassImplementation(LightmapSettings::GetClassIDStatic(), &RegisterClass_LightmapSettings,
        &LightmapSettings::RegisterClassStatic);
    InstallEngineClassImplementation(LightProbeGroup::GetClassIDStatic(), &RegisterClass_LightProbeGroup,
        &LightProbeGroup::RegisterClassStatic);
}

void InstallLightmapMergeHooks()
{
    // Value-initialised, so a hook that is not assigned below stays zero instead of holding a
    // stray value.
    LightmapMergeHooks hooks = {};
    hooks.getLightmapCount = &GetLightmapCount;
    hooks.getLightmapsMode = &GetLightmapsMode;
    hooks.appendLightmaps = &AppendLightmaps;
    hooks.getRendererLightmapIndex = &GetRendererLightmapIndex;
    hooks.setRendererLightmapIndex = &SetRendererLightmapIndex;
    SetLightmapMergeHooks(hooks);
}
