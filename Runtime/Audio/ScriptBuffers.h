#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

// The two pinned managed float arrays through which samples pass between the kit's threads and
// scripts. Each holds at least 4096 floats, so it lives in the collector's large-object space:
// a shortened nursery array would have its tail reused. Callers see at most the capacity.
class ScriptBuffers
{
public:
    enum { kMinimumStorage = 4096 };

    ScriptBuffers(int readerCapacity, int filterCapacity);
    ~ScriptBuffers();

    // The array with its visible length set to min(count, capacity).
    MonoArray* GetReaderArray(int count);
    MonoArray* GetFilterArray(int count);
    int GetReaderCapacity() const { return m_ReaderCapacity; }
    int GetFilterCapacity() const { return m_FilterCapacity; }
    bool IsValid() const { return m_ReaderArray != nullptr && m_FilterArray != nullptr; }

private:
    static MonoArray* Allocate(int capacity, uint32_t* handle);
    static MonoArray* SetLength(MonoArray* array, int count, int capacity);

    MonoArray* m_ReaderArray;
    uint32_t m_ReaderHandle;
    int m_ReaderCapacity;
    MonoArray* m_FilterArray;
    uint32_t m_FilterHandle;
    int m_FilterCapacity;
};
