/*
 * Keeps one process-wide table of manager pointers, indexed by ManagerIndex, beside a parallel
 * array of class IDs looked up by name. Storing a pointer does not take ownership; instead the
 * GameManager destructor clears the slots that point at the dying object, so later lookups give
 * null and not a stale pointer. The ID lookup finds only classes registered before it runs.
 */
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

namespace
{
ManagerContext gManagerContext = {};

// The position is the index, so the order must match ManagerIndex: entry 16, NavMeshLayers, is the
// last global manager and entry 17, SceneSettings, the first per-scene one.
const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper", "MonoManager",
    "GraphicsSettings", "TimeManager", "AnimationManager", "DelayedCallManager", "PhysicsManager",
    "BuildSettings", "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface",
    "NavMeshLayers", "SceneSettings", "RenderSettings", "HaloManager", "LightmapSettings", "NavMeshSettings",
};
}

ManagerContext& GetManagerContext()
{
    return gManagerContext;
}

const char* ManagerContext::GetManagerClassName(int index)
{
    return index >= 0 && index < kManagerCount ? kManagerClassNames[index] : "";
}

void ManagerContext::InitializeClassIDs()
{
    for (int i = 0; i < kManagerCount; ++i)
        m_ManagerClassIDs[i] = -1;
    for (int i = 0; i < kManagerCount; ++i)
        m_ManagerClassIDs[i] = Object::GetClassIDByName(kManagerClassNames[i]);
}

Object* GetManagerByIndex(int index)
{
    if (index < 0 || index >= kManagerCount)
        return nullptr;
    return gManagerContext.m_Managers[index];
}

void SetManagerByIndex(int index, Object* manager)
{
    if (index < 0 || index >= kManagerCount)
        return;
    gManagerContext.m_Managers[index] = manager;
}

GameManager::GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

GameManager::~GameManager()
{
    // Goes through the whole table without stopping at a match, because one manager may sit in
    // several slots.
    for (int i = 0; i < kManagerCount; ++i)
    {
        if (gManagerContext.m_Managers[i] == this)
            gManagerContext.m_Managers[i] = nullptr;
    }
}

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

LevelGameManager::LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

const char* GlobalGameManager::GetName() const
{
    return GetClassName().c_str();
}

const char* LevelGameManager::GetName() const
{
    return GetClassName().c_str();
}

KESTO_IMPLEMENT_OBJECT_CLASS(GameManager)
KESTO_IMPLEMENT_OBJECT_CLASS(GlobalGameManager)
KESTO_IMPLEMENT_OBJECT_CLASS(LevelGameManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(GameManager, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_CLASS_REGISTRATION(GlobalGameManager, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_CLASS_REGISTRATION(LevelGameManager, nullptr, nullptr, nullptr)
