/*
 * Starts the player, keeps its pause and frame-rate state, and shuts it down. Start-up runs from
 * PlayerStaticInitialize through PlayerInitEngineNoGraphics and PlayerInitEngineGraphics to
 * PlayerStartFirstScene, each step building on the one before; the two engine steps print a reason
 * and answer false on failure. Managers sit in numbered slots, and the global ones are read from
 * the main data file. PlayerCleanup sends the quit messages while objects still live, then deletes
 * the objects, and after that the systems they use.
 */
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include <cstdlib>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/CursorState.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/EngineVersion.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"
#include "Runtime/Utilities/Word.h"

// Holds the global managers and is also the file queued for the first scene.
const char* const kPlayerMainDataFile = "mainData";

namespace
{
    // Written by SetPlayerPause, and directly by PlayerCleanup.
    int s_PauseState = kPlayerRunning;
    bool s_StaticInitialized = false;
    bool s_EngineGraphicsInitialized = false;
    int s_TargetFrameRate = -1;
    DisplayLinkFrameRateFunction* s_DisplayLinkFrameRate = nullptr;

    // The five managers needed before graphics, in load order.
    const int kPreloadedManagers[] = { kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings };

    int SlotClassID(int index)
    {
        // A class ID of -1 marks a slot that gets no manager.
        return GetManagerContext().m_ManagerClassIDs[index];
    }

    // A manager with default values, named after its class; null when the class cannot be made.
    Object* CreateDefaultManager(int classID)
    {
        Object* manager = Object::CreateByClassID(classID, 0, kMemManager, kRegisterNow);
        if (manager == nullptr)
            return nullptr;
        // Nothing was loaded into this object, so Reset gives it its defaults before it is woken.
        manager->Reset();
        manager->AwakeAfterLoad(0);
        manager->SetName(Object::GetClassNameByID(classID).c_str());
        return manager;
    }

    bool HasDontUnloadFlag(const Object& object)
    {
        // One bit in common with the mask is enough.
        return (object.GetHideFlags() & kDontUnloadOrDestroy) != 0;
    }

    void CollectLiveObjects(int classID, dynamic_array<int32_t>& ids)
    {
        // The list holds IDs and not pointers: deleting one object can take others with it, so
        // callers look each ID up again just before use.
        ids.clear();
        Object::FindAllDerivedObjects(classID, &ids, false);
    }

    void SendPauseMessage(bool paused)
    {
        MessageData data(MessageIdentifier::kBoolParameter, paused ? 1 : 0);
        SendMessageToEveryActiveGameObject(kOnApplicationPause, data);
    }

    void ResetCursorState()
    {
        KESTO_PLAYER_HOOK(setCursorInside, false);
        KESTO_PLAYER_HOOK(setCursorLock, false);
    }
}

void PlayerStaticInitialize()
{
    if (s_StaticInitialized)
        return;
    Thread::SetCurrentThreadAsMainThread();
    s_StaticInitialized = true;
    GetMemoryManager().ThreadInitialize();
    // Before anything is named: common names are shared from here on.
    InitCommonStrings();
    ExecuteStaticInitializers();
    atexit(&PlayerStaticCleanup);
}

void PlayerStaticCleanup()
{
    // Both an explicit call and the atexit call may come; the second finds the flag down and does
    // nothing.
    if (!s_StaticInitialized)
        return;
    s_StaticInitialized = false;
    // Static cleanups run while the common strings and the memory manager are still there.
    ExecuteStaticCleanups();
    CleanupCommonStrings();
    ClearApplicationFolder();
    GetMemoryManager().ReleaseDeferredFreeList();
    GetMemoryManager().ThreadCleanup();
}

void RegisterBuiltinResourcePaths(const EngineString& applicationFolder)
{
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRemap(EngineString("library/kesto default resources"),
        AppendPathName(applicationFolder, EngineString("Data/kesto default resources")));
    // The lookup key is lower case while the path keeps its capital:
    // "resources/kesto_builtin_extra" leads to "Resources/kesto_builtin_extra".
    EngineString extra("Resources/kesto_builtin_extra");
    manager.SetPathRemap(ToLower(extra), extra);
}

