/*
 * Builds small object graphs, runs whole collections over them and checks by instance id which
 * objects survive; a last test drives the id-to-index hash map on its own. A scenario sets up the
 * test engine, links its objects, notes the ids of those about to be freed, calls
 * UnloadUnusedAssets and then asks Alive. Managers, hooks and the object registry are
 * process-wide, so the scenarios run through KESTO_IN_CHILD. The scripting hooks take no context
 * of the test's own, so they exchange targets and results with their scenario through the statics
 * beside them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"

namespace
{
bool Alive(int32_t instanceID)
{
    // Asking by id is possible even after the object has been deleted, when its pointer may no
    // longer be read.
    return Object::FindByInstanceID(instanceID) != nullptr;
}

int LiveObjectCount()
{
    // No output list is passed, so just the returned count is used.
    return Object::FindAllDerivedObjects(0, nullptr, false);
}

TestAsset* NewAsset(std::initializer_list<Object*> references = {})
{
    TestAsset* asset = NewLoadingTestObject<TestAsset>();
    // Each reference becomes an edge of the graph that the collector can follow from this asset.
    for (Object* reference : references)
        asset->m_References.push_back(PPtr<Object>(reference));
    return asset;
}

Transform& TransformOf(Kesto::GameObject& gameObject)
{
    // The lookup result is dereferenced unchecked, so the game object must have a Transform;
    // NewTestGameObject creates one.
    return *static_cast<Transform*>(gameObject.QueryComponentExactClass(Transform::GetClassIDStatic()));
}

void SceneReferencesKeepAssetsAndEverythingElseIsFreed()
{
    SetUpLoadingTestEngine("");
    Kesto::GameObject& scene = NewTestGameObject("scene");
    TestRenderer& renderer = AddTestComponent<TestRenderer>(scene);
    // The chain is renderer, material, texture, behindTexture. Marking stops at the texture, so
    // behindTexture is freed although something alive references it.
    TestAsset* behindTexture = NewAsset();
    TestTexture* texture = NewLoadingTestObject<TestTexture>();
    texture->m_Reference = PPtr<Object>(behindTexture); // textures are never walked
    TestAsset* material = NewAsset({ texture });
    renderer.m_Material = PPtr<Object>(material);
    TestAsset* orphan = NewAsset();
    TestAsset* keptThing = NewAsset();
    TestAsset* kept = NewAsset({ keptThing });
    // Nothing references kept: the hide flag alone has to make it a root, and keptThing survives
    // only through it.
    kept->SetHideFlags(4);
    TestAsset* managed = NewAsset();
    TestAsset* manager = NewAsset({ managed });
    // Being registered as a manager makes this asset a root as well, and managed is reached from
    // it.
    SetManagerByIndex(kNavMeshSettings, manager);

    // The ids are taken before the collection, because afterwards the pointers to freed objects
    // dangle.
    const int32_t sceneIDs[] = { scene.GetInstanceID(), TransformOf(scene).GetInstanceID(), renderer.GetInstanceID() };
    const int32_t keptIDs[] = { material->GetInstanceID(), texture->GetInstanceID(), kept->GetInstanceID(),
        keptThing->GetInstanceID(), manager->GetInstanceID(), managed->GetInstanceID() };
    const int32_t freedIDs[] = { behindTexture->GetInstanceID(), orphan->GetInstanceID() };
    // Counted once the whole graph exists, so the difference of 2 below is due to behindTexture
    // and orphan alone.
    const int before = LiveObjectCount();
    {
        // The console is captured in this block only. The message must carry the count after the
        // deletion, so it is compared with now and not with before.
        ConsoleLines console;
        UnloadUnusedAssets();
        const int now = LiveObjectCount();
        EXPECT_EQ(before - 2, now);
        EXPECT_NE(std::string::npos, console.text().find("\nUnloading 2 unused Assets to reduce memory usage. Loaded Objects now: "
            + std::to_string(now) + ".\n")) << console.text();
        EXPECT_NE(std::string::npos, console.text().find("Total: ")) << console.text();
        EXPECT_NE(std::string::npos, console.text().find(" ms  DeleteObjects: ")) << console.text();
    }
    for (int32_t id : sceneIDs)
        EXPECT_TRUE(Alive(id)) << id;
    for (int32_t id : keptIDs)
        EXPECT_TRUE(Alive(id)) << id;
    for (int32_t id : freedIDs)
        EXPECT_FALSE(Alive(id)) << id;

    // Without the renderer the material and its texture go; the asynchronous form runs the same.
    DestroyObjectImmediate(&renderer);
    // The queued form does its work while the preload manager is waited for. The operation is read
    // before Release gives it up, and the manager is deleted last.
    UnloadUnusedAssetsOperation* operation = QueueUnloadUnusedAssets();
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    operation->Release();
    DeletePreloadManager();
    EXPECT_FALSE(Alive(keptIDs[0]));
    EXPECT_FALSE(Alive(keptIDs[1]));
    // Entries 0 and 1 are the material and the texture, which have just gone; from 2 on come the
    // hidden asset, the manager and what they reference.
    for (size_t i = 2; i < sizeof(keptIDs) / sizeof(keptIDs[0]); ++i)
        EXPECT_TRUE(Alive(keptIDs[i])) << keptIDs[i];
    EXPECT_TRUE(Alive(scene.GetInstanceID()));
}

// What the scripting runtime would report.
int32_t s_StaticFieldTarget = 0;
// Marked once for each behaviour walked, so it survives as long as some behaviour is reached.
int32_t s_CoroutineTarget = 0;
// Holds ids and not pointers, since the behaviours put here are about to be deleted.
std::set<int32_t> s_Disabled;
int s_BehaviourWalks = 0;

// While set, MarkStatics creates an asset in the middle of the mark phase.
bool s_LoadDuringWalk = false;
int32_t s_LoadedDuringWalk = 0;

void MarkStatics(GenericSlowGarbageCollector& collector)
{
    // With the target at 0 this marks no object, which is how the scenario drops the static
    // reference.
    collector.MarkInstanceID(s_StaticFieldTarget);
    if (s_LoadDuringWalk)
        s_LoadedDuringWalk = NewAsset()->GetInstanceID(); // as a lazy reference resolved by a walk would
}

void MarkFromBehaviour(Object& behaviour, GenericSlowGarbageCollector& collector)
{
    ++s_BehaviourWalks;
    // The collector must call this hook for behaviours and for no other class.
    EXPECT_EQ(TestBehaviour::GetClassIDStatic(), behaviour.GetClassID());
    collector.MarkInstanceID(s_CoroutineTarget);
}

void Disable(Object& behaviour)
{
    s_Disabled.insert(behaviour.GetInstanceID());
}

void BehavioursAndManagedReferences()
{
    SetUpLoadingTestEngine("");
    // The order is statics, walk of one behaviour, disabling before deletion. The hooks stay
    // installed for the process until they are replaced.
    GarbageCollectorScriptingHooks hooks = { &MarkStatics, &MarkFromBehaviour, &Disable };
    SetGarbageCollectorScriptingHooks(hooks);

    Kesto::GameObject& owner = NewTestGameObject("owner");
    TestBehaviour& attached = AddTestComponent<TestBehaviour>(owner);
    TestAsset* script = NewAsset();
    attached.m_Script = PPtr<Object>(script);
    // Without a game object and without a reference to it, this behaviour is no root, so it goes
    // and takes its script along.
    TestBehaviour* loose = NewLoadingTestObject<TestBehaviour>(); // a script asset without a game object
    TestAsset* looseScript = NewAsset();
    loose->m_Script = PPtr<Object>(looseScript);
    TestAsset* fromStatic = NewAsset();
    TestAsset* fromCoroutine = NewAsset();
    s_StaticFieldTarget = fromStatic->GetInstanceID();
    s_CoroutineTarget = fromCoroutine->GetInstanceID();
    // Only these two need their ids saved; the other objects survive the first collection and can
    // still be read through their pointers.
    const int32_t looseID = loose->GetInstanceID(), looseScriptID = looseScript->GetInstanceID();

    UnloadUnusedAssets();
    EXPECT_TRUE(Alive(attached.GetInstanceID()));
    EXPECT_TRUE(Alive(script->GetInstanceID()));
    EXPECT_TRUE(Alive(fromStatic->GetInstanceID()));
    EXPECT_TRUE(Alive(fromCoroutine->GetInstanceID()));
    EXPECT_FALSE(Alive(looseID));
    EXPECT_FALSE(Alive(looseScriptID));
    // Comparing the whole set also proves that the surviving behaviour was not disabled.
    EXPECT_EQ(s_Disabled, (std::set<int32_t>{ looseID }));
    // One walk, for attached: loose was never marked, so its references were not followed.
    EXPECT_EQ(1, s_BehaviourWalks);

    // Once the static field no longer holds it, the material goes.
    const int32_t staticID = s_StaticFieldTarget;
    // This was the only mark on fromStatic, while fromCoroutine is still marked through the walk
    // of attached.
    s_StaticFieldTarget = 0;
    UnloadUnusedAssets();
    EXPECT_FALSE(Alive(staticID));
    EXPECT_TRUE(Alive(fromCoroutine->GetInstanceID()));

    // An object that appears during the walk is reported; the collection goes on and leaves it.
    s_LoadDuringWalk = true;
    LogCapture log;
    UnloadUnusedAssets();
    EXPECT_EQ(1, log.Count("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes."));
    // Nothing references the new asset; it survives because it appeared after this collection had
    // begun.
    EXPECT_TRUE(Alive(s_LoadedDuringWalk));
    EXPECT_TRUE(Alive(fromCoroutine->GetInstanceID()));
    SetGarbageCollectorScriptingHooks(GarbageCollectorScriptingHooks{});
}

// Makes a game object with Transform, renderer and material, all persistent, and appends their ids
// in that order, so ids[3] is the material.
Kesto::GameObject& NewPrefab(const char* name, TestAsset* material, std::vector<int32_t>& ids)
{
    Kesto::GameObject& prefab = NewTestGameObject(name);
    TestRenderer& renderer = AddTestComponent<TestRenderer>(prefab);
    renderer.m_Material = PPtr<Object>(material);
    for (Object* object : std::initializer_list<Object*>{ &prefab, &TransformOf(prefab), &renderer, material })
    {
        // Persistence is what keeps the game object from counting as a scene root; without it the
        // unused prefab would survive.
        object->SetIsPersistent(true);
        ids.push_back(object->GetInstanceID());
    }
    return prefab;
}

// Persistent objects: a prefab nothing references goes with its components; one a scene
// object references stays whole. Large ids leave the direct table for the hash map.
void PersistentObjectsAndLargeIDs()
{
    SetUpLoadingTestEngine("");
    std::vector<int32_t> unusedPrefab, usedPrefab;
    NewPrefab("unused", NewAsset(), unusedPrefab);
    Kesto::GameObject& used = NewPrefab("used", NewAsset(), usedPrefab);
    Kesto::GameObject& scene = NewTestGameObject("scene");
    TestRenderer& spawner = AddTestComponent<TestRenderer>(scene);
    // The material field serves here as a plain reference from the scene to the prefab's game
    // object. The prefab's Transform, renderer and material must be found from there.
    spawner.m_Material = PPtr<Object>(&used);

    {
        // Runs the first two steps by hand and collects nothing. The lookup is built from the
        // array, so the array comes first.
        GenericSlowGarbageCollector collector;
        collector.BuildObjectArrayAndRoots();
        collector.BuildLookup();
        EXPECT_TRUE(collector.UsesDirectTable());
        // Scene game objects and transforms are left out of the array.
        for (const GenericSlowGarbageCollector::Entry& entry : collector.GetEntries())
            EXPECT_TRUE(entry.object != &scene && entry.object != &TransformOf(scene));
    }
    UnloadUnusedAssets();
    for (int32_t id : unusedPrefab)
        EXPECT_FALSE(Alive(id)) << id;
    for (int32_t id : usedPrefab)
        EXPECT_TRUE(Alive(id)) << id;

    // The explicit ids lie far enough above the others that the direct table is no longer used,
    // which the next block confirms before the real collection.
    Object* bigKept = Object::CreateByClassID(TestAsset::GetClassIDStatic(), 70000, kMemBaseObject, kRegisterNow);
    Object* bigFreed = Object::CreateByClassID(TestAsset::GetClassIDStatic(), 70002, kMemBaseObject, kRegisterNow);
    ASSERT_TRUE(bigKept != nullptr && bigFreed != nullptr);
    bigKept->SetIsPersistent(true);
    bigFreed->SetIsPersistent(true);
    // Index 3 is the used prefab's material, so the path is scene, prefab, material, bigKept.
    // Nothing leads to bigFreed.
    static_cast<TestAsset*>(Object::FindByInstanceID(usedPrefab[3]))->m_References.push_back(PPtr<Object>(bigKept));
    {
        GenericSlowGarbageCollector collector;
        collector.BuildObjectArrayAndRoots();
        collector.BuildLookup();
        EXPECT_FALSE(collector.UsesDirectTable());
    }
    // The same marking now goes through the hash map: 70000 must be found and kept, 70002 freed,
    // and the small ids must still resolve.
    UnloadUnusedAssets();
    EXPECT_TRUE(Alive(70000));
    EXPECT_FALSE(Alive(70002));
    for (int32_t id : usedPrefab)
        EXPECT_TRUE(Alive(id)) << id;
}
} // namespace

TEST(UnloadUnusedAssets, SceneReferencesKeepAssetsAndEverythingElseIsFreed)
{
    KESTO_IN_CHILD(SceneReferencesKeepAssetsAndEverythingElseIsFreed());
}

TEST(UnloadUnusedAssets, BehavioursAndManagedReferences)
{
    KESTO_IN_CHILD(BehavioursAndManagedReferences());
}

TEST(UnloadUnusedAssets, PersistentObjectsAndLargeIDs)
{
    KESTO_IN_CHILD(PersistentObjectsAndLargeIDs());
}

TEST(InstanceIDIndexMap, GrowsShrinksAndFindsEveryKey)
{
    InstanceIDIndexMap map;
    EXPECT_EQ(-1, map.Find(12));
    // Even i gives positive keys (0 gives 2, 2 gives 6) and odd i negative ones (1 gives -12), so
    // the 1000 keys are distinct, even and clear of -1 and -2.
    for (int i = 0; i < 1000; ++i)
        map.Insert(i % 2 ? -2 * i - 10 : 2 * i + 2, i);
    map.Insert(-1, 5); // the empty and deleted keys are never ids
    map.Insert(-2, 5);
    // Still 1000: the two inserts of reserved keys were ignored.
    EXPECT_EQ(1000u, map.size());
    // A power of two has no bit in common with itself minus one. Together with the half-full limit
    // below, 1000 keys need at least 2048 buckets.
    EXPECT_EQ(0u, map.bucket_count() & (map.bucket_count() - 1));
    EXPECT_LE(map.size() * 2, map.bucket_count());
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(i, map.Find(i % 2 ? -2 * i - 10 : 2 * i + 2)) << i;
    // A result of -1 means not found, so stored indices must not be negative. The key 3 is odd and
    // was never inserted.
    EXPECT_EQ(-1, map.Find(-1));
    EXPECT_EQ(-1, map.Find(-2));
    EXPECT_EQ(-1, map.Find(3));

    const size_t grown = map.bucket_count();
    // Leaves the keys for i from 950 to 999. The table must shrink below its peak but keep at
    // least 32 buckets.
    for (int i = 0; i < 950; ++i)
        map.Erase(i % 2 ? -2 * i - 10 : 2 * i + 2);
    EXPECT_EQ(50u, map.size());
    EXPECT_LT(map.bucket_count(), grown);
    EXPECT_GE(map.bucket_count(), 32u);
    // Keys that survive the shrinking must keep their values, and erased ones must not be found.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(i < 950 ? -1 : i, map.Find(i % 2 ? -2 * i - 10 : 2 * i + 2)) << i;
    map.Insert(4, 77); // re-inserting an erased key
    EXPECT_EQ(77, map.Find(4));
}
