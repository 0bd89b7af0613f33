#pragma once

namespace PhysicsKit
{
    class PhysicsSDK;
    class Scene;
}
class KitRaycast;

// The physics module's process-wide state: the kit's SDK, its scenes and the ray-cast interface.
struct PhysicsModule
{
    PhysicsKit::PhysicsSDK* sdk = nullptr;
    PhysicsKit::Scene* scene = nullptr;
    PhysicsKit::Scene* inactiveScene = nullptr;
    KitRaycast* raycast = nullptr;
    // The cloth scenes, made on demand; entries past the pool size stay null.
    static const int kMaxClothScenes = 32;
    PhysicsKit::Scene* clothScenes[kMaxClothScenes] = {};
    int clothScenePoolSize = 0;
};

PhysicsModule& GetPhysicsModule();

// Kit start-up and shut-down: the manager class's callbacks.
void InitializePhysics();
void CleanupPhysics();
// The main scene with its timing, group pair flags and extra materials (the inactive one once).
void CreateDynamicsScenes();
// The cloth pool's size for a processor count.
int ClothScenePoolSize(int processors);
// A scene made as the main scene is, with its gravity and timing (for the cloth pool).
PhysicsKit::Scene* CreateClothScene();
// True for the main scene and the cloth scenes the module still holds.
bool IsLivePhysicsScene(const PhysicsKit::Scene* scene);
// Releases every cloth scene of the pool, leaving null entries.
void ReleaseClothScenes();
// Wake counter of bodies woken by the engine: 20 steps of 0.02 s.
static const float kWakeCounter = 0.39999998f;
