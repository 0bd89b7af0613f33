/*
 * Routes labelled memory requests to the allocator serving the label and finds the owner again
 * when a block is freed. The manager is built on first use with its labels on a fallback heap; the
 * main thread's ThreadInitialize then creates the real allocators, and its ThreadCleanup sends the
 * labels back to that heap. Requests try direct, non-virtual paths before the label table. A block
 * freed off the main thread under a label whose allocator does not own it may be queued, and the
 * main thread releases it during a later request. The global operators new and delete share these
 * paths.
 */
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/DynamicHeapAllocator.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/IphoneNewLabelAllocator.h"
#include "Runtime/Utilities/KestoDefaultAllocator.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LowLevelAllocator.h"
#include "Runtime/Utilities/StackAllocator.h"
#include "Runtime/Utilities/TLSAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sched.h>

namespace TempAllocationFastPath
{
    // Null until ThreadInitialize gives the thread a stack allocator, and null again once
    // ThreadCleanup takes it away. With constinit there is no dynamic initialisation to run when a
    // thread first reads it.
    constinit thread_local StackAllocator* t_TempStack = nullptr;
    // Switched on as the last step of InitializeAllocators, and off before the main thread's
    // ThreadCleanup destroys the allocators.
    std::atomic<bool> s_TempLabelsOnStacks(false);
}
using TempAllocationFastPath::t_TempStack;
using TempAllocationFastPath::s_TempLabelsOnStacks;
using TempAllocationFastPath::TempStackFor;

// Holds blocks that wait for the main thread to free them. After construction, pending changes
// only under the mutex but is read without it, so the allocation paths can test for work without
// locking.
struct DeferredFreeQueue
{
    struct Entry
    {
        void* ptr;
        // Flushing tries this label's allocator first and searches for the owner only if that one
        // does not hold the block.
        MemoryLabel label;
    };

    // The array is labelled kMemGfxThread, which a default allocator serves, so the queue has to
    // be destroyed while that allocator still lives.
    DeferredFreeQueue() : entries(kMemGfxThread), pending(false) {}

    dynamic_array<Entry> entries;
    std::atomic<bool> pending;
    Mutex mutex;
};

namespace
{
    typedef KestoDefaultAllocator<LowLevelAllocator> DefaultAllocator;
    typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocator;

    // The manager, the fallback heap, the registered allocators and the deferred-free queue live
    // here, taken by bump allocation, so none of them needs a heap.
    const size_t kArenaSize = 24 * 1024;
    // The 64-byte alignment makes an offset that ArenaNew has aligned an aligned address as well,
    // for types needing up to 64 bytes.
    alignas(64) unsigned char s_Arena[kArenaSize];
    // A plain counter, so ArenaNew must not run on two threads at once.
    size_t s_ArenaUsed = 0;

    // Stored with release after construction, so a thread that loads a non-null pointer sees a
    // complete manager.
    std::atomic<MemoryManager*> s_Manager(nullptr);

    // The labels served by a default allocator, set while the allocators live: the allocation
    // paths call it directly, without the virtual calls.
    std::atomic<DefaultAllocator*> s_DefaultForLabel[kMemLabelCount];

    // The unsigned comparison rejects negative labels too, since -1 becomes the largest unsigned
    // value. Null tells the caller to take another path.
    inline DefaultAllocator* DirectDefaultFor(MemoryLabel label)
    {
        return unsigned(label) < unsigned(kMemLabelCount) ? s_DefaultForLabel[label].load(std::memory_order_acquire) : nullptr;
    }

    // The allocator of the label NewDelete while the allocators live, called directly as well.
    std::atomic<IphoneNewLabelAllocator*> s_NewDeleteAllocator(nullptr);

    inline IphoneNewLabelAllocator* DirectNewDeleteFor(MemoryLabel label)
    {
        return label == kMemNewDelete ? s_NewDeleteAllocator.load(std::memory_order_acquire) : nullptr;
    }
    // 0 until one thread claims the construction, then 1 for good.
    std::atomic<int> s_ManagerConstruction(0);

    // Rounds the used size up to T's alignment and places the object there: with 100 bytes used
    // and an alignment of 16, it starts at 112. Space is never handed back, so the arena must hold
    // everything ever made in it.
    template<class T, class... Args>
    T* ArenaNew(Args&&... args)
    {
        size_t offset = (s_ArenaUsed + alignof(T) - 1) & ~(alignof(T) - 1);
        if (offset + sizeof(T) > kArenaSize)
        {
            fputs("The memory manager's static arena is too small\n", stderr);
            abort();
        }
        s_ArenaUsed = offset + sizeof(T);
        return new (s_Arena + offset) T(std::forward<Args>(args)...);
    }

    void LockAllocatorsForFork();
    void UnlockAllocatorsInParent();
    void ResetAllocatorLocksInChild();

