#include "Runtime/ExportGenerated/CoroutineBindings.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// The behaviour of the managed this; raises a null reference when it has none (the caller
// returns at once).
MonoBehaviour* Self(MonoObject* self)
{
    MonoBehaviour* behaviour = ScriptingObjectToObject<MonoBehaviour>(self);
    if (behaviour == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return behaviour;
}

// A null routine or name is refused before the receiver is resolved.
MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    if (routine == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = Self(self);
    if (behaviour == nullptr)
        return nullptr;
    return StartCoroutineManaged(*behaviour, routine);
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    if (methodName == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = Self(self);
    if (behaviour == nullptr)
        return nullptr;
    EngineString name = ScriptingStringToStdString(methodName);
    return StartCoroutineByName(*behaviour, name.c_str(), value);
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = Self(self);
    if (behaviour == nullptr || methodName == nullptr)
        return;
    EngineString name = ScriptingStringToStdString(methodName);
    StopCoroutine(*behaviour, name.c_str());
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self)
{
    if (MonoBehaviour* behaviour = Self(self))
        StopAllCoroutines(*behaviour);
}

// Runs on the runtime's finalizer thread: only queues the record for the main thread.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    QueueCoroutineReleaseFromManaged(self);
}
} // namespace

bool RegisterCoroutineBindings()
{
    InstallCoroutineServices();
    bool succeeded = RegisterInternalCall("KestoEngine.MonoBehaviour::StartCoroutine_Auto", (const void*)&MonoBehaviour_StartCoroutine_Auto);
    succeeded = RegisterInternalCall("KestoEngine.MonoBehaviour::StartCoroutine", (const void*)&MonoBehaviour_StartCoroutine) && succeeded;
    succeeded = RegisterInternalCall("KestoEngine.MonoBehaviour::StopCoroutine", (const void*)&MonoBehaviour_StopCoroutine) && succeeded;
    succeeded = RegisterInternalCall("KestoEngine.MonoBehaviour::StopAllCoroutines", (const void*)&MonoBehaviour_StopAllCoroutines) && succeeded;
    succeeded = RegisterInternalCall("KestoEngine.Coroutine::ReleaseCoroutine", (const void*)&Coroutine_ReleaseCoroutine) && succeeded;
    return succeeded;
}
