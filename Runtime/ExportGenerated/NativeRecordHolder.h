#pragma once

// Managed classes that own a native record keep its address in their first instance field,
// the first word after the runtime's object header. The offset is taken from the class at run
// time, never assumed.
#include <atomic>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

// One cache per holder class (a sealed class, so one vtable per domain). Keyed on the object
// header's vtable, a plain read: asking the runtime for the class is a call through its thread
// state on every use.
struct NativeRecordFieldCache
{
    std::atomic<MonoVTable*> vtable{nullptr};
    std::atomic<int> offset{-1};
};

// Offset from the object's start of the first instance field of the class or its nearest
// ancestor that declares one; -1 when there is none.
int GetFirstInstanceFieldOffset(MonoClass* klass);

// The slot of the record's address; null for a null object or a class without fields.
void** GetNativeRecordSlot(MonoObject* object, NativeRecordFieldCache& cache);

// A record's slot is filled on the main thread and emptied by the managed finalizer on the
// collector's thread, so every access to it is atomic: the finalizer's exchange sees the record
// the main thread stored. The finalizer never frees the record itself; it hands it to the main
// thread, which may still be using it this frame.
inline void* LoadNativeRecord(void** slot)
{
    return std::atomic_ref<void*>(*slot).load(std::memory_order_acquire);
}

inline void StoreNativeRecord(void** slot, void* record)
{
    std::atomic_ref<void*>(*slot).store(record, std::memory_order_release);
}

// Empties the slot and has destroy free what it held on the main thread (at once when called
// there). A slot already empty frees nothing, so a second call is harmless.
void ReleaseNativeRecordOnMainThread(void** slot, MainThreadReleaseFunction* destroy);

template<class T>
T* GetNativeRecord(MonoObject* object, NativeRecordFieldCache& cache)
{
    void** slot = GetNativeRecordSlot(object, cache);
    return slot != nullptr ? static_cast<T*>(LoadNativeRecord(slot)) : nullptr;
}

// The slot of a managed object's "m_Ptr", declared by the engine class it derives from (the
// nearest ancestor in the engine's namespace: a script subclass may declare a field of the same
// name). The offset is resolved on the first call and kept in offset (-1 until then); null for a
// null object or a class without the field.
void** GetEngineRecordSlot(MonoObject* object, std::atomic<int>& offset);