    // The thread that moves s_ManagerConstruction from 0 to 1 builds the manager, and the others
    // yield until the pointer appears. The MemoryManager constructor must not allocate through the
    // manager, or the building thread would end up in the loop below, waiting for itself.
    __attribute__((noinline, cold)) MemoryManager& ConstructManager()
    {
        int expected = 0;
        if (s_ManagerConstruction.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
        {
            MemoryManager* manager = ArenaNew<MemoryManager>();
            // Published before the fork handlers are registered, because the first of them
            // dereferences s_Manager.
            s_Manager.store(manager, std::memory_order_release);
            pthread_atfork(LockAllocatorsForFork, UnlockAllocatorsInParent, ResetAllocatorLocksInChild);
            return *manager;
        }
        MemoryManager* manager;
        while ((manager = s_Manager.load(std::memory_order_acquire)) == nullptr)
            sched_yield();
        return *manager;
    }

    // Rounds up to a multiple of 16, with 0 meaning 16: 1 gives 16, 17 gives (16 | 15) + 1 = 32,
    // and 64 stays 64. Without the zero case, 0 - 1 would wrap and the result would be 0.
    size_t RoundAlignment(size_t alignment)
    {
        return alignment == 0 ? 16 : ((alignment - 1) | 15) + 1;
    }

    // Saturates instead of wrapping, so 5 GiB reads as 4294967295 and not as 1 GiB.
    uint32_t Clamp32(size_t value)
    {
        return value > UINT32_MAX ? UINT32_MAX : uint32_t(value);
    }
}

namespace
{
    // The locks a fork must not split: the deferred-free queue first, then the allocators, in
    // the order the allocation paths take them.
    BaseAllocator* s_ForkLocked[MemoryManager::kMaxAllocators + 1];
    // The extra place in the array above is for the fallback heap. The set is recorded before the
    // fork, so that the handlers after it release exactly what was locked.
    int s_ForkLockedCount = 0;
    DeferredFreeQueue* s_ForkLockedQueue = nullptr;

    // Runs in the forking thread just before the fork. Only that thread exists in the child, so a
    // lock held by another thread at that moment would never be released there.
    void LockAllocatorsForFork()
    {
        MemoryManager& manager = *s_Manager.load(std::memory_order_acquire);
        manager.LockForFork(s_ForkLockedQueue, s_ForkLocked, s_ForkLockedCount);
    }

    // Releases in the reverse order of locking. The child resets the queue's mutex where the
    // parent unlocks it, and each allocator is told which side it is on.
    void UnlockAllocatorsAfterFork(bool inChild)
    {
        for (int i = s_ForkLockedCount - 1; i >= 0; --i)
            s_ForkLocked[i]->UnlockAfterFork(inChild);
        if (s_ForkLockedQueue != nullptr)
        {
            if (inChild)
                s_ForkLockedQueue->mutex.ResetInForkedChild();
            else
                s_ForkLockedQueue->mutex.Unlock();
        }
        s_ForkLockedCount = 0;
        s_ForkLockedQueue = nullptr;
    }

    void UnlockAllocatorsInParent() { UnlockAllocatorsAfterFork(false); }
    void ResetAllocatorLocksInChild() { UnlockAllocatorsAfterFork(true); }
}

// The queue's mutex comes first because FlushDeferredFrees holds it while calling into the
// allocators; taking the locks the other way round could deadlock with a flush. After shutdown the
// queue is null and no allocator is registered, which leaves only the fallback heap to lock.
void MemoryManager::LockForFork(DeferredFreeQueue*& queue, BaseAllocator** locked, int& count)
{
    queue = m_DeferredFreeQueue.load(std::memory_order_acquire);
    if (queue != nullptr)
        queue->mutex.Lock();
    count = 0;
    for (int i = 0; i < m_NumAllocators; ++i)
        locked[count++] = m_Allocators[i];
    locked[count++] = m_FallbackAllocator;
    for (int i = 0; i < count; ++i)
        locked[i]->LockForFork();
}

namespace
{
    // The allocation paths call this on every request: one load once the manager exists.
    __attribute__((always_inline)) inline MemoryManager& Manager()
    {
        MemoryManager* manager = s_Manager.load(std::memory_order_acquire);
        return __builtin_expect(manager != nullptr, 1) ? *manager : ConstructManager();
    }
}

MemoryManager& GetMemoryManager()
{
    return Manager();
}

// Leaves the manager usable before InitializeAllocators: with its labels on the fallback heap,
// even static constructors can allocate.
MemoryManager::MemoryManager()
    : m_TempAllocator(nullptr)
    , m_FallbackAllocator(nullptr)
    , m_NumAllocators(0)
    , m_IsInitialized(false)
    , m_IsShutDown(false)
    , m_DeferredFreeQueue(nullptr)
{
    for (BaseAllocator*& allocator : m_Allocators)
        allocator = nullptr;
    for (std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
        slot.store(nullptr, std::memory_order_relaxed);
    // Not registered in m_Allocators, so ThreadCleanup does not destroy it and it outlives the
    // registered allocators.
    m_FallbackAllocator = ArenaNew<FallbackAllocator>(1024 * 1024, 0, true, "ALLOC_FALLBACK");
    PointAllLabelsAt(m_FallbackAllocator);
}

void MemoryManager::PointAllLabelsAt(BaseAllocator* allocator)
{
    for (std::atomic<BaseAllocator*>& entry : m_LabelAllocators)
        entry.store(allocator, std::memory_order_release);
}

// Order matters: the temporary allocator has to be registered first, since the memory totals skip
// index 0.
void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_NumAllocators < kMaxAllocators)
        m_Allocators[m_NumAllocators++] = allocator;
}

