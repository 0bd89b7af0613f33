#include <gtest/gtest.h>
#include <unistd.h>
#include <functional>
#include <set>
#include <vector>
#include "Runtime/ExportGenerated/AsyncOperationBindings.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoHeapLivenessWalker.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/MonoStoppedWorld.h"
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

MonoObject* CallStatic(const char* className, const char* method, int parameters, void** arguments)
{
    MonoMethod* m = GetTestMethod("KestoScripts", className, method, parameters);
    EXPECT_NE(nullptr, m) << method;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(m, nullptr, arguments, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

MonoObject* CallStatic(const char* method, int parameters, void** arguments)
{
    return CallStatic("HeapRoots", method, parameters, arguments);
}

// The walks run with the world stopped, after a forced collection that moves the objects
// made since the last one: the test holds its objects by handle and looks them up there.
class Held
{
public:
    ~Held()
    {
        for (uint32_t handle : m_Handles)
            mono_gchandle_free(handle);
    }
    int Hold(MonoObject* object)
    {
        m_Handles.push_back(mono_gchandle_new(object, false));
        return int(m_Handles.size()) - 1;
    }
    MonoObject* operator[](int index) const { return mono_gchandle_get_target(m_Handles[size_t(index)]); }
    std::set<MonoObject*> Targets(std::initializer_list<int> indexes) const
    {
        std::set<MonoObject*> targets;
        for (int index : indexes)
            targets.insert((*this)[index]);
        return targets;
    }

private:
    std::vector<uint32_t> m_Handles;
};

// Runs body(walker) in stopped worlds until every class met had a layout; the body starts its
// reports afresh, since a walk run again reports again.
template<class Body>
bool WalkStopped(ManagedClassLayouts& layouts, size_t hint, MonoHeapLivenessWalker::ReportCallback callback, void* data, Body body)
{
    return RunLivenessWalk(layouts, hint, callback, data,
        [](MonoHeapLivenessWalker& walker, void* bodyData) { (*static_cast<Body*>(bodyData))(walker); }, &body);
}

template<class Body>
bool WalkStopped(MonoClass* filter, size_t hint, Reports& reports, Body body)
{
    ManagedClassLayouts layouts(filter);
    return WalkStopped(layouts, hint, &Collect, &reports, [&](MonoHeapLivenessWalker& walker) {
        reports = Reports();
        body(walker);
    });
}

// A static int of a script class where it is stored: static storage does not move.
const volatile int32_t* StaticInt32(MonoClass* klass, const char* name)
{
    MonoRuntimeCallScope unsafeState;
    uint8_t* data = static_cast<uint8_t*>(mono_vtable_get_static_field_data(mono_class_vtable(mono_domain_get(), klass)));
    return reinterpret_cast<const volatile int32_t*>(data + mono_field_get_offset(mono_class_get_field_from_name(klass, name)));
}

int FullCollections()
{
    return mono_gc_collection_count(mono_gc_max_generation());
}

MonoObject* MakeHolder(MonoObject* target)
{
    void* arguments[1] = { target };
    return CallStatic("MakeHolder", 1, arguments);
}

// Walks from the statics that hold the array's holders: each walk reports afresh and expects them all.
struct StaticArrayWalk
{
    StaticArrayWalk(Held& held, const std::vector<int>& made) : held(held), made(made) { statics.Gather(); }
    void operator()(MonoHeapLivenessWalker& walker)
    {
        reports = Reports();
        expected.clear();
        walker.WalkFromStatics(statics);
        for (int index : made)
            expected.insert(held[index]);
    }
    Held& held;
    const std::vector<int>& made;
    ManagedStaticRoots statics;
    Reports reports;
    std::set<MonoObject*> expected;
};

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
    // A static array of `count` fresh holders, each held; answers their indices in `held`.
    std::vector<int> HoldersInTheStaticArray(Held& held, int count)
    {
        std::vector<int> made;
        int32_t length = count;
        void* lengthArgument[1] = { &length };
        MonoArray* array = reinterpret_cast<MonoArray*>(CallStatic("MakeArray", 1, lengthArgument));
        EXPECT_NE(nullptr, array);
        if (array == nullptr)
            return made;
        void* arguments[1] = { array };
        CallStatic("SetArray", 1, arguments);
        MonoClass* roots = GetTestClass("KestoScripts", "HeapRoots");
        for (int i = 0; i < count; ++i)
        {
            MonoObject* holder = MakeHolder(nullptr);
            MonoArray* stored = nullptr;
            {
                // Static field reads do not enter the runtime's unsafe state on their own.
                MonoRuntimeCallScope unsafeState;
                mono_field_static_get_value(mono_class_vtable(mono_domain_get(), roots), mono_class_get_field_from_name(roots, "s_Array"), &stored);
            }
            mono_array_setref(stored, i, holder);
            made.push_back(held.Hold(holder));
        }
        return made;
    }
    MonoClass* m_Holder = nullptr;
};
}

