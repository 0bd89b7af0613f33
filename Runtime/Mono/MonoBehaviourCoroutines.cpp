/*
 * Starts, lists and stops the coroutines of script components. A started enumerator gets a
 * Coroutine record, is listed under its behaviour and runs its first step at once; what remains
 * after that is kept alive by the references of pending waits, not by the list. Stopping cancels
 * those waits, which drops their references. The lists are shared by all functions here, and
 * InstallCoroutineServices hands three of them to the script components as hooks, so it has to run
 * before those hooks are used.
 */
#include "Runtime/Mono/MonoBehaviourCoroutines.h"

#include <cstring>
#include <unordered_map>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The links count no reference: listing and unlinking leave a record's reference count alone. A
// list in the map has at least one record, since it is made by the first Append and erased with
// the last removal.
struct CoroutineList
{
    Coroutine* first = nullptr;
    Coroutine* last = nullptr;
};

std::unordered_map<MonoBehaviour*, CoroutineList>& GetLists()
{
    // Allocated once and never deleted, so the map can still be used while other static objects
    // are destroyed at exit.
    static std::unordered_map<MonoBehaviour*, CoroutineList>* lists = new std::unordered_map<MonoBehaviour*, CoroutineList>();
    return *lists;
}

void Append(MonoBehaviour& behaviour, Coroutine* coroutine)
{
    CoroutineList& list = GetLists()[&behaviour];
    coroutine->m_Previous = list.last;
    coroutine->m_Next = nullptr;
    if (list.last != nullptr)
        list.last->m_Next = coroutine;
    else
        list.first = coroutine;
    list.last = coroutine;
    coroutine->m_IsListed = true;
}

bool IsActiveGameObject(MonoBehaviour& behaviour)
{
    Kesto::GameObject* gameObject = behaviour.GetGameObjectPtr();
    // A behaviour without a game object, such as a ScriptableObject, counts as inactive and so
    // cannot start coroutines from managed code.
    return gameObject != nullptr && gameObject->IsActive();
}

bool MatchesMethodName(void* userData, void* matchData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // A coroutine started from a bare enumerator has no method recorded, so no name matches it.
    return coroutine->m_CoroutineMethod != nullptr &&
           std::strcmp(ScriptingMethodGetName(coroutine->m_CoroutineMethod), static_cast<const char*>(matchData)) == 0;
}

// The script components' hook: answers the enumerator while its coroutine runs, else null.
ScriptingObjectPtr StartIfEnumeratorService(MonoBehaviour& behaviour, ScriptingObjectPtr value, ScriptingMethod* method)
{
    // StartCoroutine also gives null when the enumerator finished in its first step, so the answer
    // is null then too.
    return StartCoroutineIfEnumerator(behaviour, method, value) != nullptr ? value : nullptr;
}

void StopAllService(MonoBehaviour& behaviour)
{
    StopAllCoroutines(behaviour);
}

// Cuts the records loose without cancelling their waits or dropping references; a null m_Behaviour
// is what a record shows afterwards.
void DetachService(MonoBehaviour& behaviour)
{
    auto found = GetLists().find(&behaviour);
    if (found == GetLists().end())
        return;
    for (Coroutine* coroutine = found->second.first; coroutine != nullptr;)
    {
        // The link is read before it is cleared, or the walk would end at the first record.
        Coroutine* next = coroutine->m_Next;
        coroutine->m_Previous = coroutine->m_Next = nullptr;
        coroutine->m_IsListed = false;
        coroutine->m_Behaviour = nullptr;
        coroutine = next;
    }
    GetLists().erase(found);
}
} // namespace

void RemoveFromActiveCoroutines(Coroutine* coroutine)
{
    // Makes a second removal harmless, for example after DetachService has already unlinked the
    // record.
    if (!coroutine->m_IsListed)
        return;
    // The list is found through m_Behaviour, so callers must unlink a record before they clear
    // that field.
    auto found = GetLists().find(coroutine->m_Behaviour);
    if (found != GetLists().end())
    {
        CoroutineList& list = found->second;
        if (list.first == coroutine)
            list.first = coroutine->m_Next;
        if (list.last == coroutine)
            list.last = coroutine->m_Previous;
        if (list.first == nullptr)
            GetLists().erase(found);
    }
    // With A, B and C listed, removing B leaves both ends of the list as they are and links A to C
    // and C back to A.
    if (coroutine->m_Previous != nullptr)
        coroutine->m_Previous->m_Next = coroutine->m_Next;
    if (coroutine->m_Next != nullptr)
        coroutine->m_Next->m_Previous = coroutine->m_Previous;
    coroutine->m_Previous = coroutine->m_Next = nullptr;
    coroutine->m_IsListed = false;
}

