/*
 * Replaces, extends or starts a level from a queue of loaded objects, and resolves level names and
 * indices to file paths. A request goes through GetLevelPathsForLoading and is queued;
 * PlayerLoadLevel later protects the kept objects, unloads the old scene, then registers and
 * awakes the new objects and tells the game objects. LoadLevelAdditive skips the unload and merges
 * lightmaps instead, and LoadFirstScene does a shorter start-up pass. Which level is loaded and
 * which objects survive is held in one static state, and other modules are reached through hook
 * tables whose entries may be null.
 */
#include "Runtime/Misc/SaveAndLoadHelper.h"

#include <algorithm>
#include <set>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/CollectPPtrs.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
LevelLoadState s_LevelLoadState;
// Starts with every hook null, so each call below tests its hook first and a module that is not
// installed is skipped.
LevelLoadingHooks s_LevelLoadingHooks = {};
LightmapMergeHooks s_LightmapHooks = {};
ResetManagersFromLoadedObjectsFunction* s_ResetManagers = nullptr;

// The first and third values are bit masks. The last is an exclusive upper bound: renderer
// lightmap indices from 0 to 253 are shifted in a merge, others are left alone.
enum
{
    kDontUnloadHideFlag = 4,
    kLightmapSettingsClassID = 157,
    kDelayedCallAfterLoadMask = 16,
    kLightmapIndexNone = 254,
};

// A level that comes from a stream keeps its file open.
void AwakeLevelObjects(const EngineString& levelPath, ObjectAwakeQueue& queue)
{
    // The queue has to be registered before this is called, as all three callers do. The stream is
    // released before the objects awake.
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager != nullptr && !persistentManager->IsExternalStream(levelPath))
        persistentManager->UnloadStream(levelPath);
    queue.AwakeAll(3);
}

// Shared by the first scene and by full level loads; additive loads do not run it. Each step is
// skipped when its manager does not exist.
void AwakePhysicsDelayedCallsAndQuality()
{
    if (Object* physics = GetManagerByIndex(kPhysicsManager))
        physics->AwakeAfterLoad(0);
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->Update(kDelayedCallAfterLoadMask);
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(quality->GetCurrentLevel(), true);
}

void PostLevelLoadCleanup()
{
    // Runs once the new level is awake, so what counts as unused is judged with the new objects in
    // place.
    UnloadUnusedAssets();
    const LevelLoadingHooks& hooks = s_LevelLoadingHooks;
    if (hooks.clearTextMeshCache)
        hooks.clearTextMeshCache();
    if (hooks.releaseAllRenderTextures)
        hooks.releaseAllRenderTextures();
    if (hooks.invalidateGraphicsState)
        hooks.invalidateGraphicsState();
    if (hooks.collectManagedGarbage)
        hooks.collectManagedGarbage();
    if (hooks.updateParticles)
        hooks.updateParticles();
    AwakePhysicsDelayedCallsAndQuality();
}

void LoadLevelObjects(const EngineString& levelPath, ObjectAwakeQueue& queue)
{
    // Order matters: the objects are registered first, managers are reset from them next, and only
    // then does anything awake and look at those managers.
    queue.RegisterAll();
    CallResetManagersFromLoadedObjects(queue);
    AwakeLevelObjects(levelPath, queue);
    PostLevelLoadCleanup();
}

void DestroySceneManagers()
{
    for (int i = 0; i < kManagerCount; ++i)
    {
        // Global managers share the same index range, so each one is tested and only those derived
        // from LevelGameManager are destroyed.
        Object* manager = GetManagerByIndex(i);
        if (IsSceneManager(manager))
            DestroyObjectImmediate(manager);
    }
}

bool HasParentTransform(Kesto::GameObject& gameObject)
{
    // A game object without a transform counts as having no parent, so UnloadScene treats it as a
    // root.
    Kesto::Component* component = gameObject.QueryComponentDerivedFrom(Transform::GetClassIDStatic());
    Transform* transform = component != nullptr ? dynamic_cast<Transform*>(component) : nullptr;
    return transform != nullptr && transform->GetParent() != nullptr;
}
}

const char* const kMainDataFileName = "mainData";

void LevelLoadState::Reset(int levelIndex)
{
    // Also forgets which objects were marked to survive, so they go with the next unload unless
    // they are marked again.
    keptObjects.clear();
    loadedLevel = levelIndex;
    loadedByName = false;
    loadedLevelName.clear();
    pendingStreamedName.clear();
}

