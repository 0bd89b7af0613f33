/*
 * Keeps one controller manager for the process, together with the allocator it was made with,
 * behind create, release and get functions. The allocator forwards to the C library.
 */
#include "Runtime/Physics/CharacterControllerManager.h"

#include <cstdlib>
#include "Runtime/Utilities/MemoryManager.h"

void* ControllerManagerAllocator::mallocDebug(size_t size, const char*, int)
{
    return std::malloc(size);
}

void* ControllerManagerAllocator::malloc(size_t size)
{
    return std::malloc(size);
}

void* ControllerManagerAllocator::realloc(void* memory, size_t size)
{
    return std::realloc(memory, size);
}

void ControllerManagerAllocator::free(void* memory)
{
    std::free(memory);
}

namespace
{
    struct ControllerManagerHolder
    {
        PhysicsKit::ControllerManager* manager = nullptr;
        ControllerManagerAllocator* allocator = nullptr;
    };

    ControllerManagerHolder* s_Holder = nullptr;
}

void CreateCharacterControllerManager()
{
    // A second call keeps the existing manager, so controllers made from it stay valid.
    if (s_Holder != nullptr)
        return;
    s_Holder = KESTO_NEW(ControllerManagerHolder, kMemPhysics)();
    s_Holder->allocator = KESTO_NEW(ControllerManagerAllocator, kMemPhysics)();
    s_Holder->manager = PhysicsKit::CreateControllerManager(s_Holder->allocator);
}

void ReleaseCharacterControllerManager()
{
    if (s_Holder == nullptr)
        return;
    // The manager goes before its allocator, because it may still free memory through it while
    // shutting down.
    if (s_Holder->manager != nullptr)
        PhysicsKit::ReleaseControllerManager(*s_Holder->manager);
    KESTO_DELETE(s_Holder->allocator, kMemPhysics);
    KESTO_DELETE(s_Holder, kMemPhysics);
    s_Holder = nullptr;
}

PhysicsKit::ControllerManager* GetCharacterControllerManager()
{
    // The result can also be null while the holder exists, if the kit returned no manager, so
    // callers have to check it.
    return s_Holder != nullptr ? s_Holder->manager : nullptr;
}
