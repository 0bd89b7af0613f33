/*
 * Keeps two managed float arrays for the object's whole life and changes their visible length in
 * place, so that handing one out allocates nothing. The pinned handles made in the constructor
 * keep the arrays alive and unmoved until the destructor frees them.
 */
#include "Runtime/Audio/ScriptBuffers.h"

#include <algorithm>

namespace
{
    const int kLengthWord = 3; // vtable, synchronisation, bounds, then the length
}

ScriptBuffers::ScriptBuffers(int readerCapacity, int filterCapacity)
    : m_ReaderArray(nullptr), m_ReaderHandle(0), m_ReaderCapacity(std::max(0, readerCapacity)), m_FilterArray(nullptr), m_FilterHandle(0),
      m_FilterCapacity(std::max(0, filterCapacity))
{
    m_ReaderArray = Allocate(m_ReaderCapacity, &m_ReaderHandle);
    m_FilterArray = Allocate(m_FilterCapacity, &m_FilterHandle);
}

ScriptBuffers::~ScriptBuffers()
{
    // Zero means Allocate made no array.
    if (m_ReaderHandle != 0)
        mono_gchandle_free(m_ReaderHandle);
    if (m_FilterHandle != 0)
        mono_gchandle_free(m_FilterHandle);
}

MonoArray* ScriptBuffers::Allocate(int capacity, uint32_t* handle)
{
    MonoDomain* domain = mono_domain_get();
    if (domain == nullptr)
        return nullptr;
    // A capacity of 1000 still gets 4096 elements, though SetLength never shows more than 1000.
    MonoArray* array = mono_array_new(domain, mono_get_single_class(), uintptr_t(std::max<int>(capacity, kMinimumStorage)));
    if (array != nullptr)
        *handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true);
    return array;
}

MonoArray* ScriptBuffers::SetLength(MonoArray* array, int count, int capacity)
{
    if (array == nullptr)
        return nullptr;
    // With a capacity of 2048, -5 becomes 0 and 5000 becomes 2048. The limit is the capacity, not
    // the current length, so a shortened array can grow again.
    const uintptr_t length = uintptr_t(std::min(std::max(count, 0), capacity));
    // The array's visible length, rewritten in place; its storage stays. On this runtime the
    // length word follows the object header and the bounds pointer.
    if (mono_array_length(array) != length)
    {
        uintptr_t* words = reinterpret_cast<uintptr_t*>(array);
        words[kLengthWord] = length;
    }
    return array;
}

MonoArray* ScriptBuffers::GetReaderArray(int count)
{
    return SetLength(m_ReaderArray, count, m_ReaderCapacity);
}

MonoArray* ScriptBuffers::GetFilterArray(int count)
{
    return SetLength(m_FilterArray, count, m_FilterCapacity);
}
