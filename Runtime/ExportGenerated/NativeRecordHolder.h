#pragma once

// Managed classes that own a native record keep its address in their first instance field,
// the first word after the runtime's object header. The offset is taken from the class at run
// time, never assumed.
#include <atomic>
#include "Runtime/Mono/MonoIncludes.h"

// One cache per holder class (a sealed class, so one MonoClass per domain).
struct NativeRecordFieldCache
{
    std::atomic<MonoClass*> klass{nullptr};
    std::atomic<int> offset{-1};
};

// Offset from the object's start of the first instance field of the class or its nearest
// ancestor that declares one; -1 when there is none.
int GetFirstInstanceFieldOffset(MonoClass* klass);

// The slot of the record's address; null for a null object or a class without fields.
void** GetNativeRecordSlot(MonoObject* object, NativeRecordFieldCache& cache);

template<class T>
T* GetNativeRecord(MonoObject* object, NativeRecordFieldCache& cache)
{
    void** slot = GetNativeRecordSlot(object, cache);
    return slot != nullptr ? static_cast<T*>(*slot) : nullptr;
}