int GetActiveCoroutineCount(MonoBehaviour& behaviour)
{
    auto found = GetLists().find(&behaviour);
    int count = 0;
    if (found != GetLists().end())
        for (Coroutine* coroutine = found->second.first; coroutine != nullptr; coroutine = coroutine->m_Next)
            ++count;
    return count;
}

// The next link is read after visit returns, so visit must not unlink or free the record it is
// given.
void ForEachActiveCoroutine(MonoBehaviour& behaviour, void (*visit)(Coroutine* coroutine, void* userData), void* userData)
{
    auto found = GetLists().find(&behaviour);
    if (found != GetLists().end())
        for (Coroutine* coroutine = found->second.first; coroutine != nullptr; coroutine = coroutine->m_Next)
            visit(coroutine, userData);
}

Coroutine* StartCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    ReleaseQueuedCoroutines();
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    ScriptingMethodTable* table = GetScriptingMethodTable();
    // Only an object that implements IEnumerator has the two methods to look up.
    if (enumerator != nullptr && table != nullptr && common.iEnumerator != nullptr && common.iEnumeratorMoveNext != nullptr &&
        common.iEnumeratorCurrent != nullptr && mono_class_is_assignable_from(common.iEnumerator, mono_object_get_class(enumerator)))
    {
        moveNext = GetVirtualScriptingMethod(enumerator, common.iEnumeratorMoveNext, *table);
        current = GetVirtualScriptingMethod(enumerator, common.iEnumeratorCurrent, *table);
    }
    // One exit covers a null enumerator, an object that is no IEnumerator and classes that are not
    // loaded yet.
    if (moveNext == nullptr || current == nullptr)
    {
        if (method != nullptr)
            KESTO_LOG_AT(FormatString("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(method)).c_str(), kLogModeLog,
                behaviour.GetInstanceID());
        else
            KESTO_LOG_AT("Coroutine couldn't be started!", kLogModeLog, behaviour.GetInstanceID());
        return nullptr;
    }

    Coroutine* coroutine = NewCoroutineRecord();
    coroutine->m_CoroutineEnumerator = enumerator;
    // A pointer in native memory does not keep a managed object alive; the pinned handle does, and
    // it keeps the address stored above valid.
    coroutine->m_CoroutineEnumeratorGCHandle = ScriptingGCHandleNewPinned(enumerator);
    coroutine->m_CoroutineMethod = method;
    SetCoroutineMethods(coroutine, moveNext, current);
    coroutine->m_Behaviour = &behaviour;
    // Listed before the first step, because that step runs script code which may stop the
    // behaviour's coroutines and must find this one.
    Append(behaviour, coroutine);

    Coroutine::Run(coroutine);

    // Read before Release, which may free the record. A count of 1 means only this call still
    // holds it, so the coroutine is over and null is returned; with 2, a pending wait holds the
    // other reference and the pointer stays valid after the release.
    const int count = coroutine->m_RefCount;
    Coroutine::Release(coroutine);
    return count < 2 ? nullptr : coroutine;
}

