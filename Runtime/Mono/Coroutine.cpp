#include "Runtime/Mono/Coroutine.h"

#include <atomic>
#include <map>
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
const int kNextFrameAfterUpdate = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;

int s_LiveCoroutines = 0;
// Offset of the record pointer in the managed Coroutine handle, found on the main thread when
// the first handle is made; the finalizer thread reads only this.
std::atomic<int> s_HandlePointerOffset{ -1 };

// Records whose managed handle was finalized, waiting for the main thread.
Mutex& GetReleaseQueueMutex()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}

// Set under the lock when the queue gains a record, cleared when it is taken: the main
// thread's frequent check needs no lock while nothing was finalized.
std::atomic<bool> s_ReleaseQueued{ false };

dynamic_array<Coroutine*>& GetReleaseQueue()
{
    static dynamic_array<Coroutine*>* queue = new dynamic_array<Coroutine*>();
    return *queue;
}

// Offset of the first instance field of the class (that of its topmost ancestor below
// System.Object that declares one); -1 when it has none. Cached per class.
int FirstFieldOffset(MonoClass* klass)
{
    static std::map<MonoClass*, int> cache;
    auto found = cache.find(klass);
    if (found != cache.end())
        return found->second;
    dynamic_array<MonoClass*> chain;
    for (MonoClass* c = klass; c != nullptr; c = mono_class_get_parent(c))
        chain.push_back(c);
    int offset = -1;
    for (size_t i = chain.size(); i-- > 0 && offset < 0;)
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(chain[i], &iterator))
        {
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
                continue;
            offset = int(mono_field_get_offset(field));
            break;
        }
    }
    cache[klass] = offset;
    return offset;
}

