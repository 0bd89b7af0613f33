/*
 * Owns the level's occlusion visibility data and keeps the culling scene in step with it.
 * SetPVSData begins with ReleasePVSData, as does destruction, so the scene is told about the old
 * data before the kit frees it. The scene is then asked to set up occlusion again, both after a
 * release and once the object has loaded.
 */
#include "Runtime/Camera/SceneSettings.h"

#include <string>
#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_PVSData(nullptr), m_QueryMode(1), m_PVSObjectsArray(kMemDynamicArray),
      m_PVSPortalsArray(kMemDynamicArray)
{
}

SceneSettings::~SceneSettings()
{
    ReleasePVSData();
}

void SceneSettings::ReleasePVSData()
{
    if (m_PVSData == nullptr)
        return;
    if (CullingScene* scene = GetScenePtr())
    {
        // Must run while the pointer is still valid, because the kit frees the data below.
        scene->ForgetVisibilityData(m_PVSData);
        scene->RequestOcclusionInit();
    }
    OcclusionKit::ReleaseVisibilityData(m_PVSData);
    m_PVSData = nullptr;
}

bool SceneSettings::SetPVSData(const uint8_t* bytes, size_t size)
{
    ReleasePVSData();
    // Empty input counts as success: the level has no data, and m_PVSData stays null after the
    // release above.
    if (size == 0)
        return true;
    std::string reason;
    m_PVSData = OcclusionKit::LoadVisibilityData(bytes, size, &reason);
    if (m_PVSData == nullptr)
    {
        ErrorStringWithInstanceID(FormatString("The scene's occlusion data cannot be used (%s); the scene is culled without it",
            reason.c_str()).c_str(), GetInstanceID());
        return false;
    }
    return true;
}

void SceneSettings::GetPVSDataBytes(dynamic_array<uint8_t>& bytes) const
{
    // Cleared first, so the caller gets an empty array when there is no data.
    bytes.clear();
    if (m_PVSData != nullptr)
        bytes.assign(m_PVSData->GetBytes().data(), m_PVSData->GetBytes().data() + m_PVSData->GetBytes().size());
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
    // The type check guards the downcast.
    return manager != nullptr && manager->IsDerivedFrom(SceneSettings::GetClassIDStatic()) ? static_cast<SceneSettings*>(manager) : nullptr;
}

KESTO_IMPLEMENT_OBJECT_CLASS(SceneSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(SceneSettings, &SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass)
