#pragma once

#include <cstddef>

// Two-Level Segregated Fit allocator over one pool of memory, with its control structure at
// the start of the pool. Constant-time allocation and free; blocks are 8-byte aligned.
// Not thread-safe: the owner locks around it.
namespace tlsf
{
    typedef void* Control;
    typedef void (*Walker)(void* ptr, size_t size, bool used, void* user);

    // The smallest and largest pool this configuration accepts.
    size_t MinimumPoolSize();
    size_t MaximumPoolSize();
    // Requests of this many bytes or more fail.
    size_t MaximumAllocationSize();

    // Null (after printing why) when the size is out of range.
    Control CreateWithPool(void* memory, size_t bytes);
    void* Malloc(Control control, size_t size);
    // Grows in place when the next block is free and large enough, else moves.
    void* Realloc(Control control, void* ptr, size_t size);
    void Free(Control control, void* ptr);
    size_t BlockSize(const void* ptr);

    // Walks every block of the pool; a null walker prints each block.
    void WalkPool(Control control, Walker walker, void* user);
    // Number of inconsistencies found in the control structure and the pool.
    int Check(Control control);
}
