/*
 * Drives PreloadManager with operations that write what happens to them into one shared log, and
 * compares that log with the expected order. Performing is recorded on the loading thread, while
 * main-thread steps and callbacks are recorded on the test's thread, so the log has its own mutex.
 * Fixture tests build their manager on the stack and step it by hand in place of a player loop.
 * They keep the reference each operation is created with, so it can still be examined after the
 * manager has let go, and release it at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/EngineClassesTestSupport.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Testing/TestTimeScale.h"

namespace
{
std::mutex s_OrderMutex;
std::vector<std::string> s_Order;

void Record(const std::string& what)
{
    std::lock_guard<std::mutex> lock(s_OrderMutex);
    s_Order.push_back(what);
}

std::vector<std::string> Order()
{
    std::lock_guard<std::mutex> lock(s_OrderMutex);
    // Returns a copy made under the lock, so a test can compare it while the loading thread goes
    // on recording.
    return s_Order;
}

// Records Perform and the main-thread step; progress 0.9 until the main-thread step.
class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(const char* name, int priority, bool integrate, bool mustComplete = false)
        : m_Name(name), m_Integrate(integrate), m_MustComplete(mustComplete)
    {
        SetPriority(priority);
    }
    ~RecordingOperation() override { Record(m_Name + ":deleted"); }

    void Perform() override
    {
        performedOnMainThread = Thread::CurrentThreadIsMainThread();
        // "KestoPreload" has 12 characters and so fits the 15 that Linux allows for a thread name.
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        threadName = name;
        pthread_attr_t attributes;
        // Reads the attributes of the running thread itself, which shows the stack size it really
        // got. The attribute object has to be destroyed after a successful call.
        if (pthread_getattr_np(pthread_self(), &attributes) == 0)
        {
            size_t size = 0;
            pthread_attr_getstacksize(&attributes, &size);
            stackSize = size;
            pthread_attr_destroy(&attributes);
        }
        Record(m_Name + ":perform");
        // With a main-thread step the operation stops at 0.9 and is not done until
        // IntegrateMainThread; without one it is complete here.
        if (m_Integrate)
            SetProgress(0.9f);
        else
        {
            SetProgress(1.0f);
            SetDone(true);
        }
    }
    void IntegrateMainThread() override
    {
        integratedOnMainThread = Thread::CurrentThreadIsMainThread();
        Record(m_Name + ":integrate");
        SetProgress(1.0f);
        SetDone(true);
    }
    bool HasIntegrateMainThread() override { return m_Integrate; }
    bool MustCompleteNextFrame() override { return m_MustComplete; }
    bool GetAllowSceneActivation() override { return allow.load(); }
    void SetAllowSceneActivation(bool value) override { allow.store(value); }

    std::atomic<bool> allow{ true };
    // The two thread flags start with the value the tests reject, so a step that never ran fails
    // the check too.
    std::atomic<bool> performedOnMainThread{ true };
    std::atomic<bool> integratedOnMainThread{ false };
    // Name and stack size are plain fields written in Perform; read them only after the manager
    // has finished the operation.
    std::string threadName;
    size_t stackSize = 0;

private:
    std::string m_Name;
    bool m_Integrate;
    bool m_MustComplete;
};

void OnComplete(Object*, void* userData)
{
    Record(std::string(static_cast<const char*>(userData)) + ":callback");
}

void OnCleanup(void* userData)
{
    Record(std::string(static_cast<const char*>(userData)) + ":cleanup");
}

// Steps the main thread until the condition holds (at most about two seconds).
template<class Condition>
bool StepUntil(PreloadManager& manager, Condition condition)
{
    // The condition is tested before each step and once more for the result, so it must bear
    // repeated calls. One that already holds costs no step.
    for (int i = 0; i < 2000 * Testing::TimeScale() && !condition(); ++i)
    {
        manager.UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.001);
    }
    return condition();
}

class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(s_OrderMutex);
        s_Order.clear();
        EnsureEngineClassesRegistered();
        // The object only serves as a live target for callbacks; none of its settings are used.
        target = Object::CreateByClassID(BuildSettings::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    }
    // The manager is local to the test body, so its destructor has already stopped the thread when
    // the target goes away.
    void TearDown() override { DestroySingleObject(target); }

    // Completion callbacks run only while their target object exists.
    Object* target = nullptr;
};
} // namespace

TEST_F(PreloadManagerTest, HigherPriorityRunsFirstAndEqualPrioritiesKeepQueueOrder)
{
    PreloadManager manager;
    RecordingOperation* a = new RecordingOperation("a", 2, false);
    RecordingOperation* b = new RecordingOperation("b", 4, false);
    RecordingOperation* c = new RecordingOperation("c", 2, false);
    RecordingOperation* d = new RecordingOperation("d", 0, false);
    // All four are queued before the first step starts the thread, which makes the order certain.
    // Of the priorities 2, 4, 2, 0 the 4 is taken first; then a wins over c because it was queued
    // earlier, and d comes last.
    for (RecordingOperation* operation : { a, b, c, d })
        manager.AddToQueue(operation);
    // One reference belongs to the test and one to the queue.
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    EXPECT_FALSE(manager.IsThreadRunning());

    manager.WaitForAllOperations();
    EXPECT_TRUE(manager.IsThreadRunning());
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    // No ":deleted" entry appears, because the test's own references keep the operations alive.
    EXPECT_EQ(Order(), (std::vector<std::string>{ "b:perform", "a:perform", "c:perform", "d:perform" }));
    EXPECT_FALSE(a->performedOnMainThread.load());
    EXPECT_EQ("KestoPreload", a->threadName);
    // Accepts 524288 bytes up to, but not including, 1048576, as the system may give somewhat more
    // than was asked for.
    EXPECT_GE(a->stackSize, size_t(PreloadManager::kThreadStackSize));
    EXPECT_LT(a->stackSize, size_t(2 * PreloadManager::kThreadStackSize));
    // The queue's reference was released when the operations were processed.
    for (RecordingOperation* operation : { a, b, c, d })
    {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1, operation->GetRefCount());
        operation->Release();
    }
}

TEST_F(PreloadManagerTest, TheThreadStartsBelowNormalAndTakesTheScriptPriorityAfterwards)
{
    PreloadManager manager;
    manager.SetThreadPriority(kHighPriority); // before the start: replaced by 1
    RecordingOperation* first = new RecordingOperation("first", 0, false);
    manager.AddToQueue(first);
    manager.WaitForAllOperations();
    EXPECT_EQ(int(kBelowNormalPriority), manager.GetThreadPriority());
    manager.SetThreadPriority(kHighPriority);
    EXPECT_EQ(int(kHighPriority), manager.GetThreadPriority());
    first->Release();

    // 3, 7 and -1 are no priorities and fall back to 4 ms.
    const struct { int priority; float ms; } budgets[] = { { 0, 2 }, { 1, 4 }, { 2, 10 }, { 3, 4 }, { 4, 50 }, { 7, 4 }, { -1, 4 } };
    for (const auto& budget : budgets)
        EXPECT_FLOAT_EQ(budget.ms, PreloadManager::GetIntegrationBudgetMs(budget.priority)) << budget.priority;
}

TEST_F(PreloadManagerTest, MainThreadStepRunsOnTheMainThreadAndCompletionFollows)
{
    PreloadManager manager;
    RecordingOperation* operation = new RecordingOperation("op", 2, true);
    operation->SetCompletionCallback(&OnComplete, target, const_cast<char*>("op"), &OnCleanup);
    manager.AddToQueue(operation);
    ASSERT_TRUE(StepUntil(manager, [&] { return operation->IsDone(); }));
    EXPECT_TRUE(operation->integratedOnMainThread.load());
    // IsDone turns true inside the main-thread step, before the loading thread has filed the
    // operation. More steps are therefore needed until the callback and its cleanup bring the log
    // to four entries.
    ASSERT_TRUE(StepUntil(manager, [&] { return !manager.IsLoadingOrQueued() && Order().size() >= 4; }));
    EXPECT_EQ(Order(), (std::vector<std::string>{ "op:perform", "op:integrate", "op:callback", "op:cleanup" }));
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    operation->Release();
}

TEST_F(PreloadManagerTest, HeldSceneActivationWaitsAtNinetyPercentUntilAllowed)
{
    PreloadManager manager;
    RecordingOperation* held = new RecordingOperation("held", 2, true);
    held->allow = false;
    manager.AddToQueue(held);
    ASSERT_TRUE(StepUntil(manager, [&] { return held->GetProgress() >= 0.9f; }));
    // Steps without force must leave a held operation alone: it stays at 0.9 and still counts as
    // loading, since it has not left the loading thread.
    for (int i = 0; i < 20; ++i)
        manager.UpdatePreloadingSingleStep(false);
    EXPECT_FALSE(held->IsDone());
    EXPECT_FLOAT_EQ(0.9f, held->GetProgress());
    EXPECT_TRUE(manager.IsLoadingOrQueued());

    held->SetAllowSceneActivation(true);
    manager.UpdatePreloadingSingleStep(false);
    EXPECT_TRUE(held->IsDone());
    held->Release();
}

TEST_F(PreloadManagerTest, MustCompleteNextFrameFinishesInsideOneUpdate)
{
    PreloadManager manager;
    RecordingOperation* before = new RecordingOperation("before", 2, true);
    // Only this operation asks to complete, yet the one queued before it has the same priority and
    // runs first. Both need a main-thread step, so the one UpdatePreloading call has to make
    // several steps.
    RecordingOperation* urgent = new RecordingOperation("urgent", 2, true, true);
    manager.AddToQueue(before);
    manager.AddToQueue(urgent);
    manager.UpdatePreloading();
    EXPECT_TRUE(before->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    before->Release();
    urgent->Release();
}

TEST_F(PreloadManagerTest, WaitingForAllDoesNotHangOnAHeldOperation)
{
    PreloadManager manager;
    // Urgent and held at once: the update enters WaitForAllOperations but cannot finish the
    // operation, so it has to give up with a warning.
    RecordingOperation* held = new RecordingOperation("held", 2, true, true);
    held->allow = false;
    manager.AddToQueue(held);
    LogCapture log;
    manager.UpdatePreloading(); // must complete next frame, but held by scene activation
    EXPECT_FALSE(held->IsDone());
    EXPECT_EQ(1, log.Count("waits for allowSceneActivation"));
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    // The manager remembers which held operation it reported, so the count stays at 1.
    manager.UpdatePreloading(); // reported once
    EXPECT_EQ(1, log.Count("waits for allowSceneActivation"));

    held->SetAllowSceneActivation(true);
    // The operation is still the current one and still urgent, so this update waits again and now
    // completes it.
    manager.UpdatePreloading();
    EXPECT_TRUE(held->IsDone());
    held->Release();
}

TEST_F(PreloadManagerTest, StopRunsAHeldStepAndCancelsWhatIsStillQueued)
{
    PreloadManager manager;
    RecordingOperation* held = new RecordingOperation("held", 4, true);
    RecordingOperation* queued = new RecordingOperation("queued", 0, false);
    held->allow = false;
    held->SetCompletionCallback(&OnComplete, target, const_cast<char*>("held"), &OnCleanup);
    queued->SetCompletionCallback(&OnComplete, target, const_cast<char*>("queued"), &OnCleanup);
    manager.AddToQueue(held);
    // Waiting for 0.9 makes sure the held operation has left the queue before the second one is
    // added.
    ASSERT_TRUE(StepUntil(manager, [&] { return held->GetProgress() >= 0.9f; }));
    manager.AddToQueue(queued);

    manager.Stop();
    EXPECT_FALSE(manager.IsThreadRunning());
    EXPECT_TRUE(held->IsDone());
    EXPECT_FALSE(queued->IsDone());
    std::vector<std::string> order = Order();
    // Stop forces the held step and delivers its callback. The queued operation shows only its
    // cleanup: the thread sees the quit request before taking another operation, and the cancelled
    // callback is not called.
    EXPECT_EQ(order, (std::vector<std::string>{ "held:perform", "held:integrate", "held:callback", "held:cleanup", "queued:cleanup" }));
    // Stop has dropped the queue's reference, leaving the test's own.
    EXPECT_EQ(1, queued->GetRefCount());
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    held->Release();
    queued->Release();
}

TEST_F(PreloadManagerTest, LoadingOrQueuedFromQueueingUntilTheOperationLeavesTheThread)
{
    PreloadManager manager;
    RecordingOperation* operation = new RecordingOperation("op", 2, true);
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    // Held before its main-thread step, so that no step can finish it in the same call that saw it
    // performed.
    operation->allow.store(false);
    manager.AddToQueue(operation);
    // No step has run yet, so there is no thread; being in the queue is enough to count.
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    // Performed and waiting for its main-thread step: still loading.
    ASSERT_TRUE(StepUntil(manager, [&] { return operation->GetProgress() >= 0.9f; }));
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    operation->allow.store(true);
    ASSERT_TRUE(StepUntil(manager, [&] { return !manager.IsLoadingOrQueued(); }));
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
}

TEST_F(PreloadManagerTest, LockingPreloadingKeepsOperationsFromRunning)
{
    PreloadManager manager;
    // Succeeds at once, as no thread exists yet that could hold the mutex.
    manager.LockPreloading();
    RecordingOperation* operation = new RecordingOperation("op", 2, false);
    manager.AddToQueue(operation);
    // These steps start the thread, which takes the operation and then blocks on the integration
    // mutex. The loop gives it about 30 * 2 ms = 60 ms in which it could wrongly run.
    for (int i = 0; i < 30; ++i)
    {
        manager.UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.002);
    }
    EXPECT_FALSE(operation->IsDone());
    // Must come before WaitForAllOperations, which could not return while this thread keeps the
    // mutex.
    manager.UnlockPreloading();
    manager.WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
}

TEST(PreloadLevelOperation, CompletedOperationIsDoneAndNotQueued)
{
    // Made by no earlier test either: the operation must not create the manager.
    DeletePreloadManager();
    PreloadLevelOperation* operation = CreateCompletedOperation();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    // The single reference belongs to the caller; no queue holds another.
    EXPECT_EQ(1, operation->GetRefCount());
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    EXPECT_FALSE(operation->HasIntegrateMainThread());
    EXPECT_EQ(nullptr, GetPreloadManagerPtr());
    operation->Release();
}
