#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Testing/TestTimeScale.h"

namespace
{
// The tests create and count these scene managers by number alone, so the values must match the
// IDs the classes are registered under.
enum { kRenderSettingsClassID = 104, kLightmapSettingsClassID = 157 };

// Takes an ID instead of a pointer, so it can be asked about an object that a load may already
// have destroyed.
bool Alive(int32_t instanceID)
{
    return Object::FindByInstanceID(instanceID) != nullptr;
}

// Returns the first game object with that name or null, so a test has to give the objects it looks
// up distinct names.
Kesto::GameObject* FindGameObject(const char* name)
{
    dynamic_array<Object*> all(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &all, false);
    for (Object* object : all)
        if (std::string(object->GetName()) == name)
            return static_cast<Kesto::GameObject*>(object);
    return nullptr;
}

// With a null output list the search just returns how many objects it found.
int CountOfClass(int classID)
{
    return Object::FindAllDerivedObjects(classID, nullptr, false);
}

// Keeps the component order of the game object. The additive test relies on that when it compares
// the lightmap indexes as one list.
std::vector<TestRenderer*> RenderersOf(Kesto::GameObject& gameObject)
{
    std::vector<TestRenderer*> renderers;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == TestRenderer::GetClassIDStatic())
            renderers.push_back(static_cast<TestRenderer*>(gameObject.GetComponentPtrAtIndex(i)));
    return renderers;
}

// Dereferences the query result unchecked, so the game object must own a Transform.
Transform& TransformOf(Kesto::GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryComponentExactClass(Transform::GetClassIDStatic()));
}

