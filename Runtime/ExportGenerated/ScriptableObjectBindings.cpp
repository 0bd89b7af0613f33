/*
 * Connects the managed ScriptableObject to the engine's script objects. All creation work is
 * delegated: by name, by type, or by attaching an engine object to a managed instance that already
 * exists. These functions only convert arguments and register the names.
 */
#include "Runtime/ExportGenerated/ScriptableObjectBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// Takes an instance that is already allocated and gives it its engine object, whereas the two
// CreateInstance functions return the instance themselves.
void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    CreateScriptableObjectForInstance(self);
}

// Nothing is marked in the player; a missing engine object still raises.
void ScriptableObject_INTERNAL_CALL_SetDirty(MonoObject* self)
{
    // Only an engine script object passes; the call changes nothing.
    ScriptingObjectToObjectChecked<MonoBehaviour>(self);
}

MonoObject* ScriptableObject_CreateInstance(MonoString* className)
{
    const EngineString name = ScriptingStringToStdString(className);
    // The converted name is a local, so its characters are valid only during this call.
    return CreateScriptableObjectByName(name.c_str());
}

MonoObject* ScriptableObject_CreateInstanceFromType(MonoReflectionType* type)
{
    return CreateScriptableObjectFromType(type);
}
} // namespace

bool RegisterScriptableObjectBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.ScriptableObject::Internal_CreateScriptableObject",
        (const void*)&ScriptableObject_Internal_CreateScriptableObject);
    // The registration is written before "&& ok", so a failed entry is remembered but doesn't stop
    // the ones after it.
    ok = RegisterInternalCall("KestoEngine.ScriptableObject::INTERNAL_CALL_SetDirty", (const void*)&ScriptableObject_INTERNAL_CALL_SetDirty) && ok;
    ok = RegisterInternalCall("KestoEngine.ScriptableObject::CreateInstance", (const void*)&ScriptableObject_CreateInstance) && ok;
    ok = RegisterInternalCall("KestoEngine.ScriptableObject::CreateInstanceFromType", (const void*)&ScriptableObject_CreateInstanceFromType) && ok;
    return ok;
}
