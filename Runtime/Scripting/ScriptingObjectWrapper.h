#pragma once

#include <cstdint>
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scripting/ScriptingTypes.h"

namespace Kesto
{
class Component;
}

// Managed wrappers of engine objects. A wrapper derives from KestoEngine.Object, whose first two
// instance fields are the engine object's instance id and the cached native pointer; the engine
// object pins its wrapper with a GC handle and keeps the wrapper pointer.

// Takes the two fields' offsets from the managed base class (at every domain load); until then
// they are found from the first wrapper's own class.
void ResolveScriptingWrapperLayout(ScriptingClassPtr engineObjectClass);
void ResetScriptingWrapperLayout();

// The object's wrapper, made and bound on first use; null for null, for a script component
// without a script instance and for a class without a managed counterpart.
ScriptingObjectPtr ScriptingObjectOfObject(Object* object);
ScriptingObjectPtr ScriptingObjectOfComponent(Kesto::Component* component);
// Binds the new managed object under the object-table lock unless the object already has a
// wrapper; answers the wrapper that ends up bound.
ScriptingObjectPtr AttachScriptingObject(ScriptingObjectPtr managed, Object* object);
// The wrapper of an instance id: resolved (and loaded) as a persistent reference, or on the
// loading thread looked up under the object-table lock first.
ScriptingObjectPtr ScriptingObjectFromInstanceID(int32_t instanceID, bool loadingThread);

// Byte offsets of the two fields from the start of a managed object (header included); 0 until
// the layout is known.
struct ScriptingWrapperLayout
{
    uint32_t instanceID = 0;
    uint32_t cachedPtr = 0;
    bool IsKnown() const { return instanceID != 0 && cachedPtr != 0; }
};
extern ScriptingWrapperLayout gScriptingWrapperLayout;
// Finds the layout from the object's class when it is not known yet.
void* GetCachedPtrOfScriptingObjectFindingLayout(ScriptingObjectPtr object);

// The two fields; 0 and null for null. The pointer is read inline: every binding starts with it.
int32_t GetInstanceIDOfScriptingObject(ScriptingObjectPtr object);
__attribute__((always_inline)) inline void* GetCachedPtrOfScriptingObject(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    if (!gScriptingWrapperLayout.IsKnown())
        return GetCachedPtrOfScriptingObjectFindingLayout(object);
    void* pointer;
    memcpy(&pointer, reinterpret_cast<const char*>(object) + gScriptingWrapperLayout.cachedPtr, sizeof(pointer));
    return pointer;
}
void SetCachedPtrOfScriptingObject(ScriptingObjectPtr object, void* pointer);
void SetInstanceIDOfScriptingObject(ScriptingObjectPtr object, int32_t instanceID);

// The engine object behind a wrapper: the cached pointer, else the object found or loaded by
// the instance id; null for null.
Object* ScriptingObjectToObject(ScriptingObjectPtr object);
template<class T>
T* ScriptingObjectToObject(ScriptingObjectPtr object)
{
    Object* found = ScriptingObjectToObject(object);
    return found != nullptr && found->IsDerivedFrom(T::GetClassIDStatic()) ? static_cast<T*>(found) : nullptr;
}

// The object a bound wrapper caches, without a look-up or a load: null when the wrapper is null,
// unbound (destroyed, not loaded yet) or not a T. For the raw internal calls' fast paths, which
// leave every other case to the full call.
template<class T>
__attribute__((always_inline)) inline T* BoundObjectOfScriptingObject(ScriptingObjectPtr object)
{
    Object* bound = static_cast<Object*>(GetCachedPtrOfScriptingObject(object));
    if (bound == nullptr)
        return nullptr;
    // The exact class first: most wrappers are of the class their binding names.
    return bound->GetClassID() == T::GetClassIDStatic() || bound->IsDerivedFrom(T::GetClassIDStatic()) ? static_cast<T*>(bound) : nullptr;
}

// Script equality of engine objects: a destroyed object equals null and every other dead one.
bool CompareBaseObjects(ScriptingObjectPtr lhs, ScriptingObjectPtr rhs);

// The ClassID of the nearest engine class among the class and its bases (ScriptableObject
// counts as MonoBehaviour); -1 when none.
int GetClassIDOfScriptingClass(ScriptingClassPtr klass);
// The managed class registered for a native ClassID (the nearest ancestor's when it has none).
ScriptingClassPtr ClassIDToScriptingClass(int classID);

// A native record with a managed wrapper that is not an engine object starts with the GC
// handle of its wrapper; the wrapper's first field holds the record's address.
struct TrackedReferenceBase
{
    uint32_t gcHandle = 0;
};
ScriptingObjectPtr GetTrackedReferenceScriptingObject(TrackedReferenceBase* record, ScriptingClassPtr klass);
// Frees the record's handle (its wrapper's field keeps the old address: clear it first).
void ReleaseTrackedReference(TrackedReferenceBase* record);
// For a record that goes away: its wrapper's first native field is zeroed when it still holds
// the record's address, then the handle is freed.
void DetachTrackedReference(TrackedReferenceBase* record);
