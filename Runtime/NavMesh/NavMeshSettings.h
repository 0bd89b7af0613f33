#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/NavMesh/Library/NavMeshTypes.h"
#include "Runtime/NavMesh/NavMesh.h"

// The scene's navigation settings: names the scene's mesh asset, hands it to the navigation
// manager when the scene loads, and changes its off-mesh links for their components.
class NavMeshSettings : public LevelGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(NavMeshSettings, LevelGameManager, 196, false)
public:
    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshSettings() override;

    // The class callbacks make and destroy the navigation manager.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    void Reset() override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    NavMesh* GetNavMesh() const { return m_NavMesh; }
    void SetNavMesh(NavMesh* mesh) { m_NavMesh = mesh; }

    // On the scene mesh's run-time mesh; nothing without one.
    void SetOffMeshLinkActivated(dtPolyHandle link, bool on);
    void SetOffMeshLinkOwner(dtPolyHandle link, int instanceID);
    void SetOffMeshLinkCostOverride(dtPolyHandle link, float cost);
    void SetOffMeshLinkOccupied(dtPolyHandle link, bool on);
    void AddOffMeshLinks() {}
    void RestoreNavMesh() {}

private:
    dtTiledMesh* GetRuntimeMesh() const;

    PPtr<NavMesh> m_NavMesh;
};

template<class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

// The loaded scene's settings, or null.
NavMeshSettings* GetNavMeshSettings();
// Puts the navigation classes in place of their stand-ins.
void InstallNavMeshClassImplementations();
void RegisterClass_NavMeshSettings();