template<class T>
T* FirstFieldAddress(MonoObject* object)
{
    int offset = FirstFieldOffset(mono_object_get_class(object));
    return offset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

bool IsSubclass(MonoClass* klass, ScriptingClassPtr parent)
{
    return parent != nullptr && (klass == parent || mono_class_is_subclass_of(klass, parent, false));
}

int InstanceIDOf(MonoBehaviour* behaviour)
{
    return behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}

void Schedule(Coroutine* coroutine, float delay, int mode)
{
    ++coroutine->m_RefCount;
    GetDelayedCallManager().CallDelayed(&Coroutine::ContinueCoroutine, InstanceIDOf(coroutine->m_Behaviour), delay, coroutine, 0.0f,
        &Coroutine::CleanupCoroutine, mode);
}

void DeleteRecord(Coroutine* coroutine)
{
    --s_LiveCoroutines;
    KESTO_DELETE(coroutine, kMemMono);
}

void WaitForCoroutine(Coroutine* coroutine, Coroutine* other)
{
    if (other->m_DoneRunning)
    {
        Coroutine::ContinueCoroutine(coroutine->m_Behaviour, coroutine);
        return;
    }
    if (other->m_ContinueWhenFinished != nullptr)
    {
        KESTO_LOG_AT("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!",
            kLogModeLog, InstanceIDOf(coroutine->m_Behaviour));
        return;
    }
    ++coroutine->m_RefCount;
    other->m_ContinueWhenFinished = coroutine;
    coroutine->m_WaitingFor = other;
}

// The operation's callback: the record waits for it no more (so the waiting operation is set
// exactly while the callback is pending), then it continues.
void ContinueAfterOperation(Object* behaviour, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (AsyncOperation* operation = coroutine->m_AsyncOperation)
    {
        coroutine->m_AsyncOperation = nullptr;
        operation->Release();
    }
    Coroutine::ContinueCoroutine(behaviour, userData);
}

void WaitForOperation(Coroutine* coroutine, AsyncOperation* operation)
{
    ++coroutine->m_RefCount;
    if (operation->IsDone())
    {
        // The reference just taken goes with the delayed call.
        --coroutine->m_RefCount;
        Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
        return;
    }
    if (!operation->HasCompletionCallback())
    {
        operation->SetCompletionCallback(&ContinueAfterOperation, coroutine->m_Behaviour, coroutine, &Coroutine::CleanupCoroutine);
        coroutine->m_AsyncOperation = operation;
        operation->Retain();
        return;
    }
    --coroutine->m_RefCount;
    ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once.");
    Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
}

// The runtime calls a value type's method on the value itself, not on its box (which the
// pinned handle keeps in place).
MonoObject* ThisFor(ScriptingMethodPtr method, MonoObject* enumerator)
{
    if (method != nullptr && method->monoMethod != nullptr && method->directEntry == nullptr &&
        mono_class_is_valuetype(mono_method_get_class(method->monoMethod)))
        return static_cast<MonoObject*>(mono_object_unbox(enumerator));
    return enumerator;
}

// MoveNext on the enumerator: true when it moved; a raised exception is logged and kept.
bool MoveNext(Coroutine* coroutine, MonoException** exception)
{
    *exception = nullptr;
    if (coroutine->m_MoveNextThunk != nullptr && IsScriptingThreadAttached())
    {
        const bool moved = coroutine->m_MoveNextThunk(coroutine->m_CoroutineEnumerator, exception) != 0;
        if (*exception == nullptr)
            return moved;
        LogScriptingException(*exception, InstanceIDOf(coroutine->m_Behaviour), "");
        return false;
    }
    ScriptingInvocationNoArgs invocation(coroutine->m_MoveNext);
    invocation.object = ThisFor(coroutine->m_MoveNext, coroutine->m_CoroutineEnumerator);
    invocation.objectInstanceIDContextForException = InstanceIDOf(coroutine->m_Behaviour);
    invocation.classContext = coroutine->m_Behaviour != nullptr ? coroutine->m_Behaviour->GetClass() : nullptr;
    invocation.logException = true;
    return InvokeReturningBool(invocation, exception);
}

// The enumerator's Current, or null with the exception kept and logged.
MonoObject* GetCurrent(Coroutine* coroutine, MonoException** exception)
{
    *exception = nullptr;
    if (coroutine->m_CurrentThunk != nullptr && IsScriptingThreadAttached())
    {
        MonoObject* value = coroutine->m_CurrentThunk(coroutine->m_CoroutineEnumerator, exception);
        if (*exception == nullptr)
            return value;
        LogScriptingException(*exception, InstanceIDOf(coroutine->m_Behaviour), "");
        return nullptr;
    }
    ScriptingInvocationNoArgs invocation(coroutine->m_Current);
    invocation.object = ThisFor(coroutine->m_Current, coroutine->m_CoroutineEnumerator);
    invocation.objectInstanceIDContextForException = InstanceIDOf(coroutine->m_Behaviour);
    invocation.classContext = coroutine->m_Behaviour->GetClass();
    invocation.logException = true;
    return invocation.Invoke(exception);
}

void ProcessCurrentValue(Coroutine* coroutine, MonoObject* value);

void ProcessCurrent(Coroutine* coroutine)
{
    MonoException* exception = nullptr;
    MonoObject* value = GetCurrent(coroutine, &exception);
    if (exception != nullptr)
        return;
    ProcessCurrentValue(coroutine, value);
}

// Schedules the wake-up the enumerator's Current asks for.
void ProcessCurrentValue(Coroutine* coroutine, MonoObject* value)
{
    if (value == nullptr)
    {
        Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
        return;
    }

    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    MonoClass* klass = mono_object_get_class(value);
    if (IsSubclass(klass, common.waitForSeconds))
    {
        float* seconds = FirstFieldAddress<float>(value);
        Schedule(coroutine, seconds != nullptr ? *seconds : 0.0f, kNextFrameAfterUpdate);
    }
    else if (IsSubclass(klass, common.waitForFixedUpdate))
        Schedule(coroutine, 0.0f, DelayedCallManager::kRunFixedFrameRate);
    else if (IsSubclass(klass, common.waitForEndOfFrame))
        Schedule(coroutine, 0.0f, DelayedCallManager::kEndOfFrame);
    else if (IsSubclass(klass, common.coroutine))
    {
        Coroutine* other = GetCoroutineOfManagedHandle(value);
        if (other != nullptr)
            WaitForCoroutine(coroutine, other);
        else
            Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
    }
    else if (IsSubclass(klass, common.www))
    {
        void** download = FirstFieldAddress<void*>(value);
        if (download == nullptr || *download == nullptr)
            return;
        ++coroutine->m_RefCount;
        WWW::CallWhenDone(static_cast<WWW*>(*download), &Coroutine::ContinueCoroutine, coroutine->m_Behaviour, coroutine,
            &Coroutine::CleanupCoroutine);
    }
    else if (IsSubclass(klass, common.asyncOperation) && FirstFieldAddress<void*>(value) != nullptr &&
             *FirstFieldAddress<void*>(value) != nullptr)
        WaitForOperation(coroutine, static_cast<AsyncOperation*>(*FirstFieldAddress<void*>(value)));
    else
        Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
}
} // namespace

