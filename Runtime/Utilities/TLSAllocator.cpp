/*
 * Lets threads share one allocator object while each works on its own stack allocator, without a
 * lock. An instance takes a slot index at construction, and a call looks up the calling thread's
 * array at that index and forwards to the allocator found there. A thread must attach an allocator
 * before it can allocate; until then calls return null, zero or a neutral answer. Detach the
 * allocator before releasing the array, because the release frees only the array itself.
 */
#include "Runtime/Utilities/TLSAllocator.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/StackAllocator.h"
#include <atomic>

namespace TLSAllocatorSlots
{
    constinit thread_local BaseAllocator** t_SlotArray = nullptr;
}

namespace
{
    using TLSAllocatorSlots::t_SlotArray;
    // Relaxed order is enough: fetch_add alone makes the indices distinct, and no other data is
    // published through the counter. Indices are not handed back, so kSlotCount limits the
    // instances ever constructed.
    std::atomic<int> s_NextSlotIndex(0);
}

TLSAllocator::TLSAllocator(const char* name)
    : BaseAllocator(name)
    , m_SlotIndex(s_NextSlotIndex.fetch_add(1, std::memory_order_relaxed))
{
    // Index 10 would lie past the end of a thread's array. With -1, GetCurrentAllocator returns
    // null, as if nothing were attached.
    if (m_SlotIndex >= kSlotCount)
    {
        ErrorString("Too many thread-local allocators; the temporary allocator is disabled");
        m_SlotIndex = -1;
    }
}

TLSAllocator::~TLSAllocator()
{
}

bool TLSAllocator::EnsureSlotArray()
{
    if (t_SlotArray == nullptr)
        t_SlotArray = static_cast<BaseAllocator**>(CallocateWithLabel(kSlotCount, sizeof(BaseAllocator*), 16, kMemThread, kAllocateOptionNone, "", __LINE__));
    return t_SlotArray != nullptr;
}

bool TLSAllocator::HasSlotArray()
{
    return t_SlotArray != nullptr;
}

void TLSAllocator::ReleaseSlotArray()
{
    BaseAllocator** slots = t_SlotArray;
    // Cleared before the free, so a lookup made during it finds no array.
    t_SlotArray = nullptr;
    if (slots != nullptr)
        FreeWithLabel(slots, kMemThread);
}

StackAllocator* TLSAllocator::DetachFromCurrentThread()
{
    StackAllocator* current = GetCurrentAllocator();
    // A non-null result proves that the array exists and the index is valid.
    if (current != nullptr)
        t_SlotArray[m_SlotIndex] = nullptr;
    return current;
}

void TLSAllocator::AttachToCurrentThread(BaseAllocator* allocator)
{
    if (!EnsureSlotArray() || m_SlotIndex < 0)
        return;
    // An occupied slot keeps its allocator. The one passed in must be a StackAllocator, since
    // lookups static_cast to that type.
    if (t_SlotArray[m_SlotIndex] == nullptr)
        t_SlotArray[m_SlotIndex] = allocator;
}

bool TLSAllocator::IsAvailableOnCurrentThread() const
{
    return GetCurrentAllocator() != nullptr;
}

void* TLSAllocator::Allocate(size_t size, size_t alignment)
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->Allocate(size, alignment) : nullptr;
}

void* TLSAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->Reallocate(ptr, size, alignment) : nullptr;
}

void TLSAllocator::Deallocate(void* ptr)
{
    if (StackAllocator* current = GetCurrentAllocator())
        current->Deallocate(ptr);
}

bool TLSAllocator::Contains(const void* ptr)
{
    // Only the calling thread's allocator is asked, so memory from another thread's stack is not
    // recognised here.
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->Contains(ptr) : false;
}

bool TLSAllocator::CheckIntegrity()
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->CheckIntegrity() : true;
}

size_t TLSAllocator::GetAllocatedMemorySize() const
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->GetAllocatedMemorySize() : 0;
}

size_t TLSAllocator::GetAllocatorSizeTotalUsed() const
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->GetAllocatorSizeTotalUsed() : 0;
}

size_t TLSAllocator::GetReservedMemorySize() const
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->GetReservedMemorySize() : 0;
}

size_t TLSAllocator::GetPtrSize(const void* ptr) const
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->GetPtrSize(ptr) : 0;
}

const void* TLSAllocator::GetAllocationHeader(const void* ptr) const
{
    StackAllocator* current = GetCurrentAllocator();
    return current ? current->GetAllocationHeader(ptr) : nullptr;
}
