/*
 * Binds engine objects to managed wrappers by writing an instance id and a native pointer into the
 * wrapper's first two instance fields. Those fields are reached by byte offset, and the offsets
 * sit in one global layout, resolved up front or found from the first suitable wrapper. Going from
 * object to wrapper creates and attaches under the object-table lock; going back prefers the
 * stored pointer and falls back to the id, which may load the object. Tracked references use a
 * lighter scheme: a GC handle in the native record and the record's address in the wrapper.
 */
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoManager.h"

ScriptingWrapperLayout gScriptingWrapperLayout;

namespace
{
enum { kMonoBehaviourClassID = 114 };

bool IsEngineObjectClass(MonoClass* klass)
{
    // The namespace is needed as well as the name, because System.Object at the root of the
    // managed hierarchy is also called Object.
    return strcmp(mono_class_get_name(klass), "Object") == 0 && strcmp(mono_class_get_namespace(klass), "KestoEngine") == 0;
}

// Takes the first two non-static fields in the order the runtime lists them: the first becomes
// instanceID, the second cachedPtr. Reordering the managed fields, or declaring another before
// them, would silently change what is read.
ScriptingWrapperLayout LayoutOfClass(MonoClass* klass)
{
    ScriptingWrapperLayout layout;
    void* iterator = nullptr;
    int found = 0;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
            continue;
        if (found == 0)
            layout.instanceID = mono_field_get_offset(field);
        else
            layout.cachedPtr = mono_field_get_offset(field);
        if (++found == 2)
            return layout;
    }
    // With fewer than two instance fields the half-filled layout is dropped, so callers see both
    // offsets or neither.
    return ScriptingWrapperLayout();
}

const ScriptingWrapperLayout& LayoutFor(MonoObject* object)
{
    // An object that does not derive from the engine base leaves the layout unknown, and the next
    // call walks its classes again.
    if (!gScriptingWrapperLayout.IsKnown())
    {
        for (MonoClass* klass = mono_object_get_class(object); klass != nullptr; klass = mono_class_get_parent(klass))
        {
            if (IsEngineObjectClass(klass))
            {
                gScriptingWrapperLayout = LayoutOfClass(klass);
                break;
            }
        }
    }
    return gScriptingWrapperLayout;
}

char* FieldAddress(MonoObject* object, uint32_t offset)
{
    return reinterpret_cast<char*>(object) + offset;
}

// The offset of the first instance field of the object (declared by the top-most class that has
// one) when it is a native-sized integer or pointer; 0 otherwise, so no managed reference is
// ever overwritten with a native address.
uint32_t FirstNativePointerFieldOffset(MonoClass* klass)
{
    MonoClass* chain[32];
    int depth = 0;
    for (; klass != nullptr && depth < 32; klass = mono_class_get_parent(klass))
        chain[depth++] = klass;
    // The chain was collected from the class upwards, so counting down visits the root first. For
    // Derived, Base, System.Object the depth is 3 and the indexes go 2, 1, 0.
    while (depth-- > 0)
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(chain[depth], &iterator))
        {
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
                continue;
            int type = mono_type_get_type(mono_field_get_type(field));
            bool nativeSized = type == MONO_TYPE_I || type == MONO_TYPE_U || type == MONO_TYPE_PTR;
            // The first instance field met settles the answer. With an int before a pointer this
            // returns 0 and the pointer is not considered.
            return nativeSized ? mono_field_get_offset(field) : 0;
        }
    }
    return 0;
}
}

void ResolveScriptingWrapperLayout(ScriptingClassPtr engineObjectClass)
{
    gScriptingWrapperLayout = engineObjectClass != nullptr ? LayoutOfClass(engineObjectClass) : ScriptingWrapperLayout();
}

void ResetScriptingWrapperLayout()
{
    gScriptingWrapperLayout = ScriptingWrapperLayout();
}

