#include "Runtime/ExportGenerated/ObjectBindings.h"

#include <cstring>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

Object* ScriptingObjectToObjectChecked(ScriptingObjectPtr object)
{
    Object* found = ScriptingObjectToObject(object);
    if (found == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return found;
}

Kesto::GameObject* ComponentGameObjectChecked(ScriptingObjectPtr component)
{
    Kesto::Component* self = ScriptingObjectToObjectChecked<Kesto::Component>(component);
    if (self == nullptr)
        return nullptr;
    Kesto::GameObject* gameObject = self->GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseKestoException("The component is not attached to any game object!");
    return gameObject;
}

ScriptingObjectPtr QueryComponentWrapper(Kesto::GameObject& gameObject, int classID, bool exactClass)
{
    Kesto::Component* component = exactClass ? gameObject.QueryComponentExactClass(classID) : gameObject.QueryComponentDerivedFrom(classID);
    return component != nullptr ? ScriptingObjectOfComponent(component) : nullptr;
}

bool RegisterInternalCallEntries(const InternalCallEntry* entries, size_t count)
{
    bool succeeded = true;
    for (size_t i = 0; i < count; i++)
        succeeded = RegisterInternalCall(entries[i].name, entries[i].function) && succeeded;
    return succeeded;
}

bool RegisterRawInternalCallEntries(const InternalCallEntry* entries, size_t count)
{
    bool succeeded = true;
    for (size_t i = 0; i < count; i++)
        succeeded = RegisterRawInternalCall(entries[i].name, entries[i].function) && succeeded;
    return succeeded;
}

ScriptingArrayPtr ObjectsToScriptingArray(ScriptingClassPtr elementClass, Object* const* objects, size_t count)
{
    if (elementClass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    if (array == nullptr)
        return nullptr;
    for (size_t i = 0; i < count; i++)
        mono_array_setref(array, i, ScriptingObjectOfObject(objects[i]));
    return array;
}

ScriptingClassPtr EngineValueClass(ScriptingClassPtr common, const char* name)
{
    return common != nullptr ? common : GetCommonEngineClass(name);
}

ScriptingArrayPtr CreateValueArray(ScriptingClassPtr elementClass, const void* records, size_t count, size_t recordSize)
{
    if (elementClass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    if (array != nullptr && count != 0 && records != nullptr)
        memcpy(mono_array_addr_with_size(array, int(recordSize), 0), records, count * recordSize);
    return array;
}

const void* ValueArrayElements(ScriptingArrayPtr array, size_t recordSize, size_t* count)
{
    *count = array != nullptr ? mono_array_length(array) : 0;
    return *count != 0 ? mono_array_addr_with_size(array, int(recordSize), 0) : nullptr;
}

namespace
{
MonoBoolean Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    return CompareBaseObjects(lhs, rhs);
}

// The engine's managers are found by the object searches but the engine keeps using them, and a
// new one takes over the old one's place: destroying or cloning one from a script is refused with
// a logged error.
bool RefuseManager(Object* object, const char* message)
{
    if (object == nullptr || !object->IsDerivedFrom(GameManager::GetClassIDStatic()))
        return false;
    ErrorStringWithInstanceID(message, object->GetInstanceID());
    return true;
}

bool RefuseDestroyingManager(Object* object)
{
    return RefuseManager(object, "Destroying the engine's managers is not permitted.");
}

bool RefuseCloningManager(Object* object)
{
    return RefuseManager(object, "Instantiating the engine's managers is not permitted.");
}

MonoObject* Object_Internal_CloneSingle(MonoObject* data)
{
    Object* source = ScriptingObjectToObjectChecked(data);
    if (source == nullptr || RefuseCloningManager(source))
        return nullptr;
    return ScriptingObjectOfObject(CloneObject(*source));
}

MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* data, const Vector3f* position, const Quaternionf* rotation)
{
    Object* source = ScriptingObjectToObjectChecked(data);
    if (source == nullptr || RefuseCloningManager(source))
        return nullptr;
    return ScriptingObjectOfObject(InstantiateObject(*source, *position, *rotation));
}


// By identity: an object already unloaded is not loaded again just to be destroyed.
void Object_Destroy(MonoObject* object, float t)
{
    const int32_t instanceID = GetInstanceIDOfScriptingObject(object);
    if (instanceID == 0)
        return;
    Object* found = Object::FindByInstanceID(instanceID);
    if (RefuseDestroyingManager(found))
        return;
    DestroyObjectDelayed(found, t);
}

void Object_DestroyImmediate(MonoObject* object, MonoBoolean)
{
    Object* found = ScriptingObjectToObject(object);
    if (found != nullptr && !RefuseDestroyingManager(found))
        DestroyObjectImmediate(found);
}

MonoArray* Object_FindObjectsOfType(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, 1);
}

MonoArray* Object_FindObjectsOfTypeIncludingAssets(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, 0);
}

MonoString* Object_get_name(MonoObject* self)
{
    Object* object = ScriptingObjectToObjectChecked(self);
    if (object == nullptr)
        return nullptr;
    return CreateScriptingStringOrEmpty(object->GetName());
}

void Object_set_name(MonoObject* self, MonoString* value)
{
    Object* object = ScriptingObjectToObjectChecked(self);
    if (object == nullptr)
        return;
    object->SetName(ScriptingStringToStdString(value).c_str());
}

void Object_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject(target))
        DontDestroyOnLoad(object);
}

int Object_get_hideFlags(MonoObject* self)
{
    Object* object = ScriptingObjectToObjectChecked(self);
    return object != nullptr ? object->GetHideFlags() : 0;
}

void Object_set_hideFlags(MonoObject* self, int flags)
{
    if (Object* object = ScriptingObjectToObjectChecked(self))
        object->SetHideFlags(flags);
}

MonoString* Object_ToString(MonoObject* self)
{
    return CreateScriptingStringFromStdString(ObjectToString(ScriptingObjectToObject(self)));
}

}

bool RegisterObjectBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Object::CompareBaseObjectsInternal", (const void*)&Object_CompareBaseObjectsInternal },
        { "KestoEngine.Object::Internal_CloneSingle", (const void*)&Object_Internal_CloneSingle },
        { "KestoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle", (const void*)&Object_INTERNAL_CALL_Internal_InstantiateSingle },
        { "KestoEngine.Object::Destroy", (const void*)&Object_Destroy },
        { "KestoEngine.Object::DestroyImmediate", (const void*)&Object_DestroyImmediate },
        { "KestoEngine.Object::FindObjectsOfType", (const void*)&Object_FindObjectsOfType },
        { "KestoEngine.Object::get_name", (const void*)&Object_get_name },
        { "KestoEngine.Object::set_name", (const void*)&Object_set_name },
        { "KestoEngine.Object::DontDestroyOnLoad", (const void*)&Object_DontDestroyOnLoad },
        { "KestoEngine.Object::get_hideFlags", (const void*)&Object_get_hideFlags },
        { "KestoEngine.Object::set_hideFlags", (const void*)&Object_set_hideFlags },
        { "KestoEngine.Object::DestroyObject", (const void*)&Object_Destroy },
        { "KestoEngine.Object::FindSceneObjectsOfType", (const void*)&Object_FindObjectsOfType },
        { "KestoEngine.Object::FindObjectsOfTypeIncludingAssets", (const void*)&Object_FindObjectsOfTypeIncludingAssets },
        { "KestoEngine.Object::ToString", (const void*)&Object_ToString },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
