/*
 * Drives managed coroutines through a hand-run frame loop and compares the order in which they
 * resume with the pass markers in the script log. Begin methods of test scripts start the
 * coroutines, the fixture's Frame moves a fake clock and runs the delayed-call passes, and the log
 * text both return is matched exactly. Active-coroutine counts, delayed-call queue sizes and
 * reference counts then show whether an ended, stopped or destroyed wait left anything behind.
 * Local downloads finish only when a test pumps them, so a test decides the frame in which a
 * download wait may end.
 */
#include <thread>
#include <gtest/gtest.h>
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrappers.h"

using namespace ScriptingTests;

namespace
{
// Seconds on the fake clock. SetUp puts it back to 10 and Frame adds 0.25, so waits depend on the
// number of frames and not on how fast the test runs.
double s_Now = 0.0;
double FakeClock() { return s_Now; }

// An operation finished by hand. Setting done notifies nobody; the test also calls
// InvokeCompletionCallback when it wants the waiter to resume.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

// Script components with a clock: each Frame advances a quarter second and runs the fixed
// steps, Update, LateUpdate and the end of the frame with their delayed-call passes, leaving
// "|F", "|U" and "|E" in the script log after the fixed, after-Update and end-of-frame passes.
class Coroutines : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        InstallCoroutineServices();
        // The clock has to be set and installed before the time manager is created and updated, so
        // that its first readings already come from the fake time.
        s_Now = 10.0;
        TimeManager::SetRealTimeFunction(&FakeClock);
        m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        ASSERT_NE(nullptr, m_Time);
        SetManagerByIndex(kTimeManager, m_Time);
        m_Time->Update();
        m_Time->Update();
        m_Script = MakeScript("CoroutineSteps");
        m_GameObject = &MakeGameObject();
        m_Behaviour = AddScript(*m_GameObject, m_Script);
        ASSERT_NE(nullptr, m_Behaviour);
        // Drops whatever adding the script logged, so that the first Call of a test returns only
        // its own text.
        TakeLog();
    }

    void TearDown() override
    {
        // The base fixture goes first, while the time manager is still registered. The queue is
        // drained afterwards, so records and downloads queued by finalized handles up to then do
        // not carry over into the next test.
        ScriptComponentFixture::TearDown();
        ReleaseQueuedCoroutines();
        // The slot is emptied before the object is destroyed, so the manager table does not hold a
        // dangling pointer.
        SetManagerByIndex(kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
    }

    // Writes through the same managed log as the scripts, which is what makes the position of a
    // marker comparable with theirs. The log ends each entry with a semicolon, so "|F" reads back
    // as "|F;".
    void Mark(const char* text)
    {
        MonoMethod* add = GetTestMethod("KestoScripts", "ScriptLog", "Add", 1);
        void* arguments[] = { CreateScriptingStringOrEmpty(text) };
        MonoObject* raised = nullptr;
        mono_runtime_invoke(add, nullptr, arguments, &raised);
    }

    // Runs one frame and returns what was logged in it. A resume is identified by the marker after
    // it: text before "|F" came from the startup or first fixed pass, and text between "|U" and
    // "|E" from LateUpdate, the second dynamic pass or the end-of-frame pass.
    std::string Frame()
    {
        s_Now += 0.25;
        m_Time->Update();
        m_Calls->Update(DelayedCallManager::kRunStartupFrame);
        // Several fixed steps can fall into one quarter second, but the marker is written once,
        // after the first of them, so the expected text does not depend on the fixed step length.
        bool fixedRan = false;
        while (m_Time->StepFixedTime())
        {
            m_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
            if (!fixedRan)
                Mark("|F");
            fixedRan = true;
        }
        GetBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        Mark("|U");
        GetLateBehaviourManager().Update();
        // The dynamic pass runs a second time after LateUpdate, which lets calls that became due
        // since the first pass run in the same frame.
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        m_Calls->Update(DelayedCallManager::kEndOfFrame);
        Mark("|E");
        return TakeLog();
    }

    // Calls a method of the script instance with up to one argument; what the scripts logged.
    std::string Call(const char* name, MonoObject* argument = nullptr, MonoBehaviour* behaviour = nullptr)
    {
        // Without an explicit behaviour the fixture's own one is used; a test with a second script
        // passes it in.
        behaviour = behaviour != nullptr ? behaviour : m_Behaviour;
        ScriptingMethodPtr method = behaviour->FindMethod(name);
        EXPECT_NE(nullptr, method) << name;
        // The placeholder equals no expected log, so a misspelled method name also fails the
        // caller's comparison instead of crashing here.
        if (method == nullptr)
            return "<no method>";
        void* arguments[] = { argument };
        MonoObject* raised = nullptr;
        // A null argument means a method without parameters, so this helper cannot pass a managed
        // null to a method that takes one.
        mono_runtime_invoke(method->monoMethod, behaviour->GetInstance(), argument != nullptr ? arguments : nullptr, &raised);
        EXPECT_EQ(nullptr, raised) << name;
        return TakeLog();
    }

    MonoObject* String(const char* text) { return (MonoObject*)CreateScriptingStringOrEmpty(text); }

    // A managed WWW of the URL, made by its constructor (the local download class serves it).
    MonoObject* NewDownload(const char* url)
    {
        ScriptingClassPtr klass = GetCommonScriptingClasses().www;
        EXPECT_NE(nullptr, klass);
        if (klass == nullptr)
            return nullptr;
        // The object is allocated first and its one-argument constructor is then invoked
        // explicitly; the native download is read from m_Ptr only after that.
        MonoObject* www = NewScriptingObject(klass);
        MonoMethod* constructor = mono_class_get_method_from_name(klass, ".ctor", 1);
        void* arguments[] = { CreateScriptingStringOrEmpty(url) };
        MonoObject* raised = nullptr;
        mono_runtime_invoke(constructor, www, arguments, &raised);
        EXPECT_EQ(nullptr, raised);
        return www;
    }

    // Reads the native pointer out of the managed object without taking a reference. The result is
    // usable only while something else, normally the managed object, still holds one, so the tests
    // read its count before they call Dispose.
    static WWW* NativeDownload(MonoObject* www)
    {
        void* pointer = nullptr;
        mono_field_get_value(www, mono_class_get_field_from_name(mono_object_get_class(www), "m_Ptr"), &pointer);
        return static_cast<WWW*>(pointer);
    }

    static void Dispose(MonoObject* www)
    {
        MonoObject* raised = nullptr;
        mono_runtime_invoke(mono_class_get_method_from_name(mono_object_get_class(www), "Dispose", 0), www, nullptr, &raised);
    }

    TimeManager* m_Time = nullptr;
    MonoScript* m_Script = nullptr;
    Kesto::GameObject* m_GameObject = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
};
}

