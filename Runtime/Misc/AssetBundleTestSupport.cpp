#include "Runtime/Misc/AssetBundleTestSupport.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"

void SetUpBundleEngine()
{
    InstallEngineClassImplementation(142, &RegisterClass_AssetBundle, &AssetBundle::RegisterClassStatic);
    SetUpLoadingTestEngine(MakeTestDataFolder("bundles"));
}

// A serialized file holding a bundle (local ID 1) whose "Assets/Hero.prefab" is a test asset
// (local 2) that needs a second asset (local 3).
Bytes BundleFile(const std::string& fileName, uint32_t runtimeCompatibility)
{
    TestAsset* hero = NewLoadingTestObject<TestAsset>();
    TestAsset* dep = NewLoadingTestObject<TestAsset>();
    AssetBundle* bundle = NewLoadingTestObject<AssetBundle>();
    hero->SetName("Hero");
    dep->SetName("Dep");
    hero->m_References.push_back(PPtr<Object>(dep));
    AssetInfo info;
    info.preloadIndex = 0;
    info.preloadSize = 2;
    info.asset = PPtr<Object>(hero);
    bundle->m_PreloadTable.push_back(PPtr<Object>(dep));
    bundle->m_PreloadTable.push_back(PPtr<Object>(hero));
    bundle->m_Container.insert(AssetBundle::Container::value_type("assets/hero.prefab", info));
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = runtimeCompatibility;
    TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), fileName,
        { { bundle, 1 }, { hero, 2 }, { dep, 3 } });
    Bytes bytes = BuildTestSerializedFile(file);
    // The live objects go, and their place in the file: loading must read them from the bundle.
    GetPersistentManager().RemoveObjectsFromPath(fileName.c_str());
    DestroySingleObject(hero);
    DestroySingleObject(dep);
    DestroySingleObject(bundle);
    return bytes;
}

