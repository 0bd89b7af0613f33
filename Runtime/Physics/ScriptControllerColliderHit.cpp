/*
 * Builds the managed object for one controller hit by finding its fields by name in the class and
 * writing into the object's memory at their offsets. It returns null unless the class and its
 * seven fields are found, so a caller gets a complete record or none.
 */
#include "Runtime/Physics/ScriptControllerColliderHit.h"

#include <cstring>
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    // Returns -1 for a missing class as well as a missing field. Mono counts the offset from the
    // start of the object, header included, so it can be added to the object pointer directly.
    int FieldOffset(MonoClass* klass, const char* name)
    {
        MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
        return field != nullptr ? int(mono_field_get_offset(field)) : -1;
    }

    void StoreReference(char* slot, Object* object)
    {
        // A reference written into a heap object must go through the barrier, or a generational
        // collector may miss it.
        mono_gc_wbarrier_generic_store(slot, object != nullptr ? ScriptingObjectOfObject(object) : nullptr);
    }
}

ScriptingObjectPtr CreateScriptControllerColliderHit(CharacterController& controller, const ControllerHitRecord& hit)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().controllerColliderHit : nullptr;
    if (klass == nullptr)
        return nullptr;
    const int controllerSlot = FieldOffset(klass, "m_Controller"), colliderSlot = FieldOffset(klass, "m_Collider");
    const int point = FieldOffset(klass, "m_Point"), normal = FieldOffset(klass, "m_Normal");
    const int direction = FieldOffset(klass, "m_MoveDirection"), length = FieldOffset(klass, "m_MoveLength");
    const int push = FieldOffset(klass, "m_Push");
    // Checked before the allocation, so no negative offset is ever added to the base.
    if (controllerSlot < 0 || colliderSlot < 0 || point < 0 || normal < 0 || direction < 0 || length < 0 || push < 0)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    if (managed == nullptr)
        return nullptr;
    char* base = reinterpret_cast<char*>(managed);
    StoreReference(base + controllerSlot, &controller);
    StoreReference(base + colliderSlot, hit.collider);
    // Vectors, floats and bools hold no references, so plain copies need no barrier.
    memcpy(base + point, &hit.point, sizeof(Vector3f));
    memcpy(base + normal, &hit.normal, sizeof(Vector3f));
    memcpy(base + direction, &hit.direction, sizeof(Vector3f));
    memcpy(base + length, &hit.length, sizeof(float));
    const bool pushed = false;
    memcpy(base + push, &pushed, sizeof(bool));
    return managed;
}