// Starting a coroutine runs it to its first yield at once, so the started text already holds the
// first step. In frame1 the position of the second step shows the pass: "fix1;" stands before
// "|F", "null1;" and "num1;" before "|U", and "eof1;" before "|E". A routine that ends in its
// first step gives back a null handle.
TEST_F(Coroutines, EachYieldKindResumesInItsPass)
{
    struct Case
    {
        const char* begin;
        const char* started;
        const char* frame1;
        const char* frame2;
    };
    const Case cases[] = {
        { "BeginNeverYields", "ran;null;", "|F;|U;|E;", "|F;|U;|E;" },
        { "BeginYieldNull", "null0;handle;", "|F;null1;|U;|E;", "|F;|U;|E;" },
        { "BeginNumber", "num0;", "|F;num1;|U;|E;", "|F;|U;|E;" },
        { "BeginFixed", "fix0;", "fix1;|F;|U;|E;", "|F;|U;|E;" },
        { "BeginEndOfFrame", "eof0;", "|F;|U;eof1;|E;", "|F;|U;|E;" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.begin);
        EXPECT_EQ(c.started, Call(c.begin));
        EXPECT_EQ(c.frame1, Frame());
        // A second frame shows that the wake-up was used up and does not repeat.
        EXPECT_EQ(c.frame2, Frame());
        EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
    }
}

TEST_F(Coroutines, WaitForSecondsResumesAfterUpdateOnceItsTimeHasCome)
{
    EXPECT_EQ("sec0;handle;", Call("BeginSeconds"));
    EXPECT_EQ(1, GetActiveCoroutineCount(*m_Behaviour));
    // The fake clock moves 0.25 a frame, so three frames make 0.75 seconds and the wait is still
    // pending. The fourth reaches 1.0, and the step appears in the pass after Update, before "|U".
    for (int frame = 1; frame <= 3; frame++)
        EXPECT_EQ("|F;|U;|E;", Frame()) << frame;
    EXPECT_EQ("|F;sec1;|U;|E;", Frame());
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
}

