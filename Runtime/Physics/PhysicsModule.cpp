/*
 * Owns the process-wide physics state: brings the kit up, creates and configures its scenes, and
 * tears everything down again. InitializePhysics creates the SDK first, because the scene
 * functions take it from s_Module and do nothing without it. The accessors return null before
 * start-up, after CleanupPhysics, or when the SDK could not be created, so callers have to check.
 * Cloth scenes are configured here but stored in the pool by whoever requests them.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include <algorithm>
#include "Platform/PhysicsKit/Material.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Physics/CharacterControllerManager.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/KitAllocator.h"
#include "Runtime/Physics/KitRaycast.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/PlatformServices.h"

namespace
{
    PhysicsModule s_Module;
    KitAllocator s_Allocator;
    ErrorStream s_ErrorStream;
    const uint32_t kActorGroupFlags[3] = { 0, 6, 14 };
}

PhysicsModule& GetPhysicsModule()
{
    return s_Module;
}

PhysicsKit::PhysicsSDK* GetPhysicsSDK() { return s_Module.sdk; }
PhysicsKit::Scene* GetDynamicsScene() { return s_Module.scene; }
PhysicsKit::Scene* GetInactiveDynamicsScene() { return s_Module.inactiveScene; }

int ClothScenePoolSize(int processors)
{
    // Four scenes per processor up to 32, the length of the clothScenes array: 4 processors give
    // 16, 8 or more give 32. A single processor gives 1.
    return processors >= 2 ? std::min(4 * processors, 32) : 1;
}

namespace
{
    void SetMainSceneTiming(PhysicsKit::Scene& scene)
    {
        scene.setGravity(PhysicsKit::Vec3(0, -9.81f, 0));
        scene.setTiming(1.0f, 8, 1);
    }
}

void CreateDynamicsScenes()
{
    PhysicsKit::PhysicsSDK* sdk = s_Module.sdk;
    if (sdk == nullptr)
        return;
    PhysicsKit::SceneDesc desc;
    // A repeated call keeps the inactive scene but overwrites the main scene pointer, so the old
    // main scene must be released beforehand.
    if (s_Module.inactiveScene == nullptr)
        s_Module.inactiveScene = sdk->createScene(desc);
    s_Module.scene = sdk->createScene(desc);
    PhysicsKit::Scene* scene = s_Module.scene;
    if (scene == nullptr)
        return;
    SetMainSceneTiming(*scene);
    s_Module.clothScenePoolSize = ClothScenePoolSize(GetProcessorCount());
    for (uint16_t i = 0; i < 3; ++i)
        for (uint16_t j = 0; j < 3; ++j)
            scene->setActorGroupPairFlags(i, j, kActorGroupFlags[i] | kActorGroupFlags[j]);
    scene->setGroupCollisionFlag(3, 3, false);
    PhysicsKit::MaterialDesc zero;
    scene->createMaterial(zero);
    // The same descriptor is reused, so the second material differs from the first only in its
    // flags.
    zero.flags = PhysicsKit::kMaterialDisableFriction;
    scene->createMaterial(zero);
}

PhysicsKit::Scene* CreateClothScene()
{
    if (s_Module.sdk == nullptr)
        return nullptr;
    PhysicsKit::SceneDesc desc;
    PhysicsKit::Scene* scene = s_Module.sdk->createScene(desc);
    if (scene != nullptr)
        SetMainSceneTiming(*scene);
    // The scene is not entered in clothScenes here. Until the caller stores it there,
    // IsLivePhysicsScene returns false for it and ReleaseClothScenes will not release it.
    return scene;
}

bool IsLivePhysicsScene(const PhysicsKit::Scene* scene)
{
    if (scene == nullptr || s_Module.sdk == nullptr)
        return false;
    // Pointers are only compared, not followed, so a pointer to a scene that may already be
    // released can be passed in. The inactive scene counts as live too.
    if (scene == s_Module.scene || scene == s_Module.inactiveScene)
        return true;
    for (const PhysicsKit::Scene* entry : s_Module.clothScenes)
        if (entry == scene)
            return true;
    return false;
}

void ReleaseClothScenes()
{
    // Iterates by reference so that the null is written back into the array.
    for (PhysicsKit::Scene*& scene : s_Module.clothScenes)
    {
        if (scene != nullptr && s_Module.sdk != nullptr)
            s_Module.sdk->releaseScene(*scene);
        scene = nullptr;
    }
}

void InitializePhysics()
{
    // Comes before the early return, so the rename is registered on every call.
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // The kit comes up once per process; registering the classes again keeps it.
    if (s_Module.sdk != nullptr)
        return;
    s_Module.raycast = KESTO_NEW(KitRaycast, kMemPhysics)();
    SetRaycastInterface(s_Module.raycast);
    s_Module.sdk = PhysicsKit::CreatePhysicsSDK(PhysicsKit::kSDKVersion, &s_Allocator, &s_ErrorStream);
    if (s_Module.sdk == nullptr)
    {
        ErrorString("Couldn't load physics");
        // The ray-cast interface stays installed after a failure; CleanupPhysics removes it before
        // its own SDK check.
        return;
    }
    s_Module.sdk->setParameter(PhysicsKit::kParamAdaptiveForce, 0);
    CreateDynamicsScenes();
    CreateCharacterControllerManager();
}

void CleanupPhysics()
{
    // The interface is unset before the object behind it is deleted.
    SetRaycastInterface(nullptr);
    KESTO_DELETE(s_Module.raycast, kMemPhysics);
    s_Module.raycast = nullptr;
    if (s_Module.sdk == nullptr)
        return;
    ReleaseCharacterControllerManager();
    dynamic_array<SavedMaterial> discarded(kMemTempAlloc);
    SaveAndReleaseMaterials(discarded);
    // Must come before the main scene is released, because it fetches the callbacks from that
    // scene through GetDynamicsScene.
    RemovePhysicsReports();
    ReleaseClothScenes();
    if (s_Module.scene != nullptr)
        s_Module.sdk->releaseScene(*s_Module.scene);
    if (s_Module.inactiveScene != nullptr)
        s_Module.sdk->releaseScene(*s_Module.inactiveScene);
    s_Module.sdk->release();
    // Resets all pointers and the pool size, so the accessors return null and InitializePhysics
    // would pass its guard again.
    s_Module = PhysicsModule();
}
