#include "Runtime/Misc/PreloadLevelOperation.h"

#include "Runtime/Misc/PreloadManager.h"

PreloadLevelOperation::PreloadLevelOperation()
    : m_AllowSceneActivation(true), m_PreloadList(kMemDynamicArray), m_LevelIndex(-1), m_Kind(kLoadLevelSingle),
      m_MustCompleteNextFrame(false), m_AwakeQueue(kMemSerializationTemp)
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

void PreloadLevelOperation::Perform()
{
    SetProgress(1.0f);
    SetDone(true);
}

void PreloadLevelOperation::IntegrateMainThread()
{
    SetProgress(1.0f);
    SetDone(true);
}

void PreloadLevelOperation::UpdateProgressFromLoad() {}

PreloadLevelOperation* QueueLevelLoad(const EngineString& levelPath, const EngineString& sharedAssetsPath, int levelIndex,
    int kind, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->SetLevel(levelPath, sharedAssetsPath, levelIndex, kind, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* CreateCompletedOperation()
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->SetProgress(1.0f);
    operation->SetDone(true);
    return operation;
}