TEST_F(Coroutines, YieldedCoroutinesResumeTheirWaiter)
{
    // The outer one resumes inside the inner one's last step.
    EXPECT_EQ("outer0;inner0;", Call("BeginOuter"));
    // Both steps stand before "|U": the waiter needs no frame of its own once the inner coroutine
    // has ended.
    EXPECT_EQ("|F;inner1;outer1;|U;|E;", Frame());

    // A coroutine that already finished continues at once.
    EXPECT_EQ("inner0;", Call("BeginKept"));
    // The script keeps the handle in m_Kept, so the record outlives its last step and can still
    // tell a later waiter that it is done.
    EXPECT_EQ("|F;inner1;|U;|E;", Frame());
    EXPECT_EQ("late;", Call("BeginWaitKept", String("late")));

    // A second waiter is refused and never resumed.
    ScriptingLogCapture capture;
    // A record has a single m_ContinueWhenFinished slot. The first waiter takes it; the second
    // gets the error and must also leave the active list, which the final count of 0 checks.
    EXPECT_EQ("inner0;", Call("BeginKept"));
    Call("BeginWaitKept", String("first"));
    Call("BeginWaitKept", String("second"));
    EXPECT_EQ(1, capture.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!"));
    EXPECT_EQ("|F;inner1;first;|U;|E;", Frame());
    EXPECT_EQ("|F;|U;|E;", Frame());
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
}

TEST_F(Coroutines, AnEnumeratorThatThrowsIsDropped)
{
    ScriptingLogCapture capture;
    // The first step succeeds and the exception comes from the second, inside the frame. One
    // message after two frames means the failed enumerator was not stepped again.
    EXPECT_EQ("throw0;", Call("BeginThrows"));
    EXPECT_EQ("|F;|U;|E;", Frame());
    EXPECT_EQ(1, capture.Count("step failed"));
    EXPECT_EQ("|F;|U;|E;", Frame());
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
}

TEST_F(Coroutines, HandWrittenEnumeratorsAreSteppedLikeCompiledOnes)
{
    ScriptingLogCapture capture;
    // A struct is stepped on its box, which keeps the step count.
    EXPECT_EQ("struct0;", Call("BeginStructEnumerator"));
    EXPECT_EQ("|F;struct1;|U;|E;", Frame());
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
    // A Current that throws is logged and drops the coroutine.
    EXPECT_EQ("moved;", Call("BeginThrowingCurrent"));
    // The message is there before any frame has run, because the start itself calls MoveNext and
    // then Current.
    EXPECT_EQ(1, capture.Count("no current"));
    EXPECT_EQ("|F;|U;|E;", Frame());
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
}

TEST_F(Coroutines, StartingByNameAndItsFailures)
{
    ScriptingLogCapture capture;
    // Only the first of these starts leaves a coroutine waiting. The plain method runs and logs
    // but yields a null handle, the unknown name logs an error, and so the next frame shows
    // "arg-end;" alone.
    EXPECT_EQ("arg7;handle;", Call("BeginWithArgument"));
    EXPECT_EQ("plain3;null;", Call("BeginPlainByName"));
    EXPECT_EQ("null;", Call("BeginMissingByName"));
    EXPECT_EQ(1, capture.Count("Coroutine 'NoSuchMethod' couldn't be started!"));
    EXPECT_EQ("nre;", Call("BeginNullRoutine"));
    EXPECT_EQ("|F;arg-end;|U;|E;", Frame());

    // An object that is no enumerator cannot be started.
    EXPECT_EQ(nullptr, StartCoroutine(*m_Behaviour, String("not an enumerator"), nullptr));
    EXPECT_EQ(1, capture.Count("Coroutine couldn't be started!"));
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
}

// Two coroutines of the same method run side by side, one started by name and one from its
// enumerator. Only the first has m_CoroutineMethod set, so stopping by name brings the count from
// 2 to 1 and leaves the other waiting.
TEST_F(Coroutines, StopCoroutineTouchesOnlyCoroutinesStartedByThatName)
{
    EXPECT_EQ("sec0;handle;", Call("BeginSecondsByName"));
    EXPECT_EQ("sec0;handle;", Call("BeginSeconds"));
    EXPECT_EQ(2, GetActiveCoroutineCount(*m_Behaviour));
    Call("StopByName", String("Seconds"));
    EXPECT_EQ(1, GetActiveCoroutineCount(*m_Behaviour));
    std::string log;
    // Five frames are 1.25 seconds, past the fourth frame in which this wait ends. Equal first and
    // last positions of "sec1" then prove exactly one resume.
    for (int frame = 0; frame < 5; frame++)
        log += Frame();
    EXPECT_EQ(1u, log.find("sec1") != std::string::npos ? 1u : 0u);
    EXPECT_EQ(log.find("sec1"), log.rfind("sec1"));

    // Four different waits are stopped together: the pass after Update, the fixed pass, a kept
    // coroutine and the one waiting for it. The last is woken by the kept one, so stopping must
    // also keep that link from resuming it.
    Call("BeginYieldNull");
    Call("BeginFixed");
    Call("BeginKept");
    Call("BeginWaitKept", String("waiter"));
    EXPECT_EQ(4, GetActiveCoroutineCount(*m_Behaviour));
    Call("StopAll");
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
    EXPECT_EQ("|F;|U;|E;", Frame());
}

TEST_F(Coroutines, DeactivatingTheGameObjectStopsThemDisablingTheBehaviourDoesNot)
{
    Call("BeginYieldNull");
    // A disabled behaviour still gets its wake-up, while deactivating the game object empties the
    // active list at once, before another frame runs.
    m_Behaviour->SetEnabled(false);
    EXPECT_EQ("|F;null1;|U;|E;", Frame());
    m_Behaviour->SetEnabled(true);

    Call("BeginYieldNull");
    m_GameObject->Deactivate(0);
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
    EXPECT_EQ("|F;|U;|E;", Frame());

    ScriptingLogCapture capture;
    // Neither "null0;" nor "sec0;" is logged, so an inactive object refuses the start before the
    // first step. The two ways of starting have their own messages, and only the one by name can
    // quote the method.
    EXPECT_EQ("null;", Call("BeginYieldNull"));
    EXPECT_EQ(1, capture.Count("Coroutine couldn't be started because the the game object 'Scripted' is inactive!"));
    EXPECT_EQ("null;", Call("BeginSecondsByName"));
    EXPECT_EQ(1, capture.Count("Coroutine 'Seconds' couldn't be started because the the game object 'Scripted' is inactive!"));
}

TEST_F(Coroutines, DestroyingTheBehaviourWhileItsCoroutinesWaitIsSafe)
{
    Call("BeginYieldNull");
    Call("BeginKept");
    Call("BeginWaitKept", String("waiter"));
    // The id is taken beforehand because the behaviour pointer may not be used after the
    // destruction.
    int32_t id = m_Behaviour->GetInstanceID();
    DestroyObjectImmediate(m_GameObject);
    EXPECT_FALSE(Alive(id));
    TakeLog();
    EXPECT_EQ("|F;|U;|E;", Frame());
    // An empty queue shows that the pending delayed calls went with the behaviour and were not
    // just ignored when they came due.
    EXPECT_EQ(0u, m_Calls->GetQueueSize());
}

TEST_F(Coroutines, AsynchronousOperationsResumeWhenDoneAndOnlyOneWaiterIsKept)
{
    ScriptingClassPtr klass = GetCommonScriptingClasses().asyncOperation;
    ASSERT_NE(nullptr, klass);
    TestOperation* operation = new TestOperation();
    MonoObject* managed = NewScriptingObject(klass);
    MonoClassField* field = mono_class_get_field_from_name(klass, "m_Ptr");
    ASSERT_NE(nullptr, field);
    // The managed object owns a reference, which its finalizer releases.
    operation->Retain();
    void* pointer = operation;
    mono_field_set_value(managed, field, &pointer);

    ScriptingLogCapture capture;
    EXPECT_EQ("wait;", Call("BeginYieldValue", managed));
    EXPECT_TRUE(operation->HasCompletionCallback());
    // A second coroutine yielding the same operation is told so and resumes next frame.
    EXPECT_EQ("wait;", Call("BeginYieldValue", managed));
    EXPECT_EQ(1, capture.Count("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once."));
    // This is the refused second coroutine, resumed as if it had yielded null. The first still
    // waits, so the following frame logs nothing.
    EXPECT_EQ("|F;woke;|U;|E;", Frame());
    EXPECT_EQ("|F;|U;|E;", Frame());

    operation->done = true;
    // The callback steps the waiter inside this call, so "woke;" is in the log without a frame.
    operation->InvokeCompletionCallback();
    EXPECT_EQ("woke;", TakeLog());
    EXPECT_FALSE(operation->HasCompletionCallback());

    // Already done: not at once, but in the next frame.
    EXPECT_EQ("wait;", Call("BeginYieldValue", managed));
    EXPECT_EQ("|F;woke;|U;|E;", Frame());

    // Stopped while it waits: the operation's callback goes with it.
    operation->done = false;
    Call("BeginYieldValue", managed);
    EXPECT_TRUE(operation->HasCompletionCallback());
    Call("StopAll");
    EXPECT_FALSE(operation->HasCompletionCallback());
    EXPECT_EQ(2, operation->GetRefCount());
    operation->Release();
}

TEST_F(Coroutines, AFinalizedHandleIsReleasedOnTheMainThreadOnly)
{
    // Clears records queued earlier, which would otherwise be released later in the test and spoil
    // the comparison with the starting count.
    ReleaseQueuedCoroutines();
    const int before = GetLiveCoroutineCount();
    Call("BeginKept");
    EXPECT_EQ("|F;inner1;|U;|E;", Frame());
    // The coroutine ended; its record stays for the handle.
    EXPECT_EQ(before + 1, GetLiveCoroutineCount());

    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(m_Behaviour->GetInstance()), "m_Kept");
    ASSERT_NE(nullptr, field);
    MonoObject* handle = nullptr;
    mono_field_get_value(m_Behaviour->GetInstance(), field, &handle);
    ASSERT_NE(nullptr, handle);
    // A real second thread stands in for the runtime's finalizer thread. After the join the record
    // is queued but still counted as alive; only ReleaseQueuedCoroutines on the test's thread
    // brings the count back.
    std::thread finalizer([handle]() { QueueCoroutineReleaseFromManaged(handle); });
    finalizer.join();
    EXPECT_EQ(1, GetQueuedCoroutineReleaseCount());
    EXPECT_EQ(before + 1, GetLiveCoroutineCount());
    // Queued once: a second finalization finds the handle emptied.
    QueueCoroutineReleaseFromManaged(handle);
    EXPECT_EQ(1, GetQueuedCoroutineReleaseCount());
    ReleaseQueuedCoroutines();
    EXPECT_EQ(before, GetLiveCoroutineCount());
    EXPECT_EQ(nullptr, GetCoroutineOfManagedHandle(handle));
}

