#include <gtest/gtest.h>
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

using namespace ScriptingTests;

namespace
{
class AssetBundleScriptQueries : public ScriptComponentFixture
{
protected:
    AssetBundle& MakeBundle()
    {
        AssetBundle* bundle = static_cast<AssetBundle*>(Object::CreateByClassID(142, 0, kMemBaseObject, kRegisterNow));
        bundle->Reset();
        bundle->AwakeAfterLoad(4);
        bundle->m_RuntimeCompatibility = 1;
        m_Made.push_back(bundle->GetInstanceID());
        return *bundle;
    }

    static void Add(AssetBundle& bundle, const char* path, Object& asset)
    {
        AssetInfo info;
        info.asset = PPtr<Object>(&asset);
        bundle.m_Container.insert(std::make_pair(EngineString(path), info));
    }
};
} // namespace

TEST_F(AssetBundleScriptQueries, AssetsMatchByTheirScriptClassOrAGameObjectsComponent)
{
    MonoScript* base = MakeScript("BaseWithUpdate");
    MonoScript* derived = MakeScript("DerivedWithoutUpdate");
    MonoScript* counter = MakeScript("Counter");
    ASSERT_NE(nullptr, base->GetClass());
    ASSERT_NE(nullptr, derived->GetClass());
    ASSERT_NE(nullptr, counter->GetClass());

    MonoBehaviour* loose = MakeLoose(derived);
    Kesto::GameObject& prefab = MakeGameObject();
    MonoBehaviour* component = AddScript(prefab, counter);
    ScriptingClassPtr gameObjectClass = ClassIDToScriptingClass(1);
    ASSERT_NE(nullptr, gameObjectClass);

    AssetBundle& bundle = MakeBundle();
    Add(bundle, "assets/derived.asset", *loose);
    Add(bundle, "assets/prefab.prefab", prefab);

    struct Case
    {
        const char* path;
        ScriptingClassPtr type;
        Object* expected;
    };
    const Case cases[] = {
        { "assets/derived.asset", derived->GetClass(), loose },
        { "assets/derived.asset", base->GetClass(), loose },
        { "assets/derived.asset", counter->GetClass(), nullptr },
        { "assets/derived.asset", gameObjectClass, nullptr },
        { "assets/prefab.prefab", gameObjectClass, &prefab },
        { "assets/prefab.prefab", counter->GetClass(), component },
        { "assets/prefab.prefab", base->GetClass(), nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.path << " as " << (c.type != nullptr ? mono_class_get_name(c.type) : "null"));
        EXPECT_EQ(c.expected, bundle.Load(c.path, c.type));
    }

    std::vector<Object*> all;
    bundle.LoadAll(base->GetClass(), all);
    EXPECT_EQ(std::vector<Object*>({ loose }), all);
}

TEST_F(AssetBundleScriptQueries, TheCompatibilityCheckComparesTheLoadedScriptsHash)
{
    MonoScript* counter = MakeScript("Counter");
    counter->SetPropertiesHash(0x1234abcd);
    RegisterMonoScript(*counter);

    struct Case
    {
        const char* className;
        const char* assemblyName;
        uint32_t hash;
        bool compatible;
    };
    const Case cases[] = {
        { "Counter", "KestoTestScripts.dll", 0x1234abcd, true },
        { "Counter", "KestoTestScripts.dll", 0x00000042, false },
        // Not among the loaded scripts: ignored.
        { "NoSuchScript", "KestoTestScripts.dll", 0x00000042, true },
        { "Counter", "OtherAssembly.dll", 0x00000042, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.className << " in " << c.assemblyName << " hash " << c.hash);
        AssetBundle& bundle = MakeBundle();
        AssetBundleScriptInfo info;
        info.className = c.className;
        info.nameSpace = "KestoScripts";
        info.assemblyName = c.assemblyName;
        info.hash = c.hash;
        bundle.m_ScriptCompatibility.push_back(info);

        ScriptingLogCapture capture;
        EngineString error;
        EXPECT_EQ(c.compatible, AssetBundle::CheckCompatibility(bundle, "bundle.kesto3d", error));
        if (c.compatible)
        {
            EXPECT_TRUE(error.empty()) << error.c_str();
            EXPECT_FALSE(capture.Contains("script serialization hash does not match"));
        }
        else
        {
            EXPECT_EQ(1, capture.Count("AssetBundle loading failed because the KestoScripts.Counter script serialization hash "
                                       "does not match. Supported: 1234abcd, loading: 00000042\n"));
            EXPECT_EQ(EngineString("The asset bundle 'bundle.kesto3d' could not be loaded because it references scripts that "
                                   "are not compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error."),
                error);
        }
    }
}
