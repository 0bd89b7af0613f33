#include "Runtime/Utilities/BaseAllocator.h"
#include <atomic>

// Identifiers start at 16; every allocator constructed takes the next one.
static std::atomic<int> s_NextAllocatorIdentifier(16);

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
    , m_AllocatedBytes(0)
    , m_ReservedBytes(0)
    , m_BookKeepingBytes(0)
    , m_PeakAllocatedBytes(0)
    , m_NumAllocations(0)
{
}
