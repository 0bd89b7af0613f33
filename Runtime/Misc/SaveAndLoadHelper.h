#pragma once

#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class ObjectAwakeQueue;

// Which scene is loaded and which objects survive a single load. One per process.
struct LevelLoadState
{
    int loadedLevel = -1;
    dynamic_array<int32_t> keptObjects = dynamic_array<int32_t>(kMemDynamicArray);
    bool loadedByName = false;
    EngineString loadedLevelName;
    EngineString pendingStreamedName;

    // Clears the kept objects and both names; sets the loaded level.
    void Reset(int levelIndex);
};
LevelLoadState& GetLevelLoadState();

// File names of the data folder.
extern const char* const kMainDataFileName; // "mainData"
EngineString GetLevelFileName(int levelIndex);        // "mainData" for 0, else "level%d" with index - 1
EngineString GetSharedAssetsFileName(int levelIndex); // "sharedassets%d.assets"
EngineString GetStreamedSceneFileName(const EngineString& name);             // "BuildPlayer-%s"
EngineString GetStreamedSceneSharedAssetsFileName(const EngineString& name); // "BuildPlayer-%s.sharedAssets"

int GetLoadedLevel();
EngineString GetLoadedLevelName();
int GetLevelCount();
// Keeps the object (and what it references) through single loads; null does nothing.
void DontDestroyOnLoad(Object* object);
bool HasBuildPlayerScene(const EngineString& name);
// Turns a name (index -1) or index into the level and shared-assets files; false with an error
// when the build settings do not list it or its file is missing.
bool GetLevelPathsForLoading(const EngineString& name, int index, EngineString& levelPath,
    EngineString& sharedAssetsPath, int& resolvedIndex);

// What the scripting calls that load levels do: resolve the name or index and queue a single or
// additive level load (the caller holds one reference); null, with the error, when it cannot be
// found. The second answers whether a streamed or listed level of that name exists.
class PreloadLevelOperation;
PreloadLevelOperation* LoadLevelAsync(const EngineString& name, int index, bool additive, bool mustCompleteNextFrame);
bool CanStreamedLevelBeLoadedByName(const EngineString& name);

// Main thread, inside the preload manager's integration step.
void PlayerLoadLevel(int levelIndex, const EngineString& levelPath, ObjectAwakeQueue& queue);
void LoadLevelAdditive(const EngineString& levelPath, ObjectAwakeQueue& queue);
void LoadFirstScene(ObjectAwakeQueue& queue);
// Destroys the scene's game objects (roots first) and the scene managers.
void UnloadScene();
// The additive-load lightmap merge.
void MergeLoadedLightmaps(ObjectAwakeQueue& queue);

// True for a manager slot object that is a scene manager (derives from LevelGameManager).
bool IsSceneManager(Object* object);

// Re-fills the manager table from the loaded objects (awakening the queue's managers first). The
// start-up code installs it; without one the queue's managers are only awoken.
typedef void ResetManagersFromLoadedObjectsFunction(ObjectAwakeQueue& queue);
void SetResetManagersFromLoadedObjectsFunction(ResetManagersFromLoadedObjectsFunction* function);
void CallResetManagersFromLoadedObjects(ObjectAwakeQueue& queue);

// Services of later subsystems used by a level switch; every hook may be null.
struct LevelLoadingHooks
{
    void (*hideKeyboard)();
    void (*pauseAllVideoTextures)();
    // The physics manager re-creates its empty scene when no physics objects are left.
    void (*physicsCleanupScene)();
    void (*clearTextMeshCache)();
    void (*releaseAllRenderTextures)();
    void (*invalidateGraphicsState)();
    // A full collection of the managed heap.
    void (*collectManagedGarbage)();
    // One particle update (begin, end, legacy emitters, sync, pending renderer registrations).
    void (*updateParticles)();
};
// Sets the hooks given; null entries keep what is installed.
void SetLevelLoadingHooks(const LevelLoadingHooks& hooks);
const LevelLoadingHooks& GetLevelLoadingHooks();

// What the lightmap merge needs of lightmap settings and renderers; null hooks skip the merge.
struct LightmapMergeHooks
{
    int (*getLightmapCount)(Object& lightmapSettings);
    int (*getLightmapsMode)(Object& lightmapSettings);
    void (*appendLightmaps)(Object& current, Object& loaded);
    // -1 when the object is not a renderer.
    int (*getRendererLightmapIndex)(Object& object);
    void (*setRendererLightmapIndex)(Object& renderer, int index);
    // A behaviour running the built-in terrain script.
    bool (*isTerrainBehaviour)(Object& object);
};
void SetLightmapMergeHooks(const LightmapMergeHooks& hooks);
const char* GetLightmapsModeName(int mode);
