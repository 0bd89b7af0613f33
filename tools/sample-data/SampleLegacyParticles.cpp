#include "tools/sample-data/SampleLegacyParticles.h"

#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Graphics/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/LegacyParticles/ParticleAnimator.h"
#include "Runtime/Graphics/LegacyParticles/ParticleRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    const int32_t kFirstLegacyParticlesLocalID = 6100;
}

void AddSampleLegacyParticles(Kesto::Material* material, std::vector<TestObjectToWrite>& objects)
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