void Coroutine::Run(Coroutine* coroutine)
{
    ++coroutine->m_RefCount;
    MonoException* exception = nullptr;
    bool moved;
    MonoObject* current = nullptr;
    const bool stepped = coroutine->m_StepThunk != nullptr && IsScriptingThreadAttached();
    if (stepped)
    {
        // One call: the iterator's Current is a plain field read, so taking it here even when
        // the step stopped the coroutine changes nothing.
        MonoObject* enumerator = coroutine->m_CoroutineEnumerator;
        current = coroutine->m_StepThunk(enumerator, &exception);
        moved = exception == nullptr && current != enumerator;
        if (exception != nullptr)
            LogScriptingException(exception, InstanceIDOf(coroutine->m_Behaviour), "");
    }
    else
        moved = MoveNext(coroutine, &exception);

    const int count = coroutine->m_RefCount;
    Release(coroutine);
    if (count == 1 || exception != nullptr)
        return;

    if (moved)
    {
        if (coroutine->m_Behaviour != nullptr)
        {
            if (stepped)
                ProcessCurrentValue(coroutine, current);
            else
                ProcessCurrent(coroutine);
        }
        return;
    }

    if (Coroutine* waiter = coroutine->m_ContinueWhenFinished)
    {
        waiter->m_WaitingFor = nullptr;
        coroutine->m_ContinueWhenFinished = nullptr;
        if (waiter->m_Behaviour != nullptr)
            Run(waiter);
        Release(waiter);
    }
}

void Coroutine::ContinueCoroutine(Object* behaviour, void* userData)
{
    ReleaseQueuedCoroutines();
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (behaviour == nullptr || static_cast<Object*>(coroutine->m_Behaviour) != behaviour)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    Run(coroutine);
}

void Coroutine::CleanupCoroutine(void* userData)
{
    Release(static_cast<Coroutine*>(userData));
}

