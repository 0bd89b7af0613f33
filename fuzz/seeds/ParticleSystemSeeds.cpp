/*
 * Configures one particle system and its renderer step by step and stores their serialized data
 * after each stage as a seed. The same two objects serve from start to end, so every stage
 * inherits the settings of the stages before it unless it resets them. Moving a block or adding a
 * setting early on therefore changes all the seeds after it. The cut and damaged variants are made
 * from the bytes of the busy stage, not from the objects.
 */
#include "fuzz/seeds/ParticleSystemSeeds.h"

#include <string>
#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

// The particle target: the 16-bit length of a system's stored data, that data, then its
// renderer's: defaults, busy settings in each render mode, and cut or damaged variants.
void ParticleSeeds()
{
    const auto seed = [](ParticleSystem& system, ParticleSystemRenderer& renderer) {
        const std::vector<uint8_t> own = StoredData(system);
        const std::vector<uint8_t> drawn = StoredData(renderer);
        // The length goes low byte first: 300 becomes 44, 1. It has only 16 bits, so the system's
        // data must stay below 65536 bytes or the reader would split the two parts at the wrong
        // place.
        std::vector<uint8_t> bytes = { uint8_t(own.size()), uint8_t(own.size() >> 8) };
        bytes.insert(bytes.end(), own.begin(), own.end());
        bytes.insert(bytes.end(), drawn.begin(), drawn.end());
        bytes.push_back(12);
        return bytes;
    };
    // The renderer is not in the list but is fetched and dereferenced below, so this code relies
    // on it coming along with the ParticleSystem component.
    Kesto::GameObject& go = CreateGameObjectWithComponents("Seed Particles", "Transform", "ParticleSystem", nullptr);
    ParticleSystem& system = *static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    ParticleSystemRenderer& renderer = *static_cast<ParticleSystemRenderer*>(go.QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()));
    // Has to come before the first setter, while both objects still have their initial settings.
    Put("ParticleSystemFuzzer", "defaults", seed(system, renderer));
    system.GetReadOnlyState().moveWithTransform = false;
    system.GetEmissionModule().GetRate().SetScalar(400.0f);
    system.GetEmissionModule().SetBurst(0, 0.0f, 50);
    // Only burst 0 was given values; the other three in use keep what they had.
    system.GetEmissionModule().SetBurstsInUse(4);
    system.GetInitialModule().GetSizeCurve().SetMode(kMinMaxTwoScalars);
    system.GetInitialModule().GetColor().SetMode(kGradientTwoGradients);
    system.GetInitialModule().SetGravityModifier(1.0f);
    system.GetUVModule().SetEnabled(true);
    system.GetUVModule().SetNumTiles(4, 4);
    system.GetCollisionModule().SetEnabled(true);
    system.GetCollisionModule().SetCollisionType(CollisionModule::kWorld);
    system.GetShapeModule().SetShapeType(ShapeModule::kConeVolume);
    system.GetShapeModule().SetRandomDirection(true);
    system.GetRotationModule().SetEnabled(true);
    system.GetSizeModule().SetEnabled(true);
    system.GetColorModule().SetEnabled(true);
    system.GetColorModule().GetGradient().SetMode(kGradientTwoGradients);
    system.GetVelocityModule().SetEnabled(true);
    system.GetForceModule().SetEnabled(true);
    system.GetForceModule().SetRandomizePerFrame(true);
    system.GetClampVelocityModule().SetEnabled(true);
    system.GetClampVelocityModule().SetSeparateAxis(true);
    system.GetSizeBySpeedModule().SetEnabled(true);
    system.GetRotationBySpeedModule().SetEnabled(true);
    system.GetColorBySpeedModule().SetEnabled(true);
    for (int mode = 0; mode <= ParticleSystemRenderer::kMesh; ++mode)
    {
        renderer.SetRenderMode(mode);
        // Sort modes 0 to 3 take turns, so each render mode is paired with one of them and not
        // with all four.
        renderer.SetSortMode(mode % 4);
        Put("ParticleSystemFuzzer", "busy-mode" + std::to_string(mode), seed(system, renderer));
    }
    // Taken after the loop, so the renderer is still in mesh mode here and in the two variants
    // below.
    const std::vector<uint8_t> busy = seed(system, renderer);
    Put("ParticleSystemFuzzer", "busy-cut", Cut(busy, busy.size() / 2));
    Put("ParticleSystemFuzzer", "busy-damaged", Damage(busy, 40, 0xFF));

    // Every module on, the wind and the sub-emitters too, the system naming itself in every
    // sub-emitter slot (the target resolves the references it reads to the system).
    renderer.SetRenderMode(ParticleSystemRenderer::kBillboard);
    system.GetExternalForcesModule().SetEnabled(true);
    system.GetSubModule().SetEnabled(true);
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
        system.GetSubModule().GetSlot(slot) = PPtr<ParticleSystem>(&system);
    Put("ParticleSystemFuzzer", "every-module-own-sub-emitter", seed(system, renderer));
    // The mesh shape in each placement, on the target's mesh.
    system.GetSubModule().SetEnabled(false);
    system.GetShapeModule().SetShapeType(ShapeModule::kMesh);
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // The shape keeps this reference after its type changes to a sphere further down, so the mesh
    // is destroyed only when the last seed is stored.
    system.GetShapeModule().SetMesh(PPtr<Mesh>(mesh));
    // The index is the placement mode, so the order of the names has to follow the mode values.
    static const char* const kPlacements[] = { "mesh-vertex", "mesh-edge", "mesh-triangle" };
    for (int placement = 0; placement < 3; ++placement)
    {
        system.GetShapeModule().SetPlacementMode(placement);
        Put("ParticleSystemFuzzer", kPlacements[placement], seed(system, renderer));
    }
    // A prewarmed local system, able to use the procedural update, with a lifetime at its
    // largest, and one with counts far past their ranges.
    ParticleSystem& plain = system;
    plain.GetShapeModule().SetShapeType(ShapeModule::kSphereVolume);
    plain.GetReadOnlyState().moveWithTransform = true;
    plain.GetReadOnlyState().prewarm = true;
    plain.GetExternalForcesModule().SetEnabled(false);
    plain.GetCollisionModule().SetEnabled(false);
    plain.GetClampVelocityModule().SetEnabled(false);
    plain.GetRotationBySpeedModule().SetEnabled(false);
    plain.GetForceModule().SetRandomizePerFrame(false);
    plain.GetInitialModule().GetLifeTimeCurve().SetScalar(1e8f);
    Put("ParticleSystemFuzzer", "prewarm-longest-life", seed(plain, renderer));
    plain.GetEmissionModule().GetRate().SetScalar(1e30f);
    // Each count fits an int, but their product is 2 to the power of 60, far beyond 32 bits.
    plain.GetUVModule().SetNumTiles(1 << 30, 1 << 30);
    plain.GetUVModule().SetCycles(1e30f);
    plain.GetInitialModule().SetMaxNumParticles(5000);
    Put("ParticleSystemFuzzer", "counts-past-their-ranges", seed(plain, renderer));
    // Playback speeds no update can step: huge (the carried time would never shrink), denormal
    // (a step cap divided by it overflows) on a prewarm, and a long prewarm of many particles.
    plain.GetEmissionModule().GetRate().SetScalar(400.0f);
    plain.GetUVModule().SetNumTiles(4, 4);
    plain.GetUVModule().SetCycles(1.0f);
    plain.GetReadOnlyState().looping = true;
    plain.GetReadOnlyState().speed = 1e30f;
    Put("ParticleSystemFuzzer", "runaway-speed", seed(plain, renderer));
    // Below the smallest normal float, about 1.2e-38. Dividing 0.1 by it gives 1e39, past the
    // float maximum of about 3.4e38, so the result is infinity.
    plain.GetReadOnlyState().speed = 1e-40f;
    Put("ParticleSystemFuzzer", "denormal-speed-prewarm", seed(plain, renderer));
    // Normal speed again, so the load comes from the counts: a million particles a second living
    // 200 seconds would want 200 million, and the limit of 100000 is reached after a tenth of a
    // second of emission.
    plain.GetReadOnlyState().speed = 1.0f;
    plain.GetInitialModule().SetMaxNumParticles(100000);
    plain.GetEmissionModule().GetRate().SetScalar(1e6f);
    plain.GetInitialModule().GetLifeTimeCurve().SetScalar(200.0f);
    Put("ParticleSystemFuzzer", "prewarm-many-particles", seed(plain, renderer));
    DestroyObjectImmediate(mesh);
    DestroyObjectImmediate(&go);
}