// Loads through the preload manager as the player loop would, one frame at a time.
void RunFramesUntilDone(PreloadLevelOperation* operation)
{
    // The frame limit turns a load that never finishes into a failed expectation instead of a
    // hang. At a time scale of 1 it allows 3000 frames with a sleep of one millisecond in each.
    for (int frame = 0; frame < 3000 * Testing::TimeScale() && !operation->IsDone(); ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // One more update follows completion or the frame limit, so callers look at the state one
    // frame later.
    GetPreloadManager().UpdatePreloading();
}

// ---- path names ----

void LevelPathsAndNames()
{
    // Four scenes get listed, but files exist just for index 0 (mainData) and index 3 (level2, as
    // the number in the name is the index minus one). Index 1 would need level0 and therefore
    // fails.
    const std::string folder = MakeTestDataFolder("paths");
    ASSERT_TRUE(WriteTestBytesToFile(folder + "/mainData", { 1 }));
    ASSERT_TRUE(WriteTestBytesToFile(folder + "/level2", { 1 }));
    SetUpLoadingTestEngine(folder);
    BuildSettings* buildSettings = NewLoadingTestObject<BuildSettings>();
    for (const char* scene : { "Assets/Start.scene", "Assets/One.scene", "Assets/Levels/Three.scene", "Assets/Four.scene" })
        buildSettings->levels.push_back(EngineString(scene));
    buildSettings->AwakeAfterLoad(0);
    SetManagerByIndex(kBuildSettings, buildSettings);

    // An index of -1 selects by name. "FOUR" must find "Assets/Four.scene", so the match ignores
    // case, folder and extension.
    const struct
    {
        const char* name;
        int index;
        bool found;
        const char* level;
        const char* shared;
        int resolved;
    } cases[] = {
        { "", 0, true, "mainData", "sharedassets0.assets", 0 },
        { "", 3, true, "level2", "sharedassets3.assets", 3 },
        { "FOUR", -1, true, "level2", "sharedassets3.assets", 3 },
        { "", 1, false, "", "", -1 },       // listed, but its file is missing
        { "Nowhere", -1, false, "", "", -1 },
        { "", 9, false, "", "", -1 },
    };
    for (const auto& c : cases)
    {
        // The outputs start with junk so that a failed lookup is seen to overwrite them with empty
        // paths and -1, not merely to leave them alone.
        EngineString level("stale"), shared("stale");
        int resolved = 42;
        LogCapture log;
        EXPECT_EQ(c.found, GetLevelPathsForLoading(EngineString(c.name), c.index, level, shared, resolved)) << c.name << c.index;
        EXPECT_EQ(std::string(c.level), ToStdString(level)) << c.name << c.index;
        EXPECT_EQ(std::string(c.shared), ToStdString(shared)) << c.name << c.index;
        EXPECT_EQ(c.resolved, resolved) << c.name << c.index;
        const std::string error = "Level '" + std::string(c.name) + "' (" + std::to_string(c.index == -1 && !c.found && c.name[0] ? -1 : c.index)
            + ") couldn't be loaded because it has not been added to the build settings.\nTo add a level to the build settings use the menu File->Build Settings...";
        // The error text is built for the found cases too, where it must not be logged at all. A
        // failed lookup logs it exactly once, with the requested name and index, such as 'Nowhere'
        // (-1).
        EXPECT_EQ(c.found ? 0 : 1, log.Count(error)) << c.name << c.index;
    }
    EXPECT_FALSE(HasBuildPlayerScene(EngineString("Web")));
    // True although level0 does not exist on disk: this query is satisfied by the listing, while
    // LoadLevelAsync below returns null for the same scene because its file is missing.
    EXPECT_TRUE(CanStreamedLevelBeLoadedByName(EngineString("one")));
    EXPECT_FALSE(CanStreamedLevelBeLoadedByName(EngineString("Web")));
    {
        LogCapture log;
        EXPECT_EQ(nullptr, LoadLevelAsync(EngineString("One"), -1, false, false)); // listed, file missing
        // A request that cannot be resolved must not bring the preload manager into being.
        EXPECT_EQ(nullptr, GetPreloadManagerPtr());
        PreloadLevelOperation* queued = LoadLevelAsync(EngineString(), 3, true, true);
        ASSERT_NE(nullptr, queued);
        EXPECT_EQ("level2", queued->GetLevelPath());
        EXPECT_EQ("sharedassets3.assets", queued->GetSharedAssetsPath());
        EXPECT_EQ(int(kLoadLevelAdditive), queued->GetKind());
        EXPECT_TRUE(queued->MustCompleteNextFrame());
        EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
        // One reference belongs to the caller and one to the queue. Stop gives up the queue's,
        // which leaves the caller's for the Release below.
        EXPECT_EQ(2, queued->GetRefCount());
        GetPreloadManager().Stop(); // never started: cancelled
        EXPECT_EQ(1, queued->GetRefCount());
        queued->Release();
        DeletePreloadManager();
    }

    EXPECT_EQ(4, GetLevelCount());
    EXPECT_EQ("level2", GetLevelFileName(3));
    EXPECT_EQ("mainData", GetLevelFileName(0));
    EXPECT_EQ("BuildPlayer-Web", GetStreamedSceneFileName(EngineString("Web")));
    EXPECT_EQ("BuildPlayer-Web.sharedAssets", GetStreamedSceneSharedAssetsFileName(EngineString("Web")));
    EXPECT_EQ(-1, GetLoadedLevel());
    // Index 2 is "Assets/Levels/Three.scene", and the level name is that path without folder and
    // extension.
    GetLevelLoadState().Reset(2);
    EXPECT_EQ("Three", GetLoadedLevelName());
    // Reset clears the stored names, so the streamed name has to be assigned after it. With no
    // valid index left, the name can come only from loadedLevelName.
    GetLevelLoadState().Reset(-1);
    GetLevelLoadState().loadedByName = true;
    GetLevelLoadState().loadedLevelName = "Streamed";
    EXPECT_EQ("Streamed", GetLoadedLevelName());
}

// ---- a single load with kept objects ----

int s_HookCalls[8];
int s_ResetManagerCalls = 0;

// Stands in for the start-up code's manager reset: awakes the managers and takes the loaded
// scene managers into their slots.
void ResetManagersForTest(ObjectAwakeQueue& queue)
{
    ++s_ResetManagerCalls;
    for (const ObjectAwakeQueue::Item& item : queue.GetBucket(ObjectAwakeQueue::kManagersQueue))
    {
        if (item.object == nullptr)
            continue;
        item.object->AwakeAfterLoad(3);
        // Just these two classes are put into a manager slot here; other managers in the bucket
        // are awoken and nothing more.
        if (item.classID == kLightmapSettingsClassID)
            SetManagerByIndex(kLightmapSettings, item.object);
        if (item.classID == kRenderSettingsClassID)
            SetManagerByIndex(kRenderSettings, item.object);
    }
    // Emptied so that no later pass over the queue awakens the same managers a second time.
    queue.Clear(ObjectAwakeQueue::kManagersQueue);
}

// Counter i belongs to the i-th member of LevelLoadingHooks in declaration order, so 0 counts
// hideKeyboard and 7 counts updateParticles. Reordering that struct changes what the indexes mean.
void InstallCountingHooks()
{
    LevelLoadingHooks hooks = {
        [] { ++s_HookCalls[0]; }, [] { ++s_HookCalls[1]; }, [] { ++s_HookCalls[2]; }, [] { ++s_HookCalls[3]; },
        [] { ++s_HookCalls[4]; }, [] { ++s_HookCalls[5]; }, [] { ++s_HookCalls[6]; }, [] { ++s_HookCalls[7]; },
    };
    SetLevelLoadingHooks(hooks);
    SetResetManagersFromLoadedObjectsFunction(&ResetManagersForTest);
}

// Writes a level whose renderer refers to a material in the shared assets file, so that the load
// has to resolve a reference across files. The extra asset goes into a file of its own for the
// later pure preload.
void WriteSingleLevelFiles(const std::string& folder)
{
    MakeTestDataFolder("single");
    SetUpLoadingTestEngine(folder);
    TestAsset* shared = NewLoadingTestObject<TestAsset>();
    shared->SetName("SharedMaterial");
    // The preload list sits at local ID 1 of the shared assets file and names the material stored
    // at local ID 2.
    PreloadData* preload = NewLoadingTestObject<PreloadData>();
    preload->m_Assets.push_back(PPtr<Object>(shared));
    Kesto::GameObject& loaded = NewTestGameObject("Loaded");
    TestRenderer& renderer = AddTestComponent<TestRenderer>(loaded);
    renderer.m_Material = PPtr<Object>(shared);
    Object* sceneManager = Object::CreateByClassID(kRenderSettingsClassID, 0, kMemBaseObject, kRegisterNow);
    EXPECT_TRUE(WriteTestDataFile(folder, "sharedassets1.assets", { { preload, 1 }, { shared, 2 } }));
    EXPECT_TRUE(WriteTestDataFile(folder, "level0",
        { { &loaded, 1 }, { &TransformOf(loaded), 2 }, { &renderer, 3 }, { sceneManager, 4 } }));
    TestAsset* extra = NewLoadingTestObject<TestAsset>();
    extra->SetName("Extra");
    EXPECT_TRUE(WriteTestDataFile(folder, "extra.assets", { { extra, 1 } }));
    // The load runs in another child, so a "Loaded" or "SharedMaterial" object found there can
    // only have come from these files.
    ExitChild();
}

void SingleLoadKeepsMarkedObjects(const std::string& folder)
{
    SetUpLoadingTestEngine(folder);
    InstallCountingHooks();

    Kesto::GameObject& root = NewTestGameObject("Root");
    Kesto::GameObject& child = NewTestGameObject("Child");
    SetTestParent(child, root);
    Kesto::GameObject& kept = NewTestGameObject("Kept");
    Kesto::GameObject& keptChild = NewTestGameObject("KeptChild");
    SetTestParent(keptChild, kept);
    TestRenderer& keptRenderer = AddTestComponent<TestRenderer>(kept);
    // Nothing marks this asset as kept. It has to survive because the kept object's renderer
    // refers to it.
    TestAsset* keptMaterial = NewLoadingTestObject<TestAsset>();
    keptRenderer.m_Material = PPtr<Object>(keptMaterial);
    Kesto::GameObject& gone = NewTestGameObject("Gone");
    // Marked and then destroyed before the load: its stale entry must be gone from the kept list
    // afterwards.
    DontDestroyOnLoad(&gone);
    DontDestroyOnLoad(&kept);
    DontDestroyOnLoad(&kept); // kept once, however often it is asked
    DontDestroyOnLoad(nullptr);
    DestroyObjectImmediate(&gone);
    // An old scene manager sits in the slot, so the test can tell that the switch destroys it and
    // installs the one from the file.
    Object* placeholder = Object::CreateByClassID(kRenderSettingsClassID, 0, kMemBaseObject, kRegisterNow);
    SetManagerByIndex(kRenderSettings, placeholder);
    // The IDs are taken now because these objects are destroyed by the load, after which their
    // references must not be used.
    const int32_t rootID = root.GetInstanceID(), childID = child.GetInstanceID(), placeholderID = placeholder->GetInstanceID();
    GetLevelLoadState().loadedLevel = 0;

    // The first three values of a generator seeded with 1, the seed of the cloth generator. The
    // load must bring that generator back to this sequence.
    const std::vector<uint32_t> fresh = [] {
        Rand r(1);
        return std::vector<uint32_t>{ r.Get(), r.Get(), r.Get() };
    }();
    // Moves the cloth generator off its seed; otherwise the comparison after the load would pass
    // without any reset.
    GetLegacyRandomGenerator(kClothRandom).Get();

    ConsoleLines console;
    PreloadLevelOperation* operation = QueueLevelLoad(EngineString("level0"), EngineString("sharedassets1.assets"), 1, kLoadLevelSingle, false);
    // With activation withheld, loading runs up to a progress of 0.9 and waits there.
    operation->SetAllowSceneActivation(false);
    for (int frame = 0; frame < 3000 * Testing::TimeScale() && operation->GetProgress() < 0.9f; ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // Further frames must neither finish the operation nor move its progress past 0.9.
    for (int frame = 0; frame < 5; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(Alive(rootID)); // the old scene stays until activation
    operation->SetAllowSceneActivation(true);
    RunFramesUntilDone(operation);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    operation->Release();

    EXPECT_FALSE(Alive(rootID));
    EXPECT_FALSE(Alive(childID));
    EXPECT_FALSE(Alive(placeholderID));
    // Covers the marked object, its transform, its child, its renderer and the asset the renderer
    // refers to. Their hide flags must be zero again, so no marking from the load may stay behind.
    for (Object* survivor : std::initializer_list<Object*>{ &kept, &keptChild, &keptRenderer, keptMaterial, &TransformOf(kept) })
    {
        EXPECT_TRUE(Alive(survivor->GetInstanceID())) << survivor->GetName();
        EXPECT_EQ(0, survivor->GetHideFlags()) << survivor->GetName();
    }
    // Although "Kept" was marked twice and "Gone" once, a single entry remains.
    EXPECT_EQ(std::vector<int32_t>{ kept.GetInstanceID() },
        std::vector<int32_t>(GetLevelLoadState().keptObjects.begin(), GetLevelLoadState().keptObjects.end()));

    Kesto::GameObject* loaded = FindGameObject("Loaded");
    ASSERT_NE(nullptr, loaded);
    // Scene objects lose their tie to the level file, whose stream is unloaded by the end, while
    // the material from the shared assets file stays persistent.
    EXPECT_FALSE(loaded->IsPersistent());
    ASSERT_EQ(1u, RenderersOf(*loaded).size());
    TestRenderer* loadedRenderer = RenderersOf(*loaded)[0];
    Object* material = loadedRenderer->m_Material;
    ASSERT_NE(nullptr, material);
    EXPECT_STREQ("SharedMaterial", material->GetName());
    EXPECT_TRUE(material->IsPersistent());
    // Loaded and kept renderers alike are told once that level 1 was loaded.
    EXPECT_EQ(std::vector<int>{ 1 }, loadedRenderer->m_LevelsLoaded);
    EXPECT_EQ(std::vector<int>{ 1 }, keptRenderer.m_LevelsLoaded);
    // The placeholder is gone, so the one left is the manager read from level0.
    EXPECT_EQ(1, CountOfClass(kRenderSettingsClassID));
    EXPECT_NE(nullptr, GetManagerByIndex(kRenderSettings));
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded(EngineString("level0")));

    EXPECT_EQ(1, GetLoadedLevel());
    Rand& cloth = GetLegacyRandomGenerator(kClothRandom);
    EXPECT_EQ(fresh, (std::vector<uint32_t>{ cloth.Get(), cloth.Get(), cloth.Get() }));
    EXPECT_EQ(1, s_ResetManagerCalls);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(1, s_HookCalls[i]) << i;
    EXPECT_NE(std::string::npos, console.text().find("UnloadTime: ")) << console.text();
    EXPECT_NE(std::string::npos, console.text().find(" ms\n")) << console.text();
    EXPECT_NE(std::string::npos, console.text().find("unused Assets to reduce memory usage")) << console.text();

    // A level file that cannot be read logs and leaves the scene alone.
    ASSERT_TRUE(WriteTestBytesToFile(folder + "/level1", std::vector<uint8_t>(64, 0x5A)));
    // The 64 filler bytes just written do not form a readable serialized file, so the load has to
    // give up before it unloads anything.
    LogCapture log;
    operation = QueueLevelLoad(EngineString("level1"), EngineString(), 2, kLoadLevelSingle, false);
    RunFramesUntilDone(operation);
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_EQ(1, log.Count("The level file 'level1' could not be read; the current scene stays."));
    EXPECT_NE(nullptr, FindGameObject("Loaded"));
    EXPECT_TRUE(Alive(kept.GetInstanceID()));
    // Still 1 and not 2, since a failed load must not change the loaded level.
    EXPECT_EQ(1, GetLoadedLevel());

    // A pure preload: the objects arrive through per-frame integration, without a main-thread step.
    const int32_t extraID = GetPersistentManager().GetInstanceIDForPath(EngineString("extra.assets"), 1);
    // An instance ID can be reserved for a path and local ID before the object itself has been
    // read.
    EXPECT_FALSE(Alive(extraID));
    // Built by hand because LoadLevelAsync queues level loads only. The paths stay empty and the
    // index is -1; the work comes entirely from the preload list.
    PreloadLevelOperation* preload = new PreloadLevelOperation();
    preload->GetPreloadList().push_back(extraID);
    preload->SetLevel(EngineString(), EngineString(), -1, kLoadAssetBundlePreload, false);
    EXPECT_FALSE(preload->HasIntegrateMainThread());
    GetPreloadManager().AddToQueue(preload);
    RunFramesUntilDone(preload);
    EXPECT_TRUE(preload->IsDone());
    EXPECT_FLOAT_EQ(1.0f, preload->GetProgress());
    preload->Release();
    ASSERT_TRUE(Alive(extraID));
    EXPECT_STREQ("Extra", Object::FindByInstanceID(extraID)->GetName());
    DeletePreloadManager();
}

// ---- the first scene, then an additive load with lightmaps ----

std::map<Object*, int> s_LightmapCount;
// Pairs of current and loaded settings, in the order in which the merge asked to append them.
std::vector<std::pair<Object*, Object*> > s_Appended;

// Settings entered in s_LightmapCount report their own count and mode 0; unknown ones report 2
// lightmaps and mode 1. Entering just the current settings therefore produces a mode mismatch with
// the loaded ones.
void InstallLightmapHooks()
{
    LightmapMergeHooks hooks;
    hooks.getLightmapCount = [](Object& settings) { return s_LightmapCount.count(&settings) ? s_LightmapCount[&settings] : 2; };
    hooks.getLightmapsMode = [](Object& settings) { return s_LightmapCount.count(&settings) ? 0 : 1; };
    hooks.appendLightmaps = [](Object& current, Object& loaded) { s_Appended.push_back({ &current, &loaded }); };
    hooks.getRendererLightmapIndex = [](Object& object) {
        TestRenderer* renderer = dynamic_cast<TestRenderer*>(&object);
        return renderer != nullptr ? int(renderer->m_LightmapIndex) : -1;
    };
    // The unchecked cast needs a TestRenderer, so the merge must pass only objects for which the
    // getter above did not answer -1.
    hooks.setRendererLightmapIndex = [](Object& renderer, int index) { static_cast<TestRenderer&>(renderer).m_LightmapIndex = index; };
    hooks.isTerrainBehaviour = [](Object& object) { return object.GetClassID() == TestBehaviour::GetClassIDStatic(); };
    SetLightmapMergeHooks(hooks);
}

// Writes mainData for the first scene and level0 for the additive load on top of it.
void WriteFirstAndAdditiveFiles(const std::string& folder)
{
    MakeTestDataFolder("additive");
    SetUpLoadingTestEngine(folder);
    Kesto::GameObject& first = NewTestGameObject("First");
    Object* firstLightmaps = Object::CreateByClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kRegisterNow);
    // A global manager stored beside the scene's objects, there to show that loading the first
    // scene leaves it out.
    Object* globalManager = Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    EXPECT_TRUE(WriteTestDataFile(folder, "mainData",
        { { globalManager, 10 }, { &first, 20 }, { &TransformOf(first), 21 }, { firstLightmaps, 22 } }));

    Kesto::GameObject& extra = NewTestGameObject("Extra");
    std::vector<TestFileObject> objects = { { &extra, 1 }, { &TransformOf(extra), 2 } };
    int32_t localID = 3;
    // 0 and 1 refer to lightmaps and must be shifted by the merge, whereas 254 and 255 must come
    // through unchanged. The four renderers take local IDs 3 to 6.
    for (int index : { 0, 1, 254, 255 })
    {
        TestRenderer& renderer = AddTestComponent<TestRenderer>(extra);
        renderer.m_LightmapIndex = index;
        objects.push_back({ &renderer, localID++ });
    }
    objects.push_back({ &AddTestComponent<TestBehaviour>(extra), localID++ });
    objects.push_back({ Object::CreateByClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kRegisterNow), localID++ });
    objects.push_back({ Object::CreateByClassID(kRenderSettingsClassID, 0, kMemBaseObject, kRegisterNow), localID++ });
    EXPECT_TRUE(WriteTestDataFile(folder, "level0", objects));
    ExitChild();
}

