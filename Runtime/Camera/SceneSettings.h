#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Renderer;
namespace OcclusionKit { class VisibilityData; }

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

    // The data the occlusion kit loaded from the stored bytes; null when there were none or
    // the kit refused them.
    const OcclusionKit::VisibilityData* GetPVSData() const { return m_PVSData; }
    // Releases the current data, then loads the bytes through the kit; bytes the kit refuses
    // log one error and leave no data. False then.
    bool SetPVSData(const uint8_t* bytes, size_t size);
    void GetPVSDataBytes(dynamic_array<uint8_t>& bytes) const;
    uint32_t GetQueryMode() const { return m_QueryMode; }
    void SetQueryMode(uint32_t mode) { m_QueryMode = mode; }
    const dynamic_array<PPtr<Renderer>>& GetPVSObjects() const { return m_PVSObjectsArray; }
    dynamic_array<PPtr<Renderer>>& GetPVSObjects() { return m_PVSObjectsArray; }
    const dynamic_array<OcclusionPortalReference>& GetPVSPortals() const { return m_PVSPortalsArray; }
    dynamic_array<OcclusionPortalReference>& GetPVSPortals() { return m_PVSPortalsArray; }

    static void InitializeClass();
    static void CleanupClass();

private:
    void ReleasePVSData();

    OcclusionKit::VisibilityData* m_PVSData;
    uint32_t m_QueryMode;
    dynamic_array<PPtr<Renderer>> m_PVSObjectsArray;
    dynamic_array<OcclusionPortalReference> m_PVSPortalsArray;
};

template<class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        // The kit keeps its own copy: the stored bytes are not kept here.
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (!transfer.IsReading())
            GetPVSDataBytes(bytes);
        transfer.Transfer(bytes, "m_PVSData");
        transfer.Align();
        if (transfer.IsReading())
            SetPVSData(bytes.data(), bytes.size());
        transfer.Transfer(m_QueryMode, "m_QueryMode");
    }
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

SceneSettings* GetSceneSettingsPtr();
void RegisterClass_SceneSettings();