TEST_F(HeapWalk, StaticsOfScriptClassesAreRootsAndEachObjectIsReportedOncePerContext)
{
    Held held;
    const int inner = held.Hold(MakeHolder(nullptr));
    const int outer = held.Hold(MakeHolder(held[inner]));
    void* arguments[1] = { held[outer] };
    CallStatic("SetRoot", 1, arguments);
    const int loose = held.Hold(MakeHolder(held[inner]));
    const int fresh = held.Hold(MakeHolder(nullptr));
    const int second = held.Hold(MakeHolder(held[fresh]));
    ManagedStaticRoots statics;
    statics.Gather();

    Reports fromStatics, fromLoose, fromSecond;
    std::set<MonoObject*> expectStatics, expectSecond;
    Reports* target = &fromStatics;
    auto route = [](MonoObject** objects, int count, void* data) { Collect(objects, count, *static_cast<Reports**>(data)); };
    ManagedClassLayouts layouts(m_Holder);
    ASSERT_TRUE(WalkStopped(layouts, 0, route, &target, [&](MonoHeapLivenessWalker& walker) {
        fromStatics = fromLoose = fromSecond = Reports();
        target = &fromStatics;
        walker.WalkFromStatics(statics);
        target = &fromLoose;
        walker.WalkFromRoot(held[loose]);
        target = &fromSecond;
        walker.WalkFromRoot(held[second]);
        expectStatics = held.Targets({ inner, outer });
        expectSecond = held.Targets({ fresh });
    }));
    EXPECT_EQ(expectStatics, fromStatics.objects);
    EXPECT_TRUE(fromLoose.objects.empty());
    EXPECT_EQ(expectSecond, fromSecond.objects);
    EXPECT_EQ(0, fromStatics.duplicates + fromSecond.duplicates);
}

TEST_F(HeapWalk, StructFieldsAreFollowedInPlace)
{
    Held held;
    const int target = held.Hold(MakeHolder(nullptr));
    void* arguments[1] = { held[target] };
    const int root = held.Hold(CallStatic("MakeHolderWithPair", 1, arguments));
    Reports reports;
    std::set<MonoObject*> expected;
    ASSERT_TRUE(WalkStopped(m_Holder, 0, reports, [&](MonoHeapLivenessWalker& walker) {
        walker.WalkFromRoot(held[root]);
        expected = held.Targets({ target });
    }));
    EXPECT_EQ(expected, reports.objects);
}

TEST_F(HeapWalk, LargeArraysAreReportedInBatchesOf64)
{
    const int kCount = 130;
    Held held;
    const std::vector<int> made = HoldersInTheStaticArray(held, kCount);
    ASSERT_EQ(size_t(kCount), made.size());
    StaticArrayWalk walk(held, made);
    ManagedClassLayouts layouts(m_Holder);
    // The first walk meets the array and holder classes without layouts and walks again.
    const int before = FullCollections();
    ASSERT_TRUE(WalkStopped(layouts, 16, &Collect, &walk.reports, std::ref(walk)));
    EXPECT_LT(1, FullCollections() - before);
    EXPECT_EQ((std::vector<int>{ 64, 64, 2 }), walk.reports.batches);
    EXPECT_EQ(walk.expected, walk.reports.objects);
    // With the layouts known, one stopped world is enough.
    const int second = FullCollections();
    ASSERT_TRUE(WalkStopped(layouts, 16, &Collect, &walk.reports, std::ref(walk)));
    EXPECT_EQ(1, FullCollections() - second);
    EXPECT_EQ(walk.expected, walk.reports.objects);
}

// The walk allocates nothing in the stopped world: a heap that needs more room than the walker
// was made with stops the walk short, and it runs again with twice the room; the next walk
// starts with the room the last one needed.
TEST_F(HeapWalk, AWalkOutOfRoomRunsAgainWithMoreRoomAndTheNextStartsWithIt)
{
    const int kCount = 5000;
    Held held;
    const std::vector<int> made = HoldersInTheStaticArray(held, kCount);
    ASSERT_EQ(size_t(kCount), made.size());
    StaticArrayWalk walk(held, made);
    ManagedClassLayouts layouts(m_Holder);
    // A room of 1,000 objects is reached first; the walk runs again until 5,000 fit.
    const int before = FullCollections();
    ASSERT_TRUE(WalkStopped(layouts, 16, &Collect, &walk.reports, std::ref(walk)));
    EXPECT_LE(3, FullCollections() - before);
    EXPECT_EQ(walk.expected, walk.reports.objects);
    EXPECT_EQ(0, walk.reports.duplicates);
    // The next walk, asked for the same small room, starts with what the last needed.
    const int second = FullCollections();
    ASSERT_TRUE(WalkStopped(layouts, 16, &Collect, &walk.reports, std::ref(walk)));
    EXPECT_EQ(1, FullCollections() - second);
    EXPECT_EQ(walk.expected, walk.reports.objects);
}