// Null before InitializeAllocators and after the main thread's ThreadCleanup.
BaseAllocator* MemoryManager::GetTempAllocator() const
{
    return m_TempAllocator.load(std::memory_order_acquire);
}

StackAllocator* MemoryManager::GetCurrentThreadTempAllocator() const
{
    TLSAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
    return temp ? temp->GetCurrentAllocator() : nullptr;
}

// Replaces the fallback heap with the real allocators, once. Blocks handed out earlier stay in the
// fallback heap and are found there when they are freed. The direct pointers are filled only after
// the label table is complete and the allocators are attached to this thread.
void MemoryManager::InitializeAllocators()
{
    if (m_IsInitialized.load(std::memory_order_acquire))
        return;
    TLSAllocator::EnsureSlotArray();

    TLSAllocator* temp = ArenaNew<TLSAllocator>("ALLOC_TEMP_THREAD");
    BaseAllocator* defaultAllocator = ArenaNew<DefaultAllocator>("ALLOC_DEFAULT");
    BaseAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>();
    BaseAllocator* gameObject = ArenaNew<DefaultAllocator>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = ArenaNew<DefaultAllocator>("ALLOC_GFX");
    BaseAllocator* profiler = ArenaNew<DefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(temp);
    RegisterAllocator(defaultAllocator);
    RegisterAllocator(newDelete);
    RegisterAllocator(gameObject);
    RegisterAllocator(gfx);
    RegisterAllocator(profiler);
    m_TempAllocator.store(temp, std::memory_order_release);

    // The broad assignments come first and the exceptions overwrite them, so these loops must stay
    // ahead of the single stores below.
    for (int label = 0; label < kMemLabelSeperator; ++label)
        m_LabelAllocators[label].store(defaultAllocator, std::memory_order_release);
    for (int label = kMemLabelSeperator; label < kMemLabelCount; ++label)
        m_LabelAllocators[label].store(temp, std::memory_order_release);
    // Shutdown leaves the fallback heap alone, so static strings remain valid after the other
    // allocators are gone.
    m_LabelAllocators[kMemStaticString].store(m_FallbackAllocator, std::memory_order_release);
    m_LabelAllocators[kMemNewDelete].store(newDelete, std::memory_order_release);
    for (MemoryLabel label : { kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture })
        m_LabelAllocators[label].store(gfx, std::memory_order_release);
    m_LabelAllocators[kMemBaseObject].store(gameObject, std::memory_order_release);
    for (MemoryLabel label : { kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString })
        m_LabelAllocators[label].store(profiler, std::memory_order_release);

    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->AttachToCurrentThread(nullptr);

    // Fills the shortcut table from the finished label table. The cast holds because the four
    // allocators compared here are the ones built as DefaultAllocator; other labels get null and
    // take another path. kMemTexture, for example, gets the gfx allocator, while kMemStaticString
    // gets null.
    for (int label = 0; label < kMemLabelCount; ++label)
    {
        BaseAllocator* allocator = m_LabelAllocators[label].load(std::memory_order_relaxed);
        bool isDefault = allocator == defaultAllocator || allocator == gameObject || allocator == gfx || allocator == profiler;
        s_DefaultForLabel[label].store(isDefault ? static_cast<DefaultAllocator*>(allocator) : nullptr, std::memory_order_release);
    }
    s_NewDeleteAllocator.store(static_cast<IphoneNewLabelAllocator*>(newDelete), std::memory_order_release);

    m_IsInitialized.store(true, std::memory_order_release);
    // Until this store, a thread freeing a block that its label's allocator does not own finds no
    // queue and looks for the owner itself.
    m_DeferredFreeQueue.store(ArenaNew<DeferredFreeQueue>(), std::memory_order_release);
    s_TempLabelsOnStacks.store(true, std::memory_order_release);
}

// Prepares the calling thread; on the main thread the first call also builds the allocators. A
// thread that arrives before that, or after shutdown, returns without a stack. A thread that
// already has one only gets t_TempStack refreshed.
void MemoryManager::ThreadInitialize()
{
    if (Thread::CurrentThreadIsMainThread() && !IsSetUp())
        InitializeAllocators();

    TLSAllocator::EnsureSlotArray();
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->AttachToCurrentThread(nullptr);

    TLSAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
    if (temp == nullptr || IsShutDown())
        return;
    if (temp->IsAvailableOnCurrentThread())
    {
        t_TempStack = temp->GetCurrentAllocator();
        return;
    }

    // The object itself comes from the label NewDelete, so the places that destroy it run the
    // destructor by hand and free it under the same label.
    void* memory = NewWithLabel(sizeof(StackAllocator), kMemNewDelete, "Overloaded New", 0);
    // The thread can go on without a stack: GetAllocatorInline then serves its temporary labels
    // from the allocator of kMemDefault.
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory) StackAllocator(kThreadTempBlockSize, "ALLOC_TEMP_THREAD");
    temp->AttachToCurrentThread(stack);
    // Reading the allocator back shows whether the attach took hold.
    if (temp->GetCurrentAllocator() != stack)
    {
        // The thread has no slot array: it keeps using the default allocator.
        stack->~StackAllocator();
        FreeWithLabel(stack, kMemNewDelete);
        return;
    }
    // Beyond the last slot the allocator still serves its thread but is not counted.
    for (std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
    {
        StackAllocator* empty = nullptr;
        // Claims the first empty slot so that the memory totals can reach this stack. The atomic
        // exchange keeps two starting threads from taking the same slot.
        if (slot.compare_exchange_strong(empty, stack, std::memory_order_acq_rel))
            break;
    }
    t_TempStack = stack;
}

