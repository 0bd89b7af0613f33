/*
 * Builds one particle-system object that emits nothing by itself, attaches its script and lists
 * everything for the serialized file, so any particles come from the script.
 */
#include "tools/sample-data/SampleParticleBindings.h"

#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    // The object takes 6180 and its components 6181 and up, so it can hold eight components (to
    // 6188) before the IDs run into the script's 6189.
    const int32_t kFirstObjectLocalID = 6180;
    const int32_t kScriptLocalID = 6189;
}

void AddSampleParticleBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Particle Bindings", "Transform", "ParticleSystem", nullptr);
    ParticleSystem* system = static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    Transform* transform = QueryTransform(go);
    if (system == nullptr || transform == nullptr)
        return;
    transform->SetPosition(Vector3f(40.0f, -40.0f, -30.0f));
    system->GetEmissionModule().GetRate().SetScalar(0.0f);
    int32_t scriptLocalID = kScriptLocalID;
    AddSampleScript(go, "SampleParticleBindings", scripting, objects, scriptLocalID);
    int32_t localID = kFirstObjectLocalID;
    objects.push_back({ &go, localID++ });
    // This runs after the script call, so a component which that call adds to the object is listed
    // too.
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
