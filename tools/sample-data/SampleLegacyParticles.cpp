#include "tools/sample-data/SampleLegacyParticles.h"

#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Shaders/Material.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    const int32_t kFirstLegacyParticlesLocalID = 6100;
    const int32_t kFirstLegacyRainLocalID = 6120;

    void AddGameObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

// Far to the side of the scene and never drawn: a floor, and an emitter above it whose particles
// fall onto it and bounce off. A mesh emitter: the legacy generators are shared, and the
// ellipsoid generator's draws belong to the visible emitter alone.
void AddSampleLegacyRain(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstLegacyRainLocalID;

    Kesto::GameObject& floor = CreateGameObjectWithComponents(kSampleLegacyFloorName, "Transform", "BoxCollider", nullptr);
    QueryTransform(floor)->SetPosition(kSampleLegacyFloorPosition);
    if (BoxCollider* collider = static_cast<BoxCollider*>(floor.QueryComponentExactClass(BoxCollider::GetClassIDStatic())))
        collider->SetSize(kSampleLegacyFloorSize);
    AddSampleScript(floor, "SampleLegacyFloor", scripting, objects, localID);
    AddGameObject(floor, localID, objects);

    // No renderer: the frame does not change.
    Kesto::GameObject& rain = CreateGameObjectWithComponents(kSampleLegacyRainName, "Transform", "MeshParticleEmitter",
        "ParticleAnimator", "WorldParticleCollider", nullptr);
    QueryTransform(rain)->SetPosition(kSampleLegacyRainPosition);
    MeshParticleEmitter* emitter =
        static_cast<MeshParticleEmitter*>(rain.QueryComponentExactClass(MeshParticleEmitter::GetClassIDStatic()));
    WorldParticleCollider* collider =
        static_cast<WorldParticleCollider*>(rain.QueryComponentExactClass(WorldParticleCollider::GetClassIDStatic()));
    if (emitter == nullptr || collider == nullptr)
        return;
    emitter->SetMinEmission(30.0f);
    emitter->SetMaxEmission(30.0f);
    emitter->SetMinEnergy(kSampleLegacyRainEnergy);
    emitter->SetMaxEnergy(kSampleLegacyRainEnergy);
    emitter->SetMinSize(kSampleLegacyRainSize);
    emitter->SetMaxSize(kSampleLegacyRainSize);
    // Straight down; without the floor they would fall 4 m in their lifetime, well through it.
    emitter->SetWorldVelocity(Vector3f(0.0f, -kSampleLegacyRainSpeed, 0.0f));
    // From the surface of the 1 m sample cube around the emitter.
    emitter->SetMesh(PPtr<Mesh>(FindNamedSampleObject<Mesh>(objects, "Sample Cube")));
    emitter->SetInterpolateTriangles(true);
    emitter->SetUseWorldSpace(true);
    collider->SetBounceFactor(kSampleLegacyRainBounce);
    // The floor's script logs the first hit.
    collider->SetSendCollisionMessage(true);
    // Logs the particle count and emits a few particles through the script calls.
    AddSampleScript(rain, "SampleLegacyParticleBindings", scripting, objects, localID);
    AddGameObject(rain, localID, objects);
}

void AddSampleLegacyParticles(Kesto::Material* material, std::vector<ObjectToWrite>& objects)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Legacy Particles", "Transform", "EllipsoidParticleEmitter",
        "ParticleAnimator", "ParticleRenderer", nullptr);
    // In view above the sample text, left of the GL triangle.
    QueryTransform(go)->SetPosition(Vector3f(-1.83f, 5.12f, 0.0f));
    EllipsoidParticleEmitter* emitter =
        static_cast<EllipsoidParticleEmitter*>(go.QueryComponentExactClass(EllipsoidParticleEmitter::GetClassIDStatic()));
    ParticleAnimator* animator = static_cast<ParticleAnimator*>(go.QueryComponentExactClass(ParticleAnimator::GetClassIDStatic()));
    ParticleRenderer* renderer = static_cast<ParticleRenderer*>(go.QueryComponentExactClass(ParticleRenderer::GetClassIDStatic()));
    if (emitter == nullptr || animator == nullptr || renderer == nullptr)
        return;
    // A lifetime of at least a second keeps the rate whole (the emission rate is never above
    // maxEmission x maxEnergy).
    emitter->SetMinEmission(12.0f);
    emitter->SetMaxEmission(12.0f);
    emitter->SetMinEnergy(1.0f);
    emitter->SetMaxEnergy(1.0f);
    emitter->SetMinSize(0.3f);
    emitter->SetMaxSize(0.3f);
    emitter->SetWorldVelocity(Vector3f(0.0f, 0.5f, 0.0f));
    emitter->SetEllipsoid(Vector3f(0.2f, 0.2f, 0.2f));
    emitter->SetUseWorldSpace(true);

    // Opaque keys from red through yellow to blue.
    const ColorRGBA keys[ParticleAnimator::kColorKeys] = { ColorRGBA(1.0f, 0.25f, 0.25f, 1.0f), ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f),
        ColorRGBA(1.0f, 0.75f, 0.25f, 1.0f), ColorRGBA(0.5f, 0.75f, 1.0f, 1.0f), ColorRGBA(0.25f, 0.25f, 1.0f, 1.0f) };
    animator->SetColorAnimation(keys);

    renderer->SetRenderMode(ParticleRenderer::kSortedBillboard);
    renderer->SetUVAnimationXTile(2);
    renderer->SetUVAnimationYTile(2);
    renderer->SetUVAnimationCycles(1.0f);
    if (renderer->GetMaterialCount() < 1)
        renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);

    int32_t localID = kFirstLegacyParticlesLocalID;
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
