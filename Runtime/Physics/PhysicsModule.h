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
// Wake counter of bodies woken by the engine: 20 steps of 0.02 s.
static const float kWakeCounter = 0.39999998f;