// Other threads take down only their own stack, while the main thread shuts down the whole
// manager. A second call on the main thread returns at once.
void MemoryManager::ThreadCleanup()
{
    if (!Thread::CurrentThreadIsMainThread())
    {
        // Cleared first, so that the rest of the cleanup takes no temporary memory from the stack
        // about to be destroyed.
        t_TempStack = nullptr;
        TLSAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
        StackAllocator* stack = temp ? temp->DetachFromCurrentThread() : nullptr;
        if (stack != nullptr)
        {
            for (std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
            {
                // Set again on each turn, because a failed exchange overwrites it with the slot's
                // content. A stack that got no slot matches none, and the loop simply ends.
                StackAllocator* expected = stack;
                if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
                    break;
            }
            stack->~StackAllocator();
            FreeWithLabel(stack, kMemNewDelete);
        }
        TLSAllocator::ReleaseSlotArray();
        return;
    }

    if (IsShutDown())
        return;
    // Queued blocks have to go back while their allocators exist. Taking the queue out of the
    // manager afterwards makes later calls of ReleaseFromOtherThread bypass it.
    ReleaseDeferredFreeList();
    if (DeferredFreeQueue* queue = m_DeferredFreeQueue.exchange(nullptr, std::memory_order_acq_rel))
        queue->~DeferredFreeQueue();

    // From here on everything goes to the fallback heap, and blocks no allocator owns are ignored.
    s_TempLabelsOnStacks.store(false, std::memory_order_release);
    t_TempStack = nullptr;
    // The shortcuts are closed before the destructors run, since they would otherwise lead
    // requests to destroyed allocators.
    for (std::atomic<DefaultAllocator*>& direct : s_DefaultForLabel)
        direct.store(nullptr, std::memory_order_release);
    s_NewDeleteAllocator.store(nullptr, std::memory_order_release);
    PointAllLabelsAt(m_FallbackAllocator);
    m_TempAllocator.store(nullptr, std::memory_order_release);
    // With the count at zero, GetAllocatorContainingPtr asks only the fallback heap, and the
    // shutdown flag keeps DeallocateUnowned from passing blocks of the destroyed allocators to
    // free. Both are therefore set before the first destructor runs.
    int count = m_NumAllocators;
    m_NumAllocators = 0;
    m_IsShutDown.store(true, std::memory_order_release);
    for (int i = 0; i < count; ++i)
    {
        // The allocators lie in the static arena, so only the destructor is called and no memory
        // is released.
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
}

// Looks the label up in the table. A temporary label on a thread without a stack is served by the
// allocator of kMemDefault instead. A label outside the table, negative ones included, gives null.
__attribute__((always_inline)) inline BaseAllocator* MemoryManager::GetAllocatorInline(MemoryLabel label) const
{
    if (unsigned(label) >= unsigned(kMemLabelCount))
        return nullptr;
    BaseAllocator* allocator = m_LabelAllocators[label].load(std::memory_order_acquire);
    TLSAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
    if (allocator == temp && temp != nullptr && label != kMemDefault && !temp->IsAvailableOnCurrentThread())
        return m_LabelAllocators[kMemDefault].load(std::memory_order_acquire);
    return allocator;
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label) const
{
    return GetAllocatorInline(label);
}

// Lets the main thread drain the queue on its way into a request. The flag is tested before the
// thread check, so requests made while nothing is queued skip the latter, and requests going to
// the temporary allocator do not flush.
__attribute__((always_inline)) inline void MemoryManager::MaybeFlush(BaseAllocator* allocator)
{
    // One flag test off the main thread's path when nothing is queued.
    DeferredFreeQueue* queue = m_DeferredFreeQueue.load(std::memory_order_acquire);
    if (queue != nullptr && queue->pending.load(std::memory_order_acquire)
        && allocator != m_TempAllocator.load(std::memory_order_relaxed) && Thread::CurrentThreadIsMainThread())
        FlushDeferredFrees();
}

// Goes from the most direct path to the most general one. Before InitializeAllocators the direct
// pointers are null, and requests reach the fallback heap through the last branch. A label for
// which no branch finds an allocator ends with a null block, handled like exhausted memory.
__attribute__((always_inline)) inline void* MemoryManager::AllocateInline(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    alignment = RoundAlignment(alignment);
    void* block = nullptr;
    // Temporary memory of a thread with a stack allocator: no flush check (the deferred frees
    // are never this thread's own stack memory) and no virtual calls.
    if (IphoneNewLabelAllocator* newDelete = DirectNewDeleteFor(label))
    {
        MaybeFlush(newDelete);
        block = newDelete->AllocateBlock(size, alignment);
    }
    else if (StackAllocator* stack = TempStackFor(label))
        block = stack->Allocate(size, alignment);
    else if (DefaultAllocator* direct = DirectDefaultFor(label))
    {
        MaybeFlush(direct);
        block = direct->AllocateBlock(size, alignment);
    }
    else if (BaseAllocator* allocator = GetAllocatorInline(label))
    {
        MaybeFlush(allocator);
        block = allocator->Allocate(size, alignment);
    }
    // The option decides only whether the failure is reported; the null block goes back to the
    // caller with or without it.
    if (block == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return block;
}

void* MemoryManager::Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    return AllocateInline(size, alignment, label, options, file, line);
}

// Fallback blocks are released on the spot. Other blocks are left to the main thread, which looks
// for their owner in FlushDeferredFrees. Without a queue, as before initialisation and after
// shutdown, the search runs on this thread.
void MemoryManager::ReleaseFromOtherThread(void* ptr, MemoryLabel label)
{
    if (m_FallbackAllocator->Contains(ptr))
        DeallocateUnowned(ptr);
    else if (m_DeferredFreeQueue.load(std::memory_order_acquire) != nullptr)
        DeferFree(ptr, label);
    else
        DeallocateUnowned(ptr);
}

void MemoryManager::DeallocateNotOwned(void* ptr, MemoryLabel label)
{
    if (Thread::CurrentThreadIsMainThread())
        DeallocateUnowned(ptr);
    else
        ReleaseFromOtherThread(ptr, label);
}

// Follows the branches of AllocateInline but asks for ownership in each, because a label does not
// prove where a block came from. A kMemTexture block handed out before InitializeAllocators lies
// in the fallback heap: the gfx allocator refuses it, and DeallocateNotOwned goes on to find the
// owner.
__attribute__((always_inline)) inline void MemoryManager::DeallocateInline(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    if (IphoneNewLabelAllocator* newDelete = DirectNewDeleteFor(label))
    {
        MaybeFlush(newDelete);
        if (newDelete->TryDeallocateBlock(ptr))
            return;
        DeallocateNotOwned(ptr, label);
        return;
    }
    StackAllocator* stack = TempStackFor(label);
    // Only the calling thread's own stack is tried here; a temporary block from elsewhere falls
    // through to the general path.
    if (stack != nullptr && stack->Contains(ptr))
    {
        stack->Deallocate(ptr);
        return;
    }
    if (DefaultAllocator* direct = DirectDefaultFor(label))
    {
        MaybeFlush(direct);
        if (direct->TryDeallocateBlock(ptr))
            return;
    }
    else if (BaseAllocator* allocator = GetAllocatorInline(label))
    {
        MaybeFlush(allocator);
        if (allocator->TryDeallocate(ptr))
            return;
    }
    // Freed under a label whose allocator does not own it.
    DeallocateNotOwned(ptr, label);
}

void MemoryManager::Deallocate(void* ptr, MemoryLabel label)
{
    DeallocateInline(ptr, label);
}

// Leaves the work to the label's allocator if that one owns the block, or if ptr is null and this
// is a plain allocation. Otherwise the block moves to the label's allocator in three steps:
// allocate, copy, release.
void* MemoryManager::Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    bool onMain = Thread::CurrentThreadIsMainThread();
    BaseAllocator* allocator = GetAllocator(label);
    alignment = RoundAlignment(alignment);
    if (allocator == nullptr)
    {
        if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, alignment, label, line, file);
        return nullptr;
    }
    MaybeFlush(allocator);

    if (ptr == nullptr || allocator->Contains(ptr))
    {
        void* result = allocator->Reallocate(ptr, size, alignment);
        if (result == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, alignment, label, line, file);
        return result;
    }

    // The block belongs to another allocator: move it.
    void* result = Allocate(size, alignment, label, options, file, line);
    // Allocate has already dealt with the report. The old block is untouched and still belongs to
    // the caller.
    if (result == nullptr)
        return nullptr;
    if (size != 0)
    {
        BaseAllocator* owner = GetAllocatorContainingPtr(ptr);
        size_t oldSize = owner ? owner->GetPtrSize(ptr) : 0;
        // Copies the smaller of the two sizes: growing 100 bytes to 300 copies 100, shrinking them
        // to 40 copies 40.
        memcpy(result, ptr, oldSize < size ? oldSize : size);
    }
    // Released only after the copy, and by the same rule as in DeallocateNotOwned: the main thread
    // searches for the owner directly, other threads go through the queue.
    if (onMain)
        DeallocateUnowned(ptr);
    else
        ReleaseFromOtherThread(ptr, label);
    return result;
}

