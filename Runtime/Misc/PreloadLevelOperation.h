#pragma once

#include <cstdint>
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Load kinds of a level-load operation.
enum LevelLoadKind
{
    kLoadLevelSingle = 0,
    kLoadLevelAdditive = 1,
    kLoadFirstScene = 2,
    kLoadAssetBundlePreload = 3,
};

// Reads a level (or a list of objects to preload) on the loading thread and brings it into the
// scene on the main thread.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    PreloadLevelOperation();
    ~PreloadLevelOperation() override;

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_release); }

    // Loading share (0 to 0.9) while the loading thread reads, then the stored progress.
    float GetProgress() override;
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // Set before the operation is queued.
    dynamic_array<int32_t>& GetPreloadList() { return m_PreloadList; }
    void SetLevel(const EngineString& levelPath, const EngineString& sharedAssetsPath, int levelIndex, int kind,
        bool mustCompleteNextFrame);

    int GetLevelIndex() const { return m_LevelIndex; }
    int GetKind() const { return m_Kind; }
    const EngineString& GetLevelPath() const { return m_LevelPath; }
    const EngineString& GetSharedAssetsPath() const { return m_SharedAssetsPath; }

private:

    std::atomic<bool> m_AllowSceneActivation;
    dynamic_array<int32_t> m_PreloadList;
    int m_LevelIndex;
    EngineString m_LevelPath;
    EngineString m_SharedAssetsPath;
    int m_Kind;
    bool m_MustCompleteNextFrame;
    ObjectAwakeQueue m_AwakeQueue; // filled on the loading thread, emptied on the main thread: no temp label
    LoadProgress m_LoadProgress;
    bool m_LevelFileMissing;
};

// New operation with these values, queued; the caller holds one reference.
PreloadLevelOperation* QueueLevelLoad(const EngineString& levelPath, const EngineString& sharedAssetsPath,
    int levelIndex, int kind, bool mustCompleteNextFrame);
// An operation that is already done with progress 1, not queued; the caller holds one reference.
PreloadLevelOperation* CreateCompletedOperation();
