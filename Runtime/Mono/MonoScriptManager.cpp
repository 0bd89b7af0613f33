/*
 * Finds script assets by name or managed class, and queues, cancels and runs script methods that
 * are called by name after a delay. The searches share FindScript, which walks the scripting
 * manager's set and differs only in the test passed in. The delayed half goes through the
 * delayed-call manager: InvokeDelayed queues a copy of the name under the behaviour's instance ID,
 * the cancel and query functions select by that ID and callback, and InvokeMethodByNameCallback
 * makes the call. Without the manager concerned, searches find nothing and requests have no
 * effect.
 */
#include "Runtime/Mono/MonoScriptManager.h"

#include <algorithm>
#include <cstring>
#include <mono/utils/mono-error.h>
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
enum { kMonoScriptClassID = 115 };
// The delayed-call passes after each fixed step and after Update and LateUpdate.
enum { kInvokeMode = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate };

// The type check is what makes the cast valid, because an ID may belong to another kind of object.
MonoScript* ResolveScript(int32_t instanceID)
{
    Object* object = Object::FindByInstanceID(instanceID);
    if (object == nullptr)
        object = Object::LoadByInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFrom(kMonoScriptClassID) ? static_cast<MonoScript*>(object) : nullptr;
}

// The first script of the set that matches; unresolvable entries are erased on the way.
template<class Match>
MonoScript* FindScript(Match match)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // A reference, so that erasing entries changes the manager's own set.
    ScriptingManager::ScriptSet& scripts = manager->GetScripts();
    for (ScriptingManager::ScriptSet::iterator i = scripts.begin(); i != scripts.end();)
    {
        MonoScript* script = ResolveScript(i->GetInstanceID());
        if (script == nullptr)
        {
            // erase returns the following entry, so the loop must not advance again.
            i = scripts.erase(i);
            continue;
        }
        if (match(*script))
            return script;
        ++i;
    }
    return nullptr;
}

// The name was allocated by mono's string conversion and so has to go back through mono_free.
void FreeMethodName(void* name)
{
    mono_free(name);
}

// Compares the text, as the queued name is a private copy whose address never matches; case
// counts.
bool MethodNameMatches(void* userData, void* matchData)
{
    return strcmp(static_cast<const char*>(userData), static_cast<const char*>(matchData)) == 0;
}

DelayedCallManager* DelayedCalls()
{
    return GetDelayedCallManagerPtr();
}
}

MonoScript* FindMonoScriptByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    return FindScript([&](MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* FindMonoScriptByFullName(const char* className, const char* nameSpace, const char* assemblyName)
{
    if (className == nullptr)
        return nullptr;
    // Null stands for empty, not for "any": the script's own namespace must then be empty.
    const char* ns = nameSpace != nullptr ? nameSpace : "";
    const char* assembly = assemblyName != nullptr ? assemblyName : "";
    return FindScript([&](MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNamespace() == ns && script.GetAssemblyName() == assembly;
    });
}

MonoScript* FindMonoScriptForClass(ScriptingClassPtr klass)
{
    // Without this, null would match a script whose GetClass returns null.
    if (klass == nullptr)
        return nullptr;
    return FindScript([&](MonoScript& script) { return script.GetClass() == klass; });
}

void RegisterMonoScript(MonoScript& script)
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script.GetInstanceID()));
}

int GetClassIDForScriptingClass(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetClassIDForScriptingClass(klass) : -1;
}

ScriptingObjectPtr CreateInstanceOfClass(ScriptingClassPtr klass)
{
    return klass != nullptr ? NewScriptingObject(klass) : nullptr;
}

void InvokeDelayed(MonoBehaviour& behaviour, MonoString* methodName, float delay, float repeatRate)
{
    // Checked before the name is copied, so a refused call leaves nothing behind.
    if (!(repeatRate > 0.00001f) && repeatRate != 0.0f)
    {
        // Zero passes, while negative rates and 0.00001 itself are refused. NaN is refused too,
        // since it fails the greater-than test and differs from zero.
        RaiseKestoException("Invoke repeat rate has to be larger than 0.00001F)");
        return;
    }
    if (methodName == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    MonoError error;
    mono_error_init(&error);
    char* name = mono_string_to_utf8_checked(methodName, &error);
    if (!mono_error_ok(&error))
    {
        mono_error_cleanup(&error);
        RaiseArgumentException("The method name is not a valid string");
        return;
    }
    DelayedCallManager* calls = DelayedCalls();
    if (calls == nullptr)
    {
        // The name hasn't been handed over yet, so it is freed here.
        mono_free(name);
        return;
    }
    // From here the name belongs to the delayed call, with FreeMethodName to release it.
    calls->CallDelayed(&InvokeMethodByNameCallback, behaviour.GetInstanceID(), delay, name, repeatRate, &FreeMethodName, kInvokeMode);
}

void CancelInvoke(MonoBehaviour& behaviour, const char* methodName)
{
    // The cast only fits the untyped parameter; the matcher doesn't write to the name.
    if (DelayedCallManager* calls = DelayedCalls())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, &MethodNameMatches, const_cast<char*>(methodName));
}

void CancelInvokeAll(MonoBehaviour& behaviour)
{
    // With no matcher, the names aren't compared.
    if (DelayedCallManager* calls = DelayedCalls())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, nullptr, nullptr);
}

bool IsInvoking(MonoBehaviour& behaviour, const char* methodName)
{
    DelayedCallManager* calls = DelayedCalls();
    return calls != nullptr && calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, &MethodNameMatches, const_cast<char*>(methodName));
}

bool IsInvokingAll(MonoBehaviour& behaviour)
{
    DelayedCallManager* calls = DelayedCalls();
    return calls != nullptr && calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, nullptr, nullptr);
}

void InvokeMethodByNameCallback(Object* object, void* methodName)
{
    // The cast relies on InvokeDelayed queuing this callback with a behaviour's ID.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    if (behaviour != nullptr && behaviour->GetInstance() != nullptr)
        behaviour->CallMethodByName(static_cast<const char*>(methodName));
}