// Allocators not available on this thread are skipped, so null means only that no allocator this
// thread can ask claims the block. The fallback heap is asked last and is the only one left after
// shutdown.
BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* ptr) const
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator != nullptr && allocator->IsAvailableOnCurrentThread() && allocator->Contains(ptr))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(ptr))
        return m_FallbackAllocator;
    return nullptr;
}

// A block that no allocator claims is treated as system-heap memory and goes to free. After
// shutdown it is ignored instead, since it may have belonged to an allocator that is gone.
void MemoryManager::DeallocateUnowned(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (BaseAllocator* owner = GetAllocatorContainingPtr(ptr))
        owner->Deallocate(ptr);
    else if (!IsShutDown())
        free(ptr);
}

// Its caller here runs off the main thread, and that has to stay so. Growing the array allocates
// with the mutex held, and on the main thread such a request could start a flush that wants the
// same mutex.
void MemoryManager::DeferFree(void* ptr, MemoryLabel label)
{
    DeferredFreeQueue* queue = m_DeferredFreeQueue.load(std::memory_order_acquire);
    if (queue == nullptr)
        return;
    Mutex::AutoLock lock(queue->mutex);
    queue->entries.push_back({ ptr, label });
    // Set under the same lock that guards the entry, so a flush cannot clear the flag and miss
    // this block.
    queue->pending.store(true, std::memory_order_release);
}

