#include "Runtime/Scripting/ScriptingArrays.h"

#include <cstring>
#include "Runtime/Mono/MonoRuntimeCallScope.h"

uintptr_t GetScriptingArrayLength(MonoArray* array)
{
    return array != nullptr ? mono_array_length(array) : 0;
}

static MonoArray* CreateRectangularArray(MonoClass* elementClass, uintptr_t* lengths, int rank)
{
    if (elementClass == nullptr)
        return nullptr;
    MonoRuntimeCallScope unsafeState;
    MonoClass* arrayClass = mono_array_class_get(elementClass, rank);
    return mono_array_new_full(mono_domain_get(), arrayClass, lengths, nullptr);
}

MonoArray* CreateScriptingArray2D(uintptr_t length0, uintptr_t length1, MonoClass* elementClass)
{
    uintptr_t lengths[2] = { length0, length1 };
    return CreateRectangularArray(elementClass, lengths, 2);
}

MonoArray* CreateScriptingArray3D(uintptr_t length0, uintptr_t length1, uintptr_t length2, MonoClass* elementClass)
{
    uintptr_t lengths[3] = { length0, length1, length2 };
    return CreateRectangularArray(elementClass, lengths, 3);
}

bool IsScriptingBooleanTrue(MonoObject* object)
{
    if (object == nullptr)
        return false;
    MonoClass* klass = mono_object_get_class(object);
    if (mono_type_get_type(mono_class_get_type(klass)) != MONO_TYPE_BOOLEAN)
        return false;
    return *(const uint8_t*)mono_object_unbox(object) != 0;
}

MonoClassField* GetListItemsField(int typeCode, MonoType* type)
{
    if (typeCode != MONO_TYPE_GENERICINST || type == nullptr)
        return nullptr;
    MonoClass* klass = mono_class_from_mono_type(type);
    if (klass == nullptr || mono_class_get_image(klass) != mono_get_corlib())
        return nullptr;
    if (strcmp(mono_class_get_name(klass), "List`1") != 0 || strcmp(mono_class_get_namespace(klass), "System.Collections.Generic") != 0)
        return nullptr;
    // The element array is the list's first instance field of array type.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0 && mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_SZARRAY)
            return field;
    }
    return nullptr;
}
