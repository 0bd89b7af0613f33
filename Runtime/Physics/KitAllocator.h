#pragma once

#include "Platform/PhysicsKit/UserCallbacks.h"

// Every allocation of the physics kit, 16-byte aligned under the "Physics" label.
class KitAllocator : public PhysicsKit::UserAllocator
{
public:
    void* mallocDebug(size_t size, const char* fileName, int line) override;
    void* mallocDebug(size_t size, const char* fileName, int line, const char* className, int type) override;
    void* malloc(size_t size) override;
    void* malloc(size_t size, int type) override;
    void* realloc(void* memory, size_t size) override;
    void free(void* memory) override;
    void checkDataIntegrity() override {}
};
