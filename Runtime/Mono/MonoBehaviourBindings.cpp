/*
 * Carries out the managed calls on behaviours, script components and text assets, plus the console
 * writer's output, in native code. Calls on an engine object first turn the managed this into that
 * object through Self, which raises and gives null when there is none, then forward to the object
 * or to the delayed-call functions. RegisterScriptComponentBindings ties the functions to their
 * managed names and has to run before managed code makes the first of these calls.
 */
#include "Runtime/Mono/MonoBehaviourBindings.h"

#include <cstdio>
#include <cstring>
#include <mono/utils/mono-error.h>
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// The engine object of the managed this; raises a null reference when it has none (the caller
// returns at once).
template<class T>
T* Self(MonoObject* self)
{
    T* object = ScriptingObjectToObject<T>(self);
    if (object == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    // Null still reaches the caller after the raise, so a binding must test the result before
    // using it; those that return a value then answer false or null.
    return object;
}

MonoBoolean Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    // Passes both references on without Self, so a null or destroyed operand raises nothing here
    // and is left to CompareBaseObjects.
    return CompareBaseObjects(lhs, rhs);
}

MonoBoolean Behaviour_get_enabled(MonoObject* self)
{
    Behaviour* behaviour = Self<Behaviour>(self);
    return behaviour != nullptr && behaviour->GetEnabled();
}

// Adds the behaviour to or removes it from its update lists as enabled-and-active changes.
void Behaviour_set_enabled(MonoObject* self, MonoBoolean value)
{
    if (Behaviour* behaviour = Self<Behaviour>(self))
        behaviour->SetEnabled(value != 0);
}

// Does nothing: the managed constructor is an internal call and needs a function to resolve to,
// but no native state is made here.
void MonoBehaviour_ctor(MonoObject*)
{
}

void MonoBehaviour_Invoke(MonoObject* self, MonoString* methodName, float time)
{
    // Invoke and InvokeRepeating share InvokeDelayed and differ only in the repeat rate:
    // InvokeRepeating with a time of 2 and a rate of 0 hands over the same values as Invoke with a
    // time of 2.
    if (MonoBehaviour* behaviour = Self<MonoBehaviour>(self))
        InvokeDelayed(*behaviour, methodName, time, 0.0f);
}

void MonoBehaviour_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate)
{
    if (MonoBehaviour* behaviour = Self<MonoBehaviour>(self))
        InvokeDelayed(*behaviour, methodName, time, repeatRate);
}

void MonoBehaviour_CancelInvoke(MonoObject* self, MonoString* methodName)
{
    // The converted name is a temporary that lives until the call returns, so its pointer must not
    // be kept longer.
    if (MonoBehaviour* behaviour = Self<MonoBehaviour>(self))
        CancelInvoke(*behaviour, ScriptingStringToStdString(methodName).c_str());
}

void MonoBehaviour_Internal_CancelInvokeAll(MonoObject* self)
{
    if (MonoBehaviour* behaviour = Self<MonoBehaviour>(self))
        CancelInvokeAll(*behaviour);
}

MonoBoolean MonoBehaviour_IsInvoking(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = Self<MonoBehaviour>(self);
    return behaviour != nullptr && IsInvoking(*behaviour, ScriptingStringToStdString(methodName).c_str());
}

MonoBoolean MonoBehaviour_Internal_IsInvokingAll(MonoObject* self)
{
    MonoBehaviour* behaviour = Self<MonoBehaviour>(self);
    return behaviour != nullptr && IsInvokingAll(*behaviour);
}

MonoBoolean MonoBehaviour_get_useGUILayout(MonoObject* self)
{
    MonoBehaviour* behaviour = Self<MonoBehaviour>(self);
    return behaviour != nullptr && behaviour->GetUseGUILayout();
}

void MonoBehaviour_set_useGUILayout(MonoObject* self, MonoBoolean value)
{
    if (MonoBehaviour* behaviour = Self<MonoBehaviour>(self))
        behaviour->SetUseGUILayout(value != 0);
}