TEST_F(Coroutines, ADownloadWaitResumesWhenTheDownloadIsDone)
{
    RegisterLocalDownload("http://local.test/wait", std::vector<uint8_t>(10, 'x'));
    MonoObject* www = NewDownload("http://local.test/wait");
    WWW* native = NativeDownload(www);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ("wait;", Call("BeginYieldValue", www));
    // One reference belongs to the managed object and one to the wait. It falls back to 1 when the
    // coroutine has resumed, which shows that the wait's clean-up ran.
    EXPECT_EQ(2, native->GetRefCount());
    EXPECT_EQ("|F;|U;|E;", Frame());
    EXPECT_EQ("|F;|U;|E;", Frame());
    // The download finishes here, but the waiter resumes in the next frame's pass after Update and
    // not inside this call.
    UpdateLocalDownloads();
    EXPECT_EQ("|F;woke;|U;|E;", Frame());
    EXPECT_EQ(1, native->GetRefCount());
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));

    // Two coroutines waiting on one download each get their wake-up.
    MonoObject* shared = NewDownload("http://local.test/wait");
    Call("BeginYieldValue", shared);
    Call("BeginYieldValue", shared);
    UpdateLocalDownloads();
    EXPECT_EQ("|F;woke;woke;|U;|E;", Frame());
    Dispose(www);
    Dispose(shared);
    ClearLocalDownloads();
}