// Only a hint for choosing a path: another thread may queue a block right after the answer, and a
// later flush picks that one up.
bool MemoryManager::HasPendingDeferredFrees() const
{
    DeferredFreeQueue* queue = m_DeferredFreeQueue.load(std::memory_order_acquire);
    return queue != nullptr && queue->pending.load(std::memory_order_acquire);
}

// Frees everything queued so far. The mutex is held for the whole pass, so threads calling
// DeferFree wait until it is over.
void MemoryManager::FlushDeferredFrees()
{
    DeferredFreeQueue* queue = m_DeferredFreeQueue.load(std::memory_order_acquire);
    if (queue == nullptr)
        return;
    Mutex::AutoLock lock(queue->mutex);
    queue->pending.store(false, std::memory_order_release);
    for (size_t i = 0; i < queue->entries.size(); ++i)
    {
        DeferredFreeQueue::Entry& entry = queue->entries[i];
        BaseAllocator* allocator = GetAllocator(entry.label);
        if (allocator != nullptr && allocator->Contains(entry.ptr))
            allocator->Deallocate(entry.ptr);
        else
            DeallocateUnowned(entry.ptr);
        entry.ptr = nullptr;
    }
    // Emptied before the mutex is released; otherwise an entry added in between would be dropped
    // without being freed.
    queue->entries.resize_uninitialized(0);
}

// The flush has to come first, because clearing the array alone would lose the blocks listed in
// it.
void MemoryManager::ReleaseDeferredFreeList()
{
    DeferredFreeQueue* queue = m_DeferredFreeQueue.load(std::memory_order_acquire);
    if (queue == nullptr)
        return;
    FlushDeferredFrees();
    Mutex::AutoLock lock(queue->mutex);
    queue->entries.clear_dealloc();
}

void MemoryManager::FrameMaintenance()
{
    if (TLSAllocator* temp = m_TempAllocator.load(std::memory_order_acquire))
        (void)temp->GetAllocatedMemorySize();
}

// Writes into the caller's buffer and allocates nothing itself, which is what lets
// ReportOutOfMemory use it. The result is the text length without the terminator, and 0 for a null
// buffer or zero capacity.
size_t MemoryManager::FormatMemoryOverview(char* buffer, size_t capacity) const
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    size_t length = 0;
    auto append = [&](int written) {
        // snprintf returns the length it wanted, not the length it wrote. With capacity 100,
        // length 90 and a line of 30 characters, 30 < 10 fails and 100 - 1 - 90 = 9 is added, so
        // length stops at 99, on the terminator.
        if (written > 0)
            length += size_t(written) < capacity - length ? size_t(written) : capacity - 1 - length;
    };
    append(snprintf(buffer, capacity, "Memory overview\n\n"));
    // Ends early once there is room for the terminator alone.
    for (int i = 0; i < m_NumAllocators && length + 1 < capacity; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        append(snprintf(buffer + length, capacity - length, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
            allocator->GetName(), allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
            allocator->GetReservedMemorySize()));
    }
    return length;
}

void MemoryManager::PrintMemoryOverview(EngineString& text) const
{
    char buffer[4096];
    size_t length = FormatMemoryOverview(buffer, sizeof(buffer));
    text.append(buffer, length);
}