// The console writer's output: the text unchanged on standard output, flushed.
void KestoLogWriter_WriteStringToKestoLog(MonoString* text)
{
    // A null string writes nothing and raises nothing.
    if (text == nullptr)
        return;
    MonoError error;
    mono_error_init(&error);
    // The checked conversion reports failure through error instead of a result to print; that text
    // is dropped, and the error's own storage is released by the cleanup.
    char* utf8 = mono_string_to_utf8_checked(text, &error);
    if (!mono_error_ok(&error))
    {
        mono_error_cleanup(&error);
        return;
    }
    // fputs adds no line break, so line ends must already be in the text.
    fputs(utf8, stdout);
    fflush(stdout);
    // Mono allocated the buffer, so Mono's own free has to release it.
    mono_free(utf8);
}

MonoString* TextAsset_get_text(MonoObject* self)
{
    TextAsset* asset = Self<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    return CreateScriptingStringOrEmpty(asset->GetScript().c_str());
}

MonoArray* TextAsset_get_bytes(MonoObject* self)
{
    TextAsset* asset = Self<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    const EngineString& content = asset->GetScript();
    // The length comes from size(), not from a search for a terminator, so zero bytes inside the
    // content are kept. An empty asset gives an array of length 0, not null.
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), content.size());
    if (bytes != nullptr && !content.empty())
        memcpy(mono_array_addr(bytes, char, 0), content.data(), content.size());
    return bytes;
}
}

bool RegisterScriptComponentBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    // Names have the form Namespace.Class::Method and must match the managed declaration; a new
    // binding needs a row here to be reachable.
    static const Entry kEntries[] = {
        { "KestoEngine.Object::CompareBaseObjectsInternal", (const void*)&Object_CompareBaseObjectsInternal },
        { "KestoEngine.Behaviour::get_enabled", (const void*)&Behaviour_get_enabled },
        { "KestoEngine.Behaviour::set_enabled", (const void*)&Behaviour_set_enabled },
        { "KestoEngine.MonoBehaviour::.ctor", (const void*)&MonoBehaviour_ctor },
        { "KestoEngine.MonoBehaviour::Invoke", (const void*)&MonoBehaviour_Invoke },
        { "KestoEngine.MonoBehaviour::InvokeRepeating", (const void*)&MonoBehaviour_InvokeRepeating },
        { "KestoEngine.MonoBehaviour::CancelInvoke", (const void*)&MonoBehaviour_CancelInvoke },
        { "KestoEngine.MonoBehaviour::Internal_CancelInvokeAll", (const void*)&MonoBehaviour_Internal_CancelInvokeAll },
        { "KestoEngine.MonoBehaviour::IsInvoking", (const void*)&MonoBehaviour_IsInvoking },
        { "KestoEngine.MonoBehaviour::Internal_IsInvokingAll", (const void*)&MonoBehaviour_Internal_IsInvokingAll },
        { "KestoEngine.MonoBehaviour::get_useGUILayout", (const void*)&MonoBehaviour_get_useGUILayout },
        { "KestoEngine.MonoBehaviour::set_useGUILayout", (const void*)&MonoBehaviour_set_useGUILayout },
        { "KestoEngine.TextAsset::get_text", (const void*)&TextAsset_get_text },
        { "KestoEngine.TextAsset::get_bytes", (const void*)&TextAsset_get_bytes },
        { "KestoEngine.KestoLogWriter::WriteStringToKestoLog", (const void*)&KestoLogWriter_WriteStringToKestoLog },
    };
    bool succeeded = true;
    // The call stands left of && so that it runs even after an earlier failure; with the operands
    // swapped, the first failure would leave the remaining rows unregistered.
    for (const Entry& entry : kEntries)
        succeeded = RegisterInternalCall(entry.name, entry.function) && succeeded;
    return succeeded;
}
