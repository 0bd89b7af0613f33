/*
 * Finds the word inside a managed object where its native record's address is kept, and empties
 * that word when the record is released. Field offsets are looked up through the runtime once and
 * then cached, either per vtable or in a single integer owned by the caller.
 */
#include "Runtime/ExportGenerated/NativeRecordHolder.h"

#include <cstring>

int GetFirstInstanceFieldOffset(MonoClass* klass)
{
    // The topmost ancestor that declares an instance field holds the first one.
    MonoClass* chain[32];
    int depth = 0;
    for (MonoClass* c = klass; c != nullptr && depth < 32; c = mono_class_get_parent(c))
        chain[depth++] = c;
    // The chain was filled from klass upward, so walking it backwards visits the base classes
    // first.
    for (int i = depth; i-- > 0;)
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(chain[i], &iterator))
        {
            // Static fields do not live in the object, so their offsets are meaningless here.
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
                return int(mono_field_get_offset(field));
        }
    }
    return -1;
}

void** GetNativeRecordSlot(MonoObject* object, NativeRecordFieldCache& cache)
{
    if (object == nullptr)
        return nullptr;
    MonoVTable* vtable = object->vtable;
    int offset;
    if (cache.vtable.load(std::memory_order_acquire) == vtable)
    {
        offset = cache.offset.load(std::memory_order_relaxed);
    }
    else
    {
        offset = GetFirstInstanceFieldOffset(mono_object_get_class(object));
        // The offset is stored before the vtable is released, so a thread that sees the vtable
        // also sees its offset.
        cache.offset.store(offset, std::memory_order_relaxed);
        cache.vtable.store(vtable, std::memory_order_release);
    }
    // The cast to int matters: compared as unsigned, -1 would become huge and pass.
    if (offset < int(sizeof(MonoObject)))
        return nullptr;
    return reinterpret_cast<void**>(reinterpret_cast<char*>(object) + offset);
}

void** GetEngineRecordSlot(MonoObject* object, std::atomic<int>& offset)
{
    if (object == nullptr)
        return nullptr;
    int known = offset.load(std::memory_order_relaxed);
    if (known < 0)
    {
        MonoClass* klass = mono_object_get_class(object);
        while (klass != nullptr && strcmp(mono_class_get_namespace(klass), "KestoEngine") != 0)
            klass = mono_class_get_parent(klass);
        MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Ptr") : nullptr;
        if (field == nullptr)
            return nullptr;
        known = int(mono_field_get_offset(field));
        // A failed lookup stores nothing, so the next call searches again.
        offset.store(known, std::memory_order_relaxed);
    }
    return reinterpret_cast<void**>(reinterpret_cast<char*>(object) + known);
}

void ReleaseNativeRecordOnMainThread(void** slot, MainThreadReleaseFunction* destroy)
{
    if (slot == nullptr)
        return;
    // The exchange lets only one caller obtain the record, even when two release it at once.
    void* record = std::atomic_ref<void*>(*slot).exchange(nullptr, std::memory_order_acq_rel);
    ReleaseOnMainThread(destroy, record);
}
