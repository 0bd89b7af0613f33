#pragma once

#include "Platform/PhysicsKit/Controller.h"

// Serves the controller library from the C library, not the engine's memory manager.
class ControllerManagerAllocator : public PhysicsKit::UserAllocator
{
public:
    void* mallocDebug(size_t size, const char* fileName, int line) override;
    void* malloc(size_t size) override;
    void* realloc(void* memory, size_t size) override;
    void free(void* memory) override;
};

// The one controller manager of the process, made at the physics class initialisation.
void CreateCharacterControllerManager();
void ReleaseCharacterControllerManager();
// Null before it was made and after it was released.
PhysicsKit::ControllerManager* GetCharacterControllerManager();