TEST_F(HeapWalk, WithoutAFilterEveryReachedObjectIsReportedButStringFieldsAreNotFollowed)
{
    Held held;
    const int holder = held.Hold(MakeHolder(nullptr));
    const int root = held.Hold(MakeHolder(held[holder]));
    Reports reports;
    std::set<MonoObject*> expected;
    ASSERT_TRUE(WalkStopped(nullptr, 0, reports, [&](MonoHeapLivenessWalker& walker) {
        walker.WalkFromRoot(held[root]);
        expected = held.Targets({ holder });
    }));
    // Only the inner holder: the names are string fields.
    EXPECT_EQ(expected, reports.objects);
}

// Outside a stopped world objects may move under the walk: it refuses.
TEST_F(HeapWalk, AWalkOutsideAStoppedWorldReportsNothing)
{
    MonoObject* root = MakeHolder(MakeHolder(nullptr));
    Reports reports;
    ScriptingLogCapture log;
    ManagedClassLayouts layouts(nullptr);
    MonoHeapLivenessWalker walker(layouts, 0, &Collect, &reports);
    walker.WalkFromRoot(root);
    EXPECT_TRUE(reports.objects.empty());
    EXPECT_TRUE(log.Contains("The managed heap is walked only with the world stopped"));
    EXPECT_FALSE(RunWithWorldStopped(nullptr, nullptr));
}

// While a walk is under way, another managed thread that allocates and collects in a loop makes
// no progress: its collection waits until the world restarts, so no object moves under the walk.
TEST_F(HeapWalk, AnotherThreadCollectingDuringTheWalkWaitsUntilTheWorldRestarts)
{
    const int kChain = 20000;
    int32_t count = kChain;
    void* countArgument[1] = { &count };
    void* rootArgument[1] = { CallStatic("MakeChain", 1, countArgument) };
    CallStatic("SetRoot", 1, rootArgument);
    ManagedStaticRoots statics;
    statics.Gather();

    MonoClass* churn = GetTestClass("KestoScripts", "HeapChurn");
    ASSERT_NE(nullptr, churn);
    // Read in place, with no runtime call.
    const volatile int32_t* counter = StaticInt32(churn, "s_Collections");
    auto collections = [&] { return int32_t(*counter); };
    CallStatic("HeapChurn", "Start", 0, nullptr);
    while (collections() < 3)
        usleep(1000);

    Reports reports;
    int32_t churnBefore = 0, churnAfter = 0;
    int heapCollectionsBefore = 0, heapCollectionsAfter = 0;
    ASSERT_TRUE(WalkStopped(m_Holder, 0, reports, [&](MonoHeapLivenessWalker& walker) {
        churnBefore = collections();
        heapCollectionsBefore = mono_gc_collection_count(0);
        walker.WalkFromStatics(statics);
        // Long enough for the other thread to have asked for several collections.
        usleep(100000);
        walker.WalkFromStatics(statics);
        churnAfter = collections();
        heapCollectionsAfter = mono_gc_collection_count(0);
    }));
    const int32_t churnInTheWorldStopped = churnAfter - churnBefore;
    while (collections() < churnAfter + 3)
        usleep(1000);
    CallStatic("HeapChurn", "Stop", 0, nullptr);

    EXPECT_EQ(0, churnInTheWorldStopped);
    EXPECT_EQ(heapCollectionsBefore, heapCollectionsAfter);
    EXPECT_EQ(size_t(kChain), reports.objects.size());
    EXPECT_EQ(0, reports.duplicates);
}

// Gathering the statics looks every script class up by its token, which takes the assembly's
// runtime lock. Another managed thread that reads the same assembly's types holds that lock
// now and then; a lookup that finds it taken waits for it, and must wait in the runtime's
// unsafe state, or the runtime aborts the process.
TEST_F(HeapWalk, GatheringTheStaticsWhileAnotherThreadReadsTheAssemblysTypesWaitsForItsLock)
{
    MonoClass* churn = GetTestClass("KestoScripts", "TypeChurn");
    ASSERT_NE(nullptr, churn);
    const volatile int32_t* rounds = StaticInt32(churn, "s_Rounds");
    CallStatic("TypeChurn", "Start", 0, nullptr);
    while (*rounds < 1)
        usleep(1000);
    size_t slots = 0;
    for (int i = 0; i < 2000 || *rounds < 20; ++i)
    {
        ManagedStaticRoots statics;
        statics.Gather();
        slots = statics.GetSlots().size();
    }
    CallStatic("TypeChurn", "Stop", 0, nullptr);
    // HeapRoots' two statics at least.
    EXPECT_LE(2u, slots);
}

// The collector's statics phase marks the engine object whose wrapper a static still reaches;
// the behaviour phase marks what a behaviour's instance reaches, both walked when the queued
// roots are.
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
    ASSERT_NE(nullptr, hooks.markFromQueuedManagedRoots);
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
    EXPECT_FALSE(marked(kept->GetInstanceID()));
    EXPECT_TRUE(hooks.markFromQueuedManagedRoots(collector));
    EXPECT_FALSE(hooks.markFromQueuedManagedRoots(collector));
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
    // Stopping the coroutines below goes through the script components' coroutine services.
    InstallCoroutineServices();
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
