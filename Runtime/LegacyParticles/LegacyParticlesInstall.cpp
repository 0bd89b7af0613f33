/*
 * Hooks the legacy particle classes and their per-frame update into the engine through two
 * separate entry points. One installs an implementation for each particle class and hands over a
 * callback that assigns meshes to mesh emitters; the other puts the emitters' update function into
 * the player's hook table. Neither calls the other, so a caller that needs both the classes and
 * the updates has to call both.
 */
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"

#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    // Does nothing when the object has no component of exactly this class, which is also what
    // makes the static_cast below valid. With onlyWhenDifferent set, an equal mesh reference skips
    // the SetMesh call.
    void SetEmitterMesh(Kesto::GameObject& go, PPtr<Mesh> mesh, bool onlyWhenDifferent)
    {
        Kesto::Component* component = go.QueryComponentExactClass(MeshParticleEmitter::GetClassIDStatic());
        if (component == nullptr)
            return;
        MeshParticleEmitter& emitter = *static_cast<MeshParticleEmitter*>(component);
        if (!onlyWhenDifferent || emitter.GetMesh() != mesh)
            emitter.SetMesh(mesh);
    }
}

void InstallLegacyParticleClassImplementations()
{
    SetMeshParticleEmitterMeshSetter(&SetEmitterMesh);
    InstallEngineClassImplementation(ParticleEmitter::GetClassIDStatic(), &RegisterClass_ParticleEmitter, &ParticleEmitter::RegisterClassStatic);
    InstallEngineClassImplementation(EllipsoidParticleEmitter::GetClassIDStatic(), &RegisterClass_EllipsoidParticleEmitter,
        &EllipsoidParticleEmitter::RegisterClassStatic);
    InstallEngineClassImplementation(MeshParticleEmitter::GetClassIDStatic(), &RegisterClass_MeshParticleEmitter,
        &MeshParticleEmitter::RegisterClassStatic);
    InstallEngineClassImplementation(ParticleAnimator::GetClassIDStatic(), &RegisterClass_ParticleAnimator, &ParticleAnimator::RegisterClassStatic);
    InstallEngineClassImplementation(ParticleRenderer::GetClassIDStatic(), &RegisterClass_ParticleRenderer, &ParticleRenderer::RegisterClassStatic);
    InstallEngineClassImplementation(WorldParticleCollider::GetClassIDStatic(), &RegisterClass_WorldParticleCollider,
        &WorldParticleCollider::RegisterClassStatic);
}

void InstallLegacyParticles()
{
    // The current table is fetched, changed in one field and written back, so the other hooks keep
    // their values.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.updateLegacyParticleEmitters = &ParticleEmitter::UpdateAllParticleSystems;
    SetPlayerHooks(&hooks);
}