void FirstSceneThenAdditiveLoad(const std::string& folder)
{
    SetUpLoadingTestEngine(folder);
    InstallCountingHooks();
    InstallLightmapHooks();
    // Fills the lightmap slot so that the first scene has something to replace.
    Object* placeholder = Object::CreateByClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kRegisterNow);
    SetManagerByIndex(kLightmapSettings, placeholder);
    const int32_t placeholderID = placeholder->GetInstanceID();
    GetLevelLoadState().Reset(0);

    // Must complete next frame: one update does all of it.
    PreloadLevelOperation* operation = QueueLevelLoad(EngineString("mainData"), EngineString("sharedassets0.assets"), 0, kLoadFirstScene, true);
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_FALSE(Alive(placeholderID));
    ASSERT_NE(nullptr, FindGameObject("First"));
    EXPECT_EQ(0, CountOfClass(DelayedCallManager::GetClassIDStatic())); // global managers are not level objects
    Object* current = GetManagerByIndex(kLightmapSettings);
    ASSERT_NE(nullptr, current);
    EXPECT_EQ(1, s_ResetManagerCalls);
    EXPECT_EQ(0, s_HookCalls[0]); // no scene switch, no unload

    // Gives the current settings 3 lightmaps, which makes 3 the offset for what the additive level
    // brings.
    s_LightmapCount[current] = 3;
    LogCapture log;
    ConsoleLines console;
    operation = QueueLevelLoad(EngineString("level0"), EngineString("sharedassets1.assets"), 1, kLoadLevelAdditive, false);
    RunFramesUntilDone(operation);
    EXPECT_TRUE(operation->IsDone());
    operation->Release();

    ASSERT_NE(nullptr, FindGameObject("First"));
    Kesto::GameObject* extra = FindGameObject("Extra");
    ASSERT_NE(nullptr, extra);
    std::vector<int> indexes;
    for (TestRenderer* renderer : RenderersOf(*extra))
    {
        indexes.push_back(renderer->m_LightmapIndex);
        // An additive load sends no level-loaded notice to the renderers it adds.
        EXPECT_TRUE(renderer->m_LevelsLoaded.empty());
    }
    // With 3 lightmaps already present, 0 becomes 3 and 1 becomes 4.
    EXPECT_EQ((std::vector<int>{ 3, 4, 254, 255 }), indexes);
    Kesto::Component* terrain = extra->QueryComponentExactClass(TestBehaviour::GetClassIDStatic());
    ASSERT_NE(nullptr, terrain);
    // The behaviour that passes for terrain has no index the merge could set, so it is told the
    // shift of 3 instead.
    EXPECT_EQ(std::vector<int>{ 3 }, static_cast<TestBehaviour*>(terrain)->m_LightmapShifts);
    // Current settings report mode 0 and loaded ones mode 1. The merge warns once and stays with
    // the current mode.
    EXPECT_EQ(1, log.Count("The loaded level has a different lightmaps mode than the current one. Current: Single Lightmaps. "
                           "Loaded: Dual Lightmaps. Will use: Single Lightmaps."));
    ASSERT_EQ(1u, s_Appended.size());
    EXPECT_EQ(current, s_Appended[0].first);
    EXPECT_EQ(1, CountOfClass(kLightmapSettingsClassID)); // the loaded one is merged and destroyed
    EXPECT_EQ(current, GetManagerByIndex(kLightmapSettings));
    EXPECT_EQ(0, CountOfClass(kRenderSettingsClassID)); // additive loads take no other scene managers
    EXPECT_EQ(std::string::npos, console.text().find("UnloadTime"));
    // The operation carried index 1, but an additive load leaves the loaded level as it was.
    EXPECT_EQ(0, GetLoadedLevel());
    EXPECT_EQ(1, s_ResetManagerCalls);
    DeletePreloadManager();
}
} // namespace

