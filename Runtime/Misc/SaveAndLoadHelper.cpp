#include "Runtime/Misc/SaveAndLoadHelper.h"

#include "Runtime/Serialize/AwakeFromLoadQueue.h"

namespace
{
LevelLoadState s_LevelLoadState;
LevelLoadingHooks s_LevelLoadingHooks = {};
LightmapMergeHooks s_LightmapHooks = {};
ResetManagersFromLoadedObjectsFunction* s_ResetManagers = nullptr;
}

const char* const kMainDataFileName = "mainData";

void LevelLoadState::Reset(int levelIndex)
{
    keptObjects.clear();
    loadedLevel = levelIndex;
    loadedByName = false;
    loadedLevelName.clear();
    pendingStreamedName.clear();
}

LevelLoadState& GetLevelLoadState() { return s_LevelLoadState; }
EngineString GetLevelFileName(int) { return EngineString(); }
EngineString GetSharedAssetsFileName(int) { return EngineString(); }
EngineString GetStreamedSceneFileName(const EngineString&) { return EngineString(); }
EngineString GetStreamedSceneSharedAssetsFileName(const EngineString&) { return EngineString(); }
int GetLoadedLevel() { return s_LevelLoadState.loadedLevel; }
EngineString GetLoadedLevelName() { return EngineString(); }
int GetLevelCount() { return 0; }
void DontDestroyOnLoad(Object*) {}
bool HasBuildPlayerScene(const EngineString&) { return false; }
bool GetLevelPathsForLoading(const EngineString&, int, EngineString&, EngineString&, int& resolvedIndex)
{
    resolvedIndex = -1;
    return false;
}
void PlayerLoadLevel(int, const EngineString&, ObjectAwakeQueue&) {}
void LoadLevelAdditive(const EngineString&, ObjectAwakeQueue&) {}
void LoadFirstScene(ObjectAwakeQueue&) {}
void UnloadScene() {}
void MergeLoadedLightmaps(ObjectAwakeQueue&) {}
bool IsSceneManager(Object*) { return false; }
void SetResetManagersFromLoadedObjectsFunction(ResetManagersFromLoadedObjectsFunction* function) { s_ResetManagers = function; }
void CallResetManagersFromLoadedObjects(ObjectAwakeQueue& queue)
{
    if (s_ResetManagers)
        s_ResetManagers(queue);
}
void SetLevelLoadingHooks(const LevelLoadingHooks& hooks) { s_LevelLoadingHooks = hooks; }
const LevelLoadingHooks& GetLevelLoadingHooks() { return s_LevelLoadingHooks; }
void SetLightmapMergeHooks(const LightmapMergeHooks& hooks) { s_LightmapHooks = hooks; }
const char* GetLightmapsModeName(int) { return ""; }