TEST_F(Coroutines, StoppingCoroutinesCancelsTheirDownloadWaits)
{
    RegisterLocalDownload("http://local.test/stop", std::vector<uint8_t>(10, 'x'));
    ScriptingLogCapture capture;

    // StopAllCoroutines: both waits go at once, and the finished download resumes nothing.
    MonoObject* www = NewDownload("http://local.test/stop");
    WWW* native = NativeDownload(www);
    ASSERT_NE(nullptr, native);
    Call("BeginYieldValue", www);
    Call("BeginYieldValue", www);
    // The managed object's reference plus one for each of the two waits. StopAll must drop both at
    // once, without waiting for the download to finish.
    EXPECT_EQ(3, native->GetRefCount());
    Call("StopAll");
    EXPECT_EQ(1, native->GetRefCount());
    EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
    UpdateLocalDownloads();
    EXPECT_EQ("|F;|U;|E;", Frame());
    EXPECT_EQ(0u, m_Calls->GetQueueSize());

    // StopCoroutine by name: only the wait of the coroutine started by that name goes.
    MonoObject* other = NewDownload("http://local.test/stop");
    WWW* otherNative = NativeDownload(other);
    // Called directly and not through Call, so its "wait;" stays in the log and the next Call
    // returns "wait;wait;". The counts then go from 3 to 2 for the stop by name and to 1 when the
    // other coroutine resumes.
    StartCoroutineByName(*m_Behaviour, "YieldValue", other);
    EXPECT_EQ("wait;wait;", Call("BeginYieldValue", other));
    EXPECT_EQ(3, otherNative->GetRefCount());
    Call("StopByName", String("YieldValue"));
    EXPECT_EQ(2, otherNative->GetRefCount());
    EXPECT_EQ(1, GetActiveCoroutineCount(*m_Behaviour));
    UpdateLocalDownloads();
    EXPECT_EQ("|F;woke;|U;|E;", Frame());
    EXPECT_EQ(1, otherNative->GetRefCount());
    EXPECT_EQ(0, capture.Count("Coroutine continue failure"));
    Dispose(www);
    Dispose(other);
    ClearLocalDownloads();
}

