// The physics manager's cloth step: every cloth scene of the pool is simulated by a job on the
// scheduler's workers while the main thread waits, then the skinned meshes are uploaded.
#include "Runtime/Physics/PhysicsManager.h"

#include <climits>
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    // Everything a job reads, fixed on the main thread before the jobs start.
    struct ClothSceneJob
    {
        PhysicsKit::Scene* scene;
        // Copied by value, so the jobs do not read the manager while they run.
        Vector3f gravity;
        float fixedDeltaTime;
        float smoothedDeltaTime;
    };
}

// Job entry, also called directly on the main thread. It touches one scene and the cloths in it,
// which is what lets several of these run at once.
int SimulateClothScene(void* data)
{
    const ClothSceneJob& job = *static_cast<const ClothSceneJob*>(data);
    PhysicsKit::Scene& scene = *job.scene;
    // Scales accelerations so that a frame adds the velocity of one fixed step. With a fixed step
    // of 0.02 and a smoothed frame of 0.01, k is 2, and g * 2 * 0.01 equals g * 0.02. Without a
    // positive frame time the factor is 1.
    const float k = job.smoothedDeltaTime > 0 ? job.fixedDeltaTime / job.smoothedDeltaTime : 1.0f;
    scene.setGravity(PhysicsKit::Vec3(job.gravity.x * k, job.gravity.y * k, job.gravity.z * k));
    const uint32_t count = scene.getNbCloths();
    PhysicsKit::Cloth** cloths = scene.getCloths();
    // The scaled acceleration holds for this step only: written back, it would grow by k every
    // frame in which the cloth's late update does not set it again (a disabled cloth).
    dynamic_array<PhysicsKit::Vec3> own(kMemPhysics);
    own.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysicsKit::Vec3 a = cloths[i]->getExternalAcceleration();
        own[i] = a;
        cloths[i]->setExternalAcceleration(PhysicsKit::Vec3(a.x * k, a.y * k, a.z * k));
    }
    // Simulation starts here and may run on after the call; fetchResults(true) waits for it, so
    // the accelerations must not be restored earlier.
    scene.simulate(job.smoothedDeltaTime);
    scene.flushStream();
    scene.fetchResults(true);
    for (uint32_t i = 0; i < count; ++i)
        cloths[i]->setExternalAcceleration(own[i]);
    // The user data is a void pointer, so it must have been stored as a Kesto::Cloth pointer for
    // this cast to hold. Null means that no component belongs to the cloth.
    for (uint32_t i = 0; i < count; ++i)
        if (Kesto::Cloth* cloth = static_cast<Kesto::Cloth*>(cloths[i]->userData))
            if (cloth->IsDerivedFrom(Kesto::SkinnedCloth::GetClassIDStatic()))
                static_cast<Kesto::SkinnedCloth*>(cloth)->ReadBackSimulation();
    return 0;
}

void PhysicsManager::PhysicsBeforeRender()
{
    const float deltaTime = GetTimeManager().GetDeltaTime();
    // Zero means not yet started and takes the first frame time as it is. Later frames count for
    // one percent: 0.02 followed by a frame of 0.03 gives 0.0201, so a single slow frame barely
    // changes the step.
    m_SmoothedDeltaTime = m_SmoothedDeltaTime == 0 ? deltaTime : m_SmoothedDeltaTime * 0.99f + deltaTime * 0.01f;
    PhysicsModule& module = GetPhysicsModule();
    if (module.clothScenePoolSize == 0)
        return;
    // Skinning comes before the jobs because the skinned cloths are driven by its vertices. The
    // renderers collected here are the ones uploaded at the end.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &m_PendingSkinnedMeshes);

    ClothSceneJob jobs[PhysicsModule::kMaxClothScenes];
    int jobCount = 0;
    for (int i = 0; i < module.clothScenePoolSize; ++i)
    {
        // A reference to the slot, so that clearing it below empties the pool entry itself.
        PhysicsKit::Scene*& scene = module.clothScenes[i];
        if (scene == nullptr)
            continue;
        // An empty scene is released and its slot set to null; GetClothScene creates a new one
        // there when it is needed.
        if (scene->getNbCloths() == 0)
        {
            if (module.sdk != nullptr)
                module.sdk->releaseScene(*scene);
            scene = nullptr;
            continue;
        }
        jobs[jobCount++] = ClothSceneJob{ scene, m_Gravity, GetTimeManager().GetFixedDeltaTime(), m_SmoothedDeltaTime };
    }
    JobScheduler* scheduler = GetJobScheduler();
    // A group of -1 means there is no scheduler or no work, and the loop below then runs the jobs
    // itself.
    const JobScheduler::JobGroupID group = scheduler != nullptr && jobCount > 0 ? scheduler->BeginGroup(jobCount) : -1;
    // A job that cannot be submitted is run here at once, so its scene still gets this frame's
    // step.
    for (int i = 0; i < jobCount; ++i)
        if (group < 0 || !scheduler->SubmitJob(group, &SimulateClothScene, &jobs[i], nullptr))
            SimulateClothScene(&jobs[i]);
    // The jobs point into the local array, so this function must not return before they have
    // finished.
    if (group >= 0)
        scheduler->WaitForGroup(group);
    SkinnedMeshRenderer::CopyClothResultsToBuffers(m_PendingSkinnedMeshes);
}

// Spreads cloths over the pool: each gets a scene of its own while a slot is free, then the scene
// with the smallest total load is shared. With loads 30, 10 and 20 the second is chosen.
PhysicsKit::Scene* PhysicsManager::GetClothScene()
{
    PhysicsModule& module = GetPhysicsModule();
    PhysicsKit::Scene* best = module.clothScenePoolSize > 0 ? module.clothScenes[0] : nullptr;
    uint64_t bestLoad = INT_MAX;
    for (int i = 0; i < module.clothScenePoolSize; ++i)
    {
        PhysicsKit::Scene*& scene = module.clothScenes[i];
        if (scene == nullptr)
            scene = CreateClothScene();
        if (scene == nullptr)
            continue;
        const uint32_t count = scene->getNbCloths();
        if (count == 0)
            return scene;
        uint64_t load = 0;
        PhysicsKit::Cloth** cloths = scene->getCloths();
        for (uint32_t c = 0; c < count; ++c)
            load += cloths[c]->getLoad();
        // The strict comparison keeps the earlier scene when two loads are equal.
        if (load < bestLoad)
        {
            best = scene;
            bestLoad = load;
        }
        // No later scene can have a smaller load, so the search ends.
        if (load == 0)
            return scene;
    }
    return best != nullptr ? best : (module.clothScenePoolSize > 0 ? module.clothScenes[0] : nullptr);
}