// Starts at 1 because index 0 is the temporary allocator, whose memory is counted through the
// thread slots below. The fallback heap is left out, and so is a stack that found no free slot.
uint32_t MemoryManager::GetTotalAllocatedMemory() const
{
    size_t total = 0;
    for (int i = 1; i < m_NumAllocators; ++i)
        total += m_Allocators[i]->GetAllocatedMemorySize();
    for (const std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
        if (StackAllocator* stack = slot.load(std::memory_order_acquire))
            total += stack->GetAllocatedMemorySize();
    return Clamp32(total);
}

// Has to cover the same allocators and slots as GetTotalAllocatedMemory, since the two totals are
// subtracted from each other.
uint32_t MemoryManager::GetTotalReservedMemory() const
{
    size_t total = 0;
    for (int i = 1; i < m_NumAllocators; ++i)
        total += m_Allocators[i]->GetReservedMemorySize();
    for (const std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
        if (StackAllocator* stack = slot.load(std::memory_order_acquire))
            total += stack->GetReservedMemorySize();
    return Clamp32(total);
}

// Other threads may allocate between the two readings, so allocated can come out larger than
// reserved; the test keeps the subtraction from wrapping.
uint32_t MemoryManager::GetTotalUnusedReservedMemory() const
{
    uint32_t reserved = GetTotalReservedMemory();
    uint32_t allocated = GetTotalAllocatedMemory();
    return reserved > allocated ? reserved - allocated : 0;
}

// Free functions

// Kept out of line, so that the temporary fast paths below need no stack frame.
struct MemoryManagerFastPaths
{
    // A default allocator's label with nothing waiting in the deferred-free queue is the common
    // case: it is tried first, apart from the other paths, so that it holds few registers.
    __attribute__((noinline)) static void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
    {
        // Waiting frees send the request to AllocateOther, where MaybeFlush can drain the queue. A
        // direct allocation that fails is not tried again there but goes straight to Failed.
        if (DefaultAllocator* direct = DirectDefaultFor(label))
            if (!Manager().HasPendingDeferredFrees())
            {
                if (void* block = direct->AllocateBlock(size, RoundAlignment(alignment)))
                    return block;
                return Failed(size, alignment, label, options, file, line);
            }
        return AllocateOther(size, alignment, label, options, file, line);
    }
    __attribute__((noinline)) static void Deallocate(void* ptr, MemoryLabel label)
    {
        // A block that this allocator does not own drops through to DeallocateOther, which finds
        // the real owner.
        if (DefaultAllocator* direct = DirectDefaultFor(label))
            if (!Manager().HasPendingDeferredFrees() && direct->TryDeallocateBlock(ptr))
                return;
        DeallocateOther(ptr, label);
    }
    __attribute__((noinline)) static void* AllocateOther(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
    {
        return Manager().AllocateInline(size, alignment, label, options, file, line);
    }
    __attribute__((noinline)) static void DeallocateOther(void* ptr, MemoryLabel label)
    {
        Manager().DeallocateInline(ptr, label);
    }
    // Rounds the alignment again so that the report shows what the allocator was asked for: a
    // request for 4 is reported as 16.
    __attribute__((noinline, cold)) static void* Failed(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
    {
        if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, RoundAlignment(alignment), label, line, file);
        return nullptr;
    }
    // The global operators have no temporary fast path to keep lean: they inline the whole path.
    static void* AllocateNewDelete(size_t size, size_t alignment, const char* file)
    {
        // With kAllocateOptionNone a failure is reported even when the nothrow forms of operator
        // new asked for the memory.
        return Manager().AllocateInline(size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
    }
    static void DeallocateNewDelete(void* ptr)
    {
        Manager().DeallocateInline(ptr, kMemNewDelete);
    }
};

void* AllocateWithLabelSlow(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    return MemoryManagerFastPaths::Allocate(size, alignment, label, options, file, line);
}

// Objects are made through it: the default allocators' path comes first.
void* NewWithLabel(size_t size, MemoryLabel label, const char* file, int line)
{
    // No option is passed, so a failure is reported and also comes back as null, which callers
    // such as ThreadInitialize have to check.
    return AllocateWithLabel(size, kDefaultMemoryAlignment, label, kAllocateOptionNone, file, line);
}

void* CallocateWithLabel(size_t count, size_t elementSize, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    // Division finds the overflow before the product is formed, and an element size of 0 must not
    // reach it. The report names SIZE_MAX because the true size does not fit into a size_t.
    if (elementSize != 0 && count > SIZE_MAX / elementSize)
    {
        if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(SIZE_MAX, RoundAlignment(alignment), label, line, file);
        return nullptr;
    }
    void* block = GetMemoryManager().Allocate(count * elementSize, alignment, label, options, file, line);
    // Cleared here because Allocate does not promise zeroed memory.
    if (block != nullptr)
        memset(block, 0, count * elementSize);
    return block;
}

void* ReallocateWithLabel(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

// Null is filtered out here, because the direct path behind it hands the pointer to an allocator
// without a test of its own.
void FreeWithLabelSlow(void* ptr, MemoryLabel label)
{
    if (ptr != nullptr)
        MemoryManagerFastPaths::Deallocate(ptr, label);
}

void ThreadInitializeMemory()
{
    GetMemoryManager().ThreadInitialize();
}

void ThreadCleanupMemory()
{
    GetMemoryManager().ThreadCleanup();
}

// Puts the message together in a stack buffer, since this runs when memory has just run out.
void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    char text[4096];
    int written = snprintf(text, sizeof(text),
        "Could not allocate memory: System out of memory!\n"
        "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
        "Allocation happend at: Line:%d in %s\n",
        size, int(alignment), GetMemoryLabelName(label), line, file ? file : "");
    // A cut message is handled as in FormatMemoryOverview: a wanted length of 5000 becomes 4095,
    // which leaves the overview a capacity of 1 and so no text.
    size_t length = written > 0 ? (size_t(written) < sizeof(text) ? size_t(written) : sizeof(text) - 1) : 0;
    GetMemoryManager().FormatMemoryOverview(text + length, sizeof(text) - length);
    PrintConsole("%s", text);
    LogMessage(text, 0, "", __LINE__, kLogModeOutOfMemory, 0, 0);
}

// External allocations

namespace
{
    // Bookkeeping only: nothing here allocates or frees what key stands for. The file name is kept
    // as a pointer, so the string has to outlive the record.
    struct ExternalAllocationInfo
    {
        uintptr_t key;
        size_t size;
        const void* owner;
        const char* file;
        int line;
    };
    typedef std::pair<const uintptr_t, ExternalAllocationInfo> ExternalAllocationEntry;
    typedef std::map<uintptr_t, ExternalAllocationInfo, std::less<uintptr_t>, stl_allocator<ExternalAllocationEntry> > ExternalAllocationMap;

    // Built on first use, so registration also works from static constructors that run before
    // those of this file.
    Mutex& ExternalAllocationMutex()
    {
        static Mutex mutex;
        return mutex;
    }
    // Created by the first registration and not deleted afterwards. It is read and changed only
    // with the mutex held.
    ExternalAllocationMap* s_ExternalAllocations = nullptr;
}

// The first record for a key stays: a duplicate is reported with both places and sizes and is then
// dropped. If no owner is given, the key itself is stored as the owner.
void RegisterExternalAllocation(uintptr_t key, size_t size, const void* owner, const char* file, int line)
{
    Mutex::AutoLock lock(ExternalAllocationMutex());
    if (s_ExternalAllocations == nullptr)
        s_ExternalAllocations = KESTO_NEW(ExternalAllocationMap, kMemMemoryProfiler)(std::less<uintptr_t>(), stl_allocator<ExternalAllocationEntry>(kMemMemoryProfiler));
    auto found = s_ExternalAllocations->find(key);
    if (found != s_ExternalAllocations->end())
    {
        const ExternalAllocationInfo& old = found->second;
        char text[512];
        snprintf(text, sizeof(text), "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
            reinterpret_cast<void*>(key), old.file ? old.file : "", old.line, int(old.size), file ? file : "", line, int(size));
        ErrorString(text);
        return;
    }
    ExternalAllocationInfo info = { key, size, owner ? owner : reinterpret_cast<const void*>(key), file, line };
    s_ExternalAllocations->insert(ExternalAllocationEntry(key, info));
}

// Key 0 and keys that are not registered do nothing.
void UnregisterExternalAllocation(uintptr_t key)
{
    if (key == 0)
        return;
    Mutex::AutoLock lock(ExternalAllocationMutex());
    if (s_ExternalAllocations != nullptr)
        s_ExternalAllocations->erase(key);
}

// Returns -1 for an unknown key, which keeps it apart from a registered size of 0.
long GetExternalAllocationSize(uintptr_t key)
{
    Mutex::AutoLock lock(ExternalAllocationMutex());
    if (s_ExternalAllocations == nullptr)
        return -1;
    auto found = s_ExternalAllocations->find(key);
    return found == s_ExternalAllocations->end() ? -1 : long(found->second.size);
}

// The global operators new and delete, served under the label NewDelete.
#ifndef KESTO_SYSTEM_NEW

namespace
{
    // A request for 0 bytes becomes 4, since operator new has to return a distinct, non-null
    // pointer even then.
    inline void* NewDeleteAllocate(size_t size, size_t alignment, const char* file)
    {
        return MemoryManagerFastPaths::AllocateNewDelete(size ? size : 4, alignment, file);
    }
    // The throwing forms must not return null, so a failure becomes std::bad_alloc once the report
    // has been made.
    inline void* ThrowingNew(size_t size, size_t alignment, const char* file)
    {
        void* ptr = NewDeleteAllocate(size, alignment, file);
        if (ptr == nullptr)
            throw std::bad_alloc();
        return ptr;
    }
    // The label NewDelete is only where the search starts: blocks that the fallback heap served
    // before initialisation are found as well.
    inline void NewDeleteFree(void* ptr)
    {
        if (ptr != nullptr)
            MemoryManagerFastPaths::DeallocateNewDelete(ptr);
    }
}

// The plain, array, aligned and nothrow forms are replaced together, so that a block from any of
// them can be handed to the deletes below. The file argument only tells the report which kind of
// new was called.
void* operator new(size_t size) { return ThrowingNew(size, 16, "Overloaded New"); }
void* operator new[](size_t size) { return ThrowingNew(size, 16, "Overloaded New[]"); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewDeleteAllocate(size, 16, "Overloaded New"); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return NewDeleteAllocate(size, 16, "Overloaded New[]"); }
// AllocateInline raises alignments below 16 to 16, while larger powers of two pass unchanged.
void* operator new(size_t size, std::align_val_t a) { return ThrowingNew(size, size_t(a), "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t a) { return ThrowingNew(size, size_t(a), "Overloaded New[]"); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return NewDeleteAllocate(size, size_t(a), "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return NewDeleteAllocate(size, size_t(a), "Overloaded New[]"); }

// Size and alignment are ignored, because the owner is found from the pointer alone; that is why
// one helper can serve all these forms.
void operator delete(void* ptr) noexcept { NewDeleteFree(ptr); }
void operator delete[](void* ptr) noexcept { NewDeleteFree(ptr); }
void operator delete(void* ptr, size_t) noexcept { NewDeleteFree(ptr); }
void operator delete[](void* ptr, size_t) noexcept { NewDeleteFree(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { NewDeleteFree(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { NewDeleteFree(ptr); }
void operator delete(void* ptr, std::align_val_t) noexcept { NewDeleteFree(ptr); }
void operator delete[](void* ptr, std::align_val_t) noexcept { NewDeleteFree(ptr); }
void operator delete(void* ptr, size_t, std::align_val_t) noexcept { NewDeleteFree(ptr); }
void operator delete[](void* ptr, size_t, std::align_val_t) noexcept { NewDeleteFree(ptr); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { NewDeleteFree(ptr); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { NewDeleteFree(ptr); }

#endif
