#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Renderer.h"

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_PVSData(kMemPVS), m_QueryMode(1), m_PVSObjectsArray(kMemDynamicArray),
      m_PVSPortalsArray(kMemDynamicArray)
{
}

SceneSettings::~SceneSettings()
{
    if (CullingScene* scene = GetScenePtr())
        scene->RequestOcclusionInit();
}

void SceneSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (CullingScene* scene = GetScenePtr())
        scene->RequestOcclusionInit();
}

void SceneSettings::InitializeClass()
{
    CreateScene();
}

void SceneSettings::CleanupClass()
{
    DestroyScene();
}

SceneSettings* GetSceneSettingsPtr()
{
    Object* manager = GetManagerByIndex(kSceneSettings);
    return manager != nullptr && manager->IsDerivedFrom(SceneSettings::GetClassIDStatic()) ? static_cast<SceneSettings*>(manager) : nullptr;
}

KESTO_IMPLEMENT_OBJECT_CLASS(SceneSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(SceneSettings, &SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass)
