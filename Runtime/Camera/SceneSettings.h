#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Renderer;

// A reference to an occlusion portal, stored as its PPtr.
struct OcclusionPortalReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return "PPtr<OcclusionPortal>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPPtrInstanceID(instanceID, transfer); }
};

// The level's visibility data with the renderers and portals it refers to. Its class
// callbacks make and delete the culling scene.
class SceneSettings : public LevelGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(SceneSettings, LevelGameManager, 29, false)
public:
    SceneSettings(MemoryLabel label, ObjectCreationMode mode);
    ~SceneSettings() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;

    // No occlusion kit reads the visibility data: its bytes are kept as they were stored.
    const dynamic_array<uint8_t>& GetPVSData() const { return m_PVSData; }
    uint32_t GetQueryMode() const { return m_QueryMode; }
    const dynamic_array<PPtr<Renderer>>& GetPVSObjects() const { return m_PVSObjectsArray; }
    const dynamic_array<OcclusionPortalReference>& GetPVSPortals() const { return m_PVSPortalsArray; }

    static void InitializeClass();
    static void CleanupClass();

private:
    dynamic_array<uint8_t> m_PVSData;
    uint32_t m_QueryMode;
    dynamic_array<PPtr<Renderer>> m_PVSObjectsArray;
    dynamic_array<OcclusionPortalReference> m_PVSPortalsArray;
};

template<class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PVSData, "m_PVSData");
    transfer.Align();
    transfer.Transfer(m_QueryMode, "m_QueryMode");
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

SceneSettings* GetSceneSettingsPtr();
void RegisterClass_SceneSettings();
