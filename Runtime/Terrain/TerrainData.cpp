#include "Runtime/Terrain/TerrainData.h"

#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Terrain/PatchIndices.h"
#include "Runtime/Terrain/TerrainManager.h"

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_SplatDatabase(*this), m_TreeDatabase(*this), m_DetailDatabase(*this, m_TreeDatabase), m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    NotifyUsers(kWillBeDestroyed);
    m_Users.clear();
    m_TreeDatabase.Cleanup();
}

void TerrainData::AwakeOnLoadingThread()
{
    Super::AwakeOnLoadingThread();
    // The main thread may be uploading the splat textures meanwhile, which frees the pixels of an
    // unreadable one: the base map of such splats is built on the main thread (AwakeAfterLoad).
    if (m_SplatDatabase.SplatPixelsOutliveUpload())
        m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.ValidatePatches();
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.SetupPreloadedAtlas();
}

void TerrainData::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    const bool loadedThreaded = (mode & 2) != 0;
    m_SplatDatabase.AwakeFromLoad(mode);
    m_DetailDatabase.ValidatePatches();
    m_DetailDatabase.SetDirty();
    if (loadedThreaded)
        m_DetailDatabase.RefreshPrototypesIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kReloadEverything);
    m_Heightmap.CreateOrUpdatePhysicsHeightField();
    m_Heightmap.RecreateColliders();
    // The base map of a threaded load was computed on the loading thread.
    if (loadedThreaded && m_SplatDatabase.GetBasemap() != nullptr && !m_SplatDatabase.IsBasemapDirty())
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::AddUser(Kesto::GameObject* user)
{
    m_Users.insert(user != nullptr ? user->GetInstanceID() : 0);
}

void TerrainData::RemoveUser(Kesto::GameObject* user)
{
    m_Users.erase(user != nullptr ? user->GetInstanceID() : 0);
}

bool TerrainData::HasUser(Kesto::GameObject* user) const
{
    return m_Users.count(user != nullptr ? user->GetInstanceID() : 0) != 0;
}

void TerrainData::NotifyUsers(int flags)
{
    // A user may register or leave while it is told. Users are loaded objects: one that is gone is
    // not loaded again to hear it (this also runs from the destructor, during unloading).
    const std::vector<int32_t> users(m_Users.begin(), m_Users.end());
    for (int32_t id : users)
    {
        Object* found = Object::FindByInstanceID(id);
        if (found == nullptr || !found->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
            continue;
        Kesto::GameObject* user = static_cast<Kesto::GameObject*>(found);
        MessageData data(MessageIdentifier::kIntParameter, flags);
        user->SendMessage(kOnTerrainChanged, data);
    }
}

void TerrainData::InitializeClass()
{
    CreateTerrainManager();
}

void TerrainData::CleanupClass()
{
    DestroyTerrainManager();
    ClearPatchIndexCache();
}

KESTO_IMPLEMENT_OBJECT_CLASS(TerrainData)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TerrainData, &TerrainData::InitializeClass, nullptr, &TerrainData::CleanupClass)
