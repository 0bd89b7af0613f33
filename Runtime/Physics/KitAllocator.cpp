/*
 * Forwards the kit's allocation calls to the engine's memory manager. The overloads behave alike:
 * file, line, class and type arguments are ignored.
 */
#include "Runtime/Physics/KitAllocator.h"

#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const size_t kKitAlignment = 16;
}

void* KitAllocator::mallocDebug(size_t size, const char*, int)
{
    return KESTO_MALLOC_ALIGNED(kMemPhysics, size, kKitAlignment);
}

void* KitAllocator::mallocDebug(size_t size, const char*, int, const char*, int)
{
    return KESTO_MALLOC_ALIGNED(kMemPhysics, size, kKitAlignment);
}

void* KitAllocator::malloc(size_t size)
{
    return KESTO_MALLOC_ALIGNED(kMemPhysics, size, kKitAlignment);
}

void* KitAllocator::malloc(size_t size, int)
{
    return KESTO_MALLOC_ALIGNED(kMemPhysics, size, kKitAlignment);
}

void* KitAllocator::realloc(void* memory, size_t size)
{
    // The alignment is passed again, since a resized block may move and must still start on a
    // 16-byte boundary.
    return ReallocateWithLabel(memory, size, kKitAlignment, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void KitAllocator::free(void* memory)
{
    FreeWithLabel(memory, kMemPhysics);
}