LevelLoadState& GetLevelLoadState()
{
    return s_LevelLoadState;
}

EngineString GetLevelFileName(int levelIndex)
{
    // Level files are numbered one behind the level index: 0 is mainData, 1 is level0 and 3 is
    // level2.
    if (levelIndex == 0)
        return EngineString(kMainDataFileName);
    return FormatString("level%d", levelIndex - 1);
}

EngineString GetSharedAssetsFileName(int levelIndex)
{
    // Not shifted like the level file: index 3 pairs level2 with sharedassets3.assets.
    return FormatString("sharedassets%d.assets", levelIndex);
}

EngineString GetStreamedSceneFileName(const EngineString& name)
{
    return FormatString("BuildPlayer-%s", name.c_str());
}

EngineString GetStreamedSceneSharedAssetsFileName(const EngineString& name)
{
    return FormatString("BuildPlayer-%s.sharedAssets", name.c_str());
}

int GetLoadedLevel()
{
    return s_LevelLoadState.loadedLevel;
}

EngineString GetLoadedLevelName()
{
    // The index wins over the name. A scene loaded by name has a negative index and falls through
    // to the stored name; with neither, the result is empty.
    if (s_LevelLoadState.loadedLevel >= 0)
    {
        BuildSettings* buildSettings = GetBuildSettingsPtr();
        return buildSettings != nullptr ? buildSettings->GetLevelName(s_LevelLoadState.loadedLevel) : EngineString();
    }
    if (s_LevelLoadState.loadedByName)
        return s_LevelLoadState.loadedLevelName;
    return EngineString();
}

int GetLevelCount()
{
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    return buildSettings != nullptr ? buildSettings->GetLevelCount() : 0;
}

void DontDestroyOnLoad(Object* object)
{
    if (object == nullptr)
        return;
    // Scripts often call this every frame: keep each object once.
    dynamic_array<int32_t>& kept = s_LevelLoadState.keptObjects;
    // Stored as an ID and not a pointer, so an object destroyed in the meantime is simply not
    // found at the next level load and dropped from the list.
    const int32_t id = object->GetInstanceID();
    if (std::find(kept.begin(), kept.end(), id) == kept.end())
        kept.push_back(id);
}

bool HasBuildPlayerScene(const EngineString& name)
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    return persistentManager != nullptr && persistentManager->IsExternalStream(GetStreamedSceneFileName(name));
}

// An index of -1 means the level is looked up by name; with any other index the name serves only
// the error text. On failure both paths are empty and resolvedIndex is -1.
bool GetLevelPathsForLoading(const EngineString& name, int index, EngineString& levelPath, EngineString& sharedAssetsPath,
    int& resolvedIndex)
{
    levelPath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (index == -1)
    {
        // A streamed scene is tried first, so it hides a level of the same name in the build
        // settings.
        if (HasBuildPlayerScene(name))
        {
            levelPath = GetStreamedSceneFileName(name);
            sharedAssetsPath = GetStreamedSceneSharedAssetsFileName(name);
            // QueueLevelLoad is given no name, and resolvedIndex stays -1 for a streamed scene.
            // The name waits here until PlayerLoadLevel is called with a negative index and takes
            // it over.
            s_LevelLoadState.pendingStreamedName = name;
            return true;
        }
        index = buildSettings != nullptr ? buildSettings->FindLevelIndexByName(name) : -1;
    }
    const EngineString path = buildSettings != nullptr ? buildSettings->GetLevelPathName(index) : EngineString();
    // Being listed is not enough: the level file has to exist as well, or the request ends in the
    // error below.
    if (!path.empty() && IsFileCreated(path))
    {
        levelPath = path;
        resolvedIndex = index;
        sharedAssetsPath = GetSharedAssetsFileName(index);
        return true;
    }
    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\n"
                             "To add a level to the build settings use the menu File->Build Settings...",
        name.c_str(), index).c_str());
    return false;
}

// Only queues the load. Null means the level could not be resolved, and the error has then already
// been logged.
PreloadLevelOperation* LoadLevelAsync(const EngineString& name, int index, bool additive, bool mustCompleteNextFrame)
{
    EngineString levelPath, sharedAssetsPath;
    int resolvedIndex = -1;
    if (!GetLevelPathsForLoading(name, index, levelPath, sharedAssetsPath, resolvedIndex))
        return nullptr;
    return QueueLevelLoad(levelPath, sharedAssetsPath, resolvedIndex, additive ? kLoadLevelAdditive : kLoadLevelSingle,
        mustCompleteNextFrame);
}