ScriptingObjectPtr StartCoroutineManaged(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    if (!IsActiveGameObject(behaviour))
    {
        ErrorStringWithInstanceID(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", behaviour.GetName()).c_str(),
            behaviour.GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutine(StartCoroutine(behaviour, enumerator, nullptr));
}

ScriptingObjectPtr StartCoroutineByName(MonoBehaviour& behaviour, const char* name, ScriptingObjectPtr argument)
{
    // The lookup and the messages below need a string, so null is treated as an empty name.
    if (name == nullptr)
        name = "";
    if (!IsActiveGameObject(behaviour))
    {
        ErrorStringWithInstanceID(
            FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name, behaviour.GetName()).c_str(),
            behaviour.GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = behaviour.FindMethod(name);
    if (method == nullptr)
    {
        ErrorStringWithInstanceID(FormatString("Coroutine '%s' couldn't be started!", name).c_str(), behaviour.GetInstanceID());
        return nullptr;
    }
    // Taken before the call, since the behaviour may be gone when the method returns; the log and
    // the check below use only the ID.
    const int32_t instanceID = behaviour.GetInstanceID();
    MonoException* exception = nullptr;
    ScriptingObjectPtr result = behaviour.InvokeMethodWithOptionalArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, instanceID, "");
        return nullptr;
    }
    // The method may have destroyed its own behaviour.
    Object* alive = Object::FindByInstanceID(instanceID);
    // The behaviour may be touched again only after this test, which also fails when the object
    // survives without its managed instance.
    if (result == nullptr || alive == nullptr || alive->GetCachedScriptingObject() == nullptr)
        return nullptr;
    return CreateManagedCoroutine(StartCoroutineIfEnumerator(behaviour, method, result));
}

Coroutine* StartCoroutineIfEnumerator(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr value)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // The test is on the declared return type, not the value: a method declared to return object
    // is not started here even if it hands back an enumerator.
    if (value == nullptr || method == nullptr || common.iEnumerator == nullptr || ScriptingMethodGetReturnClass(method) != common.iEnumerator)
        return nullptr;
    return StartCoroutine(behaviour, value, method);
}

void StopCoroutine(MonoBehaviour& behaviour, const char* name)
{
    if (name == nullptr)
        return;
    // The name is only lent for these two calls, and MatchesMethodName just reads it, which is
    // what the const_cast relies on.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &Coroutine::ContinueCoroutine, &MatchesMethodName, const_cast<char*>(name));
    WWW::CancelCallWhenDone(&behaviour, &Coroutine::ContinueCoroutine, &MatchesMethodName, const_cast<char*>(name));
}

void StopAllCoroutines(MonoBehaviour& behaviour)
{
    if (GetLists().find(&behaviour) == GetLists().end())
        return;
    // With no matcher, the behaviour's coroutine continuations are cancelled whatever their
    // method, including those without one.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &Coroutine::ContinueCoroutine, nullptr, nullptr);
    // A download wait holds a reference too: its clean-up drops it now, and the finished
    // download never resumes the record.
    WWW::CancelCallWhenDone(&behaviour, &Coroutine::ContinueCoroutine, nullptr, nullptr);

    // The list is looked up again on each turn because removing the last record erases it, which
    // is also how the loop ends.
    for (;;)
    {
        auto found = GetLists().find(&behaviour);
        if (found == GetLists().end())
            break;
        Coroutine* coroutine = found->second.first;
        // Has to come before m_Behaviour is cleared: without it the list would not be found, its
        // first record would stay and the loop would never end.
        RemoveFromActiveCoroutines(coroutine);
        coroutine->m_Behaviour = nullptr;
        if (Coroutine* waitedFor = coroutine->m_WaitingFor)
        {
            // Both directions are cut, so the other coroutine no longer resumes this one when it
            // finishes; the reference held for the wait is dropped last, as that may free the
            // record.
            waitedFor->m_ContinueWhenFinished = nullptr;
            coroutine->m_WaitingFor = nullptr;
            Coroutine::Release(coroutine);
        }
        else if (AsyncOperation* operation = coroutine->m_AsyncOperation)
        {
            // The operation's pending callback holds a reference: take the callback away with
            // it, so it neither wakes nor releases this record later.
            operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
            coroutine->m_AsyncOperation = nullptr;
            // Gives back the record's hold on the operation, which itself is not cancelled here.
            operation->Release();
            Coroutine::Release(coroutine);
        }
    }
}

// Fills the hooks through which script components start, stop and detach coroutines.
void InstallCoroutineServices()
{
    ScriptCoroutineServices services;
    services.startCoroutineIfEnumerator = &StartIfEnumeratorService;
    services.stopAllCoroutines = &StopAllService;
    services.detachCoroutines = &DetachService;
    SetScriptCoroutineServices(services);
}