void Coroutine::Release(Coroutine* coroutine)
{
    if (--coroutine->m_RefCount > 0)
        return;
    coroutine->m_DoneRunning = true;

    if (Coroutine* waiter = coroutine->m_ContinueWhenFinished)
    {
        coroutine->m_ContinueWhenFinished = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    if (Coroutine* waitedFor = coroutine->m_WaitingFor)
    {
        waitedFor->m_ContinueWhenFinished = nullptr;
        coroutine->m_WaitingFor = nullptr;
    }
    RemoveFromActiveCoroutines(coroutine);
    if (AsyncOperation* operation = coroutine->m_AsyncOperation)
    {
        coroutine->m_AsyncOperation = nullptr;
        // Cleared without its clean-up: that would release this record again.
        operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    if (coroutine->m_CoroutineEnumeratorGCHandle != 0)
    {
        ScriptingGCHandleFree(coroutine->m_CoroutineEnumeratorGCHandle);
        coroutine->m_CoroutineEnumeratorGCHandle = 0;
        coroutine->m_CoroutineEnumerator = nullptr;
    }
    if (!coroutine->m_IsReferencedByMono)
        DeleteRecord(coroutine);
}

void Coroutine::ReleaseFromManaged(Coroutine* coroutine)
{
    if (!coroutine->m_IsReferencedByMono)
        return;
    if (coroutine->m_RefCount > 0)
    {
        coroutine->m_IsReferencedByMono = false;
        return;
    }
    if (coroutine->IsInList())
    {
        ErrorString("coroutine->IsInList()");
        RemoveFromActiveCoroutines(coroutine);
    }
    DeleteRecord(coroutine);
}

bool IsCoroutineContinueCall(void* callback)
{
    return callback == reinterpret_cast<void*>(&Coroutine::ContinueCoroutine);
}

ScriptingObjectPtr CreateManagedCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    ScriptingClassPtr klass = GetCommonScriptingClasses().coroutine;
    if (klass == nullptr)
        return nullptr;
    MonoObject* handle = NewScriptingObject(klass);
    void** pointer = handle != nullptr ? FirstFieldAddress<void*>(handle) : nullptr;
    if (pointer == nullptr)
        return nullptr;
    s_HandlePointerOffset.store(int(reinterpret_cast<char*>(pointer) - reinterpret_cast<char*>(handle)), std::memory_order_release);
    coroutine->m_IsReferencedByMono = true;
    *pointer = coroutine;
    return handle;
}

Coroutine* GetCoroutineOfManagedHandle(ScriptingObjectPtr handle)
{
    if (handle == nullptr)
        return nullptr;
    void** pointer = FirstFieldAddress<void*>(handle);
    return pointer != nullptr ? static_cast<Coroutine*>(*pointer) : nullptr;
}

void QueueCoroutineReleaseFromManaged(ScriptingObjectPtr handle)
{
    const int offset = s_HandlePointerOffset.load(std::memory_order_acquire);
    if (handle == nullptr || offset < 0)
        return;
    Mutex::AutoLock lock(GetReleaseQueueMutex());
    void** pointer = reinterpret_cast<void**>(reinterpret_cast<char*>(handle) + offset);
    if (*pointer == nullptr)
        return;
    GetReleaseQueue().push_back(static_cast<Coroutine*>(*pointer));
    s_ReleaseQueued.store(true, std::memory_order_release);
    *pointer = nullptr;
}

void ReleaseQueuedCoroutines()
{
    // Downloads whose managed WWW was finalized wait in a queue of the same kind.
    WWW::ReleaseQueued();
    if (!s_ReleaseQueued.load(std::memory_order_acquire))
        return;
    dynamic_array<Coroutine*> released;
    {
        Mutex::AutoLock lock(GetReleaseQueueMutex());
        s_ReleaseQueued.store(false, std::memory_order_relaxed);
        if (GetReleaseQueue().empty())
            return;
        released.swap(GetReleaseQueue());
    }
    for (Coroutine* coroutine : released)
        Coroutine::ReleaseFromManaged(coroutine);
}

int GetQueuedCoroutineReleaseCount()
{
    Mutex::AutoLock lock(GetReleaseQueueMutex());
    return int(GetReleaseQueue().size());
}

int GetLiveCoroutineCount()
{
    return s_LiveCoroutines;
}

Coroutine* NewCoroutineRecord()
{
    ++s_LiveCoroutines;
    return KESTO_NEW(Coroutine, kMemMono)();
}

void SetCoroutineMethods(Coroutine* coroutine, ScriptingMethodPtr moveNext, ScriptingMethodPtr current)
{
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_MoveNextThunk = nullptr;
    coroutine->m_CurrentThunk = nullptr;
    coroutine->m_StepThunk = nullptr;
    // A method given its own direct entry goes through it. The thunks take the enumerator as
    // it is held, boxed or not: they unbox a value type's this themselves.
    MonoMethod* next = moveNext != nullptr && moveNext->directEntry == nullptr ? moveNext->monoMethod : nullptr;
    MonoMethod* value = current != nullptr && current->directEntry == nullptr ? current->monoMethod : nullptr;
    if (next == nullptr || value == nullptr || !IsScriptingThreadAttached())
        return;
    coroutine->m_MoveNextThunk = reinterpret_cast<Coroutine::MoveNextThunk>(mono_method_get_unmanaged_thunk(next));
    coroutine->m_CurrentThunk = reinterpret_cast<Coroutine::CurrentThunk>(mono_method_get_unmanaged_thunk(value));
    // The compiler names its iterator classes "<Method>...": their Current reads a field.
    MonoClass* iterator = mono_method_get_class(next);
    const char* name = iterator != nullptr ? mono_class_get_name(iterator) : nullptr;
    if (name == nullptr || name[0] != '<' || mono_class_is_valuetype(iterator))
        return;
    static MonoClass* s_StepClass = nullptr;
    static void* s_Step = nullptr;
    ScriptingClassPtr handleClass = GetCommonScriptingClasses().coroutine;
    if (handleClass != s_StepClass)
    {
        // Looked up again when the engine's assembly was loaded anew.
        MonoMethod* step = handleClass != nullptr ? mono_class_get_method_from_name(handleClass, "Step", 1) : nullptr;
        s_Step = step != nullptr ? mono_method_get_unmanaged_thunk(step) : nullptr;
        s_StepClass = handleClass;
    }
    coroutine->m_StepThunk = reinterpret_cast<Coroutine::StepThunk>(s_Step);
}
