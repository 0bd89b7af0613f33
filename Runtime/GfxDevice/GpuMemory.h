#pragma once

#include <cstddef>
#include <cstdint>

// GPU allocations (GL textures, buffers, render buffers) recorded under a key with their size.
// A key already recorded keeps its first record and adds nothing to the total.
void RegisterGpuMemory(uintptr_t key, size_t size, const void* owner, const char* file, int line);
// Removes the key's record and subtracts its size; an unknown key or 0 changes nothing.
void UnregisterGpuMemory(uintptr_t key, const char* file, int line);
// Bytes currently recorded.
size_t GetRegisteredGpuMemory();

#define REGISTER_GPU_MEMORY(key, size, owner) RegisterGpuMemory(uintptr_t(key), size_t(size), owner, __FILE__, __LINE__)
#define UNREGISTER_GPU_MEMORY(key) UnregisterGpuMemory(uintptr_t(key), __FILE__, __LINE__)