bool PlayerInitEngineNoGraphics(const EngineString& dataFolder, const EngineString& applicationFolder)
{
    // Checked before anything is created, so a missing file leaves nothing to undo.
    if (!IsFileCreated(AppendPathName(dataFolder, EngineString(kPlayerMainDataFile))))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    // Must exist before RegisterBuiltinResourcePaths adds its remaps to it.
    InitPersistentManager();
    SetApplicationFolder(dataFolder);
    RegisterBuiltinResourcePaths(applicationFolder);
    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    EngineString error;
    // Failure comes back as text: an empty error means that all five managers are in their slots.
    PlayerPreloadGlobalManagers(error, kPlayerMainDataFile);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngine()
{
    Thread::SetCurrentThreadAsMainThread();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    InitializeMessageHandler();
    GetManagerContext().InitializeClassIDs();
    InstallComponentRequirementHooks();
    InstallActivationAwakeQueue();
    SetResetManagersFromLoadedObjectsFunction(&ResetManagersFromLoadedObjects);
    CreateBehaviourManagers();
    CreateRenderBufferManager();
    KESTO_PLAYER_HOOK(createScreenManager);
    KESTO_PLAYER_HOOK(initGUIManager);
    // Comes last, when the managers and hooks above are in place. The matching
    // CallPostInitializeClasses waits for InitializeEngineGraphics.
    Object::CallInitializeClasses();
    return true;
}

void PlayerPreloadGlobalManagers(EngineString& error, const char* fileName)
{
    error.clear();
    PersistentManager& persistent = GetPersistentManager();
    for (int index : kPreloadedManagers)
    {
        // Slots count from 0 and the file's objects from 1, so slot 4 is read from object 5.
        int32_t instanceID = persistent.GetInstanceIDForPath(EngineString(fileName), index + 1);
        Object* manager = PPtr<Object>::FromInstanceID(instanceID).Get();
        // A wrong-class object never sits in a typed slot.
        if (manager != nullptr && !manager->IsDerivedFrom(SlotClassID(index)))
            manager = nullptr;
        // Written even on failure, so the slot holds null and not an earlier manager. Slots later
        // in the list are then not reached.
        SetManagerByIndex(index, manager);
        if (manager == nullptr)
        {
            error = FormatString("Could not preload global game manager #%i", index);
            return;
        }
    }
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    KESTO_PLAYER_HOOK(startHardwareStatisticsReport);
    EngineString error;
    PlayerLoadGlobalManagers(error, kPlayerMainDataFile);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngineGraphics()
{
    // A repeated call succeeds without creating the job scheduler again.
    if (s_EngineGraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", GetEngineReleaseString());
    CreateJobScheduler();
    KESTO_PLAYER_HOOK(initializeShaderLang);
    Object::CallPostInitializeClasses();
    BuildMessageHandlerTables();
    InitializeBuiltinResources();
    KESTO_PLAYER_HOOK(createErrorShader);
    s_EngineGraphicsInitialized = true;
    return true;
}

void PlayerLoadGlobalManagers(EngineString& error, const char* fileName)
{
    error.clear();
    PersistentManager& persistent = GetPersistentManager();
    const EngineString file(fileName);
    for (int i = 0; i < kGlobalManagerCount; ++i)
    {
        // The stored class decides the case. A file with no global manager at this place gets a
        // default one, while a stored one that does not load, or does not fit its slot, is an
        // error that ends the whole load.
        const int storedClassID = persistent.GetClassIDFromPathAndFileID(file, i + 1);
        const int slotClassID = SlotClassID(i);
        Object* manager = nullptr;
        if (slotClassID == -1)
            manager = nullptr;
        else if (storedClassID != -1 && Object::IsDerivedFromClassID(storedClassID, GlobalGameManager::GetClassIDStatic()))
        {
            int32_t instanceID = persistent.GetInstanceIDForPath(file, i + 1);
            manager = PPtr<Object>::FromInstanceID(instanceID).Get();
            if (manager == nullptr || !manager->IsDerivedFrom(slotClassID))
            {
                error = FormatString("Could not load global game manager #%i\n", i);
                return;
            }
        }
        else
            manager = CreateDefaultManager(slotClassID);
        SetManagerByIndex(i, manager);
    }
    EngineString text;
    // Rebuilds the slots from the live objects, so a second copy of a global manager is noticed
    // although each slot has just been filled.
    ValidateGlobalManagers(text);
    if (!text.empty())
    {
        error = FormatString("PlayerLoadGlobalManagers: %s\n", text.c_str());
        return;
    }
    // Reached only when the global managers passed validation; the early returns above leave the
    // instance IDs alone.
    persistent.ReserveInstanceIDs();
    Object::LowerRunTimeInstanceIDCounter();
}

// Empties each slot and refills it when exactly one live manager fits its class, subclasses
// included. A global slot with none or several is named in text, which is appended to and not
// cleared. Slots from kGlobalManagerCount up may stay null without a message.
void ValidateGlobalManagers(EngineString& text)
{
    dynamic_array<Object*> managers(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(GameManager::GetClassIDStatic(), &managers, false);
    for (int i = 0; i < kManagerCount; ++i)
    {
        SetManagerByIndex(i, nullptr);
        const int classID = SlotClassID(i);
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* manager : managers)
            if (manager->IsDerivedFrom(classID))
            {
                found = manager;
                ++count;
            }
        if (count == 1)
            SetManagerByIndex(i, found);
        else if (i < kGlobalManagerCount)
        {
            text += count == 0 ? " Missing " : " Too many instances of ";
            text += Object::GetClassNameByID(classID);
        }
    }
}

// Wakes the managers that a load brought in, then settles each slot that has a class. Only the
// exact class counts here, unlike in ValidateGlobalManagers, and a class with no live manager gets
// a default one.
void ResetManagersFromLoadedObjects(ObjectAwakeQueue& queue)
{
    const ObjectAwakeQueue::ItemArray& loadedManagers = queue.GetBucket(ObjectAwakeQueue::kManagersQueue);
    for (size_t i = 0; i < loadedManagers.size(); ++i)
        if (Object* manager = PPtr<Object>::FromInstanceID(loadedManagers[i].instanceID).Get())
            manager->AwakeAfterLoad(3);
    // Emptied so that later work on this queue does not wake the same managers again.
    queue.Clear(ObjectAwakeQueue::kManagersQueue);

    dynamic_array<Object*> managers(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(GameManager::GetClassIDStatic(), &managers, false);
    for (int i = 0; i < kManagerCount; ++i)
    {
        const int classID = SlotClassID(i);
        if (classID == -1)
            continue;
        SetManagerByIndex(i, nullptr);
        Object* found = nullptr;
        int count = 0;
        for (Object* manager : managers)
            if (manager->GetClassID() == classID)
            {
                // With several loaded, the first one found is kept, so the slot is still filled
                // after the error.
                if (found == nullptr)
                    found = manager;
                ++count;
            }
        if (count > 1)
            ErrorString(("Multiple managers are loaded of type: " + Object::GetClassNameByID(classID)).c_str());
        if (found == nullptr)
            found = CreateDefaultManager(classID);
        SetManagerByIndex(i, found);
    }
}

void PlayerStartFirstScene()
{
    GetLevelLoadState().Reset(0);
    {
        // An empty queue wakes nothing, so this call only settles the slots, making default
        // managers where none is live, before the level load is queued.
        ObjectAwakeQueue placeholders(kMemSerializationTemp);
        ResetManagersFromLoadedObjects(placeholders);
    }
    PreloadLevelOperation* operation = QueueLevelLoad(EngineString(kPlayerMainDataFile),
        EngineString("sharedassets0.assets"), 0, 2, true);
    GetPreloadManager().WaitForAllOperations();
    if (operation != nullptr)
        operation->Release();
    // After the wait, so the clock is reset once loading is over and not before it.
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
}

// Audio is paused for any state but kPlayerRunning, while the cursor reset and a pause message of
// true belong to kPlayerPaused alone.
void SetPlayerPause(int state)
{
    if (state == s_PauseState)
        return;
    // Without build settings the state stays as it was, so the same request can take effect later.
    if (GetBuildSettingsPtr() == nullptr)
        return;
    KESTO_PLAYER_HOOK(audioSetPause, state != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetFirstFrameAfterPause();
    if (state == kPlayerPaused)
        ResetCursorState();
    // Stored before the message goes out: a receiver that calls GetPlayerPause sees the new state,
    // and one that asks for the same state again returns early.
    s_PauseState = state;
    SendPauseMessage(state == kPlayerPaused);
}

int GetPlayerPause()
{
    return s_PauseState;
}

void NotifyPlayerQuit()
{
    // Without player settings nothing is told to quit, but PlayerCleanup still carries on with its
    // other steps.
    if (GetPlayerSettingsPtr() == nullptr)
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(true);
    MessageData none;
    SendMessageToEveryActiveGameObject(kOnApplicationQuit, none);
    KESTO_PLAYER_HOOK(stopAllVideoTextures);
    // Slots hold plain Object pointers, so the class is checked before the cast.
    for (int index : { int(kNetworkManager), int(kMasterServerInterface) })
        if (Object* manager = GetManagerByIndex(index))
            if (manager->IsDerivedFrom(GameManager::GetClassIDStatic()))
                static_cast<GameManager*>(manager)->NetworkOnApplicationQuit();
    ResetCursorState();
    StopPreloadManager();
}

void PlayerCleanup()
{
    // Set directly, so shutting down sends no pause message.
    s_PauseState = kPlayerPaused;
    NotifyPlayerQuit();
    ReleaseObjectsQueuedForMainThread();
    DeletePreloadManager();
    PlayerPrefs::Sync();
    // Must come before CleanupPersistentManager, because CleanupAllObjects takes that manager's
    // lock and cuts the engine managers loose from it.
    CleanupEngine();
    KESTO_PLAYER_HOOK(shutdownScriptingRuntime);
    KESTO_PLAYER_HOOK(resetTouchInput);
    if (GetPersistentManagerPtr() != nullptr)
        CleanupPersistentManager();
    KESTO_PLAYER_HOOK(releaseStatisticsRequest);
    // Last, once nothing can ask for it again: joins its folder scan.
    DeleteCachingManager();
}

void CleanupEngine()
{
    // Rendering is finished first, since the objects are deleted next.
    if (HasGfxDevice())
        GetGfxDevice().FinishRendering();
    KESTO_PLAYER_HOOK(clearTextMeshCache);
    // Needs the classes and the render buffer manager, both of which go below: it finds objects by
    // class ID and releases all render buffers.
    CleanupAllObjects();
    CleanupMessageHandler();
    Object::CleanupAllClasses();
    KESTO_PLAYER_HOOK(cleanupShaderSystem);
    DeleteRenderBufferManager();
    KESTO_PLAYER_HOOK(cleanupGUIManager);
    DestroyJobScheduler();
    CursorState::Destroy();
    KESTO_PLAYER_HOOK(deleteScreenManager);
}

// Deletes in stages: game objects, then everything that is not a manager, then the managers by
// slot, then whatever is left. Managers go late so that the other objects can still reach them
// while being deleted.
void CleanupAllObjects()
{
    dynamic_array<int32_t> ids(kMemTempAlloc);

    // Scene objects first, then the game objects kept through level loads.
    for (int pass = 0; pass < 2; ++pass)
    {
        CollectLiveObjects(Kesto::GameObject::GetClassIDStatic(), ids);
        for (int32_t id : ids)
        {
            Object* object = Object::FindByInstanceID(id);
            // Persistent game objects are left for the later stages, which delete without this
            // test. Flagged ones wait for the second pass.
            if (object == nullptr || object->IsPersistent() || (pass == 0 && HasDontUnloadFlag(*object)))
                continue;
            DestroyObjectImmediate(object);
        }
    }

    // The persistent manager's lock comes before the object table's (the managers are made
    // non-persistent below, with the table held); a loading thread still reading finishes its
    // batch first.
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent != nullptr)
        persistent->Lock();
    // Held until the end, so the ID lists collected below keep matching the table.
    LockObjectTable();
    KESTO_PLAYER_HOOK(clearTextMeshCache);
    if (GetRenderBufferManagerPtr() != nullptr)
        ReleaseAllRenderBuffers();
    KESTO_PLAYER_HOOK(clearShaderStateCache);

    for (int pass = 0; pass < 2; ++pass)
    {
        CollectLiveObjects(Object::GetClassIDStatic(), ids);
        for (int32_t id : ids)
        {
            Object* object = Object::FindByInstanceID(id);
            // Managers are skipped in both passes, flagged objects only in the first.
            if (object == nullptr || object->IsDerivedFrom(GameManager::GetClassIDStatic()) ||
                (pass == 0 && HasDontUnloadFlag(*object)))
                continue;
            DeleteObjectInternal(object);
        }
    }

    // Goes from the highest slot down and stops at 1, so the manager in slot 0 outlives the others
    // and falls to the sweep below.
    for (int i = kManagerCount - 1; i >= 1; --i)
    {
        Object* manager = GetManagerByIndex(i);
        if (manager == nullptr)
            continue;
        // Done before the deletion, while the manager can still give its instance ID.
        if (persistent != nullptr)
            persistent->MakeObjectNonPersistent(manager->GetInstanceID(), 0);
        DeleteObjectInternal(manager);
        SetManagerByIndex(i, nullptr);
    }

    // Takes the manager of slot 0 and any manager that no slot held, such as a duplicate.
    CollectLiveObjects(Object::GetClassIDStatic(), ids);
    for (int32_t id : ids)
        if (Object* object = Object::FindByInstanceID(id))
            DeleteObjectInternal(object);
    // The sweep goes by ID and not by slot, so this pointer is cleared separately.
    SetManagerByIndex(kPlayerSettings, nullptr);

    KESTO_PLAYER_HOOK(releaseMaterialsForCleanup);
    WaitForScreenshotWriter();
    // The locks are released in the reverse of the order they were taken.
    UnlockObjectTable();
    if (persistent != nullptr)
        persistent->Unlock();
}

bool GetPlayerRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without settings the answer is false.
    return settings != nullptr && settings->GetRunInBackground();
}

void SetPlayerRunInBackground(bool run)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->GetRunInBackground() == run)
        return;
    settings->SetRunInBackground(run);
    // Turning the setting on resumes a paused player; turning it off leaves the pause state alone.
    if (run)
        SetPlayerPause(kPlayerRunning);
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int rate)
{
    // Kept even without a hook, so GetTargetFrameRate answers with the last rate asked for.
    s_TargetFrameRate = rate;
    if (s_DisplayLinkFrameRate != nullptr)
        s_DisplayLinkFrameRate(rate);
}

void SetDisplayLinkFrameRateHook(DisplayLinkFrameRateFunction* function)
{
    // Passes no rate on: a newly installed hook first hears the next SetTargetFrameRate. Null
    // removes the hook.
    s_DisplayLinkFrameRate = function;
}

namespace
{
    void ListPlayerSlotsAtDefault(dynamic_array<const char*>& out)
    {
        // The name is listed only while no hook is installed.
        if (s_DisplayLinkFrameRate == nullptr)
            out.push_back("displayLinkFrameRate");
    }
    KESTO_REGISTER_HOOK_TABLE(PlayerSlots, ListPlayerSlotsAtDefault);
}