bool CanStreamedLevelBeLoadedByName(const EngineString& name)
{
    // For a listed level the name alone is enough here; that its file exists is tested only when
    // its paths are resolved for loading.
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (buildSettings != nullptr && buildSettings->FindLevelIndexByName(name) != -1)
        return true;
    return HasBuildPlayerScene(name);
}

bool IsSceneManager(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(LevelGameManager::GetClassIDStatic());
}

// Destroys game objects first, scene managers next, and cleans up physics last, when the objects
// of the scene are gone. Persistent objects and those with the don't-unload flag are not
// collected.
void UnloadScene()
{
    const uint64_t start = GetAbsoluteTime();

    // IDs are collected instead of pointers because destroying a root also destroys children
    // further on in the list; their IDs then look up as null instead of leaving dangling pointers.
    dynamic_array<int32_t> gameObjects(kMemTempAlloc);
    {
        dynamic_array<Object*> all(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &all, false);
        for (Object* object : all)
            if (!object->IsPersistent() && (object->GetHideFlags() & kDontUnloadHideFlag) == 0)
                gameObjects.push_back(object->GetInstanceID());
    }
    // Roots first: each takes its children with it.
    for (int32_t instanceID : gameObjects)
    {
        Object* object = Object::FindByInstanceID(instanceID);
        if (object != nullptr && !HasParentTransform(*static_cast<Kesto::GameObject*>(object)))
            DestroyObjectImmediate(object);
    }
    // Takes what the first pass left, such as a child whose parent carries the don't-unload flag
    // and so was never destroyed.
    for (int32_t instanceID : gameObjects)
        DestroyObjectImmediate(Object::FindByInstanceID(instanceID));

    DestroySceneManagers();
    if (s_LevelLoadingHooks.physicsCleanupScene)
        s_LevelLoadingHooks.physicsCleanupScene();

    // Nanoseconds to milliseconds: 2,500,000 ns prints as 2.5 ms.
    PrintConsole("UnloadTime: %f ms\n", double(AbsoluteTimeToNanoseconds(GetAbsoluteTime() - start)) * 1e-6);
}

// The queue has to arrive unregistered. Its objects are registered only after UnloadScene, which
// collects every game object it can find and would otherwise take the new level down with the old
// one.
void PlayerLoadLevel(int levelIndex, const EngineString& levelPath, ObjectAwakeQueue& queue)
{
    if (s_LevelLoadingHooks.hideKeyboard)
        s_LevelLoadingHooks.hideKeyboard();

    // Protect the kept objects and everything they reference for the unload.
    std::set<int32_t> kept;
    dynamic_array<int32_t>& keptObjects = s_LevelLoadState.keptObjects;
    for (size_t i = 0; i < keptObjects.size();)
    {
        Object* object = Object::FindByInstanceID(keptObjects[i]);
        if (object == nullptr)
        {
            // The last entry fills the gap and i stays put, so the moved entry is checked next:
            // with 5 gone, [5, 8, 9] becomes [9, 8] and 9 is looked at. Order in the list does not
            // matter.
            keptObjects[i] = keptObjects.back();
            keptObjects.pop_back();
            continue;
        }
        CollectPPtrs(*object, kept);
        ++i;
    }
    dynamic_array<Object*> protectedNow(kMemTempAlloc);
    for (int32_t instanceID : kept)
    {
        Object* object = Object::FindByInstanceID(instanceID);
        // Objects that already carry the flag are not recorded, so clearing it after the unload
        // leaves flags set by others in place.
        if (object != nullptr && (object->GetHideFlags() & kDontUnloadHideFlag) == 0)
        {
            object->SetHideFlags(object->GetHideFlags() | kDontUnloadHideFlag);
            protectedNow.push_back(object);
        }
    }

    if (s_LevelLoadingHooks.pauseAllVideoTextures)
        s_LevelLoadingHooks.pauseAllVideoTextures();
    UnloadScene();

    // The protection lasts for this one unload. The next load works it out again from keptObjects,
    // so something a kept object no longer references can then go.
    for (Object* object : protectedNow)
        object->SetHideFlags(object->GetHideFlags() & ~kDontUnloadHideFlag);

    // Set before the new objects awake, so code that asks for the loaded level or its name while
    // awaking gets the new one.
    s_LevelLoadState.loadedLevel = levelIndex;
    s_LevelLoadState.loadedByName = false;
    // A negative index stands for a streamed scene, which is known only by the name that
    // GetLevelPathsForLoading left behind.
    if (levelIndex < 0)
    {
        s_LevelLoadState.loadedByName = true;
        s_LevelLoadState.loadedLevelName = s_LevelLoadState.pendingStreamedName;
        s_LevelLoadState.pendingStreamedName.clear();
    }

    LoadLevelObjects(levelPath, queue);

    MessageData data;
    // Listeners get the index as passed in, so for a streamed scene they receive a negative number
    // and need GetLoadedLevelName to tell which it is.
    data.SetInt(levelIndex, MessageIdentifier::kIntParameter);
    SendMessageToEveryActiveGameObject(kOnLevelWasLoaded, data);

    ResetLegacyRandomGenerators();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidFinishLoadingLevel();
}

