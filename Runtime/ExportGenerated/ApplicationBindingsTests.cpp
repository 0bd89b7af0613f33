/*
 * Tests the Application, AsyncOperation and TextAsset bindings by calling managed code and then
 * looking at the native state, or by running whole managed test classes. Tests that need a manager
 * create one, put it in the manager table, and put the previous one back before destroying theirs.
 * Reference counting is followed through CountedOperation, whose destructor records itself in
 * shared statics that the tests reading them reset first. The collection tests create their
 * wrappers on a helper thread and accept a tenth of them surviving, because the collector may take
 * stale stack words for pointers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/ExportGenerated/ApplicationBindings.h"
#include "Runtime/ExportGenerated/AsyncOperationBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Testing/TestTimeScale.h"

KESTO_MANAGED_TEST_CLASS(ApplicationTests)
KESTO_MANAGED_TEST_CLASS(AsyncOperationTests)

namespace
{
// Finds a method of a KestoEngineTests class by name and parameter count, so overloads with equal
// counts cannot be told apart. A missing image, class or method gives null, which Call reports.
MonoMethod* TestMethod(const char* className, const char* method, int parameters)
{
    MonoImage* image = ScriptingTests::GetManagedTestImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "KestoEngineTests", className) : nullptr;
    return klass != nullptr ? mono_class_get_method_from_name(klass, method, parameters) : nullptr;
}

// Invokes a managed method and turns a missing method or a thrown exception into a test failure
// that names it. It returns null for a void method as well as for a missing one, so callers that
// need the result assert on it.
MonoObject* Call(const char* className, const char* method, void** arguments, int parameters)
{
    MonoMethod* found = TestMethod(className, method, parameters);
    EXPECT_NE(nullptr, found) << className << "." << method;
    if (found == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    // The null target means that the method must be static. Passing an exception slot makes the
    // runtime hand a managed exception back here.
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments, &exception);
    EXPECT_EQ(nullptr, exception) << className << "." << method;
    return result;
}

int Unbox(MonoObject* boxed)
{
    // No test expects -1000, so a call that returned nothing fails the caller's comparison instead
    // of crashing in the unboxing.
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1000;
}

std::string FormatTestFolder()
{
    return ScriptingTests::GetTemporaryFolder() + "/application-levels";
}

// An operation that keeps its priority, counting deletions.
std::atomic<int> s_Deleted{ 0 };
// Expected to stay 0: finalizers run on another thread, and their releases have to go through the
// main-thread queue.
std::atomic<int> s_DeletedOffMainThread{ 0 };
// Main-thread state an operation's destructor touches, as the engine's operations do.
std::vector<int> s_DeletedSerials;
// An operation without work that records its own destruction. The serial list is a plain vector
// without a lock, so the destructor is correct only on the main thread. A deletion elsewhere shows
// in the off-thread counter, and may also make the list disagree with the atomic count.
class CountedOperation : public PreloadManagerOperation
{
public:
    explicit CountedOperation(int serial = 0) : m_Serial(serial) {}
    ~CountedOperation() override
    {
        s_Deleted.fetch_add(1);
        if (!Thread::CurrentThreadIsMainThread())
            s_DeletedOffMainThread.fetch_add(1);
        s_DeletedSerials.push_back(m_Serial);
    }
    void Perform() override {}

private:
    int m_Serial;
};

// Engine classes registered and the common scripting classes filled.
class ApplicationBindings : public ScriptingTests::ScriptComponentFixture
{
};
// This fixture and the next add no setup; they group the tests under names of their own.
class AsyncOperationBindings : public ApplicationBindings
{
};
class TextAssetBindings : public ApplicationBindings
{
};
} // namespace

TEST_F(ApplicationBindings, LevelNamesAndIndicesFromTheBuildSettings)
{
    // The cast is unchecked, so the class ID has to be the one of BuildSettings. The same holds
    // below for 13 with InputManager and 49 with TextAsset.
    BuildSettings* settings = static_cast<BuildSettings*>(Object::CreateByClassID(141, 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, settings);
    for (const char* scene : { "Assets/Start.scene", "Assets/One.scene", "Assets/Levels/Three.scene" })
        settings->levels.push_back(EngineString(scene));
    settings->AwakeAfterLoad(0);
    Object* previous = GetManagerByIndex(kBuildSettings);
    SetManagerByIndex(kBuildSettings, settings);
    LevelLoadState& state = GetLevelLoadState();
    const int loaded = state.loadedLevel;
    // The load state is shared by the whole process, so the index set for the managed tests is put
    // back afterwards.
    state.loadedLevel = 1;

    ScriptingTests::RunManagedTestClass("ApplicationLevelTests");

    state.loadedLevel = loaded;
    // The previous manager goes back before the settings are destroyed, or the table would hold a
    // dangling pointer in between.
    SetManagerByIndex(kBuildSettings, previous);
    DestroySingleObject(settings);
}

TEST_F(ApplicationBindings, LevelLoadsAreQueuedWithTheirFilesAndFlags)
{
    // A data folder of its own holding the first two levels' files.
    const EngineString folder(FormatTestFolder().c_str());
    ASSERT_TRUE(CreateDirectoryRecursive(folder));
    for (const char* name : { "mainData", "level0" })
        ASSERT_TRUE(WriteBytesToFile("x", 1, AppendPathName(folder, name)));
    const EngineString savedFolder = GetApplicationFolder();
    SetApplicationFolder(folder);
    BuildSettings* settings = static_cast<BuildSettings*>(Object::CreateByClassID(141, 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, settings);
    for (const char* scene : { "Assets/Start.scene", "Assets/One.scene", "Assets/Two.scene" })
        settings->levels.push_back(EngineString(scene));
    settings->AwakeAfterLoad(0);
    Object* previous = GetManagerByIndex(kBuildSettings);
    SetManagerByIndex(kBuildSettings, settings);

    // File names lag one behind the index: level 0 is in mainData and level 1 in level0. The
    // shared assets carry the index itself, so index 1 expects sharedassets1.assets.
    const struct { int index; bool additive; bool async; const char* level; int kind; } cases[] = {
        { 0, false, false, "mainData", kLoadLevelSingle },
        { 0, false, true, "mainData", kLoadLevelSingle },
        { 1, true, false, "level0", kLoadLevelAdditive },
        { 1, true, true, "level0", kLoadLevelAdditive },
    };
    for (const auto& c : cases)
    {
        int index = c.index;
        MonoBoolean additive = c.additive, async = c.async;
        void* arguments[] = { &index, &additive, &async };
        MonoObject* managed = Call("ApplicationLevelScenario", "Load", arguments, 3);
        ASSERT_NE(nullptr, managed) << c.index << c.additive << c.async;
        // The managed object gives back the very operation that was queued, so path, kind and
        // flags can be read natively.
        PreloadLevelOperation* operation = static_cast<PreloadLevelOperation*>(GetAsyncOperationOfScriptingObject(managed));
        ASSERT_NE(nullptr, operation);
        EXPECT_EQ(std::string(c.level), ToStdString(operation->GetLevelPath()));
        EXPECT_EQ("sharedassets" + std::to_string(c.index) + ".assets", ToStdString(operation->GetSharedAssetsPath()));
        EXPECT_EQ(c.kind, operation->GetKind());
        // A load that is not asynchronous is still queued, but marked to complete by the next
        // frame, so the flag is the opposite of async.
        EXPECT_EQ(!c.async, operation->MustCompleteNextFrame());
        EXPECT_EQ(2, operation->GetRefCount()) << "the queue's and the managed object's";
    }
    // "one" has to find "Assets/One.scene", so the lookup does without folder and extension and
    // ignores case.
    MonoString* name = CreateScriptingStringOrEmpty("one");
    void* byName[] = { name };
    MonoObject* managed = Call("ApplicationLevelScenario", "LoadByName", byName, 1);
    ASSERT_NE(nullptr, managed);
    EXPECT_EQ(1, static_cast<PreloadLevelOperation*>(GetAsyncOperationOfScriptingObject(managed))->GetLevelIndex());
    {
        ScriptingTests::ScriptingLogCapture capture;
        int missing = 2; // listed, but its file does not exist
        MonoBoolean no = false;
        void* arguments[] = { &missing, &no, &no };
        EXPECT_EQ(nullptr, Call("ApplicationLevelScenario", "Load", arguments, 3));
        // The name between the quotes is empty because this load was asked for by index.
        EXPECT_EQ(1, capture.Count("Level '' (2) couldn't be loaded because it has not been added to the build settings."));
    }
    MonoObject* loading = Call("ApplicationLevelScenario", "IsLoading", nullptr, 0);
    ASSERT_NE(nullptr, loading);
    EXPECT_TRUE(*static_cast<MonoBoolean*>(mono_object_unbox(loading)));
    GetPreloadManager().Stop(); // never started: the queue is cancelled and its references go
    // Of the two references counted above, the queue's is gone and the managed object's is left,
    // so the operation can still be read after Stop.
    EXPECT_EQ(1, GetAsyncOperationOfScriptingObject(managed)->GetRefCount());

    SetManagerByIndex(kBuildSettings, previous);
    DestroySingleObject(settings);
    SetApplicationFolder(savedFolder);
}

TEST_F(ApplicationBindings, QuitSetsAndCancelQuitClearsTheInputManagersFlag)
{
    InputManager* input = static_cast<InputManager*>(Object::CreateByClassID(13, 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, input);
    Object* previous = GetManagerByIndex(kInputManager);
    SetManagerByIndex(kInputManager, input);
    // Both calls do nothing without an input manager, so the test first makes sure that they will
    // reach this one.
    ASSERT_EQ(input, GetInputManagerPtr());
    Call("ApplicationLevelScenario", "Quit", nullptr, 0);
    EXPECT_TRUE(input->GetShouldQuit());
    Call("ApplicationLevelScenario", "CancelQuit", nullptr, 0);
    EXPECT_FALSE(input->GetShouldQuit());
    SetManagerByIndex(kInputManager, previous);
    DestroySingleObject(input);
}

TEST_F(ApplicationBindings, UserAuthorizationRequests)
{
    // The manager is shared, so the managed tests start from a known state, and the second reset
    // keeps what they granted from reaching later tests.
    GetUserAuthorizationManager().Reset(0);
    ScriptingTests::RunManagedTestClass("ApplicationAuthorizationTests");
    GetUserAuthorizationManager().Reset(UserAuthorizationManager::kAuthorizedAtStart);
}

TEST_F(ApplicationBindings, DontDestroyOnLoadKeepsLiveObjectsOnly)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, asset);
    const int32_t id = asset->GetInstanceID();
    MonoObject* wrapper = ScriptingObjectOfObject(asset);
    ASSERT_NE(nullptr, wrapper);
    // Looks Application up in the wrapper's own image, which is the engine's, and so calls the
    // binding without a test scenario in between.
    MonoClass* application = mono_class_from_name(mono_class_get_image(mono_object_get_class(wrapper)), "KestoEngine", "Application");
    MonoMethod* keep = application != nullptr ? mono_class_get_method_from_name(application, "DontDestroyOnLoad", 1) : nullptr;
    ASSERT_NE(nullptr, keep);
    dynamic_array<int32_t>& kept = GetLevelLoadState().keptObjects;
    // The list may already hold entries of others, so the test compares against this size and
    // looks at the slot just behind it.
    const size_t before = kept.size();

    void* arguments[] = { wrapper };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(keep, nullptr, arguments, &exception);
    ASSERT_EQ(nullptr, exception);
    ASSERT_EQ(before + 1, kept.size());
    EXPECT_EQ(id, kept[before]);

    // A destroyed object (created at run time, so it cannot be reloaded) is ignored.
    DestroySingleObject(asset);
    mono_runtime_invoke(keep, nullptr, arguments, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(before + 1, kept.size());
    // Cuts off the ID added above, since the list outlives the test and the object is gone.
    kept.resize_uninitialized(before);
}

// Covers the hook's whole life: the scenario's Begin installs it as threaded, an unattached native
// thread and the main thread each log once, and End removes it.
TEST_F(ApplicationBindings, ALogHandlerGetsEntriesOfAThreadNotAttachedToTheRuntime)
{
    LogEntryHook before = GetLogEntryHook();
    MonoString* text = CreateScriptingStringOrEmpty("from a native worker");
    void* arguments[] = { text };
    Call("ApplicationLogScenario", "Begin", arguments, 1);
    EXPECT_TRUE(IsApplicationLogHookInstalled());
    EXPECT_TRUE(IsApplicationLogHookThreaded());

    // Both start as true, the failing value, so the expectations below can pass only if the worker
    // has written them.
    bool attachedInside = true, attachedAfter = true;
    std::thread worker([&]() {
        attachedInside = mono_domain_get() != nullptr;
        LogString("entry from a native worker");
        // Detached again: a thread that ends attached trips the runtime.
        attachedAfter = mono_domain_get() != nullptr;
    });
    // The join makes the worker's writes visible here and lets its entry finish before the main
    // thread logs.
    worker.join();
    LogString("entry from a native worker on the main thread");

    // Two entries: one from the worker and one from the main thread.
    EXPECT_EQ(2, Unbox(Call("ApplicationLogScenario", "End", nullptr, 0)));
    EXPECT_FALSE(attachedInside);
    EXPECT_FALSE(attachedAfter);
    EXPECT_FALSE(IsApplicationLogHookInstalled());
    EXPECT_EQ(before, GetLogEntryHook()) << "the hook installed before comes back";
}

TEST_F(AsyncOperationBindings, PriorityIsCheckedAndTheManagedObjectOwnsOneReference)
{
    CountedOperation* operation = new CountedOperation();
    // A new operation starts with one reference and this makes two, so it outlives whatever the
    // managed object does until the Release at the end.
    operation->Retain(); // the test's own hold; the other one goes to the managed object
    MonoObject* managed = CreateScriptingAsyncOperation(operation);
    ASSERT_NE(nullptr, managed);
    EXPECT_EQ(operation, GetAsyncOperationOfScriptingObject(managed));

    int priority = 4;
    void* set[] = { managed, &priority };
    Call("AsyncOperationTests", "SetPriority", set, 2);
    EXPECT_EQ(4, operation->GetPriority());
    {
        ScriptingTests::ScriptingLogCapture capture;
        // A negative priority is reported and stored as 0: after 4, setting -3 logs one error and
        // leaves 0, not 4.
        priority = -3;
        Call("AsyncOperationTests", "SetPriority", set, 2);
        EXPECT_EQ(1, capture.Count("Priority can't be set to negative value"));
    }
    EXPECT_EQ(0, operation->GetPriority());
    void* get[] = { managed };
    EXPECT_EQ(0, Unbox(Call("AsyncOperationTests", "GetPriority", get, 1)));
    EXPECT_EQ(2, operation->GetRefCount());
    // From here on the managed object holds the last reference, so the pointer must not be used
    // again.
    operation->Release();
}

TEST_F(AsyncOperationBindings, FinalizedOperationsGiveTheirReferenceBackOnTheMainThread)
{
    s_Deleted = 0;
    s_DeletedOffMainThread = 0;
    s_DeletedSerials.clear();
    const int kCount = 200;
    // Made in a helper thread's frames so that the collector finds no stale pointer to them on
    // this thread's stack.
    std::thread maker([]() {
        // A thread has to be attached before it creates managed objects and detached before it
        // ends.
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        for (int i = 0; i < kCount; ++i)
            CreateScriptingAsyncOperation(new CountedOperation());
        mono_thread_detach(thread);
    });
    maker.join();
    EXPECT_EQ(nullptr, CreateScriptingAsyncOperation(nullptr));
    Call("AsyncOperationTests", "CollectAll", nullptr, 0);
    // The collection has run but nothing is deleted yet. A count above 0 would mean that a
    // finalizer released the operation itself, on its own thread.
    EXPECT_EQ(0, s_Deleted.load()) << "the finalizer only queues the release";
    EXPECT_GE(GetQueuedMainThreadReleaseCount(), kCount * 9 / 10);
    // Ten percent are allowed to survive, so 180 of 200 are enough. Each round collects again and
    // then drains the queue on this thread, which is where the destructors have to run. The limit
    // of five rounds ends the loop when too many stay alive.
    for (int attempt = 0; attempt < 5 && s_Deleted.load() < kCount * 9 / 10; ++attempt)
    {
        Call("AsyncOperationTests", "CollectAll", nullptr, 0);
        ReleaseObjectsQueuedForMainThread();
    }
    // The collector scans stacks conservatively: a few may live on.
    EXPECT_GE(s_Deleted.load(), kCount * 9 / 10);
    EXPECT_EQ(0, s_DeletedOffMainThread.load());
    EXPECT_EQ(0, GetQueuedMainThreadReleaseCount());
}

// The loading thread stays attached to the runtime for its whole life; a collection the main
// thread starts while it idles between operations must not wait for it.
TEST_F(AsyncOperationBindings, AMainThreadCollectionPassesWhileTheLoadingThreadIdles)
{
    DeletePreloadManager(); // one that was stopped never starts its thread again
    PreloadManager& preload = GetPreloadManager();
    CountedOperation* operation = new CountedOperation();
    preload.AddToQueue(operation);
    operation->Release(); // the queue's reference is the last
    // Waits until the thread has started and the queue is empty, stepping the manager from this
    // thread meanwhile. The number of rounds is limited, and the two asserts below tell which
    // condition was not met.
    for (int i = 0; i < 1000 * Testing::TimeScale() && (!preload.IsThreadRunning() || preload.IsLoadingOrQueued()); ++i)
    {
        preload.UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.01);
    }
    ASSERT_TRUE(preload.IsThreadRunning());
    ASSERT_FALSE(preload.IsLoadingOrQueued());
    Thread::Sleep(0.25); // in its idle wait now

    // A collection that waits for ever cannot be undone: the process ends with the failure.
    std::mutex mutex;
    std::condition_variable changed;
    bool collected = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is tested under the lock before the first wait, so a collection that ends
        // before the watchdog gets here is not missed, and a spurious wakeup does not count as
        // success.
        if (!changed.wait_for(lock, std::chrono::seconds(Testing::ScaledSeconds(60)), [&] { return collected; }))
        {
            fprintf(stderr, "the collection still waits for the idle loading thread after %d s\n", Testing::ScaledSeconds(60));
            fflush(stderr);
            // Leaves without running destructors or exit handlers, which might themselves wait for
            // the stuck main thread.
            _exit(1);
        }
    });
    // A full collection has to stop every attached thread, the idle loading thread included, so
    // this call returns only if that thread can be stopped while it waits.
    mono_gc_collect(mono_gc_max_generation());
    {
        std::lock_guard<std::mutex> lock(mutex);
        collected = true;
    }
    changed.notify_all();
    // The watchdog uses this function's locals by reference, so it has to end before they go.
    watchdog.join();
    preload.Stop();
    EXPECT_FALSE(preload.IsThreadRunning());
    DeletePreloadManager();
}

// Lets a collector thread and the main thread give up references to the same operations at once.
// Each operation starts with two, one held here and one by its managed object, and whichever goes
// last must still delete it on the main thread.
TEST_F(AsyncOperationBindings, OperationsReleasedByACollectorPassWhileTheMainThreadPollsThem)
{
    s_Deleted = 0;
    s_DeletedOffMainThread = 0;
    s_DeletedSerials.clear();
    const int kCount = 1000;
    std::vector<CountedOperation*> held;
    std::thread maker([&held]() {
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        for (int i = 0; i < kCount; ++i)
        {
            // Serials run from 1 to 1000, apart from the default 0.
            CountedOperation* operation = new CountedOperation(i + 1);
            operation->Retain(); // the main thread's own hold
            held.push_back(operation);
            CreateScriptingAsyncOperation(operation);
        }
        mono_thread_detach(thread);
    });
    maker.join();

    std::atomic<bool> collected{ false };
    std::thread collector([&collected]() {
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        for (int pass = 0; pass < 3; ++pass)
            Call("AsyncOperationTests", "CollectAll", nullptr, 0);
        mono_thread_detach(thread);
        // Set after the last pass and the detach, so the main loop keeps draining the queue for as
        // long as finalizers may be filling it from these passes.
        collected.store(true);
    });
    // The main thread polls the operations it holds and lets go of them one by one, releasing
    // what the collector queued as a frame would.
    size_t released = 0;
    int polls = 0;
    // Goes on until the collector is done and all holds are given up. One hold goes per turn, so
    // there are at least 1000 turns to overlap with the collections.
    while (!collected.load() || released < held.size())
    {
        // Starts at the first operation still held, since those before it may have been deleted
        // already.
        for (size_t i = released; i < held.size(); ++i)
            polls += held[i]->IsDone() ? 1 : 0;
        // Holds as long as destructors run on this thread, for then the count and the list change
        // together between two checks.
        EXPECT_EQ(s_Deleted.load(), int(s_DeletedSerials.size()));
        if (released < held.size())
            held[released++]->Release();
        // The managed object's reference arrives through this queue and the test's own went just
        // above, so either can be the last one, and both are dropped on the main thread.
        ReleaseObjectsQueuedForMainThread();
        std::this_thread::yield();
    }
    collector.join();
    // Wrappers that the three passes missed get up to five more rounds; 900 of 1000 are enough.
    for (int attempt = 0; attempt < 5 && s_Deleted.load() < kCount * 9 / 10; ++attempt)
    {
        Call("AsyncOperationTests", "CollectAll", nullptr, 0);
        ReleaseObjectsQueuedForMainThread();
    }
    EXPECT_EQ(0, polls) << "no operation here completes";
    EXPECT_GE(s_Deleted.load(), kCount * 9 / 10);
    EXPECT_EQ(0, s_DeletedOffMainThread.load());
}

TEST_F(TextAssetBindings, TextEndsAtTheFirstZeroByteWhileBytesAreComplete)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, asset);
    MonoObject* wrapper = ScriptingObjectOfObject(asset);
    ASSERT_NE(nullptr, wrapper);
    MonoClass* klass = mono_object_get_class(wrapper);
    MonoProperty* textProperty = mono_class_get_property_from_name(klass, "text");
    MonoProperty* bytesProperty = mono_class_get_property_from_name(klass, "bytes");
    ASSERT_NE(nullptr, textProperty);
    ASSERT_NE(nullptr, bytesProperty);

    // Contents with a zero byte give their length explicitly, because the constructor from a plain
    // literal would stop at the zero. The five bytes of "ab\0cd" read as the text "ab", and a
    // leading zero gives an empty text while both bytes remain.
    const struct { std::string content; const char* text; } cases[] = {
        { std::string(), "" },
        { std::string("ab\0cd", 5), "ab" },
        { std::string("\0x", 2), "" },
        { std::string("plain text"), "plain text" },
    };
    for (const auto& c : cases)
    {
        asset->SetScriptUnchecked(EngineString(c.content.data(), c.content.size()));
        MonoObject* exception = nullptr;
        MonoString* text = (MonoString*)mono_property_get_value(textProperty, wrapper, nullptr, &exception);
        ASSERT_EQ(nullptr, exception);
        EXPECT_EQ(std::string(c.text), ToStdString(ScriptingStringToStdString(text))) << c.content.size();
        MonoArray* bytes = (MonoArray*)mono_property_get_value(bytesProperty, wrapper, nullptr, &exception);
        ASSERT_EQ(nullptr, exception);
        ASSERT_NE(nullptr, bytes);
        ASSERT_EQ(c.content.size(), mono_array_length(bytes));
        EXPECT_EQ(0, memcmp(c.content.data(), mono_array_addr(bytes, char, 0), c.content.size()));
        // A copy each time: changing it leaves the asset as it was.
        if (!c.content.empty())
        {
            // 'Z' differs from the first byte of each content used here, so a buffer shared with
            // the asset would show in the next check.
            mono_array_set(bytes, char, 0, 'Z');
            EXPECT_EQ(c.content[0], asset->GetScript()[0]);
            // The first array is still referenced here, so a different address means that a new
            // array was made.
            MonoArray* again = (MonoArray*)mono_property_get_value(bytesProperty, wrapper, nullptr, &exception);
            EXPECT_NE(bytes, again);
        }
    }

    // The managed wrapper outlives its native object. Reading a property through it must then
    // raise a managed exception instead of touching freed memory.
    DestroySingleObject(asset);
    MonoObject* exception = nullptr;
    mono_property_get_value(textProperty, wrapper, nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("NullReferenceException", mono_class_get_name(mono_object_get_class(exception)));
}