TEST(LevelLoading, LevelPathsAndNames)
{
    KESTO_IN_CHILD(LevelPathsAndNames());
}

TEST(LevelLoading, SingleLoadKeepsMarkedObjectsAndReplacesTheScene)
{
    const std::string folder = TestDataFolderPath("single");
    KESTO_IN_CHILD(WriteSingleLevelFiles(folder));
    // Must run after the child that writes the files, as it reads them from the same folder.
    KESTO_IN_CHILD(SingleLoadKeepsMarkedObjects(folder));
}

TEST(LevelLoading, FirstSceneThenAdditiveLoadMergesLightmaps)
{
    const std::string folder = TestDataFolderPath("additive");
    KESTO_IN_CHILD(WriteFirstAndAdditiveFiles(folder));
    KESTO_IN_CHILD(FirstSceneThenAdditiveLoad(folder));
}

TEST(LegacyRandomGenerators, SeedsExpandAsDocumented)
{
    Rand r(5);
    EXPECT_EQ(5u, r.x);
    // Unsigned arithmetic wraps at 2^32: 5 * 1812433253 + 1 is 9062166266, which is stored as
    // 472231674. The later words are derived from their predecessor in the same way.
    EXPECT_EQ(5u * 1812433253u + 1u, r.y);
    EXPECT_EQ(r.y * 1812433253u + 1u, r.z);
    EXPECT_EQ(r.z * 1812433253u + 1u, r.w);
    Rand& emitter = GetLegacyRandomGenerator(kParticleEmitterRandom);
    // Moves the state away from the seed, so the check for 5 below shows that the reset really
    // restored it.
    emitter.Get();
    ResetLegacyRandomGenerators();
    EXPECT_EQ(5u, emitter.x);
    EXPECT_EQ(1u, GetLegacyRandomGenerator(kClothRandom).x);
    EXPECT_EQ(4u, GetLegacyRandomGenerator(kMeshParticleEmitterRandom).x);
}
