#include <gtest/gtest.h>
#include <set>
#include <vector>
#include "Runtime/ExportGenerated/AsyncOperationBindings.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoHeapLivenessWalker.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using namespace ScriptingTests;

namespace
{
struct Reports
{
    std::vector<int> batches;
    std::set<MonoObject*> objects;
    int duplicates = 0;
};

void Collect(MonoObject** objects, int count, void* userData)
{
    Reports& reports = *static_cast<Reports*>(userData);
    reports.batches.push_back(count);
    for (int i = 0; i < count; ++i)
    {
        if (!reports.objects.insert(objects[i]).second)
            ++reports.duplicates;
    }
}

MonoObject* CallStatic(const char* method, int parameters, void** arguments)
{
    MonoMethod* m = GetTestMethod("KestoScripts", "HeapRoots", method, parameters);
    EXPECT_NE(nullptr, m) << method;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(m, nullptr, arguments, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

MonoObject* MakeHolder(MonoObject* target)
{
    void* arguments[1] = { target };
    return CallStatic("MakeHolder", 1, arguments);
}

class HeapWalk : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        CallStatic("Clear", 0, nullptr);
        m_Holder = GetTestClass("KestoScripts", "Holder");
        ASSERT_NE(nullptr, m_Holder);
    }
    void TearDown() override
    {
        CallStatic("Clear", 0, nullptr);
        ScriptComponentFixture::TearDown();
    }
    MonoClass* m_Holder = nullptr;
};
}

TEST_F(HeapWalk, StaticsOfScriptClassesAreRootsAndEachObjectIsReportedOncePerContext)
{
    MonoObject* inner = MakeHolder(nullptr);
    MonoObject* outer = MakeHolder(inner);
    void* arguments[1] = { outer };
    CallStatic("SetRoot", 1, arguments);
    MonoObject* loose = MakeHolder(inner);

    Reports reports;
    MonoHeapLivenessWalker walker(m_Holder, 0, &Collect, &reports);
    walker.WalkFromStatics();
    EXPECT_EQ((std::set<MonoObject*>{ inner, outer }), reports.objects);

    // A root is reported only when reached; what it reaches was reported already.
    reports.objects.clear();
    walker.WalkFromRoot(loose);
    EXPECT_TRUE(reports.objects.empty());
    MonoObject* fresh = MakeHolder(nullptr);
    MonoObject* second = MakeHolder(fresh);
    walker.WalkFromRoot(second);
    EXPECT_EQ((std::set<MonoObject*>{ fresh }), reports.objects);
    EXPECT_EQ(0, reports.duplicates);
}

TEST_F(HeapWalk, StructFieldsAreFollowedInPlace)
{
    MonoObject* target = MakeHolder(nullptr);
    void* arguments[1] = { target };
    MonoObject* root = CallStatic("MakeHolderWithPair", 1, arguments);
    Reports reports;
    MonoHeapLivenessWalker walker(m_Holder, 0, &Collect, &reports);
    walker.WalkFromRoot(root);
    EXPECT_EQ((std::set<MonoObject*>{ target }), reports.objects);
}

TEST_F(HeapWalk, LargeArraysAreReportedInBatchesOf64)
{
    const int kCount = 130;
    int32_t count = kCount;
    void* countArgument[1] = { &count };
    MonoArray* array = reinterpret_cast<MonoArray*>(CallStatic("MakeArray", 1, countArgument));
    ASSERT_NE(nullptr, array);
    std::vector<MonoObject*> made;
    for (int i = 0; i < kCount; ++i)
    {
        MonoObject* holder = MakeHolder(nullptr);
        mono_array_setref(array, i, holder);
        made.push_back(holder);
    }
    void* arguments[1] = { array };
    CallStatic("SetArray", 1, arguments);

    Reports reports;
    MonoHeapLivenessWalker walker(m_Holder, 16, &Collect, &reports);
    walker.WalkFromStatics();
    EXPECT_EQ((std::vector<int>{ 64, 64, 2 }), reports.batches);
    EXPECT_EQ(std::set<MonoObject*>(made.begin(), made.end()), reports.objects);
}

TEST_F(HeapWalk, WithoutAFilterEveryReachedObjectIsReportedButStringFieldsAreNotFollowed)
{
    MonoObject* holder = MakeHolder(nullptr);
    MonoObject* root = MakeHolder(holder);
    Reports reports;
    MonoHeapLivenessWalker walker(nullptr, 0, &Collect, &reports);
    walker.WalkFromRoot(root);
    // Only the inner holder: the names are string fields.
    EXPECT_EQ(std::set<MonoObject*>{ holder }, reports.objects);
}