int32_t GetInstanceIDOfScriptingObject(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return 0;
    const ScriptingWrapperLayout& layout = LayoutFor(object);
    if (!layout.IsKnown())
        return 0;
    int32_t instanceID;
    memcpy(&instanceID, FieldAddress(object, layout.instanceID), sizeof(instanceID));
    return instanceID;
}

void* GetCachedPtrOfScriptingObjectFindingLayout(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    const ScriptingWrapperLayout& layout = LayoutFor(object);
    if (!layout.IsKnown())
        return nullptr;
    void* pointer;
    memcpy(&pointer, FieldAddress(object, layout.cachedPtr), sizeof(pointer));
    return pointer;
}

// Neither field holds a managed reference, so plain stores need no write barrier.
void SetCachedPtrOfScriptingObject(ScriptingObjectPtr object, void* pointer)
{
    if (object == nullptr)
        return;
    const ScriptingWrapperLayout& layout = LayoutFor(object);
    if (layout.IsKnown())
        memcpy(FieldAddress(object, layout.cachedPtr), &pointer, sizeof(pointer));
}

void SetInstanceIDOfScriptingObject(ScriptingObjectPtr object, int32_t instanceID)
{
    if (object == nullptr)
        return;
    const ScriptingWrapperLayout& layout = LayoutFor(object);
    if (layout.IsKnown())
        memcpy(FieldAddress(object, layout.instanceID), &instanceID, sizeof(instanceID));
}

// The check for an existing wrapper and the binding happen under one lock, so two threads offering
// wrappers for the same object end up with the same one. The loser's managed object is left
// untouched. A null managed object just reports the current wrapper, if there is one.
ScriptingObjectPtr AttachScriptingObject(ScriptingObjectPtr managed, Object* object)
{
    if (object == nullptr)
        return nullptr;
    LockObjectTable();
    ScriptingObjectPtr bound = static_cast<ScriptingObjectPtr>(object->GetCachedScriptingObject());
    if (bound == nullptr && managed != nullptr)
    {
        // The wrapper's fields are written before the engine object is given the wrapper, because
        // ScriptingObjectOfObject reads that pointer without taking the lock.
        SetCachedPtrOfScriptingObject(managed, object);
        SetInstanceIDOfScriptingObject(managed, object->GetInstanceID());
        object->SetCachedScriptingObject(managed);
        bound = managed;
    }
    UnlockObjectTable();
    return bound;
}

ScriptingObjectPtr ScriptingObjectOfObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (void* cached = object->GetCachedScriptingObject())
        return static_cast<ScriptingObjectPtr>(cached);
    // A script component's wrapper is its script instance, made when the script is bound.
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    ScriptingObjectPtr created = NewScriptingObjectForClassID(object->GetClassID());
    if (created == nullptr)
        return nullptr;
    // Another thread may have bound a wrapper since the check above, so the result of the attach
    // is returned and not the object just created.
    return AttachScriptingObject(created, object);
}

ScriptingObjectPtr ScriptingObjectOfComponent(Kesto::Component* component)
{
    return ScriptingObjectOfObject(component);
}

ScriptingObjectPtr ScriptingObjectFromInstanceID(int32_t instanceID, bool loadingThread)
{
    if (instanceID == 0)
        return nullptr;
    if (!loadingThread)
    {
        Object* object = Object::FindByInstanceID(instanceID);
        if (object == nullptr)
            object = Object::LoadByInstanceID(instanceID);
        return ScriptingObjectOfObject(object);
    }
    // The lock is held across both the look-up and the wrapper's creation. AttachScriptingObject
    // then takes it a second time on this thread, so it has to allow that nesting.
    LockObjectTable();
    if (Object* object = Object::FindByInstanceID(instanceID))
    {
        ScriptingObjectPtr wrapper = ScriptingObjectOfObject(object);
        UnlockObjectTable();
        return wrapper;
    }
    UnlockObjectTable();
    return ScriptingObjectOfObject(Object::FindOrLoadObjectThreaded(instanceID));
}

