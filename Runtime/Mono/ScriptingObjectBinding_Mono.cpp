/*
 * Supplies the function table through which engine objects create and free handles to their
 * managed wrappers and write a wrapper's native pointer. Installing hands over the table's
 * address, uninstalling hands over null. The pointer field is found afresh on each write, by
 * climbing to the engine base class and counting its fields.
 */
#include "Runtime/Mono/ScriptingObjectBinding_Mono.h"

#include <cstring>
#include "Runtime/BaseClasses/ScriptingObjectBinding.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
uint32_t NewPinnedHandle(void* managedObject)
{
    // True pins the wrapper, so its address stays the same while the handle lives.
    return mono_gchandle_new((MonoObject*)managedObject, true);
}

void FreeHandle(uint32_t handle)
{
    mono_gchandle_free(handle);
}

// The wrapper of an engine object derives from KestoEngine.Object, whose first two instance
// fields are the instance id and the cached native pointer.
MonoClassField* FindCachedPointerField(MonoClass* klass)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (strcmp(mono_class_get_name(klass), "Object") != 0 || strcmp(mono_class_get_namespace(klass), "KestoEngine") != 0)
            continue;
        void* iterator = nullptr;
        int instanceFields = 0;
        // Static fields are in this list too, so only instance fields are counted; the second is
        // taken whatever its name.
        while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        {
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
                continue;
            if (++instanceFields == 2)
                return field;
        }
        return nullptr;
    }
    return nullptr;
}

void SetNativePointer(void* managedObject, void* nativeObject)
{
    // Without a current domain the wrapper is left untouched.
    if (managedObject == nullptr || mono_domain_get() == nullptr)
        return;
    MonoObject* wrapper = (MonoObject*)managedObject;
    MonoClassField* field = FindCachedPointerField(mono_object_get_class(wrapper));
    if (field != nullptr)
        mono_field_set_value(wrapper, field, &nativeObject);
}

const ScriptingObjectBindingFunctions kMonoBinding = { &NewPinnedHandle, &FreeHandle, &SetNativePointer };
}

void InstallScriptingObjectBinding()
{
    SetScriptingObjectBindingFunctions(&kMonoBinding);
}

void UninstallScriptingObjectBinding()
{
    SetScriptingObjectBindingFunctions(nullptr);
}
