#include "Runtime/iPhone/AllocationCounterTestSupport.h"
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <pthread.h>

#include "Runtime/Threads/ThreadSanitizer.h"

// A sanitizer owns malloc and free: counting wrappers would hand its blocks to the C library.
// gcc says so with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KESTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTO_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KESTO_ADDRESS_SANITIZER
#define KESTO_ADDRESS_SANITIZER 0
#endif

#if KESTO_ADDRESS_SANITIZER || KESTO_THREAD_SANITIZER
#define KESTO_COUNT_ALLOCATIONS 0
#else
#define KESTO_COUNT_ALLOCATIONS 1
#endif

namespace
{
    std::atomic<bool> s_Counting { false };
    std::atomic<long> s_Count { 0 };
    pthread_t s_Thread;

    inline void Note()
    {
        if (s_Counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), s_Thread))
            s_Count.fetch_add(1, std::memory_order_relaxed);
    }
}

#if KESTO_COUNT_ALLOCATIONS
extern "C"
{
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* ptr, size_t size);
    void* __libc_memalign(size_t alignment, size_t size);
    void __libc_free(void* ptr);

    void* malloc(size_t size) { Note(); return __libc_malloc(size); }
    void* calloc(size_t count, size_t size) { Note(); return __libc_calloc(count, size); }
    void* realloc(void* ptr, size_t size) { Note(); return __libc_realloc(ptr, size); }
    void* memalign(size_t alignment, size_t size) { Note(); return __libc_memalign(alignment, size); }
    void* aligned_alloc(size_t alignment, size_t size) { Note(); return __libc_memalign(alignment, size); }
    int posix_memalign(void** out, size_t alignment, size_t size)
    {
        Note();
        void* ptr = __libc_memalign(alignment, size);
        if (ptr == nullptr)
            return ENOMEM;
        *out = ptr;
        return 0;
    }
    void free(void* ptr) { __libc_free(ptr); }
}
#endif

bool IsAllocationCountingAvailable() { return KESTO_COUNT_ALLOCATIONS != 0; }

ScopedAllocationCounter::ScopedAllocationCounter()
{
    s_Thread = pthread_self();
    s_Count.store(0);
    s_Counting.store(true);
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    s_Counting.store(false);
}

long ScopedAllocationCounter::Count() const
{
    return s_Count.load();
}
