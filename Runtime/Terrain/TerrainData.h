#pragma once

#include <set>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainChangedFlags.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace Kesto { class GameObject; }

// The terrain asset: heights, texture layers, details and trees. Game objects that draw or
// collide with it register as users and are told of every change with "OnTerrainChanged".
class TerrainData : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(TerrainData, NamedObject, 156, false)
public:
    TerrainData(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainData() override;

    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddUser(Kesto::GameObject* user);
    void RemoveUser(Kesto::GameObject* user);
    bool HasUser(Kesto::GameObject* user) const;
    void NotifyUsers(int flags);
    const std::set<int32_t>& GetUsers() const { return m_Users; }

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    static void InitializeClass();
    static void CleanupClass();

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int32_t> m_Users;
};

template<class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase");
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase");
    transfer.Transfer(m_Heightmap, "m_Heightmap");
}

void RegisterClass_TerrainData();
// The terrain data, terrain collider and wind zone classes replace the registry's entries (before the
// classes register).
void InstallTerrainClassImplementations();
