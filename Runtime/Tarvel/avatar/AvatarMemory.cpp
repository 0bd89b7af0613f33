/*
 * Creates and destroys the two per-animator records in pairs: a record goes back through its
 * matching destroy function, with the allocator that made it. The avatar argument has no effect on
 * the result.
 */
#include "Runtime/Tarvel/avatar/AvatarMemory.h"

#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    AvatarInput* CreateAvatarInput(const AvatarConstant&, memory::Allocator& allocator)
    {
        return memory::ConstructObject<AvatarInput>(allocator, 4);
    }

    void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator) { memory::DeallocateObject(input, allocator); }

    AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& allocator)
    {
        return memory::ConstructObject<AvatarMemory>(allocator, 16);
    }

    void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator) { memory::DeallocateObject(memory, allocator); }
}
