/*
 * Forwards questions about methods, classes, objects and GC handles to Mono. The method functions
 * unwrap the MonoMethod inside a ScriptingMethod, and those that get a MonoMethod back turn it
 * into a ScriptingMethod through the caller's method table. Nothing is kept here between calls.
 */
#include "Runtime/Scripting/ScriptingWrappers.h"

#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"

bool ScriptingMethodIsInstance(ScriptingMethodPtr method) { return method->isInstance; }
const char* ScriptingMethodGetName(ScriptingMethodPtr method) { return mono_method_get_name(method->monoMethod); }

int ScriptingMethodGetParameterCount(ScriptingMethodPtr method)
{
    return (int)mono_signature_get_param_count(mono_method_signature(method->monoMethod));
}

MonoClass* ScriptingMethodGetReturnClass(ScriptingMethodPtr method)
{
    MonoType* type = mono_signature_get_return_type(mono_method_signature(method->monoMethod));
    if (type == nullptr || mono_type_get_type(type) == MONO_TYPE_VOID)
        return nullptr;
    return mono_class_from_mono_type(type);
}

ScriptingTypePtr ScriptingMethodGetFirstParameterType(ScriptingMethodPtr method, ScriptingTypeTable& typeTable)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    void* iterator = nullptr;
    // A null iterator starts the enumeration, so this one call yields the first parameter, or null
    // for a method that takes none.
    MonoType* type = mono_signature_get_params(signature, &iterator);
    return type != nullptr ? typeTable.GetType(mono_class_from_mono_type(type)) : nullptr;
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, MonoClass* attributeClass)
{
    MonoRuntimeCallScope unsafeState;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method->monoMethod);
    if (attributes == nullptr)
        return false;
    // The answer is taken before the attribute info is freed, since that info belongs to the
    // caller and must not be read afterwards.
    bool found = mono_custom_attrs_has_attr(attributes, attributeClass);
    mono_custom_attrs_free(attributes);
    return found;
}

MonoClass* ScriptingClassGetParent(MonoClass* klass) { return mono_class_get_parent(klass); }
const char* ScriptingClassGetName(MonoClass* klass) { return mono_class_get_name(klass); }
const char* ScriptingClassGetNamespace(MonoClass* klass) { return mono_class_get_namespace(klass); }
// The last argument makes interfaces count, so a class that implements parent passes as well as
// one derived from it.
bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* parent) { return mono_class_is_subclass_of(klass, parent, true); }
bool ScriptingClassIsEnum(MonoClass* klass) { return mono_class_is_enum(klass); }
MonoClass* ScriptingObjectGetClass(MonoObject* object) { return mono_object_get_class(object); }

void GetMethodsOfClassOnly(MonoClass* klass, ScriptingMethodTable& table, dynamic_array<ScriptingMethodPtr>& out)
{
    void* iterator = nullptr;
    MonoRuntimeCallScope unsafeState;
    // Mono lists the methods the class itself declares, not inherited ones; walk the parents to
    // get those. The results are appended, so whatever out already held stays in front.
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        out.push_back(table.GetMethodForRuntimeMethod(method));
}

ScriptingMethodPtr GetVirtualScriptingMethod(MonoObject* object, ScriptingMethodPtr method, ScriptingMethodTable& table)
{
    // Picks the override that the object's own class would run: for a method declared in a base
    // class and overridden in a derived one, a derived object gives the derived method.
    MonoMethod* own = mono_object_get_virtual_method(object, method->monoMethod);
    return own != nullptr ? table.GetMethodForRuntimeMethod(own) : nullptr;
}

MonoObject* NewScriptingObject(MonoClass* klass)
{
    return mono_object_new(mono_domain_get(), klass);
}

// Pinned, so the collector neither moves nor frees the object until the handle is passed to
// ScriptingGCHandleFree.
uint32_t ScriptingGCHandleNewPinned(MonoObject* object) { return mono_gchandle_new(object, true); }
void ScriptingGCHandleFree(uint32_t handle) { mono_gchandle_free(handle); }
MonoObject* ScriptingGCHandleGetTarget(uint32_t handle) { return mono_gchandle_get_target(handle); }