Object* ScriptingObjectToObject(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    if (void* cached = GetCachedPtrOfScriptingObject(object))
        return static_cast<Object*>(cached);
    int32_t instanceID = GetInstanceIDOfScriptingObject(object);
    if (instanceID == 0)
        return nullptr;
    Object* found = Object::FindByInstanceID(instanceID);
    return found != nullptr ? found : Object::LoadByInstanceID(instanceID);
}

bool CompareBaseObjects(ScriptingObjectPtr lhs, ScriptingObjectPtr rhs)
{
    bool lhsDead = lhs == nullptr || ScriptingObjectToObject(lhs) == nullptr;
    if (rhs == nullptr)
        return lhsDead;
    bool rhsDead = ScriptingObjectToObject(rhs) == nullptr;
    if (lhsDead || rhsDead)
        return lhsDead && rhsDead;
    // Ids are compared rather than wrapper addresses, so a second wrapper carrying only the id of
    // a live object equals the bound one.
    return GetInstanceIDOfScriptingObject(lhs) == GetInstanceIDOfScriptingObject(rhs);
}

int GetClassIDOfScriptingClass(ScriptingClassPtr klass)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        // Script classes are passed over by namespace, so a user's class that happens to be called
        // Camera is not taken for the engine's; its bases are still tried.
        if (strcmp(mono_class_get_namespace(klass), "KestoEngine") != 0)
            continue;
        const char* name = mono_class_get_name(klass);
        if (strcmp(name, "ScriptableObject") == 0)
            name = "MonoBehaviour";
        int classID = Object::GetClassIDByName(name);
        if (classID != kNoClassID)
            return classID;
    }
    return kNoClassID;
}

ScriptingClassPtr ClassIDToScriptingClass(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

// An existing wrapper is returned whatever class is asked for; klass matters only when a new one
// is made. The new handle is pinned, so the wrapper stays alive and at one address until the
// record is released or detached.
ScriptingObjectPtr GetTrackedReferenceScriptingObject(TrackedReferenceBase* record, ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    if (record->gcHandle != 0)
    {
        if (MonoObject* target = mono_gchandle_get_target(record->gcHandle))
            return target;
        mono_gchandle_free(record->gcHandle);
        record->gcHandle = 0;
    }
    if (klass == nullptr)
        return nullptr;
    MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
    if (wrapper == nullptr)
        return nullptr;
    uint32_t offset = FirstNativePointerFieldOffset(klass);
    if (offset != 0)
    {
        void* address = record;
        memcpy(reinterpret_cast<char*>(wrapper) + offset, &address, sizeof(address));
    }
    record->gcHandle = mono_gchandle_new(wrapper, true);
    return wrapper;
}

void ReleaseTrackedReference(TrackedReferenceBase* record)
{
    if (record == nullptr || record->gcHandle == 0)
        return;
    mono_gchandle_free(record->gcHandle);
    record->gcHandle = 0;
}

void DetachTrackedReference(TrackedReferenceBase* record)
{
    if (record == nullptr || record->gcHandle == 0)
        return;
    if (MonoObject* wrapper = mono_gchandle_get_target(record->gcHandle))
    {
        uint32_t offset = FirstNativePointerFieldOffset(mono_object_get_class(wrapper));
        void* held = nullptr;
        if (offset != 0)
            memcpy(&held, reinterpret_cast<char*>(wrapper) + offset, sizeof(held));
        if (offset != 0 && held == static_cast<void*>(record))
        {
            void* none = nullptr;
            memcpy(reinterpret_cast<char*>(wrapper) + offset, &none, sizeof(none));
        }
    }
    // The handle goes last, since it is what keeps the wrapper reachable while its field is being
    // cleared.
    ReleaseTrackedReference(record);
}
