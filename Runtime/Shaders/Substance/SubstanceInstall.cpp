/*
 * Connects the substance classes and system to the rest of the engine through function pointers,
 * so the player loop, level loader, material cloning and texture reload can reach them. The
 * adapters look the system up on each call and cope with its absence.
 */
#include "Runtime/Shaders/Substance/SubstanceInstall.h"

#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"

namespace
{
    bool SystemExists()
    {
        return GetSubstanceSystem() != nullptr;
    }

    void UpdateEveryFrame(bool flush)
    {
        // Does nothing before the system is created, so the hook can be installed early.
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->Update(flush);
    }

    // The level loader asks whether the current load generation still has work.
    bool IsLoadGenerationReady()
    {
        SubstanceSystem* system = GetSubstanceSystem();
        // No system means no outstanding work, so the loader is not held up.
        return system == nullptr || system->IsLoadGenerationReady();
    }

    void AdvanceLoadGeneration()
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->AdvanceLoadGeneration();
    }

    void WaitForLoadGeneration()
    {
        // A null progress object means that nothing is reported during the wait.
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->WaitForLoadGeneration(nullptr);
    }

    Kesto::Material* CloneProceduralMaterial(Kesto::Material& source)
    {
        // The cast is unchecked: the caller must pass only materials that really are procedural.
        return ProceduralMaterial::Clone(static_cast<ProceduralMaterial&>(source));
    }
}

void InstallSubstanceClassImplementations()
{
    InstallEngineClassImplementation(SubstanceArchive::GetClassIDStatic(), &RegisterClass_SubstanceArchive,
        &SubstanceArchive::RegisterClassStatic);
    InstallEngineClassImplementation(ProceduralMaterial::GetClassIDStatic(), &RegisterClass_ProceduralMaterial,
        &ProceduralMaterial::RegisterClassStatic);
    InstallEngineClassImplementation(ProceduralTexture::GetClassIDStatic(), &RegisterClass_ProceduralTexture,
        &ProceduralTexture::RegisterClassStatic);
}

void InstallProceduralMaterialServices()
{
    Kesto::SetProceduralMaterialCloner(&CloneProceduralMaterial);
    Texture::SetProceduralReloadFunction(&ProceduralMaterial::ReloadAll);

    // The current hooks are read, changed and written back, so entries set by other code survive.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.substanceSystemExists = &SystemExists;
    hooks.substanceUpdateMainThread = &UpdateEveryFrame;
    SetPlayerHooks(&hooks);

    // The loader's "idle" is the current generation being ready; its flush comes only from the
    // preload manager stopping its thread.
    PreloadManagerHooks preload = GetPreloadManagerHooks();
    // Both hook sets share UpdateEveryFrame, but readiness here covers the current load generation
    // only, so materials of other generations do not delay a level load.
    preload.substanceIsIdle = &IsLoadGenerationReady;
    preload.substanceUpdateMainThread = &UpdateEveryFrame;
    preload.substanceAdvanceLoadGeneration = &AdvanceLoadGeneration;
    preload.substanceWaitForQueuedTextures = &WaitForLoadGeneration;
    SetPreloadManagerHooks(preload);
}
