#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include "Runtime/Utilities/MemoryLabels.h"
#include "Runtime/Utilities/StackAllocator.h"

// Allocation options: bit 0 marks an allocation that may fail silently.
enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

enum { kDefaultMemoryAlignment = 16 };

// The labelled allocation functions. Alignments are rounded up to a multiple of 16. A failed
// allocation reports out of memory (unless option bit 0 is set) and returns null.
// AllocateWithLabel and FreeWithLabel are defined inline below.
void* NewWithLabel(size_t size, MemoryLabel label, const char* file, int line);
void* CallocateWithLabel(size_t count, size_t elementSize, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void* ReallocateWithLabel(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);

// Everything but the temporary fast path below goes through these.
void* AllocateWithLabelSlow(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void FreeWithLabelSlow(void* ptr, MemoryLabel label);

namespace TempAllocationFastPath
{
    // The calling thread's stack allocator, mirrored from its slot of the temporary allocator
    // while the temporary labels are served by stack allocators (set-up to shutdown). With it
    // the temporary paths need neither the label table nor a virtual call.
    extern constinit thread_local StackAllocator* t_TempStack;
    extern std::atomic<bool> s_TempLabelsOnStacks;

    inline StackAllocator* TempStackFor(MemoryLabel label)
    {
        if (unsigned(label) - unsigned(kMemLabelSeperator) >= unsigned(kMemLabelCount - kMemLabelSeperator))
            return nullptr;
        StackAllocator* stack = t_TempStack;
        if (stack == nullptr || !s_TempLabelsOnStacks.load(std::memory_order_relaxed))
            return nullptr;
        return stack;
    }
}

// Temporary memory that fits the thread's stack block needs no more than a bump, inline at the
// caller; a label known not to be temporary folds to the call.
inline void* AllocateWithLabel(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (StackAllocator* stack = TempAllocationFastPath::TempStackFor(label))
        if (void* block = stack->TryAllocateInBlock(size, alignment))
            return block;
    return AllocateWithLabelSlow(size, alignment, label, options, file, line);
}

// Temporary memory in the thread's stack block is marked freed, and popped when on top.
inline void FreeWithLabel(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    if (StackAllocator* stack = TempAllocationFastPath::TempStackFor(label))
        if (stack->TryDeallocateInBlock(ptr))
            return;
    FreeWithLabelSlow(ptr, label);
}

// Prints and logs "Could not allocate memory: System out of memory!" with the request and the
// memory overview.
void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);

// Per-thread memory set-up: every engine thread calls the first at its start and the second at
// its end (Thread does so around its entry function). On the main thread the first call also
// creates the allocators, and the second shuts them down.
void ThreadInitializeMemory();
void ThreadCleanupMemory();

// Memory the engine holds outside the manager (graphics buffers), keyed by an address-sized value.
void RegisterExternalAllocation(uintptr_t key, size_t size, const void* owner, const char* file, int line);
void UnregisterExternalAllocation(uintptr_t key);
// The registered size of a key, or -1.
long GetExternalAllocationSize(uintptr_t key);

#define KESTO_MALLOC(label, size) AllocateWithLabel(size, kDefaultMemoryAlignment, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_MALLOC_ALIGNED(label, size, align) AllocateWithLabel(size, align, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_CALLOC(label, count, size) CallocateWithLabel(count, size, kDefaultMemoryAlignment, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_REALLOC(label, ptr, size) ReallocateWithLabel(ptr, size, kDefaultMemoryAlignment, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_FREE(label, ptr) FreeWithLabel(ptr, label)

// Placement-constructs an object in labelled memory; KESTO_DELETE destroys it with the same label.
#define KESTO_NEW(type, label) new (NewWithLabel(sizeof(type), label, __FILE__, __LINE__)) type

template<class T>
inline void KestoDeleteWithLabel(T* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    ptr->~T();
    FreeWithLabel((void*)ptr, label);
}
#define KESTO_DELETE(ptr, label) do { KestoDeleteWithLabel(ptr, label); ptr = nullptr; } while (0)

class BaseAllocator;
class StackAllocator;
class TLSAllocator;
struct DeferredFreeQueue;
template<class T> class stl_allocator;
typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char> > EngineString;

// The process-wide memory manager: maps every label to an allocator, finds the owner of a block
// freed under the wrong label, defers frees of another thread's temporary memory to the main
// thread. Built on first use in a static arena, so it works before main and after shutdown.
class MemoryManager
{
public:
    enum { kMaxAllocators = 16, kMaxThreadTempAllocators = 128, kThreadTempBlockSize = 65536 };

    MemoryManager();

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void Deallocate(void* ptr, MemoryLabel label);

    // Null for labels outside the table.
    BaseAllocator* GetAllocator(MemoryLabel label) const;
    BaseAllocator* GetAllocatorContainingPtr(const void* ptr) const;
    // Frees a block through whichever allocator owns it.
    void DeallocateUnowned(void* ptr);

    void InitializeAllocators();
    void ThreadInitialize();
    void ThreadCleanup();

    void DeferFree(void* ptr, MemoryLabel label);
    void FlushDeferredFrees();
    void ReleaseDeferredFreeList();
    bool HasPendingDeferredFrees() const;

    void FrameMaintenance();

    // Appends "Memory overview" and one line per registered allocator.
    void PrintMemoryOverview(EngineString& text) const;
    // The same into a buffer, always terminated; returns the length written.
    size_t FormatMemoryOverview(char* buffer, size_t capacity) const;

    uint32_t GetTotalAllocatedMemory() const;
    uint32_t GetTotalReservedMemory() const;
    uint32_t GetTotalUnusedReservedMemory() const;

    bool IsSetUp() const { return m_IsInitialized.load(std::memory_order_acquire); }
    bool IsShutDown() const { return m_IsShutDown.load(std::memory_order_acquire); }
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    BaseAllocator* GetTempAllocator() const;
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocatorAt(int index) const { return index >= 0 && index < m_NumAllocators ? m_Allocators[index] : nullptr; }
    // The calling thread's own temporary allocator, or null.
    StackAllocator* GetCurrentThreadTempAllocator() const;

    // Takes every allocator lock before a fork (the caller releases them in reverse order).
    void LockForFork(DeferredFreeQueue*& queue, BaseAllocator** locked, int& count);

    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

private:
    // The free functions and the global operators new and delete take these paths inline.
    friend struct MemoryManagerFastPaths;
    void* AllocateInline(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void DeallocateInline(void* ptr, MemoryLabel label);
    BaseAllocator* GetAllocatorInline(MemoryLabel label) const;
    void MaybeFlush(BaseAllocator* allocator);
    void ReleaseFromOtherThread(void* ptr, MemoryLabel label);
    void DeallocateNotOwned(void* ptr, MemoryLabel label);
    void PointAllLabelsAt(BaseAllocator* allocator);
    void RegisterAllocator(BaseAllocator* allocator);

    std::atomic<TLSAllocator*> m_TempAllocator;
    BaseAllocator* m_FallbackAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators];
    int m_NumAllocators;
    std::atomic<StackAllocator*> m_ThreadTempAllocators[kMaxThreadTempAllocators];
    std::atomic<bool> m_IsInitialized;
    std::atomic<bool> m_IsShutDown;
    std::atomic<DeferredFreeQueue*> m_DeferredFreeQueue;
    std::atomic<BaseAllocator*> m_LabelAllocators[kMemLabelCount];
};

// The manager; constructed on first call (possibly during static initialisation).
MemoryManager& GetMemoryManager();
