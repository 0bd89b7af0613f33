#include "fuzz/seeds/LegacyParticleSeeds.h"

#include <string>
#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

// The legacy particle target: five 16-bit lengths (emitter, animator, renderer, collider,
// collision module), the five stored parts, then the emission count, whose lowest bit picks the
// mesh emitter.
void LegacyParticleSeeds()
{
    const auto module = [](CollisionModule& collision) {
        dynamic_array<uint8_t> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        collision.Transfer(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(written.begin(), written.end());
    };
    const auto seed = [](std::initializer_list<std::vector<uint8_t>> parts, uint8_t last) {
        std::vector<uint8_t> bytes;
        for (const std::vector<uint8_t>& part : parts)
        {
            bytes.push_back(uint8_t(part.size()));
            bytes.push_back(uint8_t(part.size() >> 8));
        }
        for (const std::vector<uint8_t>& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        bytes.push_back(last);
        return bytes;
    };
    Kesto::GameObject& go = CreateGameObjectWithComponents("Seed Legacy Particles", "Transform", "EllipsoidParticleEmitter", "MeshParticleEmitter",
        "ParticleAnimator", "ParticleRenderer", "WorldParticleCollider", "ParticleSystem", nullptr);
    EllipsoidParticleEmitter& ellipsoid = *static_cast<EllipsoidParticleEmitter*>(go.QueryComponentExactClass(EllipsoidParticleEmitter::GetClassIDStatic()));
    MeshParticleEmitter& mesh = *static_cast<MeshParticleEmitter*>(go.QueryComponentExactClass(MeshParticleEmitter::GetClassIDStatic()));
    ParticleAnimator& animator = *static_cast<ParticleAnimator*>(go.QueryComponentExactClass(ParticleAnimator::GetClassIDStatic()));
    ParticleRenderer& renderer = *static_cast<ParticleRenderer*>(go.QueryComponentExactClass(ParticleRenderer::GetClassIDStatic()));
    WorldParticleCollider& collider = *static_cast<WorldParticleCollider*>(go.QueryComponentExactClass(WorldParticleCollider::GetClassIDStatic()));
    ParticleSystem& system = *static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    CollisionModule& collision = system.GetCollisionModule();
    Put("LegacyParticlesFuzzer", "defaults",
        seed({ StoredData(ellipsoid), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, 20));
    // Busy: random velocities and spins, growing and forced particles, a sorted 2 x 2 sheet, a
    // collider sending messages, planes and world collision with the cache.
    ellipsoid.SetRndVelocity(Vector3f(1, 2, 3));
    ellipsoid.SetTangentVelocity(Vector3f(1, 1, 1));
    ellipsoid.SetRndRotation(true);
    ellipsoid.SetUseWorldSpace(false);
    animator.SetSizeGrow(1.0f);
    animator.SetRndForce(Vector3f(1, 1, 1));
    animator.SetWorldRotationAxis(Vector3f(0, 3, 0));
    animator.SetAutodestruct(true);
    collider.SetSendCollisionMessage(true);
    collision.SetEnabled(true);
    collision.GetPlane(0) = PPtr<Transform>(QueryTransform(go));
    for (int mode = 0; mode <= ParticleRenderer::kVerticalBillboard + 1; ++mode)
    {
        renderer.SetRenderMode(mode);
        renderer.SetUVAnimationXTile(2);
        renderer.SetUVAnimationYTile(2);
        collision.SetCollisionType(mode % 2);
        collision.SetQuality(mode % 3);
        Put("LegacyParticlesFuzzer", "busy-mode" + std::to_string(mode),
            seed({ StoredData(ellipsoid), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, uint8_t(40 + 2 * mode)));
    }
    // The mesh emitter on the target's mesh, on vertices, systematically and on surfaces.
    Mesh* target = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    mesh.SetMesh(PPtr<Mesh>(target));
    const bool settings[3][2] = { { false, false }, { true, false }, { false, true } };
    static const char* const kNames[3] = { "mesh-vertex", "mesh-systematic", "mesh-surface" };
    for (int i = 0; i < 3; ++i)
    {
        mesh.SetSystematic(settings[i][0]);
        mesh.SetInterpolateTriangles(settings[i][1]);
        mesh.SetNormalVelocity(0.5f, 2.0f);
        Put("LegacyParticlesFuzzer", kNames[i],
            seed({ StoredData(mesh), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, uint8_t(31 + 2 * i)));
    }
    const std::vector<uint8_t> busy = seed({ StoredData(ellipsoid), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, 60);
    Put("LegacyParticlesFuzzer", "busy-cut", Cut(busy, busy.size() / 2));
    Put("LegacyParticlesFuzzer", "busy-damaged", Damage(busy, 12, 0xFF));
    DestroyObjectImmediate(target);
    DestroyObjectImmediate(&go);
}
