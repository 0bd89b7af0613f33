#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"

class Ray;

// Root of the engine-wide singletons. The hooks do nothing by default; the physics and network
// managers override them and the player loop calls them through the manager table.
class GameManager : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(GameManager, Object, 9, true)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode);
    ~GameManager() override;

    virtual void PhysicsBeforeFixedSteps() {}
    virtual void PhysicsBeforeRender() {}
    virtual void PhysicsFixedStep() {}
    virtual void PhysicsAfterFixedSteps() {}
    virtual void PhysicsSimulateNow() {}
    virtual void PhysicsResetAfterLevelUnload() {}
    virtual bool PhysicsRaycast(const Ray& ray, float distance, uint32_t layerMask) { return false; }
    virtual void PhysicsWhilePaused() {}
    virtual void NetworkOnApplicationQuit() {}
    virtual void NetworkUpdate() {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// Base of the project-wide managers, loaded once from the global managers file.
class GlobalGameManager : public GameManager
{
    KESTO_DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager, 6, true)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode);

    // The class name of the concrete manager.
    const char* GetName() const override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// Base of the per-scene managers, replaced by every level load.
class LevelGameManager : public GameManager
{
    KESTO_DECLARE_OBJECT_CLASS(LevelGameManager, GameManager, 3, true)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode);

    // The class name of the concrete manager.
    const char* GetName() const override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// Indexes of the manager table.
enum ManagerIndex
{
    kPlayerSettings = 0,
    kInputManager,
    kTagManager,
    kAudioManager,
    kScriptMapper,
    kMonoManager,
    kGraphicsSettings,
    kTimeManager,
    kAnimationManager,
    kDelayedCallManager,
    kPhysicsManager,
    kBuildSettings,
    kQualitySettings,
    kResourceManager,
    kNetworkManager,
    kMasterServerInterface,
    kNavMeshLayers,
    kGlobalManagerCount, // 17
    kSceneSettings = kGlobalManagerCount,
    kRenderSettings,
    kHaloManager,
    kLightmapSettings,
    kNavMeshSettings,
    kManagerCount, // 22
};

// The process-wide table of managers: 22 pointers and the ClassIDs of those managers.
struct ManagerContext
{
    Object* m_Managers[kManagerCount];
    int m_ManagerClassIDs[kManagerCount];

    // Sets all ClassIDs to -1, then looks each manager class up by name.
    void InitializeClassIDs();
    static const char* GetManagerClassName(int index);
};

ManagerContext& GetManagerContext();

Object* GetManagerByIndex(int index);
inline Object* GetManagerPtrByIndex(int index) { return GetManagerByIndex(index); }
inline Object* GetGameManagerIfExists(int index) { return GetManagerByIndex(index); }
void SetManagerByIndex(int index, Object* manager);

void RegisterClass_GameManager();
void RegisterClass_GlobalGameManager();
void RegisterClass_LevelGameManager();
