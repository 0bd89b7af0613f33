/*
 * Connects the managed MonoBehaviour to the native code that runs its delayed calls and
 * coroutines. Each call that needs the native behaviour resolves it from the managed receiver
 * first, and does nothing or returns false or null when there is none. Method names arrive as
 * managed strings and are converted to native text here, except for delayed calls, which hand the
 * managed string on. No state is kept between calls.
 */
#include "Runtime/ExportGenerated/MonoBehaviourBindings.h"

#include <mono/utils/mono-error.h>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// A null result means there is no native behaviour to act on, so every caller tests it before
// dereferencing.
MonoBehaviour* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<MonoBehaviour>(self);
}

// Nothing native is built here, but the managed constructor is declared as an internal call and
// needs a function to bind to.
void MonoBehaviour_ctor(MonoObject*)
{
}

void MonoBehaviour_Internal_CancelInvokeAll(MonoObject* self)
{
    if (MonoBehaviour* behaviour = Self(self))
        CancelInvokeAll(*behaviour);
}

MonoBoolean MonoBehaviour_Internal_IsInvokingAll(MonoObject* self)
{
    MonoBehaviour* behaviour = Self(self);
    // The null test comes first, so && never dereferences a missing behaviour; the bool then
    // converts to exactly 0 or 1.
    return behaviour != nullptr && IsInvokingAll(*behaviour);
}

void MonoBehaviour_Invoke(MonoObject* self, MonoString* methodName, float time)
{
    // A repeat rate of 0 is what sets this apart from InvokeRepeating, which shares the same
    // native function.
    if (MonoBehaviour* behaviour = Self(self))
        InvokeDelayed(*behaviour, methodName, time, 0.0f);
}

void MonoBehaviour_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate)
{
    if (MonoBehaviour* behaviour = Self(self))
        InvokeDelayed(*behaviour, methodName, time, repeatRate);
}

void MonoBehaviour_CancelInvoke(MonoObject* self, MonoString* methodName)
{
    // The temporary string lives until the end of the full statement, so the pointer from c_str()
    // stays valid during the call but must not be kept after it.
    if (MonoBehaviour* behaviour = Self(self))
        CancelInvoke(*behaviour, ScriptingStringToStdString(methodName).c_str());
}

MonoBoolean MonoBehaviour_IsInvoking(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = Self(self);
    return behaviour != nullptr && IsInvoking(*behaviour, ScriptingStringToStdString(methodName).c_str());
}

// A null routine or name is refused before the receiver is resolved.
MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    // The exception is raised for the managed caller, and native code still has to return by
    // itself, hence the explicit null.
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
    // The runtime's own copy of the name, whatever its length or characters.
    MonoError error;
    // The error record must be initialised before the conversion, because it is read afterwards
    // whether or not the conversion succeeded.
    mono_error_init(&error);
    char* name = mono_string_to_utf8_checked(methodName, &error);
    if (!mono_error_ok(&error))
    {
        // Cleanup releases what the error holds. The failure is not passed on to managed code; the
        // name falls back to empty text below.
        mono_error_cleanup(&error);
        name = nullptr;
    }
    // The converted name is owned by this function and is needed until the start call returns, so
    // it is freed only afterwards. After a failed conversion name is null, which mono_free
    // accepts.
    MonoObject* started = StartCoroutineByName(*behaviour, name != nullptr ? name : "", value);
    mono_free(name);
    return started;
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    if (MonoBehaviour* behaviour = Self(self))
        StopCoroutine(*behaviour, ScriptingStringToStdString(methodName).c_str());
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self)
{
    if (MonoBehaviour* behaviour = Self(self))
        StopAllCoroutines(*behaviour);
}

MonoBoolean MonoBehaviour_get_useGUILayout(MonoObject* self)
{
    MonoBehaviour* behaviour = Self(self);
    return behaviour != nullptr && behaviour->GetUseGUILayout();
}

void MonoBehaviour_set_useGUILayout(MonoObject* self, MonoBoolean value)
{
    // MonoBoolean is a byte, so any nonzero value counts as true.
    if (MonoBehaviour* behaviour = Self(self))
        behaviour->SetUseGUILayout(value != 0);
}
} // namespace

bool RegisterMonoBehaviourBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.MonoBehaviour::.ctor", (const void*)&MonoBehaviour_ctor },
        { "KestoEngine.MonoBehaviour::Internal_CancelInvokeAll", (const void*)&MonoBehaviour_Internal_CancelInvokeAll },
        { "KestoEngine.MonoBehaviour::Internal_IsInvokingAll", (const void*)&MonoBehaviour_Internal_IsInvokingAll },
        { "KestoEngine.MonoBehaviour::Invoke", (const void*)&MonoBehaviour_Invoke },
        { "KestoEngine.MonoBehaviour::InvokeRepeating", (const void*)&MonoBehaviour_InvokeRepeating },
        { "KestoEngine.MonoBehaviour::CancelInvoke", (const void*)&MonoBehaviour_CancelInvoke },
        { "KestoEngine.MonoBehaviour::IsInvoking", (const void*)&MonoBehaviour_IsInvoking },
        { "KestoEngine.MonoBehaviour::StartCoroutine_Auto", (const void*)&MonoBehaviour_StartCoroutine_Auto },
        { "KestoEngine.MonoBehaviour::StartCoroutine", (const void*)&MonoBehaviour_StartCoroutine },
        { "KestoEngine.MonoBehaviour::StopCoroutine", (const void*)&MonoBehaviour_StopCoroutine },
        { "KestoEngine.MonoBehaviour::StopAllCoroutines", (const void*)&MonoBehaviour_StopAllCoroutines },
        { "KestoEngine.MonoBehaviour::get_useGUILayout", (const void*)&MonoBehaviour_get_useGUILayout },
        { "KestoEngine.MonoBehaviour::set_useGUILayout", (const void*)&MonoBehaviour_set_useGUILayout },
    };
    // The count comes from the array itself, so adding a row needs no second edit.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