TEST_F(Coroutines, DestroyingTheBehaviourWhileItWaitsForADownloadReleasesTheWait)
{
    RegisterLocalDownload("http://local.test/destroyed", std::vector<uint8_t>(10, 'x'));
    MonoObject* www = NewDownload("http://local.test/destroyed");
    WWW* native = NativeDownload(www);
    ASSERT_NE(nullptr, native);
    // The behaviour is destroyed before the download finishes. The managed object keeps the native
    // download alive, so its count can still be read afterwards and must be back to 1.
    Call("BeginYieldValue", www);
    EXPECT_EQ(2, native->GetRefCount());
    DestroyObjectImmediate(m_GameObject);
    TakeLog();
    UpdateLocalDownloads();
    EXPECT_EQ("|F;|U;|E;", Frame());
    EXPECT_EQ(0u, m_Calls->GetQueueSize());
    EXPECT_EQ(1, native->GetRefCount());
    Dispose(www);
    ClearLocalDownloads();
}

// The resumed step stops the very coroutine it belongs to, while the wait that woke it is still
// being finished. The second frame, the empty queue and the count of 0 check that this ends the
// coroutine once and leaves no wake-up behind.
TEST_F(Coroutines, ACoroutineResumedByItsDownloadMayStopAllCoroutines)
{
    RegisterLocalDownload("http://local.test/resumed", std::vector<uint8_t>(10, 'x'));
    const struct
    {
        const char* begin;
        const char* logged;
    } cases[] = { { "BeginDownloadThenStop", "stopping;" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.begin);
        Kesto::GameObject& gameObject = MakeGameObject();
        MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("DownloadSteps"));
        ASSERT_NE(nullptr, behaviour);
        const int32_t id = behaviour->GetInstanceID();
        Call(c.begin, String("http://local.test/resumed"), behaviour);
        UpdateLocalDownloads();
        EXPECT_EQ(std::string("|F;") + c.logged + "|U;|E;", Frame());
        EXPECT_EQ("|F;|U;|E;", Frame());
        EXPECT_EQ(0u, m_Calls->GetQueueSize());
        // The behaviour pointer is used only when its id still resolves, so a case whose script
        // destroys its own object could be added to the table.
        if (Alive(id))
        {
            EXPECT_EQ(0, GetActiveCoroutineCount(*behaviour));
        }
    }
    ClearLocalDownloads();
}
