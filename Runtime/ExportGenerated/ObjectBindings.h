#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

namespace Kesto
{
class GameObject;
class Component;
}

// The internal calls of the managed Object, the equality call first.
bool RegisterObjectBindings();

// The engine object behind a receiver; raises a null reference with an empty message when the
// receiver is null or gone (the caller returns at once).
template<class T>
T* ScriptingObjectToObjectChecked(ScriptingObjectPtr object)
{
    T* found = ScriptingObjectToObject<T>(object);
    if (found == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return found;
}
Object* ScriptingObjectToObjectChecked(ScriptingObjectPtr object);

// The game object of a component receiver: a null reference for a gone component, a
// KestoException "The component is not attached to any game object!" when it has none.
Kesto::GameObject* ComponentGameObjectChecked(ScriptingObjectPtr component);

// The wrapper of the game object's first component of the class (exactly that class, or any
// derived one); null when there is none.
ScriptingObjectPtr QueryComponentWrapper(Kesto::GameObject& gameObject, int classID, bool exactClass);

// The managed objects of the engine objects in a new array of the class (in order).
ScriptingArrayPtr ObjectsToScriptingArray(ScriptingClassPtr elementClass, Object* const* objects, size_t count);

// Booleans from scripts arrive widened to a word; the low 16 bits decide, any nonzero value is
// true.
typedef int32_t ScriptingBool;
inline bool ScriptingBoolToBool(ScriptingBool value) { return (value & 0xFFFF) != 0; }

// A value class of the common-class table, or the engine assembly's class of that name while the
// table is not filled (hosts that start the runtime without the player's start-up).
ScriptingClassPtr EngineValueClass(ScriptingClassPtr common, const char* name);

// A new array of exactly count elements of a value class without references, copied from the
// records (empty for 0); null only when the class is missing.
ScriptingArrayPtr CreateValueArray(ScriptingClassPtr elementClass, const void* records, size_t count, size_t recordSize);
// The elements of a value array: the first element and the count (null and 0 for null).
const void* ValueArrayElements(ScriptingArrayPtr array, size_t recordSize, size_t* count);

struct InternalCallEntry
{
    const char* name;
    const void* function;
};
// Registers each entry; false when one failed.
bool RegisterInternalCallEntries(const InternalCallEntry* entries, size_t count);
// The same without the runtime's GC-safe transition (see RegisterRawInternalCall).
bool RegisterRawInternalCallEntries(const InternalCallEntry* entries, size_t count);
