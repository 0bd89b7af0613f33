/*
 * Loads a level, or just a list of objects, in two phases. Perform reads on the loading thread:
 * first the preload list, then the shared assets and the chosen level objects, which it leaves in
 * the awake queue. IntegrateMainThread empties that queue into the scene in the way the load kind
 * asks for. Progress stops at 0.9 between the phases, and only the second one marks a level load
 * done; without a level path, Perform finishes the operation itself.
 */
#include "Runtime/Misc/PreloadLevelOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum
{
    kLightmapSettingsClassID = 157,
    kPreloadDataLocalID = 1,
};
constexpr float kLoadingShare = 0.9f;
}

PreloadLevelOperation::PreloadLevelOperation()
    : m_AllowSceneActivation(true), m_PreloadList(kMemDynamicArray), m_LevelIndex(-1), m_Kind(kLoadLevelSingle),
      m_MustCompleteNextFrame(false), m_AwakeQueue(kMemSerialization), m_LevelFileMissing(false)
{
}

PreloadLevelOperation::~PreloadLevelOperation() {}

void PreloadLevelOperation::SetLevel(const EngineString& levelPath, const EngineString& sharedAssetsPath, int levelIndex,
    int kind, bool mustCompleteNextFrame)
{
    m_LevelPath = levelPath;
    m_SharedAssetsPath = sharedAssetsPath;
    m_LevelIndex = levelIndex;
    m_Kind = kind;
    m_MustCompleteNextFrame = mustCompleteNextFrame;
}

float PreloadLevelOperation::GetProgress()
{
    const float stored = PreloadManagerOperation::GetProgress();
    const int total = m_LoadProgress.totalItems.load(std::memory_order_relaxed);
    // The total is 0 until Perform has counted the objects, so this check also prevents a division
    // by zero.
    if (stored >= kLoadingShare || total <= 0)
        return stored;
    const int done = m_LoadProgress.doneItems.load(std::memory_order_relaxed);
    // With 30 of 100 items done this gives 0.27. The clamp keeps it at 0.9 or below even if more
    // items are reported than were counted, and the larger of this and the stored value is
    // returned.
    const float loading = kLoadingShare * float(done < total ? done : total) / float(total);
    return loading > stored ? loading : stored;
}