// The collector's statics phase marks the engine object whose wrapper a static still reaches;
// the behaviour phase marks what a behaviour's instance reaches.
TEST_F(HeapWalk, TheCollectorHooksMarkEngineObjectsReachedFromStaticsAndBehaviours)
{
    MonoBehaviour* kept = MakeLoose(MakeScript("FieldScript"));
    MonoBehaviour* referenced = MakeLoose(MakeScript("FieldScript"));
    MonoBehaviour* owner = MakeLoose(MakeScript("FieldScript"));
    MonoBehaviour* unreferenced = MakeLoose(MakeScript("FieldScript"));
    void* arguments[1] = { MakeHolder(kept->GetInstance()) };
    CallStatic("SetRoot", 1, arguments);
    MonoObject* instance = owner->GetInstance();
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "other"), referenced->GetInstance());

    InstallManagedHeapLivenessHooks();
    const GarbageCollectorScriptingHooks& hooks = GetGarbageCollectorScriptingHooks();
    ASSERT_NE(nullptr, hooks.markFromStaticFields);
    ASSERT_NE(nullptr, hooks.markFromBehaviour);
    GenericSlowGarbageCollector collector;
    collector.BuildObjectArrayAndRoots();
    collector.BuildLookup();
    hooks.markFromStaticFields(collector);
    hooks.markFromBehaviour(*owner, collector);
    auto marked = [&](int32_t id) {
        for (const GenericSlowGarbageCollector::Entry& entry : collector.GetEntries())
        {
            if (entry.instanceID == id)
                return entry.IsMarked();
        }
        return false;
    };
    EXPECT_TRUE(marked(kept->GetInstanceID()));
    EXPECT_TRUE(marked(referenced->GetInstanceID()));
    EXPECT_FALSE(marked(unreferenced->GetInstanceID()));
}

namespace
{
class PendingOperation : public AsyncOperation
{
public:
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.0f; }
};
} // namespace

// A suspended coroutine's enumerator is a root of the behaviour that runs it: an asset that only
// a coroutine local holds stays loaded, also when the coroutine waits for another one, for a
// download or for an asynchronous operation, and goes once the coroutines are stopped.
TEST_F(HeapWalk, AnAssetHeldOnlyByASuspendedCoroutineSurvivesUnloadingUnusedAssets)
{
    const char kURL[] = "http://local.test/held";
    RegisterLocalDownload(kURL, std::vector<uint8_t>(16, 'x'));
    MonoScript* keeperScript = MakeScript("CoroutineKeeper");
    MonoBehaviour* keeper = AddScript(MakeGameObject(), keeperScript);
    MonoBehaviour* downloader = AddScript(MakeGameObject(), keeperScript);
    MonoBehaviour* operator_ = AddScript(MakeGameObject(), keeperScript);
    ASSERT_TRUE(keeper != nullptr && downloader != nullptr && operator_ != nullptr);
    MonoScript* assetScript = MakeScript("GoldenAsset");
    const int32_t held = MakeLoose(assetScript)->GetInstanceID();
    const int32_t heldByWaiter = MakeLoose(assetScript)->GetInstanceID();
    const int32_t heldByDownload = MakeLoose(assetScript)->GetInstanceID();
    const int32_t heldByOperation = MakeLoose(assetScript)->GetInstanceID();
    const int32_t unused = MakeLoose(assetScript)->GetInstanceID();
    struct Start { MonoBehaviour* behaviour; const char* method; int32_t asset; };
    const Start starts[] = { { keeper, "Keep", held }, { keeper, "KeepWhileWaiting", heldByWaiter }, { downloader, "KeepWhileDownloading", heldByDownload } };
    for (const Start& start : starts)
    {
        void* arguments[2] = { static_cast<MonoBehaviour*>(Object::FindByInstanceID(start.asset))->GetInstance(), CreateScriptingStringOrEmpty(kURL) };
        MonoMethod* method = mono_class_get_method_from_name(keeper->GetClass(), start.method, -1);
        ASSERT_NE(nullptr, method) << start.method;
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, start.behaviour->GetInstance(), arguments, &exception);
        ASSERT_EQ(nullptr, exception) << start.method;
    }
    PendingOperation* operation = new PendingOperation();
    operation->Retain(); // the test's own, the managed object owns the first
    {
        void* arguments[2] = { static_cast<MonoBehaviour*>(Object::FindByInstanceID(heldByOperation))->GetInstance(), CreateScriptingAsyncOperation(operation) };
        MonoMethod* method = mono_class_get_method_from_name(operator_->GetClass(), "KeepWhileOperating", 2);
        ASSERT_NE(nullptr, method);
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, operator_->GetInstance(), arguments, &exception);
        ASSERT_EQ(nullptr, exception);
        ASSERT_TRUE(operation->HasCompletionCallback());
    }
    dynamic_array<Coroutine*> running;
    GetRunningCoroutines(*keeper, running);
    EXPECT_EQ(3u, running.size());
    GetRunningCoroutines(*downloader, running);
    EXPECT_EQ(1u, running.size());
    GetRunningCoroutines(*operator_, running);
    EXPECT_EQ(1u, running.size());

    InstallManagedHeapLivenessHooks();
    UnloadUnusedAssets();
    EXPECT_TRUE(Alive(held));
    EXPECT_TRUE(Alive(heldByWaiter));
    EXPECT_TRUE(Alive(heldByDownload));
    EXPECT_TRUE(Alive(heldByOperation));
    EXPECT_FALSE(Alive(unused));

    keeper->StopAllCoroutines();
    downloader->StopAllCoroutines();
    operator_->StopAllCoroutines();
    ReleaseQueuedCoroutines();
    GetRunningCoroutines(*keeper, running);
    EXPECT_TRUE(running.empty());
    UnloadUnusedAssets();
    EXPECT_FALSE(Alive(held));
    EXPECT_FALSE(Alive(heldByWaiter));
    EXPECT_FALSE(Alive(heldByDownload));
    EXPECT_FALSE(Alive(heldByOperation));
    EXPECT_FALSE(operation->HasCompletionCallback());
    operation->Release();
    ClearLocalDownloads();
}