// Leaves the current scene, its managers and the loaded level index as they are, and sends no
// level-loaded message. The merge comes last and goes through the queue's buckets again, so they
// must still hold their items after awaking.
void LoadLevelAdditive(const EngineString& levelPath, ObjectAwakeQueue& queue)
{
    queue.RegisterAll();
    AwakeLevelObjects(levelPath, queue);
    MergeLoadedLightmaps(queue);
}

void LoadFirstScene(ObjectAwakeQueue& queue)
{
    // Only scene managers are replaced here; there is no unload of game objects, no unused-asset
    // pass and no level-loaded message, unlike in PlayerLoadLevel.
    DestroySceneManagers();
    queue.RegisterAll();
    CallResetManagersFromLoadedObjects(queue);
    AwakeLevelObjects(EngineString(kMainDataFileName), queue);
    AwakePhysicsDelayedCallsAndQuality();
}

const char* GetLightmapsModeName(int mode)
{
    switch (mode)
    {
        case 0: return "Single Lightmaps";
        case 1: return "Dual Lightmaps";
        case 2: return "Directional Lightmaps";
        case 3: return "RNM";
        default: return "Unknown";
    }
}

// Appends the lightmaps of an additively loaded level to the current ones and shifts the indices
// of the new objects to match. The loaded settings object is then destroyed, also when it had no
// lightmaps, unless it is itself the current manager.
void MergeLoadedLightmaps(ObjectAwakeQueue& queue)
{
    Object* loaded = nullptr;
    for (const ObjectAwakeQueue::Item& item : queue.GetBucket(ObjectAwakeQueue::kManagersQueue))
        if (item.object != nullptr && item.classID == kLightmapSettingsClassID)
        {
            loaded = item.object;
            break;
        }
    if (loaded == nullptr)
        return;

    const LightmapMergeHooks& hooks = s_LightmapHooks;
    Object* current = GetManagerByIndex(kLightmapSettings);
    // Without a current manager, or with nothing to append, no index is shifted and only the
    // clean-up at the end is left.
    if (current != nullptr && current != loaded && hooks.getLightmapCount && hooks.getLightmapCount(*loaded) > 0)
    {
        if (hooks.getLightmapsMode)
        {
            const int currentMode = hooks.getLightmapsMode(*current);
            const int loadedMode = hooks.getLightmapsMode(*loaded);
            // Differing modes only cause a warning; the merge goes on in the current mode.
            if (currentMode != loadedMode)
                WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                                           "Loaded: %s. Will use: %s.",
                    GetLightmapsModeName(currentMode), GetLightmapsModeName(loadedMode), GetLightmapsModeName(currentMode)).c_str());
        }
        // Read before the append, while it still counts only the old lightmaps. With 3 present, a
        // new renderer using index 1 moves to 4, where its lightmap ends up.
        const int offset = hooks.getLightmapCount(*current);
        for (int bucket = 0; bucket < ObjectAwakeQueue::kMaxQueues; ++bucket)
            for (const ObjectAwakeQueue::Item& item : queue.GetBucket(bucket))
            {
                if (item.object == nullptr || item.object == loaded)
                    continue;
                if (hooks.getRendererLightmapIndex && hooks.setRendererLightmapIndex)
                {
                    // The hook is handed items of every class, so for an object without a lightmap
                    // index it has to return something outside 0 to 253.
                    const int index = hooks.getRendererLightmapIndex(*item.object);
                    if (index >= 0 && index < kLightmapIndexNone)
                        hooks.setRendererLightmapIndex(*item.object, index + offset);
                }
                // To the terrain behaviour itself, not to its whole game object.
                if (hooks.isTerrainBehaviour && hooks.isTerrainBehaviour(*item.object))
                    if (MessageHandler* handler = GetMessageHandlerPtr())
                    {
                        MessageData data;
                        data.SetInt(offset, MessageIdentifier::kIntParameter);
                        handler->HandleMessage(item.object, kShiftLightmapIndex, data);
                    }
            }
        if (hooks.appendLightmaps)
            hooks.appendLightmaps(*current, *loaded);
    }
    if (current != loaded)
        DestroyObjectImmediate(loaded);
}