void PreloadLevelOperation::Perform()
{
    const PreloadManagerHooks& hooks = GetPreloadManagerHooks();
    if (hooks.substanceAdvanceLoadGeneration)
        hooks.substanceAdvanceLoadGeneration();

    PersistentManager& persistentManager = GetPersistentManager();
    if (!m_SharedAssetsPath.empty())
    {
        const int32_t preloadID = persistentManager.GetInstanceIDForPath(m_SharedAssetsPath, kPreloadDataLocalID);
        // The loaded object when there is one (looked up under the locks), else read here.
        Object* object = persistentManager.ReadObjectThreaded(preloadID);
        // The type is checked before the cast, because local ID 1 of the file could be missing or
        // hold another class.
        if (object != nullptr && object->IsDerivedFrom(PreloadData::GetClassIDStatic()))
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(object)->m_Assets)
                m_PreloadList.push_back(asset.GetInstanceID());
    }

    dynamic_array<int32_t> levelLocalIDs(kMemSerializationTemp);
    if (!m_LevelPath.empty())
    {
        // The lock is held while the file pointer is in use, and only IDs are kept after it is
        // released.
        persistentManager.Lock();
        SerializedFile* file = persistentManager.GetStream(persistentManager.InsertPathName(m_LevelPath, true));
        if (file == nullptr)
            m_LevelFileMissing = true;
        else
        {
            dynamic_array<int32_t> all(kMemSerializationTemp);
            file->GetAllFileIDs(all);
            for (int32_t localID : all)
            {
                // Global managers are never loaded from a level. An additive load also skips the
                // level's own managers except class 157, so the current scene keeps the ones it
                // has.
                const int classID = file->GetClassID(localID);
                if (Object::IsDerivedFromClassID(classID, GlobalGameManager::GetClassIDStatic()))
                    continue;
                if (Object::IsDerivedFromClassID(classID, LevelGameManager::GetClassIDStatic()) && m_Kind == kLoadLevelAdditive
                    && classID != kLightmapSettingsClassID)
                    continue;
                levelLocalIDs.push_back(localID);
            }
        }
        persistentManager.Unlock();
    }

    // The total is stored before the first load call, so GetProgress has something to divide by as
    // soon as items complete.
    m_LoadProgress.totalItems.store(int(m_PreloadList.size() + levelLocalIDs.size()), std::memory_order_relaxed);
    persistentManager.LoadObjectsThreaded(m_PreloadList.data(), int(m_PreloadList.size()), &m_LoadProgress);

    if (!m_LevelPath.empty())
    {
        if (!m_SharedAssetsPath.empty())
            persistentManager.LoadFileCompletelyThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, &m_LoadProgress);
        persistentManager.AllowIntegrationAndWait();

        persistentManager.Lock();
        if (!levelLocalIDs.empty())
        {
            dynamic_array<int32_t> instanceIDs(levelLocalIDs.size(), 0, kMemSerializationTemp);
            persistentManager.LoadFileCompletelyThreaded(m_LevelPath, levelLocalIDs.data(), instanceIDs.data(),
                int(levelLocalIDs.size()), true, &m_LoadProgress);
        }
        // Still under the same lock as the level read. The queue is what carries the objects over
        // to IntegrateMainThread.
        persistentManager.CopyToAwakeQueue(m_AwakeQueue);
        persistentManager.Unlock();

        if (hooks.substanceWaitForQueuedTextures)
            hooks.substanceWaitForQueuedTextures();
        // Not done yet: the remaining 0.1 and the done flag are set on the main thread.
        SetProgress(kLoadingShare);
        return;
    }

    persistentManager.AllowIntegrationAndWait();
    if (hooks.substanceWaitForQueuedTextures)
        hooks.substanceWaitForQueuedTextures();
    // HasIntegrateMainThread is false for an empty level path, so the operation has to be
    // completed here.
    SetProgress(1.0f);
    SetDone(true);
}

void PreloadLevelOperation::IntegrateMainThread()
{
    const PreloadManagerHooks& hooks = GetPreloadManagerHooks();
    if (hooks.uploadQueuedTextures)
        hooks.uploadQueuedTextures();

    if (m_LevelPath.empty())
        GetPersistentManager().IntegrateAllThreadedObjects();
    else if (m_LevelFileMissing)
    {
        // Nothing was read: keep the current scene. What the preload list brought in is awoken.
        ErrorString(FormatString("The level file '%s' could not be read; the current scene stays.", m_LevelPath.c_str()).c_str());
        m_AwakeQueue.RegisterAll();
        m_AwakeQueue.AwakeAll(3);
    }
    else if (m_Kind == kLoadLevelSingle)
        PlayerLoadLevel(m_LevelIndex, m_LevelPath, m_AwakeQueue);
    else if (m_Kind == kLoadLevelAdditive)
        LoadLevelAdditive(m_LevelPath, m_AwakeQueue);
    else if (m_Kind == kLoadFirstScene)
        LoadFirstScene(m_AwakeQueue);
    else
    {
        // Asset bundle preloads end up here: their objects are registered and awoken without
        // touching the scene.
        m_AwakeQueue.RegisterAll();
        m_AwakeQueue.AwakeAll(3);
    }

    m_PreloadList.clear();
    m_AwakeQueue.ClearAll();
    SetProgress(1.0f);
    // Set last, so whoever polls IsDone sees the operation finished only after the scene is in
    // place and the queue is empty.
    SetDone(true);
}

PreloadLevelOperation* QueueLevelLoad(const EngineString& levelPath, const EngineString& sharedAssetsPath, int levelIndex,
    int kind, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    // All values are set before AddToQueue, since Perform may start on the loading thread as soon
    // as the operation is queued.
    operation->SetLevel(levelPath, sharedAssetsPath, levelIndex, kind, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* CreateCompletedOperation()
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    // Perform never runs for this one, so progress and the done flag are set by hand.
    operation->SetProgress(1.0f);
    operation->SetDone(true);
    return operation;
}
