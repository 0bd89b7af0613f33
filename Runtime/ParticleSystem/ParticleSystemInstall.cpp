/*
 * Connects the particle systems to the engine through tables of function pointers, so the player
 * loop, level loading and drawing can call them without naming their classes. One entry point
 * registers the two classes and the other fills the hooks; neither calls the other, so a full
 * player needs both.
 */
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"

#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

namespace
{
    void BeginUpdateAll() { ParticleSystem::BeginUpdateAll(); }

    // The casts are unchecked: the renderer passed in must be a ParticleSystemRenderer.
    int RenderModeOf(const BaseRenderer& renderer)
    {
        const Renderer& component = static_cast<const Renderer&>(renderer);
        return static_cast<const ParticleSystemRenderer&>(component).GetRenderMode();
    }

    // After a level load: one whole particle update, then the renderers it made renderable.
    void UpdateParticlesAfterLoad()
    {
        // Same order as the frame calls: begin, legacy emitters, end, job sync.
        ParticleSystem::BeginUpdateAll();
        KESTO_PLAYER_HOOK(updateLegacyParticleEmitters);
        ParticleSystem::EndUpdateAll();
        ParticleSystem::SyncJobs();
        Renderer::FlushPendingSceneUpdates();
    }
}

void InstallParticleSystemClassImplementations()
{
    InstallEngineClassImplementation(ParticleSystem::GetClassIDStatic(), &RegisterClass_ParticleSystem, &ParticleSystem::RegisterClassStatic);
    InstallEngineClassImplementation(ParticleSystemRenderer::GetClassIDStatic(), &RegisterClass_ParticleSystemRenderer,
        &ParticleSystemRenderer::RegisterClassStatic);
}

void InstallParticleSystems()
{
    // Starts from the hooks already set and changes three, so entries installed by others survive.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.particleBeginUpdateAll = &BeginUpdateAll;
    hooks.particleEndUpdateAll = &ParticleSystem::EndUpdateAll;
    hooks.particleSyncJobs = &ParticleSystem::SyncJobs;
    SetPlayerHooks(&hooks);

    // Built from zero, unlike the player hooks: entries not named here are null.
    LevelLoadingHooks loading = {};
    loading.updateParticles = &UpdateParticlesAfterLoad;
    SetLevelLoadingHooks(loading);

    GfxDeviceServices services = {};
    services.particleRenderBatch = &ParticleSystemRenderer::RenderMultiple;
    services.particleRenderMode = &RenderModeOf;
    SetGfxDeviceServices(services);
}
