// Interim allocation functions over the C heap; the labelled memory manager replaces them.
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdlib>
#include <cstring>
#include <malloc.h>

const char* GetMemoryLabelName(int label) { return label >= 0 && label < kMemLabelCount ? "Label" : "Custom"; }

void* AllocateWithLabel(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    alignment = ((alignment - 1) | 15) + 1;
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0)
        p = nullptr;
    if (p == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return p;
}

void* NewWithLabel(size_t size, MemoryLabel label, const char* file, int line)
{
    return AllocateWithLabel(size, kDefaultMemoryAlignment, label, 0, file, line);
}

void* CallocateWithLabel(size_t count, size_t elementSize, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (elementSize != 0 && count > SIZE_MAX / elementSize)
    {
        ReportOutOfMemory(SIZE_MAX, alignment, label, line, file);
        return nullptr;
    }
    void* p = AllocateWithLabel(count * elementSize, alignment, label, options, file, line);
    if (p)
        memset(p, 0, count * elementSize);
    return p;
}

void* ReallocateWithLabel(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (ptr == nullptr)
        return AllocateWithLabel(size, alignment, label, options, file, line);
    void* fresh = AllocateWithLabel(size, alignment, label, options, file, line);
    if (fresh == nullptr)
        return nullptr;
    size_t old = malloc_usable_size(ptr);
    memcpy(fresh, ptr, old < size ? old : size);
    free(ptr);
    return fresh;
}

void FreeWithLabel(void* ptr, MemoryLabel)
{
    free(ptr);
}

void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    LogMessage("Could not allocate memory: System out of memory!", 0, file, line, kLogModeOutOfMemory, 0, 0);
}

void ThreadInitializeMemory() {}
void ThreadCleanupMemory() {}
