/*
 * Tests asset bundles from building to unloading: web streams, files on disk, in-memory requests,
 * compatibility checks, and prefabs whose stored components or links are damaged. The helpers
 * build a serialized file from live objects, destroy those objects and wrap the bytes in a web
 * bundle, so whatever a test finds later was read back from the bundle. A test that loads a bundle
 * unloads it before releasing its stream. The engine, the hooks and the managers are shared by the
 * process, so tests put back what they install.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleTestSupport.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundleLoading.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Testing/TestTimeScale.h"

namespace
{
// Feeds the whole bundle in one piece and waits, so the stream is ready on return. The caller owns
// the reference taken here and must release it.
KestoWebStream* UnpackedStream(const Bytes& bundle)
{
    KestoWebStream* stream = KESTO_NEW(KestoWebStream, kMemFile)(nullptr, 0, 0);
    stream->Retain();
    stream->AppendData(bundle.data(), bundle.size(), true);
    stream->WaitAndUpdate();
    return stream;
}

std::string WriteBundleToDisk(const std::string& name, const Bytes& bytes)
{
    std::string path = MakeTestDataFolder("bundle-files") + "/" + name;
    WriteTestBytesToFile(path, bytes);
    return path;
}

// The mixed-case path also exercises the lowering of names in GetPathRange.
Object* LoadHero(AssetBundle& bundle)
{
    // A named variable is needed because ClassIDAsType returns its address, which must stay valid
    // during the call.
    int classID = kTestAssetClassID;
    return bundle.Load("Assets/HERO.prefab", ClassIDAsType(classID));
}
} // namespace

TEST(AssetBundle, LoadsFromAWebStreamAndUnloads)
{
    SetUpBundleEngine();
    // Both storage forms go through the same checks. The second round reuses the file name
    // "CAB-hero", so it also depends on the first having unloaded completely.
    for (bool compressed : { false, true })
    {
        SCOPED_TRACE(compressed);
        WebBundleOptions options;
        options.compressed = compressed;
        KestoWebStream* stream = UnpackedStream(BuildWebBundle({ { "CAB-hero", BundleFile("CAB-hero") } }, options));
        AssetBundle* bundle = LoadAssetBundleFromWebStream(stream, "http://h/hero.kesto3d", false);
        ASSERT_NE(bundle, nullptr);
        EXPECT_TRUE(bundle->Contains("ASSETS/hero.PREFAB"));
        EXPECT_FALSE(bundle->Contains("assets/villain.prefab"));
        Object* hero = LoadHero(*bundle);
        ASSERT_NE(hero, nullptr);
        EXPECT_STREQ(hero->GetName(), "Hero");
        int otherClass = 28;
        // The path exists but the asset is not of class 28. It is not a game object either, so no
        // components are searched and the result is null.
        EXPECT_EQ(bundle->Load("assets/hero.prefab", ClassIDAsType(otherClass)), nullptr);
        EXPECT_EQ(bundle->GetMainAsset(), hero);
        // The preload slice loaded the dependency too.
        TestAsset* heroAsset = static_cast<TestAsset*>(hero);
        ASSERT_EQ(heroAsset->m_References.size(), 1u);
        // Looking up by ID does not load, so this shows the dependency was brought in earlier.
        EXPECT_NE(Object::FindByInstanceID(heroAsset->m_References[0].GetInstanceID()), nullptr);
        std::vector<Object*> all;
        int any = 0; // Object
        bundle->LoadAll(ClassIDAsType(any), all);
        // The container has one entry. The dependency is listed only in the preload table, so
        // LoadAll does not return it.
        EXPECT_EQ(all.size(), 1u);

        // The same stream gives the same bundle; another with the same file names clashes.
        EXPECT_EQ(LoadAssetBundleFromWebStream(stream, "again", false), bundle);
        // The clash is about the name inside the web bundle, "CAB-hero"; the name given to
        // BundleFile does not matter for it.
        KestoWebStream* twin = UnpackedStream(BuildWebBundle({ { "CAB-hero", BundleFile("CAB-twin") } }));
        {
            LogCapture log;
            EXPECT_EQ(LoadAssetBundleFromWebStream(twin, "twin", false), nullptr);
            EXPECT_TRUE(log.Contains("The asset bundle 'twin' can't be loaded because another asset bundle with the same files are already loaded"));
        }
        // The failed load leaves this reference with the test.
        twin->Release();

        // The ID is read first because hero points to a destroyed object after the unload.
        const int32_t heroID = hero->GetInstanceID();
        UnloadAssetBundle(bundle, true);
        EXPECT_EQ(Object::FindByInstanceID(heroID), nullptr);
        // The inner file's stream must be closed as well, not only its objects destroyed.
        EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("CAB-hero"));
        stream->Release();
    }
    DeletePreloadManager();
}

TEST(AssetBundle, WebStreamsThatAreNotBundles)
{
    SetUpBundleEngine();
    struct Case { const char* name; Bytes bundle; const char* error; };
    // The cases fail at successive stages: the file names, the reading of the serialized file, and
    // the compatibility check, where a runtime value of 0 is refused.
    const Case cases[] = {
        { "wrong names", BuildWebBundle({ { "level0", BundleFile("level0") } }), "The kesto3d file is not a valid asset bundle." },
        { "no files", BuildWebBundle({}), "The kesto3d file is not a valid asset bundle." },
        { "not serialized", BuildWebBundle({ { "CAB-junk", PatternBytes(100, 1) } }), "can't be loaded because it was not built with the right version or build target." },
        { "old runtime", BuildWebBundle({ { "CAB-old", BundleFile("CAB-old", 0) } }), "is not compatible with this newer version of the Kesto runtime" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KestoWebStream* stream = UnpackedStream(c.bundle);
        LogCapture log;
        // A null result is not enough, since every case gives one; the logged text tells which
        // check refused the bundle.
        EXPECT_EQ(LoadAssetBundleFromWebStream(stream, "b", false), nullptr);
        EXPECT_TRUE(log.Contains(c.error));
        stream->Release();
    }
    // A player build as the second file is accepted from a web stream only.
    EXPECT_TRUE(IsValidAssetBundleFileNames({ "mainData", "BuildPlayer-x" }, true));
    // The same two names are refused when the flag for a web stream is false.
    EXPECT_FALSE(IsValidAssetBundleFileNames({ "mainData", "BuildPlayer-x" }, false));
    EXPECT_TRUE(IsValidAssetBundleFileNames({ "CustomAssetBundle-1" }, false));
    DeletePreloadManager();
}

TEST(AssetBundle, CompatibilityWarningsAndErrors)
{
    SetUpBundleEngine();
    BuildSettings* settings = NewLoadingTestObject<BuildSettings>();
    // Gives the player a hash for the test asset class, so the class check has something to
    // compare.
    settings->runtimeClassHashes[kTestAssetClassID] = 0x1234;
    settings->AwakeAfterLoad(0);
    SetManagerByIndex(kBuildSettings, settings);
    // Static storage lets the lambda below use the hash without a capture; only a lambda that
    // captures nothing converts to the plain function pointer the hook takes.
    static uint32_t s_LoadedHash = 0;
    AssetBundle::SetFindScriptHashFunction([](const EngineString& className, const EngineString&, const EngineString&, uint32_t& hash) {
        hash = s_LoadedHash;
        // Only the class name "Hero" counts as loaded. Other names make CheckCompatibility skip
        // the script.
        return className == "Hero";
    });

    struct Case
    {
        const char* name;
        AssetBundleScriptInfo script;
        std::pair<int, uint32_t> classHash;
        uint32_t runtime;
        const char* warning;
        const char* error;
    };
    // The failing cases isolate one check each. The class and runtime cases use the script
    // "Other", which the hook does not find, so its hash of 8 is ignored and the later checks are
    // reached.
    const Case cases[] = {
        { "compatible", { "Hero", "Game", "Assembly-CSharp", 7 }, { kTestAssetClassID, 0x1234 }, 1, nullptr, nullptr },
        { "unknown script and class", { "Other", "", "A", 99 }, { 999, 5 }, 1, nullptr, nullptr },
        { "script hash", { "Hero", "Game", "A", 8 }, { kTestAssetClassID, 0x1234 }, 1,
            "AssetBundle loading failed because the Game.Hero script serialization hash does not match. Supported: 00000007, loading: 00000008",
            "The asset bundle 'b' could not be loaded because it references scripts that are not compatible with the currently loaded ones." },
        { "class hash", { "Other", "", "A", 8 }, { kTestAssetClassID, 0x99 }, 1,
            "AssetBundle loading failed because the TestAsset class serialization hash does not match. Supported: 00001234, loading: 00000099",
            "The asset bundle 'b' could not be loaded because it contains run-time classes of incompatible version." },
        { "runtime", { "Other", "", "A", 8 }, { kTestAssetClassID, 0x1234 }, 0, nullptr,
            "The asset bundle 'b' could not be loaded because it is not compatible with this newer version of the Kesto runtime." },
    };
    // A stored script hash of 7 now passes and 8 fails, giving "Supported: 00000007, loading:
    // 00000008" in the warning.
    s_LoadedHash = 7;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AssetBundle* bundle = NewLoadingTestObject<AssetBundle>();
        bundle->m_ScriptCompatibility.push_back(c.script);
        bundle->m_ClassCompatibility.push_back(c.classHash);
        bundle->m_RuntimeCompatibility = c.runtime;
        LogCapture log;
        EngineString error;
        // Success is expected exactly when the case names no error.
        EXPECT_EQ(AssetBundle::CheckCompatibility(*bundle, "b", error), c.error == nullptr);
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.warning)) << (log.entries().empty() ? "" : log.entries()[0]);
        }
        else
        {
            // The runtime case lands here too: it fails with an error text but logs no warning.
            EXPECT_TRUE(log.entries().empty());
        }
        if (c.error != nullptr)
        {
            // Position 0 means the error begins with the expected text; the advice to rebuild
            // follows it and is not compared.
            EXPECT_EQ(error.find(c.error), 0u) << error;
        }
        DestroySingleObject(bundle);
    }
    // The hook and the settings entry outlive the test unless cleared. The settings object is
    // destroyed only after the manager table has let go of it.
    AssetBundle::SetFindScriptHashFunction(nullptr);
    SetManagerByIndex(kBuildSettings, nullptr);
    DestroySingleObject(settings);
}

TEST(AssetBundle, LoadsUncompressedFilesFromDisk)
{
    SetUpBundleEngine();
    WebBundleOptions options;
    // Version texts of unusual and unequal length move the header fields that follow them, so a
    // reader with fixed offsets would fail.
    options.firstVersion = "a much longer version text";
    options.secondVersion = "x";
    Bytes good = BuildWebBundle({ { "CAB-disk", BundleFile("CAB-disk") } }, options);
    std::string path = WriteBundleToDisk("disk.kesto3d", good);
    AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str());
    ASSERT_NE(bundle, nullptr);
    Object* hero = LoadHero(*bundle);
    ASSERT_NE(hero, nullptr);
    EXPECT_STREQ(hero->GetName(), "Hero");
    // A bundle from disk has file entries in place of a web stream, and UnloadAssetBundle takes
    // the names to close from them.
    ASSERT_NE(bundle->GetFileEntries(), nullptr);
    UnloadAssetBundle(bundle, true);
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("CAB-disk"));

    const uint32_t headerSize = WebBundleHeaderSize(good);
    // Copies the good bundle and overwrites four bytes with v, highest byte first: 0x7FFFFFFF is
    // written as 7F FF FF FF. The good bytes stay intact for the other cases.
    auto patched = [&](size_t at, uint32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (24 - 8 * i));
        return b;
    };
    WebBundleOptions packed;
    packed.compressed = true;
    struct Case { const char* name; Bytes bytes; const char* error; };
    // Each case damages a different part of the file: too few bytes, the wrong format ID, sizes or
    // offsets pointing past the end, a header cut two bytes early, and inner names a bundle may
    // not have.
    const Case cases[] = {
        { "short", Bytes(good.begin(), good.begin() + 20), "Error while reading asset bundle header!" },
        { "compressed", BuildWebBundle({ { "CAB-z", BundleFile("CAB-z") } }, packed),
            "This asset bundle was not created with UncompressedAssetBundle flag, expected id 'KestoRaw', got 'KestoWeb'" },
        { "directory beyond the file", patched(WebBundleCompleteSizeOffset(good) + 4, 0x7FFFFFFF), "Failed to parsed asset bundle header" },
        { "entry beyond the file", patched(headerSize + 4 + 9, 0xFFFFFF00), "Failed to parsed asset bundle header" },
        { "cut inside the header", Bytes(good.begin(), good.begin() + headerSize - 2), "Failed to parsed asset bundle header" },
        { "bad names", BuildWebBundle({ { "notabundle", BundleFile("notabundle") } }, options), "The kesto3d file is not a valid asset bundle." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string file = WriteBundleToDisk("bad.kesto3d", c.bytes);
        LogCapture log;
        EXPECT_EQ(LoadAssetBundleFromFile(file.c_str()), nullptr);
        EXPECT_TRUE(log.Contains(c.error)) << (log.entries().empty() ? "(nothing logged)" : log.entries()[0]);
    }
    // A path that cannot be opened must give null as well.
    EXPECT_EQ(LoadAssetBundleFromFile("/nonexistent/bundle"), nullptr);
    DeletePreloadManager();
}

TEST(AssetBundle, CreateRequestsAndAsyncAssetLoads)
{
    SetUpBundleEngine();
    Bytes bundleBytes = BuildWebBundle({ { "CAB-req", BundleFile("CAB-req") } });
    {
        LogCapture log;
        // Ten bytes are too few for a header, which is reported as incomplete, whereas the second
        // request has enough bytes but wrong ones and is reported as invalid.
        AssetBundleCreateRequest* cut = new AssetBundleCreateRequest(bundleBytes.data(), 10);
        AssetBundleCreateRequest* junk = new AssetBundleCreateRequest(reinterpret_cast<const uint8_t*>("nonsense\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"), 26);
        EXPECT_TRUE(log.Contains("Asset bundle is incomplete"));
        EXPECT_TRUE(log.Contains("Error parsing asset bundle"));
        // Neither request was queued, so no preload step is needed before these checks.
        EXPECT_TRUE(cut->IsDone());
        EXPECT_EQ(cut->GetProgress(), 1.0f);
        EXPECT_EQ(junk->GetAssetBundle(), nullptr);
        cut->Release();
        junk->Release();
    }
    AssetBundleCreateRequest* request = new AssetBundleCreateRequest(bundleBytes.data(), bundleBytes.size());
    PreloadManager& preload = GetPreloadManager();
    // The preload manager advances only when stepped, so the loop plays the part of the frame
    // update. The step count is bounded so that a stuck request fails the test instead of hanging
    // it.
    for (int i = 0; i < 2000 * Testing::TimeScale() && !request->IsDone(); ++i)
    {
        preload.UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.002);
    }
    ASSERT_TRUE(request->IsDone());
    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(request->GetProgress(), 1.0f);

    // Asynchronous asset loads: unknown names finish at once; a real one loads its slice.
    PreloadManagerOperation* missing = QueueAssetBundleAssetLoad(*bundle, "nothing");
    // A name the bundle lacks gives a finished operation, not null, so callers can treat both
    // outcomes alike. It still has to be released.
    EXPECT_TRUE(missing->IsDone());
    missing->Release();
    PreloadManagerOperation* load = QueueAssetBundleAssetLoad(*bundle, "assets/hero.prefab");
    for (int i = 0; i < 2000 * Testing::TimeScale() && !load->IsDone(); ++i)
    {
        preload.UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.002);
    }
    // Lets the manager finish whatever is left before the state is checked.
    preload.WaitForAllOperations();
    EXPECT_TRUE(load->IsDone());
    load->Release();
    // The main asset has the same info as the container entry, so its ID identifies the hero
    // without loading it.
    Object* hero = Object::FindByInstanceID(bundle->m_MainAsset.asset.GetInstanceID());
    ASSERT_NE(hero, nullptr);
    // Now loaded: the next request is done at once.
    PreloadManagerOperation* again = QueueAssetBundleAssetLoad(*bundle, "");
    EXPECT_TRUE(again->IsDone());
    again->Release();

    UnloadAssetBundle(bundle, false);
    // Loaded objects stay without their file.
    EXPECT_NE(Object::FindByInstanceID(hero->GetInstanceID()), nullptr);
    LogCapture log;
    // This bundle has no web stream, cached files or file entries, so unloading finds no names,
    // logs the error and leaves the bundle alive.
    AssetBundle* empty = NewLoadingTestObject<AssetBundle>();
    UnloadAssetBundle(empty, false);
    EXPECT_TRUE(log.Contains("Resource file has already been unloaded."));
    EXPECT_NE(Object::FindByInstanceID(empty->GetInstanceID()), nullptr);
    // The request held its own reference to the stream all along, so it may be released after the
    // bundle is gone.
    request->Release();
    DeletePreloadManager();
}

// A prefab may hold a component this build cannot load (missing from the file, or of a class
// it cannot create): its list is repaired as it loads, with the repair's error, and queries for
// a component type find the rest.
TEST(AssetBundle, PrefabComponentsThatCannotLoadAreSkipped)
{
    SetUpBundleEngine();
    Kesto::GameObject& prefab = NewTestGameObject("Prefab");
    TestRenderer& lost = AddTestComponent<TestRenderer>(prefab); // placed nowhere: stored as null
    TestRenderer& renderer = AddTestComponent<TestRenderer>(prefab);
    // Class 4 is the transform. It is fetched so that it can be stored in the file and destroyed
    // later.
    Object* transform = prefab.QueryComponentExactClass(4);
    ASSERT_NE(transform, nullptr);
    AssetBundle* bundle = NewLoadingTestObject<AssetBundle>();
    AssetInfo info;
    info.preloadIndex = 0;
    // An empty slice preloads nothing, so the prefab is loaded by the lookup itself, inside the
    // log capture below.
    info.preloadSize = 0;
    info.asset = PPtr<Object>(&prefab);
    bundle->m_Container.insert(AssetBundle::Container::value_type("assets/prefab.prefab", info));
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    // The lost renderer is left out of this list, so its slot in the prefab has no object to refer
    // to.
    TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), "CAB-prefab",
        { { bundle, 1 }, { &prefab, 2 }, { transform, 3 }, { &renderer, 4 } });
    Bytes bytes = BuildTestSerializedFile(file);
    GetPersistentManager().RemoveObjectsFromPath("CAB-prefab");
    // The live objects must go, otherwise the load could find them instead of reading the bundle.
    // The casts give the list a single element type.
    for (Object* object : { static_cast<Object*>(&lost), static_cast<Object*>(&renderer), transform,
             static_cast<Object*>(&prefab), static_cast<Object*>(bundle) })
        DestroySingleObject(object);

    KestoWebStream* stream = UnpackedStream(BuildWebBundle({ { "CAB-prefab", bytes } }));
    AssetBundle* loaded = LoadAssetBundleFromWebStream(stream, "prefab", false);
    ASSERT_NE(loaded, nullptr);
    int rendererClass = 19;
    LogCapture log;
    // The prefab is not of class 19, so Match searches its components and returns the renderer
    // instead of the prefab.
    Object* found = loaded->Load("assets/prefab.prefab", ClassIDAsType(rendererClass));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetClassID(), rendererClass);
    std::vector<Object*> all;
    loaded->LoadAll(ClassIDAsType(rendererClass), all);
    // One prefab gives one result, its first matching component.
    EXPECT_EQ(all.size(), 1u);
    // The list is repaired once, when the prefab loads; the LoadAll after it finds the prefab in
    // memory and logs nothing new.
    EXPECT_EQ(1, log.Count("Component TestRenderer could not be loaded when loading game object. Cleaning up!"));
    Kesto::GameObject* loadedPrefab = static_cast<Kesto::Component*>(found)->GetGameObjectPtr();
    ASSERT_NE(loadedPrefab, nullptr);
    // Three components were stored and the lost one was dropped, leaving the transform at index 0
    // and the renderer at index 1.
    ASSERT_EQ(loadedPrefab->GetComponentCount(), 2);
    EXPECT_EQ(loadedPrefab->GetComponentClassIDAtIndex(0), 4);
    EXPECT_EQ(loadedPrefab->GetComponentPtrAtIndex(1), found);
    UnloadAssetBundle(loaded, true);
    stream->Release();
    DeletePreloadManager();
}

// A prefab whose transform is not in the bundle gets one, in the first place, as it loads; the
// added transform belongs to no file and goes with the prefab when the bundle unloads its objects.
TEST(AssetBundle, APrefabsAddedTransformGoesWithItsBundle)
{
    SetUpBundleEngine();
    Kesto::GameObject& prefab = NewTestGameObject("Prefab");
    TestRenderer& renderer = AddTestComponent<TestRenderer>(prefab);
    Object* transform = prefab.QueryComponentExactClass(4);
    ASSERT_NE(transform, nullptr);
    AssetBundle* bundle = NewLoadingTestObject<AssetBundle>();
    AssetInfo info;
    info.preloadIndex = 0;
    info.preloadSize = 0;
    info.asset = PPtr<Object>(&prefab);
    bundle->m_Container.insert(AssetBundle::Container::value_type("assets/prefab.prefab", info));
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    // The transform keeps its local ID in the list but is not stored.
    TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), "CAB-prefab",
        { { bundle, 1 }, { &prefab, 2 }, { transform, 3 }, { &renderer, 4 } });
    // Removes only the transform's object record. The prefab's component list was written before
    // this and still names local ID 3, which now leads nowhere.
    file.objects.erase(std::remove_if(file.objects.begin(), file.objects.end(), [](const TestSerializedObject& o) { return o.localID == 3; }),
        file.objects.end());
    Bytes bytes = BuildTestSerializedFile(file);
    GetPersistentManager().RemoveObjectsFromPath("CAB-prefab");
    for (Object* object : { static_cast<Object*>(&renderer), transform, static_cast<Object*>(&prefab), static_cast<Object*>(bundle) })
        DestroySingleObject(object);

    KestoWebStream* stream = UnpackedStream(BuildWebBundle({ { "CAB-prefab", bytes } }));
    AssetBundle* loaded = LoadAssetBundleFromWebStream(stream, "prefab", false);
    ASSERT_NE(loaded, nullptr);
    LogCapture log;
    // Type 1 asks for the game object itself, so Match returns it without searching components.
    // The temporary 1 lives until the end of this statement, long enough for the call.
    Object* found = loaded->Load("assets/prefab.prefab", ClassIDAsType(1));
    ASSERT_NE(found, nullptr);
    Kesto::GameObject& loadedPrefab = static_cast<Kesto::GameObject&>(*found);
    // Two messages are expected: one for the entry that is dropped, one for the transform that
    // replaces it.
    EXPECT_EQ(1, log.Count("Component Transform could not be loaded when loading game object. Cleaning up!"));
    EXPECT_EQ(1, log.Count("Transform component could not be found on game object. Adding one!"));
    // One component was dropped and one added, so the count is 2 again, with the new transform in
    // front of the renderer.
    ASSERT_EQ(loadedPrefab.GetComponentCount(), 2);
    Object* added = loadedPrefab.GetComponentPtrAtIndex(0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetClassID(), 4);
    // Not being persistent means no file lists it, so unloading cannot find it through the path
    // and relies on DestroyComponentsAddedAfterLoad.
    EXPECT_FALSE(added->IsPersistent());
    EXPECT_EQ(loadedPrefab.GetComponentClassIDAtIndex(1), 19);
    // Saved before the unload, which destroys the object behind the pointer.
    const int32_t addedID = added->GetInstanceID();
    UnloadAssetBundle(loaded, true);
    EXPECT_EQ(Object::FindByInstanceID(addedID), nullptr);
    stream->Release();
    DeletePreloadManager();
}

// Stored hierarchy links that loop or disagree, loaded on demand from a bundle (each transform
// loads when something first reaches it): every shape loads in bounded time, one error per link
// cut or added, and leaves a forest that keeps every object.
TEST(AssetBundle, HierarchyLoopsLoadedOnDemandBecomeAForest)
{
    SetUpBundleEngine();
    enum Shape { kRootParentIsItsChild, kTwoLoop, kThreeLoop, kSelfParent, kSelfChild, kChildNamesParent, kChildListedTwice, kParentOmitsChild };
    // Pairs each shape with the number of link errors it must log. A transform that is its own
    // parent needs two, the other shapes one.
    const std::pair<Shape, int> shapes[] = { { kRootParentIsItsChild, 1 }, { kTwoLoop, 1 }, { kThreeLoop, 1 }, { kSelfParent, 2 },
        { kSelfChild, 1 }, { kChildNamesParent, 1 }, { kChildListedTwice, 1 }, { kParentOmitsChild, 1 } };
    for (const auto& [shape, links] : shapes)
    {
        SCOPED_TRACE(int(shape));
        Kesto::GameObject* objects[3] = { &NewTestGameObject("Root"), &NewTestGameObject("Child"), &NewTestGameObject("Grandchild") };
        Transform* t[3];
        for (int i = 0; i < 3; ++i)
            t[i] = static_cast<Transform*>(objects[i]->QueryComponentExactClass(Transform::GetClassIDStatic()));
        // The starting point is a sound chain, Root over Child over Grandchild, and the switch
        // then breaks one thing in it.
        SetTestParent(*objects[1], *objects[0]);
        SetTestParent(*objects[2], *objects[1]);
        switch (shape)
        {
        // Only one end is changed: Root names Child as its parent, but Child does not list Root
        // among its children.
        case kRootParentIsItsChild: t[0]->GetParentPtrInternal().SetPointer(t[1]); break;
        case kTwoLoop:
            // Here both ends agree, so the loop cannot be found by comparing the two sides of a
            // link.
            t[0]->GetParentPtrInternal().SetPointer(t[1]);
            t[1]->GetChildrenInternal().push_back(LazyTransformPPtr(t[0]));
            break;
        case kThreeLoop:
            // Closes the chain from Grandchild back to Root, again with matching ends.
            t[0]->GetParentPtrInternal().SetPointer(t[2]);
            t[2]->GetChildrenInternal().push_back(LazyTransformPPtr(t[0]));
            break;
        // Root still lists Child, so the self link also leaves a disagreement with Root.
        case kSelfParent: t[1]->GetParentPtrInternal().SetPointer(t[1]); break;
        case kSelfChild: t[1]->GetChildrenInternal().push_back(LazyTransformPPtr(t[1])); break;
        // Child lists Root while Root names no parent, the reverse of the first shape.
        case kChildNamesParent: t[1]->GetChildrenInternal().push_back(LazyTransformPPtr(t[0])); break;
        case kChildListedTwice: t[0]->GetChildrenInternal().push_back(LazyTransformPPtr(t[1])); break;
        // Child still names Root as its parent, but Root no longer lists it.
        case kParentOmitsChild: t[0]->GetChildrenInternal().clear(); break;
        }
        AssetBundle* bundle = NewLoadingTestObject<AssetBundle>();
        AssetInfo info;
        info.preloadIndex = 0;
        info.preloadSize = 0;
        info.asset = PPtr<Object>(objects[0]);
        bundle->m_Container.insert(AssetBundle::Container::value_type("assets/root.prefab", info));
        bundle->m_MainAsset = info;
        bundle->m_RuntimeCompatibility = 1;
        // Game objects get local IDs 2, 4 and 6 and their transforms 3, 5 and 7, which the loading
        // loop below relies on.
        TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), "CAB-loops",
            { { bundle, 1 }, { objects[0], 2 }, { t[0], 3 }, { objects[1], 4 }, { t[1], 5 }, { objects[2], 6 }, { t[2], 7 } });
        Bytes bytes = BuildTestSerializedFile(file);
        GetPersistentManager().RemoveObjectsFromPath("CAB-loops");
        // The live copies get plain links back before they go.
        for (Transform* each : t)
        {
            // The bytes are already built, so this does not change what is stored.
            each->GetChildrenInternal().clear();
            each->GetParentPtrInternal().SetPointer(nullptr);
        }
        for (int i = 0; i < 3; ++i)
        {
            DestroySingleObject(t[i]);
            DestroySingleObject(objects[i]);
        }
        DestroySingleObject(bundle);

        KestoWebStream* stream = UnpackedStream(BuildWebBundle({ { "CAB-loops", bytes } }));
        AssetBundle* loaded = LoadAssetBundleFromWebStream(stream, "loops", false);
        ASSERT_NE(loaded, nullptr);
        LogCapture log;
        Transform* back[3];
        for (int i = 0; i < 3; ++i)
        {
            // The local ID 3 + 2 * i gives 3, 5 and 7, the three transforms. Loading one may bring
            // in others through its links, so later rounds may find theirs in memory.
            back[i] = dynamic_cast<Transform*>(Object::LoadByInstanceID(GetPersistentManager().GetInstanceIDForPath("CAB-loops", 3 + 2 * i)));
            ASSERT_NE(back[i], nullptr);
        }
        // Counted after all three are loaded, since a fault may show only when the other end of a
        // link arrives.
        EXPECT_EQ(log.Count("the link"), links);
        for (Transform* each : back)
        {
            // No repair may cost a transform its game object.
            EXPECT_NE(each->GetGameObjectPtr(), nullptr);
            if (Transform* parent = each->GetParent())
            {
                int listed = 0;
                for (int i = 0; i < parent->GetChildrenCount(); ++i)
                    listed += parent->GetChild(i) == each ? 1 : 0;
                // The parent must list this child exactly once, which covers both the omitted and
                // the doubled entry.
                EXPECT_EQ(listed, 1);
            }
            for (int i = 0; i < each->GetChildrenCount(); ++i)
                EXPECT_EQ(each->GetChild(i)->GetParent(), each);
            int depth = 0;
            // A forest of three transforms gives a depth of at most 3. In a loop the walk would
            // not end, so it stops at 10 and the check below fails.
            for (Transform* up = each; up != nullptr && depth < 10; up = up->GetParent())
                ++depth;
            EXPECT_LT(depth, 10);
            // The position is computed through the parents, so it is asked for only after the
            // depth check has run.
            EXPECT_TRUE(std::isfinite(each->GetPosition().x));
        }
        // The next shape uses the file name "CAB-loops" again, so the file and its objects must be
        // gone by then.
        UnloadAssetBundle(loaded, true);
        stream->Release();
    }
    DeletePreloadManager();
}