void SetResetManagersFromLoadedObjectsFunction(ResetManagersFromLoadedObjectsFunction* function)
{
    s_ResetManagers = function;
}

// With no function set, the managers are left as they are and loading goes on.
void CallResetManagersFromLoadedObjects(ObjectAwakeQueue& queue)
{
    if (s_ResetManagers != nullptr)
        s_ResetManagers(queue);
}

// Adds to the hooks already set: a null member leaves the present one in place, so several modules
// can each install their own. A hook can therefore be replaced this way but not removed.
void SetLevelLoadingHooks(const LevelLoadingHooks& hooks)
{
// Each hook needs its own line below; one that is left out would be silently ignored when passed
// in.
#define KESTO_TAKE(name) if (hooks.name != nullptr) s_LevelLoadingHooks.name = hooks.name;
    KESTO_TAKE(hideKeyboard)
    KESTO_TAKE(pauseAllVideoTextures)
    KESTO_TAKE(physicsCleanupScene)
    KESTO_TAKE(clearTextMeshCache)
    KESTO_TAKE(releaseAllRenderTextures)
    KESTO_TAKE(invalidateGraphicsState)
    KESTO_TAKE(collectManagedGarbage)
    KESTO_TAKE(updateParticles)
#undef KESTO_TAKE
}

namespace
{
    void ListLevelLoadingHooksAtDefault(dynamic_array<const char*>& out)
    {
        // The all-null table is what an untouched hook is compared with. A new hook needs a line
        // here too, or it will not be listed as missing.
        const LevelLoadingHooks none = {};
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, hideKeyboard);
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, pauseAllVideoTextures);
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, physicsCleanupScene);
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, clearTextMeshCache);
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, releaseAllRenderTextures);
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, invalidateGraphicsState);
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, collectManagedGarbage);
        KESTO_HOOK_AT_DEFAULT(out, s_LevelLoadingHooks, none, updateParticles);
    }
    KESTO_REGISTER_HOOK_TABLE(LevelLoadingHooks, ListLevelLoadingHooksAtDefault);
}

const LevelLoadingHooks& GetLevelLoadingHooks()
{
    return s_LevelLoadingHooks;
}

void SetLightmapMergeHooks(const LightmapMergeHooks& hooks)
{
    // Replaces the whole table, unlike SetLevelLoadingHooks: members left null here remove the
    // hooks set before.
    s_LightmapHooks = hooks;
}

namespace
{
    void ListLightmapMergeHooksAtDefault(dynamic_array<const char*>& out)
    {
        const LightmapMergeHooks defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_LightmapHooks, defaults, getLightmapCount);
        KESTO_HOOK_AT_DEFAULT(out, s_LightmapHooks, defaults, getLightmapsMode);
        KESTO_HOOK_AT_DEFAULT(out, s_LightmapHooks, defaults, appendLightmaps);
        KESTO_HOOK_AT_DEFAULT(out, s_LightmapHooks, defaults, getRendererLightmapIndex);
        KESTO_HOOK_AT_DEFAULT(out, s_LightmapHooks, defaults, setRendererLightmapIndex);
        KESTO_HOOK_AT_DEFAULT(out, s_LightmapHooks, defaults, isTerrainBehaviour);
    }
    KESTO_REGISTER_HOOK_TABLE(LightmapMergeHooks, ListLightmapMergeHooksAtDefault);
}

namespace
{
    void ListLevelLoadingSlotsAtDefault(dynamic_array<const char*>& out)
    {
        // This slot is a lone function pointer and not a member of a table, so it is tested
        // directly and listed under a name written out by hand.
        if (s_ResetManagers == nullptr)
            out.push_back("resetManagersFromLoadedObjects");
    }
    KESTO_REGISTER_HOOK_TABLE(LevelLoadingSlots, ListLevelLoadingSlotsAtDefault);
}
